#!/bin/sh
# tools/musl-sysroot on an archive of its own: musl and musl-dev for arm64
# alone, with an epoch in their version, as apt-get download writes it
# into the file name (%3a) but the archive's Filename has not. The sysroot
# holds both, its specs file names it, its debs file records the archive's
# files; the other architectures get an empty one; a second run keeps it.
# Usage: musl_sysroot_test.sh SOURCE_DIR
set -eu
. "$1/tests/need.sh"
need apt-get apt
need dpkg-deb dpkg
need dpkg-scanpackages dpkg-dev
t=$TMPDIR
fail() { echo "FAIL: $*"; cat "$t/out"; exit 1; }
archive=$t/archive
mkdir -p "$archive/pool" "$archive/dists/fake/main/binary-arm64" "$t/parts"
deb() { # PACKAGE FILE CONTENT
    mkdir -p "$t/$1/DEBIAN" "$t/$1/$(dirname "$2")"
    printf '%s\n' "Package: $1" "Version: 1:1.2.3-1" "Architecture: arm64" "Maintainer: nobody <nobody@example.org>" \
        "Description: a stand-in" > "$t/$1/DEBIAN/control"
    printf '%s\n' "$3" > "$t/$1/$2"
    dpkg-deb -b --root-owner-group "$t/$1" "$archive/pool/${1}_1.2.3-1_arm64.deb" > /dev/null
}
deb musl usr/lib/aarch64-linux-musl/libc.so "a library"
deb musl-dev usr/lib/aarch64-linux-musl/musl-gcc.specs "-isystem /usr/include/aarch64-linux-musl -L/usr/lib/aarch64-linux-musl"
(cd "$archive" && dpkg-scanpackages -a arm64 pool > dists/fake/main/binary-arm64/Packages 2> /dev/null)
printf '%s\n' "Suite: fake" "Codename: fake" "Architectures: arm64" "Components: main" > "$archive/dists/fake/Release"
echo "deb [trusted=yes] file:$archive fake main" > "$t/sources.list"
printf '%s\n' "Dir::Etc::SourceList \"$t/sources.list\";" "Dir::Etc::SourceParts \"$t/parts\";" > "$t/apt.conf"
export APT_CONFIG="$t/apt.conf" VORNEL_MUSL_CACHE="$t/cache"

sh "$1/tools/musl-sysroot" > "$t/out" 2>&1 || fail "tools/musl-sysroot failed"
sysroot=$t/cache/arm64
grep -qx "arm64: musl 1:1.2.3-1 unpacked in $sysroot" "$t/out" || fail "no line of arm64's sysroot"
[ -f "$sysroot/usr/lib/aarch64-linux-musl/libc.so" ] || fail "musl is not unpacked"
grep -qxF -- "-isystem $sysroot/usr/include/aarch64-linux-musl -L$sysroot/usr/lib/aarch64-linux-musl" \
    "$sysroot/usr/lib/aarch64-linux-musl/musl-gcc.specs" || fail "the specs file does not name the sysroot"
awk '{ print $1, $2, $3, $5 }' "$sysroot/debs" > "$t/debs"
printf '%s\n' "musl 1:1.2.3-1 arm64 musl_1.2.3-1_arm64.deb" "musl-dev 1:1.2.3-1 arm64 musl-dev_1.2.3-1_arm64.deb" |
    cmp -s - "$t/debs" || fail "the debs file: $(cat "$t/debs")"
[ -d "$t/cache/s390x" ] && [ ! -s "$t/cache/s390x/debs" ] || fail "s390x has no empty sysroot"
sh "$1/tools/musl-sysroot" > "$t/out" 2>&1 || fail "the second run failed"
grep -qx "arm64: musl 1:1.2.3-1, unpacked already" "$t/out" || fail "the second run did not keep the sysroot"
echo "musl_sysroot: unpacks what apt fetched, under the name apt gave it"
