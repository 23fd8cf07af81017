#!/bin/sh
# The Debian package: exactly the listed contents, no lintian errors, and it
# installs and removes cleanly (dpkg --root into a throw-away root); the
# installed /usr/bin/vornel passes the pseudo-terminal harness.
# Usage: deb_test.sh BUILD_DIR VERSION PTY_TEST
set -eu
build=$1
version=$2
pty_test=$3
tools="dpkg-deb:dpkg dpkg:dpkg lintian:lintian"
. "$(dirname "$0")/package.sh"
make_package "$build" "vornel_${version}_*.deb"
deb=$package
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "FAIL: version"; exit 1; }

contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort | tr '\n' ' ')
want="./usr/bin/vornel ./usr/share/doc/vornel/changelog.gz ./usr/share/doc/vornel/copyright \
./usr/share/lintian/overrides/vornel ./usr/share/man/man1/vornel.1.gz "
[ "$contents" = "$want" ] || { echo "FAIL: contents $contents"; exit 1; }
for field in Package Version Architecture Maintainer Section Priority Description; do
    dpkg-deb -f "$deb" $field > /dev/null || { echo "FAIL: no $field"; exit 1; }
done
[ -z "$(dpkg-deb -f "$deb" Depends)" ] || { echo "FAIL: depends on $(dpkg-deb -f "$deb" Depends)"; exit 1; }

dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man1/vornel.1.gz | gzip -d |
    grep -q "^\.TH VORNEL 1 .*\"vornel $version\"" || { echo "FAIL: man page version"; exit 1; }

lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$work/lintian.log" || true
! grep -q '^E:' "$work/lintian.log" || { echo "FAIL: lintian errors"; exit 1; }

root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: > "$root/var/lib/dpkg/status"
dpkg --root="$root" --log=/dev/null -i "$deb" > "$work/dpkg.log" || { cat "$work/dpkg.log"; exit 1; }
VORNEL_UNDER_TEST="$root/usr/bin/vornel" "$pty_test" > "$work/pty.log" ||
    { tail -30 "$work/pty.log"; echo "FAIL: the installed vornel"; exit 1; }
dpkg --root="$root" --log=/dev/null -r vornel > "$work/dpkg.log" || { cat "$work/dpkg.log"; exit 1; }
left=$(cd "$root" && find . -path ./var/lib/dpkg -prune -o ! -type d -print)
[ -z "$left" ] || { echo "FAIL: left after removal: $left"; exit 1; }
echo "deb: contents, lintian, install, ring on a pty, removal: all as expected"
