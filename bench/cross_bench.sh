#!/bin/sh
# One cross build's row, run under qemu-user on a pseudo-terminal: file
# size, the guest's system calls (execve counted: qemu -strace shows the
# ones after it) and its user instructions from start to exit (qemu run one
# instruction per block, each block execution logged: qemu's count, not
# callgrind's, which posix_bench.sh prints for the host). The C library's
# start-up reads the environment and the program's name, so both are fixed
# as a shell would pass them: three variables, and argv[0] "vornel".
# Exits non-zero, printing no figure, when a tool is missing or a
# measurement gives none.
# Usage: cross_bench.sh DEBIAN_ARCH LIBC QEMU VORNEL [CPU]
set -eu
arch=$1 libc=$2 qemu=$3 vornel=$(realpath "$4")
cpu=${5:+-cpu $5}
. "$(dirname "$0")/need.sh"
need_tools "$qemu:qemu-user-static" script:bsdutils
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Stops the bench when a measurement $2 of $1 is not a positive number.
figure() {
    case $2 in
    '' | 0 | *[!0-9]*) echo "bench: no figure for $1 (got '$2')" >&2; exit 1 ;;
    esac
    echo "$2"
}

in_pty() { script -qec "$1" /dev/null > /dev/null; }
run="env -i TERM=xterm-256color PATH=/usr/bin:/bin LANG=C.UTF-8 '$qemu' -0 vornel $cpu"

in_pty "$run -strace -D '$work/strace' '$vornel'"
syscalls=$(figure "the system calls" "$(grep -c '^[0-9]* [a-z_0-9]*(' "$work/strace" || :)")
syscalls=$((syscalls + 1))
# One instruction per block: qemu 8.1 renamed -singlestep to -one-insn-per-tb.
one_insn=-one-insn-per-tb
"$qemu" -h | grep -q -- -one-insn-per-tb || one_insn=-singlestep
in_pty "$run $one_insn -d exec,nochain -D '$work/exec' '$vornel'"
instructions=$(figure "the instructions" "$(grep -c '^Trace' "$work/exec" || :)")

printf '%-9s %-5s %8s %9s %13s\n' target libc bytes syscalls "instructions"
printf '%-9s %-5s %8s %9s %13s\n' "$arch" "$libc" "$(stat -c %s "$vornel")" "$syscalls" "$instructions"
echo "(instructions: qemu's count; environment: TERM, PATH and LANG only)"
