#!/bin/sh
# The tarball for other distributions: one folder named as the tarball,
# holding exactly vornel (executable), vornel.1, README.md and LICENSE; the
# unpacked vornel passes the pseudo-terminal harness, under EMULATOR for a
# cross build.
# Usage: tarball_test.sh BUILD_DIR NAME PTY_TEST [EMULATOR]
set -eu
build=$1
name=$2
pty_test=$3
tools="tar:tar gzip:gzip"
# shellcheck source=tests/package/package.sh
. "$(dirname "$0")/package.sh"
cmake --build "$build" --target tarball > "$work/build.log" || { cat "$work/build.log"; exit 1; }
tarball="$build/$name.tar.gz"
[ -f "$tarball" ] || { echo "FAIL: no $tarball"; exit 1; }

members=$(tar -tzf "$tarball" | sort | tr '\n' ' ')
want="$name/ $name/LICENSE $name/README.md $name/vornel $name/vornel.1 "
[ "$members" = "$want" ] || { echo "FAIL: members $members"; exit 1; }
tar -xzf "$tarball" -C "$work"
[ -x "$work/$name/vornel" ] || { echo "FAIL: vornel is not executable"; exit 1; }
rings "$pty_test" "$work/$name/vornel" "${4:-}"
echo "tarball: members, ring on a pty: all as expected"
