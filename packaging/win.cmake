# The Windows package, vornel-<version>-win64.zip: vornel.exe and README.txt.
# cmake --build --preset windows --target package
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${PROJECT_BINARY_DIR}/README.txt
    @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME vornel)
set(CPACK_PACKAGE_FILE_NAME vornel-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(${CMAKE_CURRENT_LIST_DIR}/cpack.cmake)
