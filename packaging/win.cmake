# The Windows package, vornel-<version>-win64.zip: vornel.exe, README.txt
# and LICENSE.txt, whose notice ISC asks for in all copies, in DOS text.
# cmake --build --preset windows --target package
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${PROJECT_BINARY_DIR}/README.txt
    @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt
    @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME vornel)
set(CPACK_PACKAGE_FILE_NAME vornel-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(${CMAKE_CURRENT_LIST_DIR}/cpack.cmake)
