#!/bin/sh
# Lists a .deb, a .tar.gz or a zip for comparing two builds of it: one line
# per member and property ("member: property"), with a hash of each member's
# content, in archive order (a .deb's data.tar first).
# Usage: members.sh ARCHIVE
set -eu
# tar_members PREFIX TARBALL: the gzip header, each member's entry and hash.
tar_members() {
    printf '%s: gzip header %s\n' "$1" "$(head -c 10 "$2" | od -An -tx1)"
    tar -tvz --full-time --numeric-owner -f "$2" | awk -v part="$1" '{ print part "/" $NF ": " $0 }'
    for file in $(tar -tzf "$2" | grep -v '/$'); do
        printf '%s/%s: %s\n' "$1" "$file" "$(tar -xzOf "$2" "$file" | sha256sum)"
    done
}
case $1 in
*.tar.gz) tar_members "$(basename "$1")" "$1" ;;
*.deb)
    parts=$(mktemp -d)
    trap 'rm -rf "$parts"' EXIT
    (cd "$parts" && ar x "$1")
    # The files first: a difference in control.tar (md5sums) follows
    # from one in data.tar.
    for part in $(ar t "$1" | grep '^data'; ar t "$1" | grep -v '^data'); do
        case $part in
        *.tar.gz) tar_members "$part" "$parts/$part" ;;
        *) printf '%s: %s\n' "$part" "$(sha256sum < "$parts/$part")" ;;
        esac
        printf '%s: ar header %s\n' "$part" "$(ar tv "$1" "$part")"
    done ;;
*)
    unzip -Z1 "$1" | while IFS= read -r file; do
        unzip -Zv "$1" "$file" | sed -n '/^Central directory entry/,$p' |
            grep -v 'offset of local header' | sed "s|^|$file: |"
        printf '%s: %s\n' "$file" "$(unzip -p "$1" "$file" | sha256sum)"
    done
    unzip -Zv "$1" | sed -n '1,/^Central directory entry/p' | grep -v '^Archive:' |
        sed 's/^/(archive): /' ;;
esac
