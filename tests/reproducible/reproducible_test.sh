#!/bin/sh
# tools/release, run twice on copies of the sources that differ in path,
# file times and modes (umask 022 and 002), a few seconds apart, in two time
# zones and locales, with make and with Ninja, and, run as root, by two
# users, makes the same bytes: every file in dist/ including SHA256SUMS,
# BUILDINFO naming the commit (each copy is committed alike), and the
# programs and documents that the packages hold (each release links musl
# from a copy of the caller's sysroots in a path of its own), and BUILDINFO
# names the package of every compiler, binutils and C library its trees
# used, of each library those load, and the sysroots' .debs
# (buildinfo_check.sh). On a difference it names the artifact and, for an
# archive, the first member that differs. Each release is of every preset
# but those that tools/check leaves out (VORNEL_LEFT_OUT).
# Usage: reproducible_test.sh SOURCE_DIR
set -eu
source=$1
members=$(cd "$(dirname "$0")" && pwd)/members.sh
. "$(dirname "$0")/../need.sh"
need unzip unzip
need ar binutils
need ninja ninja-build
need python3 python3
need git git
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A locale whose collation is not byte order, where the system data allows.
locale=C.UTF-8
mkdir "$work/locales"
if localedef -i sv_SE -f UTF-8 "$work/locales/sv_SE.UTF-8" 2> /dev/null; then
    locale=sv_SE.UTF-8
fi

# Run as root, the second release is made by another user.
other_user=""
if [ "$(id -u)" = 0 ] && command -v setpriv > /dev/null && id nobody > /dev/null 2>&1; then
    chmod 755 "$work"
    setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups test -x "$work" &&
        other_user=nobody
fi

# The caller's musl sysroots (tools/musl-sysroot), without apt's state.
musl=${VORNEL_MUSL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vornel/musl}
[ -n "$(ls "$musl"/*/debs 2> /dev/null)" ] ||
    { echo "FAIL: no musl sysroots in $musl: run tools/musl-sysroot"; exit 1; }

# release TREE UMASK TZ LOCALE GENERATOR [USER]: a fresh copy of the sources
# as a clone made then would have it (times of now; modes 666 or 777 less
# the umask, as git writes them), committed with the same author, time and
# message, so as the same commit, and its release, with a copy of the
# sysroots in a path of its own, and a temporary folder that its user may
# write. Make's jobserver is left behind.
release() {
    mkdir -p "$1" "$1.musl" "$1.tmp"
    (
        umask "$2"
        tar -C "$source" --exclude=./build --exclude=./dist --exclude=./.git --mode=a+rw -cf - . |
            tar -C "$1" -xmf - --no-same-permissions
        # (set -e does not reach into a subshell on the left of ||.)
        git -C "$1" -c init.defaultBranch=main init -q && git -C "$1" add -A &&
            GIT_AUTHOR_NAME=vornel GIT_AUTHOR_EMAIL=developers@vornel.invalid \
                GIT_AUTHOR_DATE=2000-01-01T00:00:00Z GIT_COMMITTER_NAME=vornel \
                GIT_COMMITTER_EMAIL=developers@vornel.invalid GIT_COMMITTER_DATE=2000-01-01T00:00:00Z \
                git -C "$1" -c commit.gpgSign=false commit -q -m "the sources" || exit
        # The specs file names its sysroot: the copy's names the copy.
        for record in "$musl"/*/debs; do
            from=$(dirname "$record")
            to=$1.musl/$(basename "$from")
            cp -R "$from" "$to"
            find "$to" -name musl-gcc.specs -exec sed -i "s|$from/|$to/|g" {} +
        done
        as_user=""
        if [ -n "${6:-}" ]; then
            chown -R "$6" "$1" "$1.musl" "$1.tmp"
            as_user="setpriv --reuid=$6 --regid=$(id -g "$6") --clear-groups"
        fi
        cd "$1"
        env -u MAKEFLAGS -u CTEST_INTERACTIVE_DEBUG_MODE HOME="$1" TMPDIR="$1.tmp" TZ="$3" LC_ALL="$4" CMAKE_GENERATOR="$5" \
            LOCPATH="$work/locales" VORNEL_MUSL_CACHE="$1.musl" $as_user tools/release $presets
    ) > "$1.log" 2>&1 || { tail -30 "$1.log"; echo "FAIL: tools/release in $1"; exit 1; }
}
# Every preset but those that tools/check leaves out, as this Debian
# release lacks their packages.
presets=$(cd "$source" && python3 -c 'import json, os
left = os.environ.get("VORNEL_LEFT_OUT", "").split()
print(*(p["name"] for p in json.load(open("CMakePresets.json"))["configurePresets"]
        if not p.get("hidden") and p["name"] not in left))')
one="$work/one"
two="$work/the/second/tree"
release "$one" 022 UTC0 C "Unix Makefiles"
sleep 2
release "$two" 002 XYZ-14 "$locale" Ninja $other_user

(cd "$one/dist" && sha256sum -c --quiet SHA256SUMS) || { echo "FAIL: SHA256SUMS does not verify"; exit 1; }
summed=$(cut -c67- "$one/dist/SHA256SUMS" | sort | tr '\n' ' ')
packages=$(cd "$one/dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS | cut -c3- | sort | tr '\n' ' ')
[ "$summed" = "$packages" ] && [ -n "$summed" ] ||
    { echo "FAIL: SHA256SUMS has \"$summed\" for the packages \"$packages\""; exit 1; }
# Whoever rebuilds it needs the package of every compiler, binutils, C
# library and library they load at its version, and the sysroots' .debs:
# BUILDINFO passes the check, and fails it with the compiler's package named
# by its metapackage, the C++ library's at another version, or without
# native musl, a library of cc1plus and as, or a sysroot's .deb (or with
# another sha256 of it), checked on the trees that show it.
check="sh $(dirname "$members")/buildinfo_check.sh"
grep -qx "Git-Commit: $(git -C "$one" rev-parse HEAD)" "$one/dist/BUILDINFO" ||
    { echo "FAIL: BUILDINFO does not name the commit $(git -C "$one" rev-parse HEAD)"; exit 1; }
trees=$(ls -d "$one"/build/release/*)
grep -q '^ cmake (= [0-9]' "$one/dist/BUILDINFO" && $check "$one/dist/BUILDINFO" $trees ||
    { echo "FAIL: BUILDINFO does not name every tool's package and version"; exit 1; }
compiler=$(dpkg -S "$(realpath "$(command -v g++)")" | cut -d: -f1)
library=$(dpkg -S "$(realpath "$(g++ -print-file-name=libstdc++.a)")" | cut -d: -f1)
for fixture in "s/^ $compiler (=.*/ $(echo "$compiler" | sed 's/-[0-9][0-9]*//') (= 4:1)/" \
    "s/^ \($library (=\).*/ \1 0)/" \
    "/^ musl-dev (=/d" \
    "/^ libgmp10 (=/d" \
    "/^ libbinutils (=/d" \
    "/^ musl-dev:arm64 (=/d" \
    "s/sha256:[0-9a-f]* \(musl_[^ ]*_arm64\.deb\)$/sha256:0 \1/"; do
    sed "$fixture" "$one/dist/BUILDINFO" > "$work/BUILDINFO"
    ! cmp -s "$work/BUILDINFO" "$one/dist/BUILDINFO" &&
        ! $check "$work/BUILDINFO" "$one/build/release/default" "$one/build/release/linux-arm64" > /dev/null ||
        { echo "FAIL: the BUILDINFO check passes with $fixture"; exit 1; }
done

failed=0
differs() {
    echo "FAIL: $1 differs between the two releases"
    case $1 in
    *.deb | *.zip | *.ZIP | *.tar.gz)
        sh "$members" "$one/$1" > "$work/one.members"
        sh "$members" "$two/$1" > "$work/two.members"
        diff "$work/one.members" "$work/two.members" > "$work/diff" || true
        first=$(grep -m1 '^[<>]' "$work/diff" | cut -c3-)
        echo "  first member that differs: ${first%%: *}"
        echo "    first release:  $(grep -m1 '^<' "$work/diff" | cut -c3-)"
        echo "    second release: $(grep -m1 '^>' "$work/diff" | cut -c3-)" ;;
    esac
    if command -v diffoscope > /dev/null; then
        diffoscope --text - "$one/$1" "$two/$1" | head -40 || true
    fi
    failed=1
}

artifacts="$(cd "$one" && ls dist/*)"
for preset in $presets; do
    case $preset in
    default) artifacts="$artifacts build/release/default/vornel build/release/default/vornel.1" ;;
    dos) artifacts="$artifacts build/release/dos/VORNEL.COM build/release/dos/VORNEL.TXT
        build/release/dos/VORNEL.LSM build/release/dos/SOURCES.ZIP" ;;
    windows) artifacts="$artifacts build/release/windows/vornel.exe build/release/windows/README.txt" ;;
    *) artifacts="$artifacts build/release/$preset/vornel" ;;
    esac
done
for artifact in $artifacts; do
    [ -f "$two/$artifact" ] || { echo "FAIL: the second release has no $artifact"; failed=1; continue; }
    cmp -s "$one/$artifact" "$two/$artifact" || differs "$artifact"
done
[ "$failed" = 0 ] || exit 1
echo "reproducible: two releases made apart in path, time, umask, time zone, locale" \
    "($locale), generator (make, Ninja) and user (${other_user:-the same}) are byte for byte the same:" \
    "$(cd "$one" && ls dist | paste -sd ' ')"
