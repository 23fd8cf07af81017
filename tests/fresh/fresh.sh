# shellcheck shell=sh disable=SC2154,SC2034 # src and t are the test's, failed its verdict
# Sourced by the tests of tools/check-fresh, with src (the sources) and t
# (an empty folder of the test's own) set: skips unless root where unshare
# can make mmdebstrap's namespaces, checks the tools, and gives fresh
# (check-fresh on a host whose apt knows only a fake archive, with the
# real mmdebstrap making its tree from a fake base, and this folder's
# cache) and leftovers (what a run left), and fail, which marks the test
# failed and shows the run's output, naming the case where there is one.
. "$src/tests/need.sh"
failed=0
fail() { echo "FAIL${case:+ ($case)}: $*"; sed 's/^/    /' "$t/out"; failed=1; }
skip() {
    echo "SKIP: $*"
    [ "${VORNEL_REQUIRE_TEST_TOOLS:-}" = ON ] && exit 78 # skipped, not failed
    exit 77
}
[ "$(id -u)" = 0 ] || skip "tools/check-fresh runs as root only (mmdebstrap's namespaces and mounts)"
need unshare util-linux
why=$(unshare --mount --pid --uts --ipc --fork true 2>&1) || skip "unshare cannot make namespaces here: $why"
need mmdebstrap mmdebstrap
need python3 python3
need timeout coreutils
need flock util-linux
need setpriv util-linux
need git git
need pgrep procps
need ldd libc-bin
fixtures=$src/tests/fresh/fixtures
. "$fixtures/fake_base.sh"
. "$fixtures/fake_archive.sh"
rm -rf "$t"
mkdir -p "$t/cache"
archive=$t/archive
fake_archive "$archive"
# The host's apt knows all of it, the third party's first.
fake_apt "$t/host" "deb file:$archive/aaa-vendor sidlike main
deb file:$archive/debian sidlike main
deb file:$archive/debian stablelike main
deb file:$archive/debian stablelike-updates main
deb file:$archive/debian-security stablelike-security main" > "$t/host-apt.log" 2>&1 ||
    { cat "$t/host-apt.log"; echo "FAIL: apt-get update on the fake archive"; exit 1; }
fake_base "$t/base.tar"

# SUITE: check-fresh with the commands in $t/commands, in place of the
# shell it runs in (so call it in a subshell or with &: $! is check-fresh),
# its INT and QUIT not ignored as they are in a script's background jobs.
fresh() {
    exec env --default-signal=INT,QUIT APT_CONFIG="$t/host/apt.conf" VORNEL_FRESH_CACHE="$t/cache" \
        VORNEL_FRESH_COMMANDS="$t/commands" VORNEL_FRESH_MMDEBSTRAP="$fixtures/mmdebstrap" \
        FRESH_TEST_BASE="$t/base.tar" "$src/tools/check-fresh" "$1" < /dev/null
}
commands() { printf '%s\n' "$@" > "$t/commands"; }

# Processes of a run (its mmdebstrap and hooks name its work folder, its
# sleeps TOKEN) and mounts under this folder.
running() { # TOKEN
    pgrep -af "sleep $1|$t/cache/" || true
    grep -F "$t" /proc/self/mounts || true
}
# What a run left: those, and work folders.
leftovers() { # TOKEN
    running "$1"
    ls -d "$t"/cache/*.work 2> /dev/null || true
}
