#!/bin/sh
# Checks a BUILDINFO against the build trees of its release, found another
# way than tools/buildinfo finds them: each tree's compiler is asked where
# its driver, cc1plus, as and ld are and which C library, start files,
# libstdc++ and libgcc it links (musl's from the folder of its specs file),
# and the Debian package that owns each file must be in BUILDINFO at its
# installed version. Prints each package it misses and exits 1.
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
needed() {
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

for tree in "$@"; do
    cxx=$(compiler "$tree")
    needed "$cxx" "$tree's driver"
    for name in cc1plus as ld; do
        file=$("$cxx" -print-prog-name=$name)
        needed "$(command -v "$file")" "$tree's $name"
    done
    case $(cached "$tree" VORNEL_PLATFORM):$(cached "$tree" VORNEL_LIBC) in
    dos:*) libraries="" ;; # freestanding, nothing linked
    win:*) libraries="crt2.o libmsvcrt.a libkernel32.a libstdc++.a libgcc.a" ;;
    posix:musl)
        musl=$(dirname "$(cached "$tree" VORNEL_MUSL_SPECS)")
        needed "$musl/musl-gcc.specs" "$tree's"
        needed "$musl/libc.a" "$tree's"
        needed "$musl/Scrt1.o" "$tree's" # the specs file's start files
        libraries="libstdc++.a libgcc.a crtbeginS.o" ;;
    *) libraries="crt1.o libc.a libstdc++.a libgcc.a crtbeginT.o" ;;
    esac
    for library in $libraries; do
        needed "$("$cxx" -print-file-name=$library)" "$tree's"
    done
done
exit $status
