# shellcheck shell=sh
# Sourced by the benchmarks. need_tools TOOL:PACKAGE...: when any TOOL is no
# command, names every one missing with its Debian package, on one line,
# and ends the bench with 1 before it measures anything.
need_tools() {
    missing=""
    for tool in "$@"; do
        command -v "${tool%%:*}" > /dev/null ||
            missing="${missing:+$missing, }${tool%%:*} (${tool#*:})"
    done
    [ -z "$missing" ] || { echo "bench: missing $missing" >&2; exit 1; }
}
