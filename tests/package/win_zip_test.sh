#!/bin/sh
# The Windows package: vornel.exe, and a README.txt and the project's
# LICENSE as LICENSE.txt in DOS text, and the
# unpacked vornel.exe passes the wine test, every console mode included.
# Usage: win_zip_test.sh BUILD_DIR VERSION OBJDUMP CONSOLE_PARENT.EXE
set -eu
build=$1
version=$2
objdump=$3
parent=$4
tests=$(cd "$(dirname "$0")/.." && pwd)
tools="unzip:unzip"
# shellcheck source=tests/package/package.sh
. "$(dirname "$0")/package.sh"
make_package "$build" "vornel-$version-win64.zip"
zip=$package
names=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$names" = "LICENSE.txt README.txt vornel.exe " ] || { echo "FAIL: contents $names"; exit 1; }
unzip -q "$zip" -d "$work/win"
sh "$tests/dos/text_test.sh" "$work/win/README.txt" "$work/win/LICENSE.txt"
tr -d '\r' < "$work/win/LICENSE.txt" | cmp -s - "$tests/../LICENSE" ||
    { echo "FAIL: LICENSE.txt is not the LICENSE"; exit 1; }
head -1 "$work/win/README.txt" | grep -q "^vornel $version " || { echo "FAIL: README version"; exit 1; }
sh "$tests/win/wine_test.sh" "$work/win/vornel.exe" "$objdump" "$parent"
echo "windows zip: contents, README, licence, wine: all as expected"
