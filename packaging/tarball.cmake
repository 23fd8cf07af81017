# The tarball for other Linux distributions, vornel-<version>-<triplet>.tar.gz
# (the triplet names the C library, aarch64-linux-musl), with vornel, its man
# page, the README, the LICENSE, and NOTICE, the notices of what vornel
# links statically (linked.cmake), with the LGPL's text, LGPL-2.1, where
# that is glibc, in one folder of that name:
#   cmake --build --preset <name> --target tarball
# Written by GNU tar and gzip -n so that its bytes depend only on the
# sources: names sorted, owner 0, modes and times set, no gzip time stamp.
# 32-bit ARM has one executable and one tarball, the armel preset's: the
# armhf preset builds the same bytes for its .deb.
if(VORNEL_DEB_ARCH STREQUAL "armhf")
    return()
endif()
set(tarball_name ${PROJECT_NAME}-${PROJECT_VERSION}-${VORNEL_TARGET_TRIPLET})
set(tarball_dir ${CPACK_OUTPUT_FILE_PREFIX})
if(NOT tarball_dir)
    set(tarball_dir ${PROJECT_BINARY_DIR})
endif()
set(tarball ${tarball_dir}/${tarball_name}.tar.gz)
set(staging ${PROJECT_BINARY_DIR}/tarball/${tarball_name})
set(notices ${PROJECT_BINARY_DIR}/notices)
string(REPLACE "@LGPL@" "whose text is in\nLGPL-2.1 beside this file" notice "${VORNEL_LINKED_NOTICE}")
set(notice_files "")
if(VORNEL_LINKED_NOTICE)
    file(CONFIGURE OUTPUT ${notices}/NOTICE CONTENT "@notice@" @ONLY)
    list(APPEND notice_files ${notices}/NOTICE)
endif()
if(VORNEL_LINKED_LICENSE)
    configure_file(${VORNEL_LINKED_LICENSE} ${notices}/LGPL-2.1 COPYONLY)
    list(APPEND notice_files ${notices}/LGPL-2.1)
endif()
if(NOT VORNEL_LINKED_NOTICE OR (VORNEL_LIBC STREQUAL "gnu" AND NOT VORNEL_LINKED_LICENSE))
    add_custom_target(tarball
        COMMAND ${CMAKE_COMMAND} -E echo "the notices of the C library linked statically are not found: "
            "name its copyright file in VORNEL_LIBC_COPYRIGHT (and for glibc, the LGPL's in VORNEL_LGPL_TEXT)"
        COMMAND ${CMAKE_COMMAND} -E false
        VERBATIM)
    return()
endif()
add_custom_command(OUTPUT ${tarball}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${staging}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staging} ${tarball_dir}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vornel> ${PROJECT_BINARY_DIR}/vornel.1
        ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${notice_files} ${staging}
    COMMAND tar --create --format=gnu --sort=name --owner=0 --group=0 --numeric-owner
        --mode=u=rwX,go=rX --mtime=@${VORNEL_SOURCE_DATE_EPOCH}
        --directory=${PROJECT_BINARY_DIR}/tarball --file=${tarball}.tar ${tarball_name}
    COMMAND gzip -9nf ${tarball}.tar
    COMMAND ${CMAKE_COMMAND} -E rename ${tarball}.tar.gz ${tarball}
    DEPENDS vornel ${PROJECT_BINARY_DIR}/vornel.1 ${PROJECT_SOURCE_DIR}/README.md
        ${PROJECT_SOURCE_DIR}/LICENSE ${notice_files}
    VERBATIM)
add_custom_target(tarball DEPENDS ${tarball})
