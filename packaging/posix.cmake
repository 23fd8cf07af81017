# The Debian package, vornel_<version>_<arch>.deb:
#   cmake --build --preset default --target package
# Debian's own files (copyright, changelog) and its compressed man page are
# added to CPack's staging tree by debian-staging.cmake.
set(debian_dir ${PROJECT_BINARY_DIR}/debian)
# The changelog's date as Debian writes it (date -R), in English whatever the
# locale.
vornel_format_time(VORNEL_RELEASE_DATE_RFC2822 ${VORNEL_SOURCE_DATE_EPOCH}
    "%a, %d %b %Y %H:%M:%S +0000")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${debian_dir}/copyright @ONLY)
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
