#!/bin/sh
# A release is of a commit: tools/release refuses a tree with an untracked
# file or an uncommitted change, naming it, and a copy of the sources that
# is no checkout of its own, before it builds anything; SOURCES.ZIP
# (packaging/sources-zip.cmake) holds a checkout's tracked files alone, and
# an exported tree's every file but its build trees. Shown on a small tree
# of the project's own tools/release and one tracked file per folder.
# Usage: commit_test.sh SOURCE_DIR
set -eu
source=$1
. "$source/tests/need.sh"
need git git
need unzip unzip
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL ($case): $*"; status=1; }

tree=$work/tree
mkdir -p "$tree/tools" "$tree/src/dos"
cp "$source/tools/release" "$tree/tools/"
cp "$source/.gitignore" "$tree/"
echo "int main() { return 0; }" > "$tree/src/dos/putch.cpp"
git -C "$tree" -c init.defaultBranch=main init -q
git -C "$tree" add -A
git -C "$tree" -c user.name=vornel -c user.email=developers@vornel.invalid -c commit.gpgSign=false \
    commit -q -m "the sources"
tracked=".gitignore src/dos/putch.cpp tools/release "
# What a developer leaves about: backups, secrets, a build tree.
mkdir -p "$tree/build/dos"
echo "backup" > "$tree/src/dos/notes.txt~"
echo "TOKEN=1" > "$tree/tools/.env"
echo "object" > "$tree/build/dos/putch.o"

# zipped: the members of the SOURCES.ZIP that the tree gives.
zipped() {
    rm -f "$work/SOURCES.ZIP"
    cmake -DSOURCE_DIR="$tree" -DBINARY_DIR="$tree/build/dos" -DGIT="$(command -v git)" \
        -DOUTPUT="$work/SOURCES.ZIP" -DSOURCE_DATE_EPOCH=0 -P "$source/packaging/sources-zip.cmake" &&
        unzip -Z1 "$work/SOURCES.ZIP" | sort | tr '\n' ' '
}
# refused WHAT: tools/release stops, naming WHAT, with nothing built.
refused() {
    if (cd "$work" && "$tree/tools/release" > "$work/out" 2>&1); then
        fail "tools/release ran"
    elif ! grep -qF -- "$1" "$work/out"; then
        fail "tools/release did not name $1: $(cat "$work/out")"
    fi
    [ ! -e "$tree/build/release" ] && [ ! -e "$tree/dist" ] || fail "tools/release built"
}

case="checkout with untracked files"
got=$(zipped) || got="(failed)"
[ "$got" = "$tracked" ] || fail "SOURCES.ZIP holds $got"
refused "?? src/dos/notes.txt~"
refused "?? tools/.env"

case="checkout with a change"
rm "$tree/src/dos/notes.txt~" "$tree/tools/.env"
echo "int main() { return 1; }" > "$tree/src/dos/putch.cpp"
refused " M src/dos/putch.cpp"

case="exported tree"
rm -rf "$tree/.git"
echo "TOKEN=1" > "$tree/tools/.env"
got=$(zipped) || got="(failed)"
[ "$got" = ".gitignore src/dos/putch.cpp tools/.env tools/release " ] ||
    fail "SOURCES.ZIP holds $got"
refused "not a git checkout"

[ $status = 0 ] && echo "commit: tools/release refuses untracked files, changes and no checkout;" \
    "SOURCES.ZIP holds tracked files only, or an export's files but its build trees"
exit $status
