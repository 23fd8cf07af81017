#!/bin/sh
# Size, system calls, instructions and start-to-exit time of vornel beside
# /bin/true and `tput bel`, each run inside a pseudo-terminal so that the
# bell is really written; then, on a stopped terminal, the system calls of
# the busy path and the longest wait. Every run gets the environment that
# cross_bench.sh gives the cross builds (three variables, as a shell would
# pass them), since the C library's start-up reads it. Instructions are
# callgrind's count. Exits non-zero, printing no figure, when a tool is
# missing or a measurement gives none.
# Usage: posix_bench.sh VORNEL
set -eu
vornel=$(realpath "$1")
. "$(dirname "$0")/need.sh"
need_tools strace:strace valgrind:valgrind hyperfine:hyperfine script:bsdutils \
    tput:ncurses-bin awk:mawk python3:python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each program is started by its name, found on the PATH, as a shell starts
# it: the C library's start-up reads argv[0], so its length would otherwise
# move the counts (cross_bench.sh fixes it to "vornel" too).
bin=$work/bin
mkdir "$bin"
ln -s /bin/true "$bin/true"
ln -s "$(command -v tput)" "$bin/tput"
ln -s "$vornel" "$bin/vornel"
environment="env -i TERM=xterm-256color PATH=$bin:/usr/bin:/bin LANG=C.UTF-8"
# Runs the shell command $1 on a fresh pseudo-terminal, in that environment.
in_pty() { script -qec "$environment $1" /dev/null > /dev/null; }
# Stops the bench when a measurement $2 of $1 is not a number.
figure() {
    case $2 in
    '' | *[!0-9.e+-]*) echo "bench: no figure for $1 (got '$2')" >&2; exit 1 ;;
    esac
    echo "$2"
}

# System calls in an strace log: neither exits, signals nor resumptions.
calls_in() { grep -v -e '^[0-9]* *+++' -e '^[0-9]* *---' -e 'resumed>' "$1"; }

syscalls() {
    in_pty "strace -f -o '$work/trace' $*"
    figure "the system calls of $*" "$(calls_in "$work/trace" | wc -l)"
}

instructions() {
    in_pty "valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file='$work/cg' $*"
    figure "the instructions of $*" "$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$work/cg")"
}

in_pty "hyperfine -N --warmup 100 --runs 3000 --export-json '$work/time.json' true 'tput bel' vornel"
# A statistic (mean, max) of a command's times in seconds, from hyperfine's
# JSON (its CSV's columns change between versions): hyperfine 1 gives it in
# each result, 2 in the result's summary of wall-clock times.
seconds() { # FILE COMMAND STATISTIC
    python3 -c 'import json, sys
file, command, statistic = sys.argv[1:]
print(*((r["summary"]["time_wall_clock"] if "summary" in r else r)[statistic]
        for r in json.load(open(file))["results"] if r["command"] == command))' "$@"
}
mean() { figure "the time of $1" "$(seconds "$work/time.json" "$1" mean)"; }
base=$(mean true)

printf '%-12s %10s %9s %13s %10s %9s\n' program bytes syscalls "instructions" "mean µs" "÷ true"
row() {
    name=$1; shift
    t=$(mean "$*")
    calls=$(syscalls "$@")
    count=$(instructions "$@")
    awk -v name="$name" -v bytes="$(stat -L -c %s "$bin/$1")" -v calls="$calls" -v count="$count" \
        -v t="$t" -v base="$base" \
        'BEGIN { printf "%-12s %10s %9s %13s %10.1f %9.2f\n", name, bytes, calls, count, t * 1e6, t / base }'
}
row /bin/true true
row "tput bel" tput bel
row vornel vornel

# Output stopped by an XOFF typed on the terminal (^S is its input), so
# that every run waits the whole bound and drops the bell; what runs there
# must not write to it.
stopped() { printf '\023' | script -qec "sleep 0.1; $environment $1" /dev/null > /dev/null; }
stopped "strace -o '$work/busy' vornel"
stopped "hyperfine -N --runs 20 --export-json '$work/busy.json' vornel > /dev/null 2>&1"
longest=$(figure "the longest wait" "$(seconds "$work/busy.json" vornel max)")
echo
echo "stopped terminal, busy path: $(calls_in "$work/busy" | wc -l) syscalls:" \
    "$(calls_in "$work/busy" | sed 's/(.*//' | paste -sd ' ')"
awk -v s="$longest" 'BEGIN { printf "stopped terminal, longest of 20 runs: %.1f ms\n", s * 1000 }'
echo "(instructions: callgrind; environment: TERM, PATH and LANG only; each started by its name)"
