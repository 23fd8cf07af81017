#!/bin/sh
# Fetches the test machine's parts from Debian without installing them: the
# current kernel package, for its vmlinuz and pcspkr.ko (from Debian 14 on,
# its linux-binary and linux-modules packages), and busybox-static.
# Each package is downloaded and unpacked once into CACHE; PARTS gets the
# three files, the module uncompressed (Debian 13 ships it as .ko.xz, and
# busybox's insmod takes only plain modules). Usage: parts.sh CACHE PARTS
set -eu
cache=$1 parts=$2
. "$(dirname "$0")/../need.sh"
need flock util-linux
# The cache is the user's, shared by every build tree: while one fixture
# fetches a package, another one side by side waits for it rather than
# removing the half-unpacked folder and fetching it again.
mkdir -p "$cache"
exec 8> "$cache/lock"
flock 8

kernel=$(apt-cache depends linux-image-amd64 | sed -n 's/^ *Depends: \(linux-image-.*-amd64\)$/\1/p')
if [ -z "$kernel" ]; then
    echo "FAIL: apt-cache names no kernel for linux-image-amd64 (has apt-get update run?)"
    exit 1
fi

# Unpacks the files matching the patterns from the package's current version.
unpack() {
    package=$1
    shift
    version=$(apt-cache policy "$package" | sed -n 's/^ *Candidate: //p')
    [ -n "$version" ] && [ "$version" != "(none)" ] ||
        { echo "FAIL: apt-cache names no version of $package to download"; exit 1; }
    dir=$cache/$package-$version
    if [ ! -d "$dir/unpacked" ]; then
        echo "audible: first run with $package $version: downloading it from Debian" \
            "into $cache (the packages make tens of MB, the modules of Debian 14 over 100)"
        rm -rf "$dir" && mkdir -p "$dir/unpacking"
        (cd "$dir" && apt-get download -q "$package=$version")
        dpkg-deb --fsys-tarfile "$dir"/*.deb | tar -x -C "$dir/unpacking" --wildcards "$@"
        mv "$dir/unpacking" "$dir/unpacked"
        rm "$dir"/*.deb
    fi
    find "$dir/unpacked" -type f -exec cp {} "$parts" \;
}

rm -rf "$parts" && mkdir -p "$parts"
suffix=${kernel#linux-image-}
if apt-cache depends "$kernel" | grep -q "Depends: linux-binary-$suffix\$"; then
    unpack "linux-binary-$suffix" '*/vmlinuz*'
    unpack "linux-modules-$suffix" '*/drivers/input/misc/pcspkr.ko*'
else
    unpack "$kernel" '*/vmlinuz*' '*/drivers/input/misc/pcspkr.ko*'
fi
unpack busybox-static '*/bin/busybox' # ./usr/bin on a merged /usr
# boot/vmlinuz-VERSION, or from Debian 14 on modules/VERSION/vmlinuz
for image in "$parts"/vmlinuz*; do
    [ "$image" = "$parts/vmlinuz" ] || mv "$image" "$parts/vmlinuz"
done
for module in "$parts"/pcspkr.ko*; do
    case $module in
    *.ko) ;;
    *.ko.xz) need xz xz-utils; xz -d "$module" ;;
    *.ko.zst) need zstd zstd; zstd -q -d --rm "$module" ;;
    *.ko.gz) gzip -d "$module" ;;
    *) echo "FAIL: $kernel compresses its modules in a way this test does not know: $module"; exit 1 ;;
    esac
done
[ -f "$parts/pcspkr.ko" ] || { echo "FAIL: no pcspkr.ko in $kernel"; exit 1; }
echo "audible: parts ready from $kernel and busybox-static"
