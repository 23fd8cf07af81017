# The DOS package, VORNEL.ZIP, laid out as DOS package managers expect:
#   APPINFO/VORNEL.LSM  BIN/VORNEL.COM  DOC/VORNEL/VORNEL.TXT
#   SOURCE/VORNEL/SOURCES.ZIP (the project's sources, long names inside)
# cmake --build --preset dos --target package
configure_file(${CMAKE_CURRENT_LIST_DIR}/VORNEL.LSM.in ${PROJECT_BINARY_DIR}/VORNEL.LSM
    @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/VORNEL.LSM DESTINATION APPINFO)

# SOURCES.ZIP is made at every build, as a file may be added, committed or
# removed at any time; sources-zip.cmake rewrites it only when it changes.
find_package(Git QUIET)
add_custom_target(dos_sources ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBINARY_DIR=${PROJECT_BINARY_DIR}
        -DGIT=${GIT_EXECUTABLE} -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/SOURCES.ZIP
        -DSOURCE_DATE_EPOCH=${VORNEL_SOURCE_DATE_EPOCH} -P ${CMAKE_CURRENT_LIST_DIR}/sources-zip.cmake
    BYPRODUCTS ${CMAKE_CURRENT_BINARY_DIR}/SOURCES.ZIP
    VERBATIM)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/SOURCES.ZIP DESTINATION SOURCE/VORNEL)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME VORNEL)
set(CPACK_PACKAGE_FILE_NAME VORNEL)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_ARCHIVE_FILE_EXTENSION .ZIP) # a DOS name, upper case
include(${CMAKE_CURRENT_LIST_DIR}/cpack.cmake)
