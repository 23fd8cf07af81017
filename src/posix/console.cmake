# The POSIX build, native or cross: a static executable with no runtime
# dependency, linked against musl where it is installed (a start-up of a few
# hundred instructions) and against the system's C library otherwise. macOS
# has no static executables: there it is an ordinary one.
target_sources(vornel PRIVATE ${CMAKE_CURRENT_LIST_DIR}/putch.cpp)
if(NOT APPLE)
    target_link_options(vornel PRIVATE -static -Wl,--gc-sections $<$<CONFIG:MinSizeRel>:-s>)
    # A static executable has no relocations left to protect once started;
    # RELRO's page alignment alone is most of a 64 KiB-page target's size.
    # The maximum page size stays the default: kernels with 16 KiB and
    # 64 KiB pages must load it.
    # Nor do separate code pages guard anything here: the headers and the
    # constants beside the code hold nothing worth reaching for a program
    # that takes no input, and on x86, where GNU ld separates them by
    # default, their 4 KiB pages are half of the file.
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        vornel_linker_flag(LINKER:-z,norelro LINKER:-z,noseparate-code)
    endif()
    # The size build drops the compilers' version strings, the C library's
    # among them: nothing reads them at run time. strip, which strips every
    # symbol too, is for it alone.
    set(size_build $<CONFIG:MinSizeRel>)
    add_custom_command(TARGET vornel POST_BUILD
        COMMAND $<${size_build}:${CMAKE_STRIP}> $<${size_build}:--remove-section=.comment>
            $<${size_build}:$<TARGET_FILE:vornel>>
        VERBATIM COMMAND_EXPAND_LISTS)
endif()

# The target's triplet: Debian's multiarch one, or where CMake knows no
# library architecture (a distribution without multiarch), the compiler's
# own, less its vendor (x86_64-pc-linux-gnu, x86_64-redhat-linux ->
# x86_64-linux-gnu), as Debian writes them.
set(library_triplet "${CMAKE_LIBRARY_ARCHITECTURE}")
if(NOT library_triplet AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine OUTPUT_VARIABLE machine
        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(machine MATCHES "^([^-]+)-(.+-)?linux(-((gnu|musl)[^-]*))?$")
        set(library_triplet "${CMAKE_MATCH_1}-linux-gnu")
        if(CMAKE_MATCH_4)
            set(library_triplet "${CMAKE_MATCH_1}-linux-${CMAKE_MATCH_4}")
        endif()
    else()
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} -dumpmachine gives '${machine}', no Linux triplet")
    endif()
endif()
# musl's folders carry its own triplets (arm-linux-musleabi, i386-linux-musl),
# which cmake/linux-cross.cmake names; natively, the target's triplet with
# musl in place of gnu, less the ABI suffix that Debian's musl folders
# drop (mips64el-linux-gnuabi64 -> mips64el-linux-musl).
if(NOT VORNEL_MUSL_TRIPLET)
    string(REGEX REPLACE "-gnu(abi64|abin32)?$" "-musl" VORNEL_MUSL_TRIPLET "${library_triplet}")
    string(REGEX REPLACE "-gnu(eabi|eabihf|x32)$" "-musl\\1" VORNEL_MUSL_TRIPLET
        "${VORNEL_MUSL_TRIPLET}")
endif()
# A cross build's musl is in its sysroot, the native one is Debian's. A
# specs file found elsewhere before (a moved sysroot, multiarch's musl-dev)
# is looked for again.
if(CMAKE_CROSSCOMPILING)
    string(FIND "${VORNEL_MUSL_SPECS}" "${VORNEL_MUSL_SYSROOT}/" at)
    if(NOT at EQUAL 0)
        unset(VORNEL_MUSL_SPECS CACHE)
    endif()
    set(musl_folders ${VORNEL_MUSL_SYSROOT}/usr/lib/${VORNEL_MUSL_TRIPLET})
else()
    set(musl_folders /usr/lib/${VORNEL_MUSL_TRIPLET} /usr/lib/musl/lib)
endif()
find_file(VORNEL_MUSL_SPECS musl-gcc.specs PATHS ${musl_folders}
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
# The specs file is GCC's: another compiler ignores it and links the system
# C library, so musl is taken with GCC only.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND VORNEL_MUSL_SPECS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(VORNEL_LIBC musl CACHE INTERNAL "the C library linked: musl or gnu")
    set(VORNEL_TARGET_TRIPLET ${VORNEL_MUSL_TRIPLET} CACHE INTERNAL "the target, by its C library")
    message(STATUS "vornel: linking statically against musl (${VORNEL_MUSL_SPECS})")
    # The specs file swaps glibc's headers, start files and libc for musl's.
    target_compile_options(vornel PRIVATE -specs=${VORNEL_MUSL_SPECS})
    target_link_options(vornel PRIVATE -specs=${VORNEL_MUSL_SPECS})
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(VORNEL_LIBC gnu CACHE INTERNAL "the C library linked: musl or gnu")
    set(VORNEL_TARGET_TRIPLET ${library_triplet} CACHE INTERNAL "the target, by its C library")
    if(VORNEL_MUSL_SPECS)
        set(why "musl's ${VORNEL_MUSL_SPECS} needs GCC, not ${CMAKE_CXX_COMPILER_ID}")
    elseif(CMAKE_CROSSCOMPILING AND EXISTS ${VORNEL_MUSL_SYSROOT}/debs)
        # tools/musl-sysroot found no musl-dev for it in this release.
        set(why "this Debian release has no musl for ${VORNEL_MUSL_DEB_ARCH}")
    elseif(CMAKE_CROSSCOMPILING)
        set(why "musl not found in ${VORNEL_MUSL_SYSROOT} (run tools/musl-sysroot)")
    else()
        # Only a package this system's apt knows is worth naming. Without
        # apt, or before its first update (a fresh system has no lists), the
        # package is named as it is.
        find_program(APT_CACHE apt-cache)
        file(GLOB apt_lists /var/lib/apt/lists/*_Packages*)
        set(known 0)
        if(APT_CACHE AND apt_lists)
            execute_process(COMMAND ${APT_CACHE} show --no-all-versions musl-tools
                RESULT_VARIABLE known OUTPUT_QUIET ERROR_QUIET)
        endif()
        if(known EQUAL 0)
            set(why "musl not found (Debian: musl-tools)")
        else()
            set(why "musl not found (musl-tools is not in apt's package lists)")
        endif()
    endif()
    message(STATUS "vornel: ${why}; linking statically against the system C library "
        "(${VORNEL_TARGET_TRIPLET})")
endif()

install(TARGETS vornel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(${PROJECT_SOURCE_DIR}/docs/vornel.1.in ${PROJECT_BINARY_DIR}/vornel.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vornel.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
