#!/bin/sh
# A script test whose tool is missing ends with 77 (tests/need.sh): CTest
# skips it, and fails it under VORNEL_REQUIRE_TEST_TOOLS, what tools/check
# and CI use; either way its output names the Debian package. Shown on a
# project of one such test. Usage: required_tools_test.sh SOURCE_DIR
set -eu
source=$1
unset VORNEL_REQUIRE_TEST_TOOLS # this test's own setting; the inner CTest sets its own
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/project/tests"
cp "$source/tests/need.sh" "$work/project/tests/"
cat > "$work/project/tests/absent.sh" << 'TEST'
. "$(dirname "$0")/need.sh"
need vornel-absent-tool vornel-absent-package
echo "ran without its tool"
TEST
cat > "$work/project/CMakeLists.txt" << PROJECT
cmake_minimum_required(VERSION 3.25)
project(required_tools NONE)
option(VORNEL_REQUIRE_TEST_TOOLS "" OFF)
enable_testing()
include("$source/tests/script-test.cmake")
vornel_script_test(absent missing absent.sh)
PROJECT

status=0
# VORNEL_REQUIRE_TEST_TOOLS:ctest's exit status:how the test ends:what it says
for row in "OFF:0:Skipped:SKIP" "ON:8:Failed:FAIL (tools are required)"; do
    IFS=: read -r required want_status want_end want_verdict << ROW
$row
ROW
    build="$work/build-$required"
    cmake -S "$work/project" -B "$build" -DVORNEL_REQUIRE_TEST_TOOLS="$required" > "$work/log" 2>&1 ||
        { cat "$work/log"; echo "FAIL: configure"; exit 1; }
    got_status=0
    ctest --test-dir "$build" -V > "$work/log" 2>&1 || got_status=$?
    fail() { cat "$work/log"; echo "FAIL (VORNEL_REQUIRE_TEST_TOOLS=$required): $*"; status=1; }
    [ "$got_status" = "$want_status" ] || fail "ctest exit status $got_status, expected $want_status"
    grep -q "absent .*\*\*\*$want_end" "$work/log" || fail "the test did not end $want_end"
    grep -qF "$want_verdict: no vornel-absent-tool (Debian package vornel-absent-package)" \
        "$work/log" || fail "it does not say $want_verdict naming the package"
    ! grep -q "ran without its tool" "$work/log" || fail "the test went on without its tool"
done
[ $status = 0 ] && echo "required tools: a missing tool is skipped, and fails when tools are required"
exit $status
