#!/bin/sh
# The Windows package: vornel.exe, and a README.txt, the project's LICENSE
# as LICENSE.txt and NOTICE.txt, the notices of mingw-w64's runtime linked
# into vornel.exe, in DOS text, and the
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
[ "$names" = "LICENSE.txt NOTICE.txt README.txt vornel.exe " ] || { echo "FAIL: contents $names"; exit 1; }
unzip -q "$zip" -d "$work/win"
sh "$tests/dos/text_test.sh" "$work/win/README.txt" "$work/win/LICENSE.txt"
tr -d '\r' < "$work/win/LICENSE.txt" | cmp -s - "$tests/../LICENSE" ||
    { echo "FAIL: LICENSE.txt is not the LICENSE"; exit 1; }
# The runtime's notice, which its licence asks of copies in binary form.
[ "$(grep -c "$(printf '\r')\$" "$work/win/NOTICE.txt")" = "$(wc -l < "$work/win/NOTICE.txt")" ] &&
    grep -q "^vornel.exe is linked statically with the runtime of mingw-w64" "$work/win/NOTICE.txt" &&
    grep -q "Redistributions in binary form must reproduce" "$work/win/NOTICE.txt" ||
    { echo "FAIL: NOTICE.txt does not carry mingw-w64's notice in DOS text"; exit 1; }
head -1 "$work/win/README.txt" | grep -q "^vornel $version " || { echo "FAIL: README version"; exit 1; }
sh "$tests/win/wine_test.sh" "$work/win/vornel.exe" "$objdump" "$parent"
echo "windows zip: contents, README, licence, wine: all as expected"
