# Cross-building the POSIX layer for another Linux architecture with
# Debian's cross compilers (g++-<triplet>), run under qemu-<arch>-static.
# The preset names the Debian architecture in VORNEL_DEB_ARCH; this file
# knows the rest. The C library is musl where tools/musl-sysroot has
# unpacked Debian's musl-dev for that architecture into VORNEL_MUSL_SYSROOT
# (src/posix/console.cmake looks there), else glibc from the cross
# compiler's libc6-dev.
#
# 32-bit ARM is built once for the oldest ARM in use: armel's ARMv5TE
# soft-float code runs on the ARMv6 of the first Raspberry Pis, which
# armhf's ARMv7 code does not. A static executable has no ABI to match, so
# armhf packages the same build.
set(CMAKE_SYSTEM_NAME Linux)
# try_compile reads this file again, in a project of its own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VORNEL_DEB_ARCH)

# The qemu CPUs are each architecture's Debian baseline (the oldest CPU its
# packages may assume), so that code too new for it fails the tests; the
# first one also runs the guest system call test and the bench.
#   Debian arch  CMAKE_SYSTEM_PROCESSOR  compiler triplet  musl's triplet and package arch  qemu  CPUs
set(vornel_linux_targets
    # ARMv8.0-A
    "arm64     aarch64  aarch64-linux-gnu         aarch64-linux-musl      arm64  aarch64   cortex-a53"
    # ARMv5TE, the compiler's default
    "armel     arm      arm-linux-gnueabi         arm-linux-musleabi      armel  arm       arm926"
    # armel's build: the ARMv6 of the first Raspberry Pis, and ARMv7
    "armhf     arm      arm-linux-gnueabi         arm-linux-musleabi      armel  arm       arm1176,cortex-a7"
    # i686, a P6 without SSE: qemu has no Pentium Pro, pentium2 adds only MMX
    "i386      i686     i686-linux-gnu            i386-linux-musl         i386   i386      pentium2"
    # MIPS64 release 2
    "mips64el  mips64   mips64el-linux-gnuabi64   mips64el-linux-musl     mips64el mips64el MIPS64R2-generic"
    # MIPS32 release 2 with an FPU
    "mipsel    mips     mipsel-linux-gnu          mipsel-linux-musl       mipsel mipsel    24Kf"
    # POWER8: qemu's default is a POWER9
    "ppc64el   ppc64le  powerpc64le-linux-gnu     powerpc64le-linux-musl  ppc64el ppc64le  power8"
    # RV64GC and nothing more: qemu's default rv64 adds the bit-manipulation extensions
    "riscv64   riscv64  riscv64-linux-gnu         riscv64-linux-musl      riscv64 riscv64  sifive-u54"
    # z196 is the baseline, but qemu's model of it asks for facilities its
    # emulation lacks and does not start; qemu's own model is the closest
    "s390x     s390x    s390x-linux-gnu           s390x-linux-musl        s390x  s390x     qemu")

set(vornel_target "")
foreach(row IN LISTS vornel_linux_targets)
    string(REGEX MATCHALL "[^ ]+" fields "${row}")
    list(GET fields 0 arch)
    if(arch STREQUAL "${VORNEL_DEB_ARCH}")
        set(vornel_target "${fields}")
    endif()
endforeach()
if(NOT vornel_target)
    message(FATAL_ERROR "linux-cross.cmake: set VORNEL_DEB_ARCH to a Debian architecture "
        "this file knows (arm64 armel armhf i386 mips64el mipsel ppc64el riscv64 s390x), "
        "not '${VORNEL_DEB_ARCH}'")
endif()
list(GET vornel_target 1 CMAKE_SYSTEM_PROCESSOR)
list(GET vornel_target 2 triplet)
list(GET vornel_target 3 VORNEL_MUSL_TRIPLET)
list(GET vornel_target 4 VORNEL_MUSL_DEB_ARCH)
list(GET vornel_target 5 qemu_arch)
list(GET vornel_target 6 cpus)
string(REPLACE "," ";" cpus "${cpus}")
# Where tools/musl-sysroot puts it, VORNEL_MUSL_CACHE moving it for both.
if(DEFINED ENV{VORNEL_MUSL_CACHE})
    set(musl_cache "$ENV{VORNEL_MUSL_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(musl_cache "$ENV{XDG_CACHE_HOME}/vornel/musl")
else()
    set(musl_cache "$ENV{HOME}/.cache/vornel/musl")
endif()
set(VORNEL_MUSL_SYSROOT "${musl_cache}/${VORNEL_MUSL_DEB_ARCH}" CACHE PATH
    "Debian's musl-dev for this architecture, unpacked by tools/musl-sysroot")
set(VORNEL_QEMU_CPUS "${cpus}" CACHE STRING "the CPUs a cross build's tests run on under qemu-user")

# CMake's own error for a missing compiler names no package.
find_program(VORNEL_CROSS_CXX ${triplet}-g++)
if(NOT VORNEL_CROSS_CXX)
    message(FATAL_ERROR "${triplet}-g++ not found (Debian: g++-${triplet})")
endif()
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
# No binfmt_misc: whatever runs a target program names its emulator.
# Debian's static qemu-user is qemu-<arch>-static up to Debian 13, and
# qemu-<arch> of the package qemu-user after it.
find_program(VORNEL_QEMU_USER NAMES qemu-${qemu_arch}-static qemu-${qemu_arch})
if(VORNEL_QEMU_USER)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VORNEL_QEMU_USER})
else()
    set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${qemu_arch}-static)
endif()
