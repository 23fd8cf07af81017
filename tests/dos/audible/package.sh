#!/bin/sh
# Installs the emulators the dos_audible test runs, from the npm registry,
# with `npm ci` at the versions and hashes of this folder's lockfile, into
# DIR (named after the lockfile's hash, outside the source tree). Once there,
# later runs use it as it is. Usage: package.sh NPM SOURCE DIR
set -eu
npm=$1 source=$2 dir=$3
. "$(dirname "$0")/../../need.sh"
need "$npm" npm
need flock util-linux
# The cache is the user's, shared by every build tree: one installs, another
# one side by side waits for it rather than installing into the same folder.
mkdir -p "$(dirname "$dir")"
exec 8> "$dir.lock"
flock 8
if [ -f "$dir/node_modules/emulators/package.json" ]; then
    echo "dos_audible: emulators installed in $dir"
    exit 0
fi
echo "dos_audible: first run: downloading the npm package emulators (about 7 MB)" \
    "into $dir"
rm -rf "$dir.part" && mkdir -p "$dir.part"
cp "$source/package.json" "$source/package-lock.json" "$dir.part/"
# npm's cache, logs and update check stay out of the user's home: its
# cache in the test's own temporary folder, its logs in the cache.
cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT
(cd "$dir.part" && npm_config_cache="$cache" npm_config_update_notifier=false \
    "$npm" ci --ignore-scripts --no-audit --no-fund --loglevel=warn)
rm -rf "$dir" && mv "$dir.part" "$dir"
echo "dos_audible: emulators installed in $dir"
