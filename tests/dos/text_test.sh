#!/bin/sh
# Text for DOS users reads right on DOS: CRLF line ends, printable ASCII,
# at most 80 columns. Usage: text_test.sh FILE...
set -eu
status=0
for file in "$@"; do
    name=$(basename "$file")
    lines=$(wc -l < "$file")
    crlf=$(grep -c "$(printf '\r')\$" "$file" || true)
    [ "$lines" -gt 0 ] && [ "$crlf" = "$lines" ] && [ -z "$(tail -c 1 "$file" | tr -d '\n')" ] ||
        { echo "FAIL: $name: $crlf of $lines lines end in CRLF"; status=1; }
    LC_ALL=C grep -n "$(printf '[^\t\r -~]')" "$file" &&
        { echo "FAIL: $name: bytes other than printable ASCII"; status=1; }
    tr -d '\r' < "$file" | awk -v f="$name" 'length > 80 { print "FAIL: " f ":" NR ": over 80 columns"; bad = 1 } END { exit bad }' ||
        status=1
done
[ $status = 0 ] && echo "text: $# file(s) with CRLF, ASCII, 80 columns"
exit $status
