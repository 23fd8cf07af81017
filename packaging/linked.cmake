# What a Linux executable carries of other projects, linked statically, for
# its packages: the C library, whose licence asks something of every copy
# (musl's MIT: its notice; glibc's LGPL: a notice that it is used, and the
# licence), and GCC's libstdc++ and libgcc, whose runtime library exception
# asks nothing. Sets
#   VORNEL_LINKED_NOTICE     the C library's notice, then its copyright file
#                            as its package ships it (empty if not found)
#   VORNEL_LINKED_LICENSE    the LGPL's text for the tarball, glibc only
#   VORNEL_STATIC_BUILT_USING, VORNEL_BUILT_USING   the .deb's fields: the
#                            Debian source packages of what is linked, and
#                            of the LGPL code among it, at their versions
# The copyright file is Debian's (/usr/share/doc/<package>/copyright of the
# package that owns libc.a, or a musl sysroot's), or VORNEL_LIBC_COPYRIGHT.
set(VORNEL_LINKED_NOTICE "")
set(VORNEL_LINKED_LICENSE "")
set(VORNEL_STATIC_BUILT_USING "")
set(VORNEL_BUILT_USING "")

# The static libraries the link reads: musl's libc.a beside its specs file.
set(libraries "")
foreach(name libc.a libstdc++.a libgcc.a)
    if(name STREQUAL "libc.a" AND VORNEL_LIBC STREQUAL "musl")
        get_filename_component(file ${VORNEL_MUSL_SPECS} DIRECTORY)
        set(file ${file}/libc.a)
    else()
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
            OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    file(REAL_PATH "${file}" file)
    list(APPEND libraries ${file})
endforeach()
list(GET libraries 0 libc)

# Each library's Debian package and source package; a musl sysroot's are
# those of tools/musl-sysroot's record, built from Debian's source package
# musl.
include(${CMAKE_CURRENT_LIST_DIR}/debian-owner.cmake)
set(sources "")
set(libc_package "")
set(libc_version "")
foreach(file IN LISTS libraries)
    set(package "")
    set(in_sysroot -1)
    if(VORNEL_MUSL_SYSROOT)
        string(FIND "${file}" "${VORNEL_MUSL_SYSROOT}/" in_sysroot)
    endif()
    if(in_sysroot EQUAL 0 AND EXISTS ${VORNEL_MUSL_SYSROOT}/debs)
        file(STRINGS ${VORNEL_MUSL_SYSROOT}/debs record REGEX "^musl-dev ")
        if(record MATCHES "^musl-dev ([^ ]+) ")
            set(package musl-dev)
            set(version ${CMAKE_MATCH_1})
            set(source "musl (= ${version})")
            set(built_using "")
            set(doc ${VORNEL_MUSL_SYSROOT}/usr/share/doc/musl-dev/copyright)
            set(doc_shown /usr/share/doc/musl-dev/copyright) # the package's name for it
        endif()
    else()
        vornel_debian_owner(${file} owner)
        set(package "${owner_package}")
        set(version "${owner_version}")
        set(source "${owner_source}")
        set(built_using "${owner_built_using}")
        set(doc "${owner_copyright}")
        set(doc_shown "${owner_copyright}")
    endif()
    if(package)
        list(APPEND sources "${source}")
    endif()
    if(file STREQUAL libc AND package)
        set(libc_package ${package})
        set(libc_version ${version})
        set(libc_source "${source}")
        set(libc_built_using "${built_using}")
        set(libc_doc ${doc})
        set(libc_doc_shown ${doc_shown})
    endif()
endforeach()
list(REMOVE_DUPLICATES sources)
list(SORT sources)
list(JOIN sources ", " VORNEL_STATIC_BUILT_USING)

set(VORNEL_LIBC_COPYRIGHT "" CACHE FILEPATH
    "the copyright file of the C library linked statically, for the packages; empty: its Debian package's")
set(copyright_file "${VORNEL_LIBC_COPYRIGHT}")
set(copyright_shown "${VORNEL_LIBC_COPYRIGHT}")
if(NOT copyright_file AND libc_package)
    set(copyright_file ${libc_doc})
    set(copyright_shown ${libc_doc_shown})
endif()

if(VORNEL_LIBC STREQUAL "musl")
    set(library "the C library musl")
else()
    set(library "the GNU C Library")
    # The source of the LGPL code: a cross compiler's C library names the
    # glibc it was built from.
    if(libc_built_using MATCHES "(^|, )(glibc \\(= [^)]+\\))")
        set(VORNEL_BUILT_USING "${CMAKE_MATCH_2}")
    elseif(libc_source MATCHES "^glibc ")
        set(VORNEL_BUILT_USING "${libc_source}")
    endif()
    find_file(VORNEL_LGPL_TEXT NAMES LGPL-2.1 COPYING.LIB
        PATHS /usr/share/common-licenses /usr/share/licenses/glibc NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    set(VORNEL_LINKED_LICENSE ${VORNEL_LGPL_TEXT})
endif()

if(EXISTS "${copyright_file}")
    set(VORNEL_LINKED_NOTICE "vornel is linked statically with ${library}")
    if(libc_package)
        string(REGEX REPLACE ":.*" "" name "${libc_package}")
        string(REGEX REPLACE " \\(= (.*)\\)$" " \\1" source "${libc_source}")
        string(APPEND VORNEL_LINKED_NOTICE " ${libc_version},\nDebian's package ${name},\n"
            "of the source package ${source}")
    endif()
    string(APPEND VORNEL_LINKED_NOTICE ".\n")
    if(VORNEL_LIBC STREQUAL "gnu")
        string(APPEND VORNEL_LINKED_NOTICE "The GNU C Library is covered by the GNU Lesser General "
            "Public License,\nversion 2.1 or later, @LGPL@.\n")
    endif()
    file(READ ${copyright_file} copyright)
    string(APPEND VORNEL_LINKED_NOTICE "Its copyright notices and licences follow, as\n"
        "${copyright_shown} holds them.\n\n${copyright}")
else()
    message(STATUS "vornel: the copyright file of ${library} is not found, which the packages "
        "must carry: name it in VORNEL_LIBC_COPYRIGHT")
endif()
