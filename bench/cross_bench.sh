#!/bin/sh
# One cross build's row, run under qemu-user on a pseudo-terminal: file
# size, the guest's system calls (execve counted: qemu -strace shows the
# ones after it) and its user instructions from start to exit (qemu run one
# instruction per block, each block execution logged; within a few per cent
# of callgrind's count on x86-64 and i386). The C library's start-up reads
# the environment and the program's name, so both are fixed as a shell
# would pass them: three variables, and argv[0] "vornel". Needs script(1).
# Usage: cross_bench.sh DEBIAN_ARCH LIBC QEMU VORNEL [CPU]
set -eu
arch=$1 libc=$2 qemu=$3 vornel=$(realpath "$4")
cpu=${5:+-cpu $5}
command -v script > /dev/null || { echo "bench: script is not installed (bsdutils)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

in_pty() { script -qec "$1" /dev/null > /dev/null; }
run="env -i TERM=xterm-256color PATH=/usr/bin:/bin LANG=C.UTF-8 '$qemu' -0 vornel $cpu"

in_pty "$run -strace -D '$work/strace' '$vornel'"
syscalls=$(($(grep -c '^[0-9]* [a-z_0-9]*(' "$work/strace") + 1))
# One instruction per block: qemu 8.1 renamed -singlestep to -one-insn-per-tb.
one_insn=-one-insn-per-tb
"$qemu" -h | grep -q -- -one-insn-per-tb || one_insn=-singlestep
in_pty "$run $one_insn -d exec,nochain -D '$work/exec' '$vornel'"
instructions=$(grep -c '^Trace' "$work/exec")

printf '%-9s %-5s %8s %9s %13s\n' target libc bytes syscalls instructions
printf '%-9s %-5s %8s %9s %13s\n' "$arch" "$libc" "$(stat -c %s "$vornel")" "$syscalls" "$instructions"
