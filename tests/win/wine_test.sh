#!/bin/sh
# vornel.exe under wine. Wine's console host drops BEL, but with
# WINEDEBUG=fixme+console it reports each BEL written to the console as a
# "write_console beep" line on stderr; its console exists only when a
# standard descriptor is a terminal. So: a pseudo-terminal on stdin,
# stdout and stderr to files. A correct program leaves stdout empty and one
# beep line on stderr; one that rang through stdout would leave a byte there
# and no beep line. With CONSOLE_PARENT.EXE it also runs vornel.exe from that
# parent in each console output mode, detached and with a console without a
# window (see tests/win/console_parent.cpp). The executable must be stripped.
# Usage: wine_test.sh VORNEL.EXE OBJDUMP [CONSOLE_PARENT.EXE]
set -eu
exe=$(realpath "$1")
objdump=$2
parent=${3:+$(realpath "$3")}
. "$(dirname "$0")/../need.sh"
for tool in wine wineboot winepath; do
    need $tool "wine and wine64"
done
# sid's wine64 keeps the server only beside its loader, off PATH, where
# wine finds it itself.
wineserver=$(command -v wineserver) || wineserver=$(printf '%s\n' /usr/lib/*/wine/wineserver | head -n 1)
[ -x "$wineserver" ] || missing wineserver "wine and wine64"
need script bsdutils

dir=$(mktemp -d)
# Debian 13's wine aborts wherever TMPDIR is set. Without it, the server
# keeps its folder in /tmp, named after the prefix: removed at the end.
unset TMPDIR
# A home of its own, and no menu builder: wine makes its menu and desktop
# entry folders and its font cache in the home, the menu builder fills them.
mkdir "$dir/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
export HOME="$dir/home" WINEPREFIX="$dir/prefix" WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d" \
    WINEDEBUG=-all,err+virtual
# No display, and a runtime folder of its own with no display server in it:
# without one, wine 10's Wayland client complains on stderr, where only the
# program's own words may be.
unset DISPLAY WAYLAND_DISPLAY
mkdir -m 700 "$dir/runtime"
export XDG_RUNTIME_DIR="$dir/runtime"
# Ends the prefix's server and removes its folder in /tmp.
end_server() {
    "$wineserver" -k 2> /dev/null || true
    if [ -d "$WINEPREFIX" ]; then
        server=$(stat -c '%d %i' "$WINEPREFIX" | { read -r device inode; printf 'server-%x-%x' "$device" "$inode"; })
        for folder in /tmp/wine-*/"$server" "/tmp/.wine-$(id -u)/$server"; do
            [ ! -d "$folder" ] || { rm -rf "$folder"; rmdir "${folder%/*}" 2> /dev/null || true; }
        done
    fi
}
finish() {
    end_server
    rm -rf "$dir"
}
trap finish EXIT
# A stop signals the test's group: the trap ends the test through finish,
# and timeout, with --foreground, stays in the group, so wineboot gets it.
trap 'exit 143' HUP INT TERM
# The server is started before wineboot and kept between the runs, with the
# services and desktop that wineboot starts: on a server started afresh for
# the runs, the first run started them side by side with the program, and
# under load wine 8 then failed now and then (RpcSs not started, a page
# fault). Kept 60 s after the last run, so that even a test killed by
# SIGKILL leaves no server for long.
#
# Wine 8 fails to start a process now and then, more often on a loaded
# machine: it cannot map the page it shares with the server and exits 1
# before the process runs, saying so on the err:virtual channel (every run
# has it on). When that process was the program, or the console host it
# writes to, the run is tried once more; console_parent.exe does the same
# for a vornel.exe whose CreateProcess fails that way, and a wineboot that
# it failed is done once more on a new prefix.
start_failure='err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018$'
boot() {
    mkdir "$WINEPREFIX"
    "$wineserver" -p60
    timeout --foreground 120 wineboot -i > "$dir/wineboot.log" 2>&1
}
boot_failed() { tail -5 "$dir/wineboot.log"; echo "FAIL: wineboot"; exit 1; }
if ! boot || grep -q "$start_failure" "$dir/wineboot.log"; then
    grep -q "$start_failure" "$dir/wineboot.log" || boot_failed
    echo "wine: wine failed to start a process of wineboot: once more, on a new prefix"
    end_server
    rm -rf "$WINEPREFIX"
    boot || boot_failed
fi

status=0
fail() { echo "FAIL ($case): $*"; status=1; }

# Runs the program $1 with the arguments that follow, stdin on a
# pseudo-terminal when $console is yes, stdout and stderr appended to files.
console=yes
run() {
    program=$1
    shift
    command="timeout 30 wine '$program' $* > '$dir/try.out' 2> '$dir/try.err'; echo \$? > '$dir/try.status'"
    for try in 1 2; do
        if [ "$console" = yes ]; then
            script -qec "$command" /dev/null > /dev/null
        else
            sh -c "$command" < /dev/null
        fi
        [ $try = 1 ] && grep -q "$start_failure" "$dir/try.err" || break
        echo "wine ($case): wine failed to start a process of the run: tried once more"
    done
    cat "$dir/try.out" >> "$dir/out" && cat "$dir/try.err" >> "$dir/err" && cat "$dir/try.status" >> "$dir/status"
}

# thread:fixme:..., or process:thread:fixme:... under WINEDEBUG=+pid
beep='^[0-9a-f:]*:fixme:console:write_console beep$'

# Checks: stdout empty, $1 beep lines and nothing else on stderr, every status 0.
expect() {
    [ ! -s "$dir/out" ] || fail "stdout got $(wc -c < "$dir/out") bytes"
    beeps=$(grep -c "$beep" "$dir/err" || true)
    others=$(grep -vc "$beep" "$dir/err" || true)
    [ "$beeps" = "$1" ] || fail "$beeps beeps, expected $1"
    [ "$others" = 0 ] || fail "stderr: $(head -3 "$dir/err")"
    [ -z "$(grep -vx 0 "$dir/status")" ] || fail "exit status $(tr '\n' ' ' < "$dir/status")"
}

# Checks the parent's table: each "case NAME beeps N" line is followed by N
# beep lines, and nothing else is on stderr but the parent's closing count.
# Under WINEDEBUG=+pid each beep names the console host process that rang
# it: the parent's own BEL (calibration/processed) names its console's;
# vornel.exe's beeps must come from that one, but with CREATE_NO_WINDOW from
# another, so that the parent's console rang no bell of its own.
expect_table() {
    [ ! -s "$dir/out" ] || fail "stdout got $(wc -c < "$dir/out") bytes"
    problems=$(awk -v beep="$beep" -v start_failure="$start_failure" '
        function close_case() { if (name != "" && got != want) print name ": " got " beeps, expected " want }
        { sub(/\r$/, "") } # msvcrt ends each line with CR LF
        /^case / { close_case(); name = $2; want = $4 + 0; got = 0; rows++; next }
        $0 ~ beep { got++; split($0, field, ":"); host[name] = field[1]; next }
        /^console: 0 of [0-9]+ rows failed$/ { next }
        $0 ~ start_failure { next } # a start that console_parent.exe tried again
        { print }
        END {
            close_case()
            if (rows == 0) print "no rows ran"
            parent = host["calibration/processed"]
            if (parent == "") print "the parent'"'"'s own BEL named no console host"
            for (row in host)
                if (row == "no-window" && host[row] == parent)
                    print row ": the bell rang on the parent'"'"'s console"
                else if (row != "no-window" && host[row] != parent)
                    print row ": the bell rang on a console host other than the parent'"'"'s"
        }' "$dir/err")
    [ -z "$problems" ] || fail "$problems"
    [ -z "$(grep -vx 0 "$dir/status")" ] || fail "exit status $(tr '\n' ' ' < "$dir/status")"
}

begin() { case=$1; : > "$dir/out"; : > "$dir/err"; : > "$dir/status"; }

begin plain
console=yes WINEDEBUG=-all,err+virtual,fixme+console run "$exe"
expect 1

begin arguments
console=yes WINEDEBUG=-all,err+virtual,fixme+console run "$exe" a '"b c"' --help /? -
expect 1

begin two_runs
console=yes WINEDEBUG=-all,err+virtual,fixme+console run "$exe"
console=yes WINEDEBUG=-all,err+virtual,fixme+console run "$exe"
expect 2

begin stdout_stderr_redirected # wine quiet: whatever is in the files is the program's
console=yes run "$exe"
expect 0

begin no_console
console=no WINEDEBUG=-all,err+virtual,fixme+console run "$exe"
expect 0

if [ -n "$parent" ]; then
    begin output_modes
    console=yes WINEDEBUG=-all,err+virtual,fixme+console,+pid run "$parent" "'$(winepath -w "$exe")'"
    expect_table
fi

case=imports
dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
[ "$dlls" = "kernel32.dll msvcrt.dll " ] || fail "imports $dlls"
case=stripped
"$objdump" -t "$exe" | grep -qx 'no symbols' || fail "has a symbol table"

[ $status = 0 ] && echo "wine: one beep per run on the console, nothing on stdout or stderr, status 0; imports $dlls"
[ $status = 0 ] && [ -n "$parent" ] && echo "wine: in every output mode one beep, the console's cells, cursor, window and mode kept; detached silent, without a window one beep, on a console of its own"
exit $status
