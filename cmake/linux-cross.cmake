# Cross-building the POSIX layer for another Linux architecture with
# Debian's cross compilers (g++-<triplet>), run under qemu-<arch>-static.
# The preset names the Debian architecture in VORNEL_DEB_ARCH; this file
# knows the rest. The C library is musl where Debian's multiarch musl-dev
# for that architecture is installed (src/posix/console.cmake looks in
# /usr/lib/<musl triplet>), else glibc from the cross compiler's libc6-dev.
#
# 32-bit ARM is built once for the oldest ARM in use: armel's ARMv5TE
# soft-float code runs on the ARMv6 of the first Raspberry Pis, which
# armhf's ARMv7 code does not. A static executable has no ABI to match, so
# armhf packages the same build.
set(CMAKE_SYSTEM_NAME Linux)
# try_compile reads this file again, in a project of its own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VORNEL_DEB_ARCH)

#   Debian arch  CMAKE_SYSTEM_PROCESSOR  compiler triplet  musl's triplet  qemu
set(vornel_linux_targets
    "arm64     aarch64  aarch64-linux-gnu         aarch64-linux-musl      aarch64"
    "armel     arm      arm-linux-gnueabi         arm-linux-musleabi      arm"
    "armhf     arm      arm-linux-gnueabi         arm-linux-musleabi      arm"
    "i386      i686     i686-linux-gnu            i386-linux-musl         i386"
    "mips64el  mips64   mips64el-linux-gnuabi64   mips64el-linux-musl     mips64el"
    "mipsel    mips     mipsel-linux-gnu          mipsel-linux-musl       mipsel"
    "ppc64el   ppc64le  powerpc64le-linux-gnu     powerpc64le-linux-musl  ppc64le"
    "riscv64   riscv64  riscv64-linux-gnu         riscv64-linux-musl      riscv64"
    "s390x     s390x    s390x-linux-gnu           s390x-linux-musl        s390x")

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
list(GET vornel_target 4 qemu_arch)

set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
# No binfmt_misc: whatever runs a target program names its emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${qemu_arch}-static)
