#!/bin/sh
# Checks a BUILDINFO against the build trees of its release, found another
# way than tools/buildinfo finds them: each tree's compiler is asked where
# its driver, cc1plus, as and ld are and which C library, start files,
# libstdc++ and libgcc it links (the C library the tree cached; a native
# musl's from the folder of its specs file), and ldd which shared libraries
# those programs and cmake load. The Debian package that owns each file
# must be in BUILDINFO at its installed version, and a cross build's musl
# sysroot's .debs at the version and sha256 of its record. Prints each
# package it misses and exits 1.
# Usage: buildinfo_check.sh BUILDINFO TREE...
set -eu
buildinfo=$1
shift
arch=$(dpkg --print-architecture)
cached() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }

# compiler TREE: the C++ compiler the tree's configure found (a toolchain
# file's is not in the cache).
compiler() {
    found=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$1"/CMakeFiles/*/CMakeCXXCompiler.cmake)
    [ -n "$found" ] || { echo "FAIL: $1 names no C++ compiler"; exit 1; }
    command -v "$found"
}
status=0

# needed FILE WHAT: FILE's package must be in BUILDINFO at its version.
# Each file is looked up once: the trees share most of them.
checked=" "
needed() {
    case $checked in *" $1 "*) return ;; esac
    checked="$checked$1 "
    real=$(realpath "$1")
    owner=""
    for path in "$real" "${real#/usr}" "$1"; do
        owner=$(dpkg -S "$path" 2> /dev/null | sed -n "s|: $path\$||p" | sed 's/, .*//') &&
            [ -n "$owner" ] && break
    done
    [ -n "$owner" ] || { echo "FAIL: $2 $1 is from no Debian package"; status=1; return; }
    line=" ${owner%:"$arch"} (= $(dpkg-query -W -f '${Version}' "$owner"))"
    grep -Fxq -- "$line" "$buildinfo" ||
        { echo "FAIL: BUILDINFO lacks$line, the package of $2 $1"; status=1; }
}

# loaded PROGRAM WHAT: the package of each shared library PROGRAM loads.
loaded() {
    for library in $(ldd "$1" | sed -n 's/.* => \(\/[^ ]*\) (.*/\1/p'); do
        needed "$library" "$2's library"
    done
}

needed "$(command -v cmake)" "cmake"
loaded "$(command -v cmake)" "cmake"
for tree in "$@"; do
    cxx=$(compiler "$tree")
    needed "$cxx" "$tree's driver"
    for name in cc1plus as ld; do
        file=$(command -v "$("$cxx" -print-prog-name=$name)")
        needed "$file" "$tree's $name"
        loaded "$file" "$tree's $name"
    done
    case $(cached "$tree" VORNEL_PLATFORM):$(cached "$tree" VORNEL_LIBC) in
    dos:*) libraries="" ;; # freestanding, nothing linked
    win:*) libraries="crt2.o libmsvcrt.a libkernel32.a libstdc++.a libgcc.a" ;;
    *:musl)
        sysroot=$(cached "$tree" VORNEL_MUSL_SYSROOT)
        if [ -n "$sysroot" ]; then
            while read -r package version deb_arch sha256 file; do
                line=" $package:$deb_arch (= $version) sha256:$sha256 $file"
                grep -Fxq -- "$line" "$buildinfo" ||
                    { echo "FAIL: BUILDINFO lacks$line, of $tree's sysroot"; status=1; }
            done < "$sysroot/debs"
        else
            musl=$(dirname "$(cached "$tree" VORNEL_MUSL_SPECS)")
            needed "$musl/musl-gcc.specs" "$tree's"
            needed "$musl/libc.a" "$tree's"
            needed "$musl/Scrt1.o" "$tree's" # the specs file's start files
        fi
        libraries="libstdc++.a libgcc.a crtbeginS.o" ;;
    *) libraries="crt1.o libc.a libstdc++.a libgcc.a crtbeginT.o" ;;
    esac
    for library in $libraries; do
        needed "$("$cxx" -print-file-name=$library)" "$tree's"
    done
done
exit $status
