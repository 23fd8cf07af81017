# Makes SOURCES.ZIP at build time (cmake -P): the project's tracked files,
# as git lists them, in byte order. A tree without .git is an export
# (SOURCES.ZIP unpacked, git archive), whose every file is tracked, but for
# the build trees and releases that .gitignore leaves out (build/, dist/)
# and BINARY_DIR. They are zipped from a copy whose modes are the ones git
# keeps (rw-r--r--, rwxr-xr-x), whatever umask the checkout had, and every
# member gets the time SOURCE_DATE_EPOCH. OUTPUT is rewritten only when its
# bytes change.
#   cmake -DSOURCE_DIR= -DBINARY_DIR= -DGIT= -DOUTPUT= -DSOURCE_DATE_EPOCH= -P sources-zip.cmake
if(EXISTS ${SOURCE_DIR}/.git)
    if(NOT GIT)
        message(FATAL_ERROR "${SOURCE_DIR} is a git checkout, and git is not found (Debian: git)")
    endif()
    # A file deleted but not yet committed is left out.
    execute_process(COMMAND ${GIT} -c core.quotePath=false ls-files --cached
        WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE files COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "\n$" "" files "${files}")
    string(REPLACE "\n" ";" files "${files}")
    list(FILTER files EXCLUDE REGEX "^$")
    set(tracked "")
    foreach(file IN LISTS files)
        if(EXISTS ${SOURCE_DIR}/${file} AND NOT IS_DIRECTORY ${SOURCE_DIR}/${file})
            list(APPEND tracked ${file})
        endif()
    endforeach()
    set(files ${tracked})
else()
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
    list(FILTER files EXCLUDE REGEX "^(build|dist)/")
    file(RELATIVE_PATH binary ${SOURCE_DIR} ${BINARY_DIR})
    if(NOT binary MATCHES "^\\.\\./")
        string(REGEX REPLACE "([][+.*()^$?\\\\|])" "\\\\\\1" binary "${binary}")
        list(FILTER files EXCLUDE REGEX "^${binary}/")
    endif()
endif()
if(NOT files)
    message(FATAL_ERROR "found no sources in ${SOURCE_DIR}")
endif()
list(SORT files) # byte order, whatever the locale
list(JOIN files "\n" list)
set(copy ${OUTPUT}.files)
file(REMOVE_RECURSE ${copy})
file(WRITE ${OUTPUT}.list "${list}\n")
foreach(file IN LISTS files)
    get_filename_component(dir ${file} DIRECTORY)
    file(COPY ${SOURCE_DIR}/${file} DESTINATION ${copy}/${dir})
endforeach()
execute_process(COMMAND chmod -R u=rwX,go=rX . WORKING_DIRECTORY ${copy} COMMAND_ERROR_IS_FATAL ANY)

# cmake -E tar stamps SOURCE_DATE_EPOCH on every member; zip keeps local time.
set(ENV{SOURCE_DATE_EPOCH} ${SOURCE_DATE_EPOCH})
set(ENV{TZ} UTC0)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUTPUT}.new --format=zip --files-from=${OUTPUT}.list
    WORKING_DIRECTORY ${copy} COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE_RECURSE ${copy} ${OUTPUT}.new ${OUTPUT}.list)
