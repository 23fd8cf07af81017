#!/bin/sh
# cmake --install lays out exactly the program and its man page, and the
# man page renders without a warning. Usage: install_test.sh BUILD_DIR
set -eu
build=$1
. "$(dirname "$0")/../need.sh"
need man man-db
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" > /dev/null
found=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
[ "$found" = "./bin/vornel ./share/man/man1/vornel.1 " ] || { echo "FAIL: installed $found"; exit 1; }
[ -x "$prefix/bin/vornel" ] || { echo "FAIL: bin/vornel is not executable"; exit 1; }

warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/vornel.1" 2>&1 > /dev/null)
[ -z "$warnings" ] || { echo "FAIL: man page warnings:"; echo "$warnings"; exit 1; }
page=$(MANWIDTH=80 man -l "$prefix/share/man/man1/vornel.1" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS"; do
    printf '%s\n' "$page" | grep -q "^$section" || { echo "FAIL: no $section section"; exit 1; }
done
echo "install: bin/vornel and share/man/man1/vornel.1, man page renders cleanly"
