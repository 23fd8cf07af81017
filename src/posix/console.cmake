# The POSIX build, native or cross: a static executable with no runtime
# dependency, linked against musl where it is installed (a start-up of a few
# hundred instructions) and against the system's C library otherwise. macOS
# has no static executables: there it is an ordinary one.
target_sources(vornel PRIVATE ${CMAKE_CURRENT_LIST_DIR}/putch.cpp)
if(NOT APPLE)
    target_link_options(vornel PRIVATE -static -s -Wl,--gc-sections)
    # A static executable has no relocations left to protect once started;
    # RELRO's page alignment alone is most of a 64 KiB-page target's size.
    # The maximum page size stays the default: kernels with 16 KiB and
    # 64 KiB pages must load it.
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        target_link_options(vornel PRIVATE -Wl,-z,norelro)
    endif()
    # The compilers' version strings, the C library's among them: nothing
    # reads them at run time.
    add_custom_command(TARGET vornel POST_BUILD
        COMMAND ${CMAKE_STRIP} --remove-section=.comment $<TARGET_FILE:vornel> VERBATIM)
endif()

# musl's folders carry its own triplets (arm-linux-musleabi, i386-linux-musl),
# which cmake/linux-cross.cmake names; natively, Debian's multiarch folder
# with musl in place of gnu is the one.
if(NOT VORNEL_MUSL_TRIPLET)
    string(REPLACE "-gnu" "-musl" VORNEL_MUSL_TRIPLET "${CMAKE_LIBRARY_ARCHITECTURE}")
endif()
find_file(VORNEL_MUSL_SPECS musl-gcc.specs
    PATHS /usr/lib/${VORNEL_MUSL_TRIPLET} /usr/lib/musl/lib
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND VORNEL_MUSL_SPECS)
    set(VORNEL_LIBC musl CACHE INTERNAL "the C library linked: musl or gnu")
    set(VORNEL_TARGET_TRIPLET ${VORNEL_MUSL_TRIPLET} CACHE INTERNAL "the target, by its C library")
    message(STATUS "vornel: linking statically against musl (${VORNEL_MUSL_SPECS})")
    # The specs file swaps glibc's headers, start files and libc for musl's.
    target_compile_options(vornel PRIVATE -specs=${VORNEL_MUSL_SPECS})
    target_link_options(vornel PRIVATE -specs=${VORNEL_MUSL_SPECS})
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(VORNEL_LIBC gnu CACHE INTERNAL "the C library linked: musl or gnu")
    set(VORNEL_TARGET_TRIPLET ${CMAKE_LIBRARY_ARCHITECTURE} CACHE INTERNAL "the target, by its C library")
    if(CMAKE_CROSSCOMPILING)
        set(musl_package musl-dev:${VORNEL_DEB_ARCH})
    else()
        set(musl_package musl-tools)
    endif()
    message(STATUS "vornel: musl not found (Debian: ${musl_package}); "
        "linking statically against the system C library")
endif()

install(TARGETS vornel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(${PROJECT_SOURCE_DIR}/docs/vornel.1.in ${PROJECT_BINARY_DIR}/vornel.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vornel.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
