#!/bin/sh
# The tarball for other distributions: one folder named as the tarball,
# holding exactly vornel (executable), vornel.1, README.md, LICENSE and
# NOTICE, which names the C library linked into vornel and carries its
# notices, with the LGPL's text, LGPL-2.1, for glibc; the unpacked vornel
# passes the pseudo-terminal harness, under EMULATOR for a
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

# The C library linked, as the build tree's configure found it.
case $(sed -n 's/^VORNEL_LIBC:INTERNAL=//p' "$build/CMakeCache.txt") in
musl) lgpl="" notice="with the C library musl" license="copy of this software and associated" ;;
*) lgpl="$name/LGPL-2.1 " notice="with the GNU C Library" license="LGPL-2.1 beside this file" ;;
esac
members=$(tar -tzf "$tarball" | sort | tr '\n' ' ')
want="$name/ $lgpl$name/LICENSE $name/NOTICE $name/README.md $name/vornel $name/vornel.1 "
[ "$members" = "$want" ] || { echo "FAIL: members $members"; exit 1; }
tar -xzf "$tarball" -C "$work"
for text in "vornel is linked statically $notice" "$license"; do
    grep -qF "$text" "$work/$name/NOTICE" || { echo "FAIL: NOTICE lacks \"$text\""; exit 1; }
done
[ -z "$lgpl" ] || grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$work/$name/LGPL-2.1" ||
    { echo "FAIL: LGPL-2.1 is not the licence"; exit 1; }
[ -x "$work/$name/vornel" ] || { echo "FAIL: vornel is not executable"; exit 1; }
rings "$pty_test" "$work/$name/vornel" "${4:-}"
echo "tarball: members, notices, ring on a pty: all as expected"
