# The Debian package, vornel_<version>_<arch>.deb:
#   cmake --build --preset default --target package
# Debian's own files (copyright, changelog) and its compressed man page are
# added to CPack's staging tree by debian-staging.cmake. On Linux the
# copyright file names what the static executable links (linked.cmake)
# and carries the notices that asks for, as the tarball does.
set(debian_dir ${PROJECT_BINARY_DIR}/debian)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    include(${CMAKE_CURRENT_LIST_DIR}/linked.cmake)
    if(NOT VORNEL_LINKED_NOTICE)
        set(CPACK_VORNEL_NO_NOTICE "the copyright file of the C library linked statically is not found: "
            "name it in VORNEL_LIBC_COPYRIGHT")
    endif()
endif()
# The changelog's date as Debian writes it (date -R), in English whatever the
# locale.
vornel_format_time(VORNEL_RELEASE_DATE_RFC2822 ${VORNEL_SOURCE_DATE_EPOCH}
    "%a, %d %b %Y %H:%M:%S +0000")
file(READ ${CMAKE_CURRENT_LIST_DIR}/copyright.in copyright)
string(CONFIGURE "${copyright}" copyright @ONLY)
if(VORNEL_LINKED_NOTICE)
    # The notices as a comment on the executable's paragraph, in the lines
    # of a field: each one indented, a blank one a lone ".".
    string(REPLACE "@LGPL@" "whose text is in\n/usr/share/common-licenses/LGPL-2.1" notice
        "${VORNEL_LINKED_NOTICE}")
    string(STRIP "${notice}" notice)
    string(REPLACE "\n" "\n " notice "${notice}")
    string(REGEX REPLACE "\n [ \t]*\n" "\n .\n" notice "${notice}")
    string(REGEX REPLACE "\n [ \t]*\n" "\n .\n" notice "${notice}")
    string(REGEX REPLACE "[ \t]+\n" "\n" notice "${notice}")
    string(APPEND copyright "Comment: ${notice}\n")
endif()
file(CONFIGURE OUTPUT ${debian_dir}/copyright CONTENT "@copyright@" @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${debian_dir}/changelog @ONLY)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vornel)
set(CPACK_PACKAGE_VENDOR "The vornel developers")
set(CPACK_PACKAGE_CONTACT ${VORNEL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sound the terminal bell")
set(CPACK_PACKAGE_DESCRIPTION
    "vornel sends one bell character to the controlling terminal and exits
with status 0. It writes nothing to standard output or standard error,
ignores its arguments, reads no input, and leaves the screen and the
cursor as they were, so scripts can call attention to themselves even when
their output is redirected. Without a terminal it does nothing.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The source packages of what is linked statically, and of the LGPL code
# among them, at their versions: CPack has no variable for these fields,
# and writes the section's value as it is, lines and all.
if(VORNEL_BUILT_USING)
    string(APPEND CPACK_DEBIAN_PACKAGE_SECTION "\nBuilt-Using: ${VORNEL_BUILT_USING}")
endif()
if(VORNEL_STATIC_BUILT_USING)
    string(APPEND CPACK_DEBIAN_PACKAGE_SECTION "\nStatic-Built-Using: ${VORNEL_STATIC_BUILT_USING}")
endif()
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# A cross build's package is for its target's architecture, not the host's.
if(VORNEL_DEB_ARCH)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${VORNEL_DEB_ARCH})
endif()
# A static executable loads no shared library: no Depends to work out, and
# so no need of dpkg-shlibdeps and file, which a minimal system lacks.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_VORNEL_DEBIAN_DIR ${debian_dir})
set(CPACK_VORNEL_LINTIAN_OVERRIDES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian-staging.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/cpack.cmake)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    include(${CMAKE_CURRENT_LIST_DIR}/tarball.cmake)
endif()
