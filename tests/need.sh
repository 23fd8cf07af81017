# Sourced by the script tests. need TOOL PACKAGE ends the test with 77, the
# code for a missing tool, naming the Debian package that brings it: CTest
# counts it as skipped, or as failed under VORNEL_REQUIRE_TEST_TOOLS.
need() {
    command -v "$1" > /dev/null && return
    verdict=SKIP
    [ "${VORNEL_REQUIRE_TEST_TOOLS:-}" != ON ] || verdict="FAIL (tools are required)"
    echo "$verdict: $1 is not installed (Debian package $2)"
    exit 77
}
