#!/bin/sh
# The guest's own system calls, as qemu-user -strace logs them, while the
# program runs on a pseudo-terminal: after its C library's start-up (the
# list in STARTUP_CALLS for its C library, musl or gnu, and architecture)
# it blocks SIGTTOU, opens /dev/tty, writes the one byte there, closes it
# and exits 0; it reads nothing. It runs on qemu's model CPU ("default":
# qemu's own choice).
# Usage: guest_syscalls_test.sh QEMU VORNEL LIBC DEBIAN_ARCH STARTUP_CALLS [CPU]
set -eu
qemu=$1 vornel=$2 libc=$3 arch=$4 table=$5 cpu=${6:-default}
cpu_option=""
[ "$cpu" = default ] || cpu_option="-cpu $cpu"
. "$(dirname "$0")/../need.sh"
need script bsdutils
need "$qemu" qemu-user-static
startup=$(awk -v libc="$libc" -v arch="$arch" \
    '$1 == libc && ($2 == arch || $2 == "*") { $1 = $2 = ""; printf "%s", $0 }' "$table")
[ -n "$startup" ] || { echo "no start-up calls for $libc on $arch in $table"; exit 1; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT

script -qec "'$qemu' $cpu_option -strace -D '$log' '$vornel' --help /etc/passwd" /dev/null > /dev/null
# pid name(args) = result  ->  name(args) = result
calls=$(sed -n 's/^[0-9]* //p' "$log")
echo "$calls"

own=$(echo "$calls" | sed -n '/^rt_sigprocmask(SIG_BLOCK/,$p')
for name in $(echo "$calls" | sed -n '/^rt_sigprocmask(SIG_BLOCK/q;s/(.*//p'); do
    case " $startup " in
    *" $name "*) ;;
    *) echo "FAIL: $name is not among the start-up calls of $libc on $arch:$startup"; exit 1 ;;
    esac
done
# Addresses vary; openat's AT_FDCWD and the flag a target adds by itself
# (O_LARGEFILE, unnamed on arm64) say nothing here. qemu 7 shows the
# signal set's address, qemu 10 the set and its size.
got=$(echo "$own" | sed -e 's/^openat(AT_FDCWD,/open(/' -e 's/|O_LARGEFILE//' \
    -e 's/|0x20000)/)/' -e 's/0x[0-9a-f]*\([,)]\)/ADDR\1/g' \
    -e 's/^\(rt_sigprocmask(SIG_BLOCK,\)\[SIGTTOU\],NULL,[0-9]*)/\1ADDR,NULL)/')
tty=$(echo "$got" | sed -n 's/^open("\/dev\/tty",.*) = \([0-9]*\)$/\1/p')
expected="rt_sigprocmask(SIG_BLOCK,ADDR,NULL) = 0
open(\"/dev/tty\",O_WRONLY|O_NOCTTY|O_NONBLOCK) = ${tty:-DESCRIPTOR}
write($tty,ADDR,1) = 1
close($tty) = 0
exit_group(0)"
if [ "$got" != "$expected" ]; then
    printf 'FAIL: after start-up expected\n%s\ngot\n%s\n' "$expected" "$got"
    exit 1
fi
