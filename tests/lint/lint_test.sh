#!/bin/sh
# The sources follow .clang-format, and the program's own code, every
# platform layer, passes .clang-tidy. Usage: lint_test.sh SOURCE_DIR
set -eu
. "$1/tests/need.sh"
cd "$1"
need clang-format clang-format
need clang-tidy clang-tidy
find src tests bench \( -name '*.cpp' -o -name '*.h' \) -exec clang-format --dry-run --Werror {} +
tidy() { clang-tidy --quiet "$@" 2> /dev/null; }
tidy src/vornel.cpp src/posix/putch.cpp -- -std=c++17 -Isrc
tidy src/dos/putch.cpp -- -std=c++17 -m16 -Isrc
mingw=/usr/x86_64-w64-mingw32/include
[ -f $mingw/windows.h ] || missing "mingw-w64 headers for src/win" mingw-w64-x86-64-dev
# For the mingw-w64 target clang's driver leaves out clang's own headers
# (x86intrin.h, which windows.h includes) where it cannot tell where it is
# installed, as with Debian's clang-tidy 19: take the folder that it uses
# for the native target.
builtin=$(clang-tidy --quiet src/vornel.cpp -- -v -std=c++17 -Isrc 2>&1 | sed -n 's|^ \(/.*/clang/[^/]*/include\)$|\1|p' | head -1)
[ -d "$builtin" ] || { echo "FAIL: clang-tidy names no folder of clang's own headers"; exit 1; }
tidy src/win/putch.cpp -- -std=c++17 --target=x86_64-w64-mingw32 -isystem "$builtin" -isystem $mingw \
    -Isrc -DWIN32_LEAN_AND_MEAN -DUNICODE
echo "lint: clang-format and clang-tidy are content"
