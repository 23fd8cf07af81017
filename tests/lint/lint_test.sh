#!/bin/sh
# The sources follow .clang-format, and the program's own code passes
# .clang-tidy. Usage: lint_test.sh SOURCE_DIR
set -eu
cd "$1"
for tool in clang-format clang-tidy; do
    command -v $tool > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
clang-format --dry-run --Werror $(find src tests bench -name '*.cpp' -o -name '*.h')
clang-tidy --quiet src/vornel.cpp src/posix/putch.cpp -- -std=c++17 -Isrc 2> /dev/null
echo "lint: clang-format and clang-tidy are content"
