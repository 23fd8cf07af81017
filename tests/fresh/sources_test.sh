# tools/check-fresh gives each suite the sources the mirror really has, from
# the host's repository of Origin Debian, never a third party's, unless
# VORNEL_FRESH_MIRROR says so; apt-get update works on them. An unknown suite
# ends at once. The environment goes along intact, or is left out saying so.
# Usage: sources_test.sh SOURCE_DIR TEST_DIR
set -eu
src=$1
t=$2
. "$src/tests/fresh/fresh.sh"
failed=0
fail() { echo "FAIL ($suite): $*"; sed 's/^/    /' "$t/out"; failed=1; }

# The fault this catches: a sid-like suite given an -updates it does not have.
if fake_apt "$t/control" "deb file:$archive/debian sidlike-updates main" > "$t/out" 2>&1; then
    suite=control fail "apt-get update passed on a suite that the archive does not have"
fi

proxy="a'b \"c\" \$d e"
pem=$(printf '%s\n' '-----BEGIN CERTIFICATE-----' 'TUlJQg==' '-----END CERTIFICATE-----')
commands "printf '\\a'" 'cat /etc/apt/sources.list; echo "no_proxy=[$no_proxy]"'
n=0
while read -r suite mirror expected; do
    n=$((n + 1))
    cp "$t/base.tar" "$t/cache/$suite.tar"
    status=0
    (
        [ "$mirror" = - ] || export VORNEL_FRESH_MIRROR="file:$archive/$mirror"
        export no_proxy="$proxy" VORNEL_TEST_CA_PEM="$pem"
        fresh "$suite"
    ) > "$t/out" 2>&1 || status=$?
    [ $status = 0 ] || { fail "check-fresh ended with status $status"; continue; }
    got=$(grep '^deb ' "$t/cache/$suite.log" | sed "s|file:$archive/||" | tr '\n' ' ')
    [ "$got" = "$(echo "$expected" | tr , ' ') " ] || fail "sources: $got; expected: $expected"
    fake_apt "$t/check.$n" "$(grep '^deb ' "$t/cache/$suite.log")" > "$t/apt.log" 2>&1 ||
        { cat "$t/apt.log" >> "$t/out"; fail "apt-get update failed on the sources check-fresh wrote"; }
    grep -qxF "no_proxy=[$proxy]" "$t/cache/$suite.log" || fail "no_proxy did not arrive intact"
    grep -q "VORNEL_TEST_CA_PEM is not carried: its value has more than one line" "$t/out" ||
        fail "no line saying that the multi-line VORNEL_TEST_CA_PEM is left out"
done << 'CASES'
sidlike - deb,debian,sidlike,main
stablelike - deb,debian,stablelike,main,deb,debian,stablelike-updates,main,deb,debian-security,stablelike-security,main
sidlike aaa-vendor deb,aaa-vendor,sidlike,main
CASES

suite=nosuch
status=0
(fresh nosuch) > "$t/out" 2>&1 || status=$?
[ $status != 0 ] && grep -q "has no suite nosuch" "$t/out" || fail "an unknown suite did not end with a message"
[ ! -e "$t/cache/nosuch.log" ] && [ -z "$(leftovers none)" ] || fail "an unknown suite left files"

[ $failed = 0 ] && echo "PASS: the sources of $n suites, an unknown suite refused"
exit $failed
