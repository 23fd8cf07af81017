# VORNEL.COM: the same main, compiled by the host's g++ for 16-bit real mode
# and linked by com.ld into a flat image that DOS loads at offset 100h.
# The flags below are GCC's: another compiler is named at configure time,
# not by an unknown argument in the middle of the build.
foreach(language CXX ASM)
    if(NOT CMAKE_${language}_COMPILER_ID STREQUAL "GNU")
        message(FATAL_ERROR "the DOS build needs GCC, for its 16-bit code (-m16) and the "
            "flags of src/dos/console.cmake; the ${language} compiler is "
            "${CMAKE_${language}_COMPILER_ID} ${CMAKE_${language}_COMPILER}: configure a fresh "
            "tree with -DCMAKE_CXX_COMPILER=g++ -DCMAKE_ASM_COMPILER=gcc (Debian: g++)")
    endif()
endforeach()
target_sources(vornel PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/putch.cpp ${CMAKE_CURRENT_LIST_DIR}/start.S ${CMAKE_CURRENT_LIST_DIR}/bios.S)
set_target_properties(vornel PROPERTIES
    OUTPUT_NAME VORNEL
    SUFFIX .COM
    LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/com.ld)

# Code generation, for the compiler and again for the link-time optimizer.
set(real_mode_codegen
    # .code16gcc: 32-bit code with operand-size prefixes, run in real mode
    -m16
    # nothing newer than a 386 may be emitted
    -march=i386
    # no library, no runtime support, no unwind tables: nothing to link them against
    -ffreestanding -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables
    -fno-threadsafe-statics -fno-stack-protector
    # absolute addresses in one segment
    -fno-pic
    # the BIOS may destroy BP, so it cannot hold a frame pointer
    -fomit-frame-pointer
    # SP is 16 bits wide and DOS aligns it to 2: keep it 4-aligned, no more
    -mpreferred-stack-boundary=2
    # nothing here is called from outside code: EBX, ESI and EDI need not be
    # kept across calls, which spares main saving what int 10h clobbers
    -fcall-used-ebx -fcall-used-esi -fcall-used-edi
    # putch is inlined into main across the two files
    -flto)
target_compile_options(vornel PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:${real_mode_codegen}>
    $<$<COMPILE_LANGUAGE:ASM>:-m16>)
target_link_options(vornel PRIVATE
    ${real_mode_codegen} -nostdlib -static -no-pie
    -Wl,-T,${CMAKE_CURRENT_LIST_DIR}/com.ld -Wl,--gc-sections)

# The assembler sources' dependency files from the compiler, as for C++ and
# as Ninja has them already: make's own scanner misses what the
# preprocessor reads by itself, which tools/buildinfo must name.
set(CMAKE_ASM_DEPFILE_FORMAT gcc)
set(CMAKE_ASM_DEPENDS_USE_COMPILER TRUE)

install(PROGRAMS $<TARGET_FILE:vornel> DESTINATION BIN)

# The DOS user's documentation: plain text with CRLF line ends.
configure_file(${PROJECT_SOURCE_DIR}/docs/VORNEL.TXT.in ${PROJECT_BINARY_DIR}/VORNEL.TXT
    @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/VORNEL.TXT DESTINATION DOC/VORNEL)
