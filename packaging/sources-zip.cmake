# Makes SOURCES.ZIP at build time (cmake -P) from the sources named in LIST,
# one per line, in that order. They are zipped from a copy whose modes are
# the ones git keeps (rw-r--r--, rwxr-xr-x), whatever umask the checkout had,
# and every member gets the time SOURCE_DATE_EPOCH.
#   cmake -DSOURCE_DIR= -DLIST= -DOUTPUT= -DSOURCE_DATE_EPOCH= -P sources-zip.cmake
file(STRINGS ${LIST} files)
set(copy ${OUTPUT}.files)
file(REMOVE_RECURSE ${copy})
foreach(file IN LISTS files)
    get_filename_component(dir ${file} DIRECTORY)
    file(COPY ${SOURCE_DIR}/${file} DESTINATION ${copy}/${dir})
endforeach()
execute_process(COMMAND chmod -R u=rwX,go=rX . WORKING_DIRECTORY ${copy} COMMAND_ERROR_IS_FATAL ANY)

# cmake -E tar stamps SOURCE_DATE_EPOCH on every member; zip keeps local time.
set(ENV{SOURCE_DATE_EPOCH} ${SOURCE_DATE_EPOCH})
set(ENV{TZ} UTC0)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUTPUT} --format=zip --files-from=${LIST}
    WORKING_DIRECTORY ${copy} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${copy})
