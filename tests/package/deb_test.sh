#!/bin/sh
# The Debian package: exactly the listed contents, no lintian errors, and it
# installs and removes cleanly (dpkg --root into a throw-away root, as any
# user: --force-not-root); the installed /usr/bin/vornel is a static
# executable (no interpreter, no shared libraries) and passes the
# pseudo-terminal harness. Its copyright file carries the notices of the C
# library linked into it (musl's MIT notice; glibc's LGPL named, with a
# notice that it is used), and its control file names the source packages
# of what is linked statically (Static-Built-Using) and, for glibc, of the
# LGPL code (Built-Using). A cross build's package is for ARCH, installed in
# a root that has that architecture, and runs under EMULATOR.
# Usage: deb_test.sh BUILD_DIR VERSION PTY_TEST [ARCH EMULATOR]
set -eu
build=$1
version=$2
pty_test=$3
arch=${4:-$(dpkg --print-architecture)}
emulator=${5:-}
tools="dpkg-deb:dpkg dpkg:dpkg lintian:lintian readelf:binutils"
# shellcheck source=tests/package/package.sh
. "$(dirname "$0")/package.sh"
make_package "$build" "vornel_${version}_*.deb"
deb=$package
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "FAIL: version"; exit 1; }
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] ||
    { echo "FAIL: architecture $(dpkg-deb -f "$deb" Architecture), not $arch"; exit 1; }

contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort | tr '\n' ' ')
want="./usr/bin/vornel ./usr/share/doc/vornel/changelog.gz ./usr/share/doc/vornel/copyright \
./usr/share/lintian/overrides/vornel ./usr/share/man/man1/vornel.1.gz "
[ "$contents" = "$want" ] || { echo "FAIL: contents $contents"; exit 1; }
for field in Package Version Architecture Maintainer Section Priority Description; do
    dpkg-deb -f "$deb" $field > /dev/null || { echo "FAIL: no $field"; exit 1; }
done
[ -z "$(dpkg-deb -f "$deb" Depends)" ] || { echo "FAIL: depends on $(dpkg-deb -f "$deb" Depends)"; exit 1; }

# The C library linked, as the build tree's configure found it.
libc=$(sed -n 's/^VORNEL_LIBC:INTERNAL=//p' "$build/CMakeCache.txt")
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/vornel/copyright > "$work/copyright"
static=$(dpkg-deb -f "$deb" Static-Built-Using)
built=$(dpkg-deb -f "$deb" Built-Using)
case $libc in
musl)
    notice="vornel is linked statically with the C library musl"
    license="copy of this software and associated documentation files"
    source="musl (= " lgpl="" ;;
gnu)
    notice="vornel is linked statically with the GNU C Library"
    license="/usr/share/common-licenses/LGPL-2.1"
    # A cross compiler's glibc is of its own source package, built from glibc's.
    source="" lgpl="glibc (= " ;;
*) echo "FAIL: the build tree names no C library: '$libc'"; exit 1 ;;
esac
grep -qF "Comment: $notice" "$work/copyright" || { echo "FAIL: copyright does not name $libc"; exit 1; }
grep -qF "$license" "$work/copyright" || { echo "FAIL: copyright lacks $libc's licence"; exit 1; }
case ", $static" in *", $source"*) ;; *) static="" ;; esac
[ -n "$static" ] || { echo "FAIL: Static-Built-Using is '$(dpkg-deb -f "$deb" Static-Built-Using)'"; exit 1; }
case $lgpl in
"") [ -z "$built" ] || { echo "FAIL: Built-Using '$built' with no LGPL code"; exit 1; } ;;
*) case ", $built" in *", $lgpl"*) ;; *) echo "FAIL: Built-Using is '$built'"; exit 1 ;; esac ;;
esac

dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man1/vornel.1.gz | gzip -d |
    grep -q "^\.TH VORNEL 1 .*\"vornel $version\"" || { echo "FAIL: man page version"; exit 1; }

lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$work/lintian.log" || true
! grep -q '^E:' "$work/lintian.log" || { echo "FAIL: lintian errors"; exit 1; }

root="$work/root"
# dpkg looks for ldconfig and start-stop-daemon on the PATH, which a user's lacks.
in_root() { PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin" dpkg --root="$root" --log=/dev/null --force-not-root "$@"; }
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: > "$root/var/lib/dpkg/status"
[ "$arch" = "$(dpkg --print-architecture)" ] || in_root --add-architecture "$arch"
in_root -i "$deb" > "$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; exit 1; }
readelf -lW "$root/usr/bin/vornel" | grep -q 'program interpreter' &&
    { echo "FAIL: /usr/bin/vornel is linked dynamically"; exit 1; }
[ -z "$(readelf -dW "$root/usr/bin/vornel" | grep NEEDED)" ] ||
    { echo "FAIL: /usr/bin/vornel needs shared libraries"; exit 1; }
rings "$pty_test" "$root/usr/bin/vornel" "$emulator"
in_root -r vornel > "$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; exit 1; }
left=$(cd "$root" && find . -path ./var/lib/dpkg -prune -o ! -type d -print)
[ -z "$left" ] || { echo "FAIL: left after removal: $left"; exit 1; }
echo "deb: contents, lintian, install, ring on a pty, removal: all as expected"
