#!/bin/sh
# tools/check-fresh carries trust, not secrets: a variable of its list
# arrives naming a copy of its file only where that holds PEM certificates
# and nothing else, and such a file also goes where
# the tree's update-ca-certificates looks; of a folder, its files of PEM
# certificates go (a link to one too) and the others stay, as a private
# key, a TLS key log or a subfolder; a private key, a TLS key log, a bundle
# with a key in it never arrive. Proxies and npm settings arrive intact,
# on more than one line too; npm's credentials, a proxy with a user and
# password, and CI never do. Command 2
# runs as at a person's prompt: no signal ignored or blocked, TERM set.
# Usage: env_test.sh SOURCE_DIR TEST_DIR
set -eu
src=$1
t=$2
. "$src/tests/fresh/fresh.sh"
need cksum coreutils
# Only the table's variables of check-fresh's list are set.
unset GIT_SSL_CAPATH npm_config_cafile NPM_CONFIG_CAFILE

pem() { printf '%s\n' "-----BEGIN $1-----" 'TUlJQnBEQ0NBUW1nQXdJQkFnSVVm' 'YWtlZmFrZQ==' "-----END $1-----"; }
mkdir -p "$t/env/folder"
pem CERTIFICATE > "$t/env/cert.pem"
pem 'PRIVATE KEY' > "$t/env/key.pem"
echo 'CLIENT_RANDOM 6a8f 0b1c' > "$t/env/keylog"
cat "$t/env/cert.pem" "$t/env/key.pem" > "$t/env/cert-and-key.pem"
{ echo '# a comment'; cat "$t/env/cert.pem"; } > "$t/env/commented.pem"
pem CERTIFICATE > "$t/env/folder/a.pem"
{ pem CERTIFICATE; echo; pem CERTIFICATE; } > "$t/env/folder/b.pem"
ln -s a.pem "$t/env/folder/3a1b2c4d.0"
cp "$t/env/key.pem" "$t/env/folder/server.key"
cp "$t/env/keylog" "$t/env/folder/keylog"
mkdir "$t/env/folder/java"
printf '\376\355\376\355binary' > "$t/env/folder/java/cacerts"

proxy="a'b \"c\" \$d e"
ca=$(pem CERTIFICATE)
names="" host_paths="" expected=""
# ARRIVES: no, or what arrives: a file (-) or a folder's files.
while read -r name fixture arrives; do
    path=$t/env/$fixture
    names="$names $name" host_paths="$host_paths $path"
    export "$name=$path"
    case $arrives in
    no) expected="$expected$name: unset;" ;;
    -) expected="$expected$name: /run/host-trust/$name [] $(cksum < "$path");" ;;
    *)
        files=$(echo "$arrives" | tr , ' ')
        expected="$expected$name: /run/host-trust/$name [$arrives,] $(cd "$path" && cat $files | cksum);"
        ;;
    esac
done << 'CASES'
GIT_SSL_KEY key.pem no
SSLKEYLOGFILE keylog no
CURL_CA_BUNDLE keylog no
REQUESTS_CA_BUNDLE key.pem no
SSL_CERT_FILE cert-and-key.pem no
GIT_SSL_CAINFO commented.pem no
NODE_EXTRA_CA_CERTS folder/a.pem -
SSL_CERT_DIR folder 3a1b2c4d.0,a.pem,b.pem
PIP_CERT cert.pem -
CASES

# In the tree: each variable, what its path holds, what the tree's
# ca-certificates would collect, and whether the host's paths are there.
commands "printf '\\a'" "for name in$names; do"' value=$(printenv $name) || { echo "$name: unset"; continue; };'\
' echo "$name: $value [$(ls "$value"/ 2> /dev/null | tr "\n" ,)] $(cat "$value" "$value"/* 2> /dev/null | cksum)"; done;'\
' echo "collected: $(ls /usr/local/share/ca-certificates | tr "\n" " ")";'\
" for path in$host_paths; do"' [ ! -e "$path" ] || echo "arrived: $path"; done;'\
' echo "no_proxy=[$no_proxy]"; printf "npm_config_ca=[%s]\n" "$npm_config_ca";'\
' echo "secrets=[${npm_config__authToken-}${npm_config__auth-}${npm_config_password-}${NPM_CONFIG__AUTH-}${https_proxy-}] CI=[${CI-unset}]";'\
' echo "TERM=[$TERM]"; cat /proc/self/status'
status=0
(export no_proxy="$proxy" npm_config_ca="$ca" npm_config__authToken=npm_0a1b2c npm_config__auth=dXNlcjpwYXNz \
    npm_config_password=hunter2 NPM_CONFIG__AUTH=dXNlcjpwYXNz https_proxy=http://user:hunter2@proxy.invalid:3128 \
    CI=true; fresh sidlike) > "$t/out" 2>&1 ||
    status=$?
log=$t/cache/sidlike.log
[ $status = 0 ] || fail "check-fresh ended with status $status"
got=$(grep -E '^[A-Za-z_]+: (unset|/)' "$log" | tr '\n' ';')
[ "$got" = "$expected" ] || fail "the variables there: $got
    expected: $expected"
grep -qxF "collected: host-NODE_EXTRA_CA_CERTS.crt host-PIP_CERT.crt " "$log" ||
    fail "update-ca-certificates would not collect just the two certificate files: $(grep '^collected' "$log")"
! grep '^arrived: ' "$log" || fail "host paths are there"
grep -qxF "no_proxy=[$proxy]" "$log" || fail "no_proxy did not arrive intact"
[ "$(sed -n '/^npm_config_ca=\[/,/\]$/p' "$log")" = "npm_config_ca=[$ca]" ] || fail "npm_config_ca did not arrive intact"
grep -qxF "secrets=[] CI=[unset]" "$log" || fail "a credential or CI arrived: $(grep '^secrets=' "$log")"
grep -qxF "TERM=[xterm-256color]" "$log" || fail "TERM is not a terminal's: $(grep '^TERM=' "$log")"
for mask in SigIgn SigBlk; do
    grep -qx "$mask:.0*" "$log" || fail "command 2 has signals a person's shell has not: $(grep "^$mask:" "$log")"
done

grep -qxF "check-fresh: https_proxy is not carried: it holds a user and password" "$t/out" ||
    fail "the screen does not say that the proxy with a password stays behind"
grep -qF "SSL_CERT_DIR: 2 files of $t/env/folder stay behind, holding more than PEM certificates" "$t/out" ||
    fail "the screen does not say that two of the folder's files stay behind"

[ $failed = 0 ] && echo "PASS: trust arrives, keys, key logs and credentials do not, proxies and npm settings intact"
exit $failed
