# The Windows package, vornel-<version>-win64.zip: vornel.exe, README.txt,
# LICENSE.txt, whose notice ISC asks for in all copies, and NOTICE.txt, the
# runtime's notices, in DOS text.
# cmake --build --preset windows --target package
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${PROJECT_BINARY_DIR}/README.txt
    @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt
    @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)

# vornel.exe holds mingw-w64's runtime, linked statically (crt2.o,
# libmingw32.a, libmingwex.a), whose licence (ZPL 2.1) asks copies in
# binary form to reproduce its notice: NOTICE.txt carries it, as Debian's
# package of the runtime ships it. GCC's libstdc++ and libgcc, linked too,
# ask nothing (their runtime library exception).
include(${CMAKE_CURRENT_LIST_DIR}/debian-owner.cmake)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=crt2.o OUTPUT_VARIABLE crt
    OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REAL_PATH "${crt}" crt)
vornel_debian_owner(${crt} runtime)
set(VORNEL_RUNTIME_COPYRIGHT "" CACHE FILEPATH
    "the copyright file of mingw-w64's runtime, for the package; empty: its Debian package's")
set(copyright_file "${VORNEL_RUNTIME_COPYRIGHT}")
if(NOT copyright_file AND runtime_package)
    set(copyright_file ${runtime_copyright})
endif()
if(EXISTS "${copyright_file}")
    file(READ ${copyright_file} copyright)
    set(notice "vornel.exe is linked statically with the runtime of mingw-w64")
    if(runtime_package)
        string(REGEX REPLACE ":.*" "" name "${runtime_package}")
        string(REGEX REPLACE " \\(= (.*)\\)$" " \\1" source "${runtime_source}")
        string(APPEND notice " ${runtime_version},\nDebian's package ${name},\nof the source package ${source}")
    endif()
    string(APPEND notice ".\nIts copyright notices and licences follow, as\n${copyright_file} holds them.\n\n${copyright}")
    string(REPLACE "\n" "\r\n" notice "${notice}") # DOS text
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/NOTICE.txt CONTENT "@notice@" @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/NOTICE.txt DESTINATION .)
else()
    message(STATUS "vornel: the copyright file of mingw-w64's runtime is not found, which the "
        "package must carry: name it in VORNEL_RUNTIME_COPYRIGHT")
    install(CODE "message(FATAL_ERROR \"no copyright file of mingw-w64's runtime: name it in VORNEL_RUNTIME_COPYRIGHT\")")
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME vornel)
set(CPACK_PACKAGE_FILE_NAME vornel-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(${CMAKE_CURRENT_LIST_DIR}/cpack.cmake)
