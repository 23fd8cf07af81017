#!/bin/sh
# The DOS package: exactly the layout DOS package managers expect, 8.3
# upper-case names, DOS text, the version in the LSM and VORNEL.TXT, the
# licence in DOC\VORNEL\LICENSE.TXT as the project's LICENSE; its
# SOURCES.ZIP holds the guides and rebuilds the same VORNEL.COM; and
# BIN\VORNEL.COM passes the DOSBox test.
# Usage: dos_zip_test.sh BUILD_DIR VERSION PROBE.COM
set -eu
build=$1
version=$2
probe=$3
tests=$(cd "$(dirname "$0")/.." && pwd)
tools="unzip:unzip"
# shellcheck source=tests/package/package.sh
. "$(dirname "$0")/package.sh"
make_package "$build" VORNEL.ZIP
zip=$package

names=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
want="APPINFO/ APPINFO/VORNEL.LSM BIN/ BIN/VORNEL.COM DOC/ DOC/VORNEL/ DOC/VORNEL/LICENSE.TXT \
DOC/VORNEL/VORNEL.TXT SOURCE/ SOURCE/VORNEL/ SOURCE/VORNEL/SOURCES.ZIP "
[ "$names" = "$want" ] || { echo "FAIL: layout $names"; exit 1; }
unzip -Z1 "$zip" | tr '/' '\n' | grep -v '^$' | grep -Evx '[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?' &&
    { echo "FAIL: names that are not 8.3"; exit 1; }

unzip -q "$zip" -d "$work/dos"
sh "$tests/dos/text_test.sh" "$work/dos/APPINFO/VORNEL.LSM" "$work/dos/DOC/VORNEL/VORNEL.TXT" \
    "$work/dos/DOC/VORNEL/LICENSE.TXT"
tr -d '\r' < "$work/dos/DOC/VORNEL/LICENSE.TXT" | cmp -s - "$tests/../LICENSE" ||
    { echo "FAIL: LICENSE.TXT is not the LICENSE"; exit 1; }
lsm=$(tr -d '\r' < "$work/dos/APPINFO/VORNEL.LSM")
# No Primary-site: nothing is published anywhere.
for field in Title Version Entered-date Description Keywords Author Platforms Copying-policy; do
    printf '%s\n' "$lsm" | grep -q "^$field: *[^ ]" || { echo "FAIL: LSM has no $field"; exit 1; }
done
printf '%s\n' "$lsm" | head -1 | grep -qx Begin3 && printf '%s\n' "$lsm" | tail -1 | grep -qx End ||
    { echo "FAIL: LSM is not Begin3 ... End"; exit 1; }
printf '%s\n' "$lsm" | grep -qx "Version: *$version" || { echo "FAIL: LSM version"; exit 1; }
printf '%s\n' "$lsm" | grep -qx "Platforms: *DOS" || { echo "FAIL: LSM platforms"; exit 1; }
head -1 "$work/dos/DOC/VORNEL/VORNEL.TXT" | grep -q "^VORNEL $version " ||
    { echo "FAIL: VORNEL.TXT version"; exit 1; }

# The sources rebuild the very same image.
unzip -q "$work/dos/SOURCE/VORNEL/SOURCES.ZIP" -d "$work/source"
for doc in README.md CONTRIBUTING.md LICENSE; do
    [ -f "$work/source/$doc" ] || { echo "FAIL: SOURCES.ZIP has no $doc"; exit 1; }
done
cmake -S "$work/source" -B "$work/rebuild" -DVORNEL_PLATFORM=dos -DBUILD_TESTING=OFF \
    -DCMAKE_BUILD_TYPE=MinSizeRel > "$work/rebuild.log" 2>&1 &&
    cmake --build "$work/rebuild" --target vornel >> "$work/rebuild.log" 2>&1 ||
    { tail -20 "$work/rebuild.log"; echo "FAIL: the sources do not build"; exit 1; }
cmp "$work/rebuild/VORNEL.COM" "$work/dos/BIN/VORNEL.COM" ||
    { echo "FAIL: SOURCES.ZIP builds a different VORNEL.COM"; exit 1; }

sh "$tests/dos/dosbox/dosbox_test.sh" "$work/dos/BIN/VORNEL.COM" "$probe"
echo "dos zip: layout, names, text, LSM, sources rebuild it, DOSBox: all as expected"
