# shellcheck shell=sh
# Sourced by the script tests. need TOOL PACKAGE, and missing WHAT PACKAGE
# for what is no command, end the test with 77, the code for a missing
# tool, naming the Debian package that brings it: CTest counts it as
# skipped, or as failed under VORNEL_REQUIRE_TEST_TOOLS.
missing() {
    verdict=SKIP
    [ "${VORNEL_REQUIRE_TEST_TOOLS:-}" != ON ] || verdict="FAIL (tools are required)"
    echo "$verdict: no $1 (Debian package $2)"
    exit 77
}
need() { command -v "$1" > /dev/null || missing "$1" "$2"; }
