#!/bin/sh
# The build follows what a person configures: in one Ninja Multi-Config
# tree, Debug gives a vornel with debug information and MinSizeRel a
# stripped one, each with its own link-<config>.d; gold (-fuse-ld=gold)
# links it, taking no flag it does not know; where CMake knows no library
# architecture (distributions without multiarch, shown by clearing it from
# CMake's record of the compiler) the triplet of the tarball is the
# compiler's, the same as Debian's multiarch one; and the DOS build with
# clang stops at configure, naming GCC. Usage: build_test.sh SOURCE_DIR
set -eu
source=$1
. "$source/tests/need.sh"
need ninja ninja-build
need readelf binutils
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL ($case): $*"; status=1; }
# configure TREE [ARGUMENT...]: a tree of vornel alone, its output in TREE.log.
configure() {
    tree=$1
    shift
    cmake -S "$source" -B "$tree" -DBUILD_TESTING=OFF "$@" > "$tree.log" 2>&1
}
build() {
    tree=$1
    shift
    cmake --build "$tree" --target vornel "$@" >> "$tree.log" 2>&1
}
cached() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }

case="Debug and MinSizeRel in one tree"
tree=$work/multi
if configure "$tree" -G "Ninja Multi-Config" "-DCMAKE_CONFIGURATION_TYPES=Debug;MinSizeRel" &&
    build "$tree" --config Debug &&
    build "$tree" --config MinSizeRel; then
    readelf -S "$tree/Debug/vornel" | grep -q '\.debug_info' || fail "Debug has no debug information"
    readelf -S "$tree/MinSizeRel/vornel" | grep -q -e '\.debug_info' -e '\.symtab' &&
        fail "MinSizeRel is not stripped"
    for config in Debug MinSizeRel; do
        [ -s "$tree/src/CMakeFiles/vornel.dir/link-$config.d" ] || fail "no link-$config.d"
    done
else
    tail -20 "$tree.log"
    fail "configure or build failed"
fi

case="gold"
tree=$work/gold
if ! command -v ld.gold > /dev/null; then
    echo "SKIP ($case): no ld.gold"
elif configure "$tree" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold &&
    build "$tree"; then
    readelf -SW "$tree/vornel" | grep -q '\.note\.gnu\.gold-version' || fail "not linked by gold"
else
    tail -20 "$tree.log"
    fail "configure or build failed"
fi

case="no library architecture"
tree=$work/noarch
if configure "$tree" -DCMAKE_BUILD_TYPE=MinSizeRel; then
    multiarch=$(cached "$tree" VORNEL_TARGET_TRIPLET)
    # What CMake found out about the compiler once, without the folder.
    sed -i 's/^set(CMAKE_CXX_LIBRARY_ARCHITECTURE .*/set(CMAKE_CXX_LIBRARY_ARCHITECTURE "")/' \
        "$tree"/CMakeFiles/*/CMakeCXXCompiler.cmake
    if configure "$tree"; then
        got=$(cached "$tree" VORNEL_TARGET_TRIPLET)
        [ -n "$multiarch" ] && [ "$got" = "$multiarch" ] ||
            fail "the triplet is '$got', Debian's '$multiarch'"
        grep -q "vornel-[0-9.]*-$multiarch\.tar\.gz" "$tree/Makefile" "$tree"/CMakeFiles/tarball.dir/build.make ||
            fail "the tarball is not named by $multiarch"
    else
        tail -20 "$tree.log"
        fail "configure failed"
    fi
else
    tail -20 "$tree.log"
    fail "configure failed"
fi

case="DOS with clang"
tree=$work/dos-clang
if ! command -v clang++ > /dev/null; then
    echo "SKIP ($case): no clang++"
elif configure "$tree" -DVORNEL_PLATFORM=dos -DCMAKE_CXX_COMPILER=clang++; then
    fail "configured"
else
    grep -q "the DOS build needs GCC" "$tree.log" || { tail -20 "$tree.log"; fail "GCC is not named"; }
fi

[ $status = 0 ] && echo "build: Debug and MinSizeRel apart, gold, the triplet without multiarch," \
    "DOS with clang stopped at configure"
exit $status
