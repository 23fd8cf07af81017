#!/bin/sh
# Size, system calls, instructions and start-to-exit time of vornel beside
# /bin/true and `tput bel`, each run inside a pseudo-terminal so that the
# bell is really written; then, on a stopped terminal, the system calls of
# the busy path and the longest wait. Needs strace, valgrind, hyperfine and
# script(1).
# Usage: posix_bench.sh VORNEL
set -eu
vornel=$(realpath "$1")
for tool in strace valgrind hyperfine script tput; do
    command -v $tool > /dev/null || { echo "bench: $tool is not installed"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the shell command $1 on a fresh pseudo-terminal.
in_pty() { script -qec "$1" /dev/null > /dev/null; }

# System calls in an strace log: neither exits, signals nor resumptions.
calls_in() { grep -v -e '^[0-9]* *+++' -e '^[0-9]* *---' -e 'resumed>' "$1"; }

syscalls() {
    in_pty "strace -f -o '$work/trace' $*"
    calls_in "$work/trace" | wc -l
}

instructions() {
    in_pty "valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file='$work/cg' $*"
    sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$work/cg"
}

true_bin=/bin/true
tput_bin=$(command -v tput)
in_pty "hyperfine -N --warmup 100 --runs 3000 --export-csv '$work/time.csv' \
    '$true_bin' '$tput_bin bel' '$vornel'"
mean() { awk -F, -v cmd="$1" '$1 == cmd { print $2 }' "$work/time.csv"; }
base=$(mean "$true_bin")

printf '%-12s %10s %9s %13s %10s %9s\n' program bytes syscalls instructions "mean µs" "÷ true"
row() {
    name=$1; shift
    t=$(mean "$*")
    printf '%-12s %10s %9s %13s %10.1f %9.2f\n' "$name" "$(stat -L -c %s "$1")" \
        "$(syscalls "$@")" "$(instructions "$@")" "$(echo "$t * 1000000" | bc -l)" \
        "$(echo "$t / $base" | bc -l)"
}
row /bin/true "$true_bin"
row "tput bel" "$tput_bin" bel
row vornel "$vornel"

# Output stopped by an XOFF typed on the terminal (^S is its input), so
# that every run waits the whole bound and drops the bell; what runs there
# must not write to it.
stopped() { printf '\023' | script -qec "sleep 0.1; $1" /dev/null > /dev/null; }
stopped "strace -o '$work/busy' '$vornel'"
stopped "hyperfine -N --runs 20 --export-csv '$work/busy.csv' '$vornel' > /dev/null 2>&1"
longest=$(awk -F, '$1 != "command" { print $8 }' "$work/busy.csv")
echo
echo "stopped terminal, busy path: $(calls_in "$work/busy" | wc -l) syscalls:" \
    "$(calls_in "$work/busy" | sed 's/(.*//' | paste -sd ' ')"
printf 'stopped terminal, longest of 20 runs: %.1f ms\n' "$(echo "$longest * 1000" | bc -l)"
