#!/bin/sh
# tools/check-fresh gives each suite the sources the mirror really has, from
# the host's repository of Origin Debian, never a third party's, unless
# VORNEL_FRESH_MIRROR says so; apt-get update works on them. It ends at once,
# saying why and leaving nothing, for a mirror or security mirror it cannot
# reach (never taken for one without -updates or -security), and in a
# chroot, where unshare cannot make mmdebstrap's namespaces.
# Usage: sources_test.sh SOURCE_DIR TEST_DIR
set -eu
src=$1
t=$2
. "$src/tests/fresh/fresh.sh"

# The fault this catches: a sid-like suite given an -updates it does not have.
if fake_apt "$t/control" "deb file:$archive/debian sidlike-updates main" > "$t/out" 2>&1; then
    case=control fail "apt-get update passed on a suite that the archive does not have"
fi

commands "printf '\\a'" 'cat /etc/apt/sources.list.d/*'
n=0
while read -r case mirror expected; do
    n=$((n + 1))
    status=0
    (
        [ "$mirror" = - ] || export VORNEL_FRESH_MIRROR="file:$archive/$mirror"
        fresh "$case"
    ) > "$t/out" 2>&1 || status=$?
    [ $status = 0 ] || { fail "check-fresh ended with status $status"; continue; }
    got=$(grep '^deb ' "$t/cache/$case.log" | sed "s|file:$archive/||" | tr '\n' ' ')
    [ "$got" = "$(echo "$expected" | tr , ' ') " ] || fail "sources: $got; expected: $expected"
    shown=$(sed -n 's/^check-fresh: apt source: //p' "$t/out" | sed "s|file:$archive/||" | tr '\n' ' ')
    [ "$shown" = "$got" ] || fail "the screen showed the sources $shown"
    fake_apt "$t/check.$n" "$(grep '^deb ' "$t/cache/$case.log")" > "$t/apt.log" 2>&1 ||
        { cat "$t/apt.log" >> "$t/out"; fail "apt-get update failed on the sources check-fresh wrote"; }
done << 'CASES'
sidlike - deb,debian,sidlike,main
stablelike - deb,debian,stablelike,main,deb,debian,stablelike-updates,main,deb,debian-security,stablelike-security,main
sidlike aaa-vendor deb,aaa-vendor,sidlike,main
CASES

# A tree where unshare cannot make mmdebstrap's namespaces: / there is no
# mount point.
jail=$t/chroot
fake_tree "$jail" id dirname tee python3 git unshare setpriv flock timeout
mkdir -p "$jail/dev" "$jail/tools"
: > "$jail/dev/null" # a file: a node would not work where the tree is bound nodev
cp "$src/tools/check-fresh" "$jail/tools/"
unreachable=http://127.0.0.1:9/debian # the discard port, closed
m=0
while read -r case suite variable value expected; do
    m=$((m + 1))
    value=$(echo "$value" | sed "s|UNREACHABLE|$unreachable|")
    expected=$(echo "$expected" | sed "s|UNREACHABLE|$unreachable|")
    status=0
    if [ "$case" = chroot ]; then
        env -i PATH=/usr/sbin:/usr/bin VORNEL_FRESH_MMDEBSTRAP=false timeout 20 \
            chroot "$jail" /bin/sh /tools/check-fresh "$suite" > "$t/out" 2>&1 || status=$?
    else
        ([ "$variable" = - ] || export "$variable=$value"; fresh "$suite") > "$t/out" 2>&1 || status=$?
    fi
    [ $status = 1 ] && grep -qF "check-fresh: $expected" "$t/out" ||
        fail "ended with status $status, expected 1 and: check-fresh: $expected"
    [ -z "$(leftovers "none$$")" ] || fail "left behind: $(leftovers "none$$")"
done << 'CASES'
mirror sidlike VORNEL_FRESH_MIRROR UNREACHABLE cannot fetch sidlike-updates from UNREACHABLE
security stablelike VORNEL_FRESH_SECURITY UNREACHABLE cannot fetch stablelike-security from UNREACHABLE
chroot sidlike - - cannot make the namespaces that mmdebstrap needs here: unshare: 
CASES

[ $failed = 0 ] && echo "PASS: the sources of $n suites, $m refusals"
exit $failed
