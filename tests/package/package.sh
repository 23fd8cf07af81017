# shellcheck shell=sh
# Sourced by the package tests: needs cpack and the tools in $tools (each
# TOOL:PACKAGE, PACKAGE the Debian package that brings it), makes
# $work (removed at exit), and make_package BUILD_DIR NAME builds the
# preset's package with CPack into $work/out and sets $package to the file
# NAME there (NAME may hold a *), or fails naming what was built instead;
# rings PTY_TEST EXECUTABLE [EMULATOR] runs the pty harness on an unpacked
# executable, under the emulator (qemu-<arch>-static) when one is named.
# shellcheck source=tests/need.sh
. "$(dirname "$0")/../need.sh"
# shellcheck disable=SC2154 # tools: the sourcer's
for tool in cpack:cmake $tools; do
    need "${tool%%:*}" "${tool#*:}"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_package() {
    cpack --config "$1/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" ||
        { cat "$work/cpack.log"; exit 1; }
    for package in "$work"/out/$2; do break; done
    [ -f "$package" ] || { echo "FAIL: no $2 among: $(ls "$work/out")"; exit 1; }
}

rings() {
    under_test=$2
    if [ -n "${3:-}" ]; then
        under_test="$work/under-emulator"
        printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$3" "$2" > "$under_test"
        chmod +x "$under_test"
    fi
    VORNEL_UNDER_TEST="$under_test" "$1" > "$work/pty.log" ||
        { tail -30 "$work/pty.log"; echo "FAIL: the unpacked $2"; exit 1; }
}
