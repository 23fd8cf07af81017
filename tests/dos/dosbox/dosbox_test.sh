#!/bin/sh
# VORNEL.COM on a real DOS emulator, DOSBox, run headless under a time limit:
# started by PROBE.COM at the corners of 25-, 43- and 50-row screens it makes
# exactly the three BIOS video calls and the exit, leaves screen and cursor
# alone and returns 0; started from the DOS shell with arguments and its
# output redirected, it writes nothing and leaves ERRORLEVEL 0. DOSBox is a
# 386 or later, so this is the 386 path; the older processors' path is
# proved on the simulated PC.
# Usage: dosbox_test.sh VORNEL.COM PROBE.COM
set -eu
vornel=$1
probe=$2
. "$(dirname "$0")/../../need.sh"
need dosbox dosbox
drive=$(mktemp -d)
trap 'rm -rf "$drive"' EXIT
cp "$vornel" "$drive/VORNEL.COM"
cp "$probe" "$drive/PROBE.COM"

# machine:rows:row:column, one PROBE run each
cases="svga_s3:25:12:40 svga_s3:25:0:0 svga_s3:25:5:79 svga_s3:25:24:0 svga_s3:25:24:79
    svga_s3:50:49:0 svga_s3:50:49:79 ega:25:24:79 ega:43:42:0 ega:43:42:79"

# Runs DOSBox as the machine $1 with the DOS commands on standard input.
dosbox_run() {
    {
        printf '[dosbox]\nmachine=%s\nmemsize=4\n[cpu]\ncycles=max\n' "$1"
        printf '[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n'
        printf '[autoexec]\nmount c "%s"\nc:\n' "$drive"
        cat
        printf 'exit\n'
    } > "$drive/dosbox.conf"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 \
        dosbox -conf "$drive/dosbox.conf" -noconsole > "$drive/dosbox.log" 2>&1 ||
        { echo "FAIL: dosbox ($1) did not finish"; tail "$drive/dosbox.log"; exit 1; }
}

for machine in svga_s3 ega; do
    n=0
    for c in $cases; do
        n=$((n + 1))
        IFS=: read -r m rows row column <<CASE
$c
CASE
        [ "$m" = "$machine" ] && printf 'PROBE %s %s %s\nren REPORT.TXT R%s.TXT\n' \
            "$rows" "$row" "$column" "$n"
    done | dosbox_run "$machine"
done
dosbox_run svga_s3 <<'DOS'
VORNEL.COM a b /c > OUT.TXT
if errorlevel 1 echo not zero> LEVEL.TXT
if not errorlevel 1 echo zero> LEVEL.TXT
DOS

status=0
fail() { echo "FAIL ($1): $2"; status=1; }
n=0
for c in $cases; do
    n=$((n + 1))
    IFS=: read -r m rows row column <<CASE
$c
CASE
    report="$drive/R$n.TXT"
    [ -f "$report" ] || { fail "$c" "no report"; continue; }
    cursor=$(printf '%02X%02X' "$row" "$column")
    got=$(tr -d '\r' < "$report")
    want=$(printf 'rows %02X %02X\ncursor %s %s\nchanged 0000\nexec 0000\ncode 0000' \
        "$rows" "$rows" "$cursor" "$cursor")
    [ "$(printf '%s\n' "$got" | head -5)" = "$want" ] ||
        fail "$c" "$(printf '%s\n' "$got" | head -5 | tr '\n' ';')"
    calls=$(printf '%s\n' "$got" | sed -n 's/^call //p' | tr '\n' ';')
    printf '%s' "$calls" | grep -Eqx \
        "10 03[0-9A-F]{2} 00[0-9A-F]{2} [0-9A-F]{4};10 0E07 [0-9A-F]{4} [0-9A-F]{4};10 02[0-9A-F]{2} 00[0-9A-F]{2} $cursor;21 4C00 [0-9A-F]{4} [0-9A-F]{4};" ||
        fail "$c" "calls: $calls"
done
[ -f "$drive/OUT.TXT" ] && [ ! -s "$drive/OUT.TXT" ] || fail "redirected" "OUT.TXT is missing or not empty"
[ "$(tr -d '\r\n ' < "$drive/LEVEL.TXT" 2> /dev/null)" = zero ] || fail "redirected" "ERRORLEVEL not 0"
[ $status = 0 ] && echo "dosbox: $n placements on svga_s3 and ega, redirected run: all as expected"
exit $status
