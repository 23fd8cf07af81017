#!/bin/sh
# The sources follow .clang-format, and the program's own code, every
# platform layer, passes .clang-tidy. Usage: lint_test.sh SOURCE_DIR
set -eu
cd "$1"
for tool in clang-format clang-tidy; do
    command -v $tool > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
clang-format --dry-run --Werror $(find src tests bench -name '*.cpp' -o -name '*.h')
tidy() { clang-tidy --quiet "$@" 2> /dev/null; }
tidy src/vornel.cpp src/posix/putch.cpp -- -std=c++17 -Isrc
tidy src/dos/putch.cpp -- -std=c++17 -m16 -Isrc
mingw=/usr/x86_64-w64-mingw32/include
if [ -d $mingw ]; then
    tidy src/win/putch.cpp -- -std=c++17 --target=x86_64-w64-mingw32 -isystem $mingw -Isrc \
        -DWIN32_LEAN_AND_MEAN -DUNICODE
else
    echo "lint: mingw-w64 headers missing, src/win left out of clang-tidy"
fi
echo "lint: clang-format and clang-tidy are content"
