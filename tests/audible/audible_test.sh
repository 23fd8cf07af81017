#!/bin/sh
# One case of the cases table on a real Linux console: boots Debian's kernel
# under QEMU with PROGRAM as /bin/program in a busybox initramfs, records the
# PC speaker to a WAV file and its port writes to a trace, and has listen.py
# judge them with the machine's report. With REJECT, the run passes only if
# that check fails: a fixture proving the judge catches a fault.
# Usage: audible_test.sh QEMU PYTHON PARTS PROGRAM CASE [REJECT]
set -eu
qemu=$1 python=$2 parts=$3 program=$4 case=$5 reject=${6:-}
here=$(dirname "$0")
echo "audible: case $case, with $(basename "$program") as /bin/program"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

mkdir -p "$dir/image/bin" "$dir/image/lib"
cp "$here/init" "$here/cases" "$dir/image/"
cp "$parts/busybox" "$dir/image/bin/"
cp "$program" "$dir/image/bin/program"
cp "$parts/pcspkr.ko" "$dir/image/lib/"
chmod +x "$dir/image/init" "$dir/image/bin/program"
(cd "$dir/image" && find . | ./bin/busybox cpio -o -H newc 2> /dev/null) > "$dir/initramfs"

# KVM only where the processor really virtualises; otherwise TCG.
accel=tcg
if [ -r /dev/kvm ] && [ -w /dev/kvm ] && grep -qwE 'vmx|svm' /proc/cpuinfo; then
    accel=kvm
fi
# The idle Gravis Ultrasound keeps a voice open on the same audio device,
# so silences are recorded too and bursts keep their distance.
timeout 120 "$qemu" -accel $accel -m 256M -no-reboot \
    -machine pc,pcspk-audiodev=speaker -audiodev wav,id=speaker,path="$dir/speaker.wav" \
    -device gus,audiodev=speaker \
    -display none -monitor none -serial file:"$dir/serial" -nic none \
    -msg timestamp=on -trace enable=memory_region_ops_write,file="$dir/trace" \
    -kernel "$parts/vmlinuz" -initrd "$dir/initramfs" \
    -append "console=ttyS0 quiet panic=-1 vornel_case=$case" ||
    echo "audible: QEMU failed or ran out of time (status $?)"

"$python" "$here/listen.py" "$here/cases" "$case" "$dir/serial" "$dir/speaker.wav" "$dir/trace" $reject
