#!/bin/sh
# How CTest starts every test: away from the user's terminal and from /tmp.
# Its stdin is /dev/null and it runs in a session of its own, with no
# controlling terminal: wine sets the terminal it is handed raw, and two
# wine tests side by side put it back wrong. TMPDIR, which mktemp, lintian
# and wine follow, and tmux's TMUX_TMPDIR are a fresh folder in PARENT
# (under the build tree), removed when the test ends, with whatever its
# tools left there. Killed (CTest's time limit kills with SIGKILL), the
# test leaves the folder in PARENT, where rm -rf of the build tree takes it.
# Short names: the tests' sockets live in that folder.
# Usage: run-test.sh PARENT COMMAND [ARGUMENT...]
set -eu
parent=$1
shift
mkdir -p "$parent"
dir=$(mktemp -d "$parent/XXXXXX")
chmod 755 "$dir" # a test may hand a step to another user (reproducible, as root)
trap 'rm -rf "$dir"' EXIT
# In the background, where sh ignores SIGINT: env puts every signal back
# to its default, as CTest starts a test.
TMPDIR=$dir TMUX_TMPDIR=$dir setsid env --default-signal "$@" < /dev/null &
test=$!
# Out of the terminal's reach, the test no longer gets its ^C: what stops
# this script stops the test's whole process group.
trap 'kill -- -$test 2> /dev/null || kill $test; exit 1' HUP INT TERM
status=0
wait $test || status=$?
exit $status
