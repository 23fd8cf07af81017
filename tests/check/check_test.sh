#!/bin/sh
# tools/check on the fixture tree (two presets and their benches), with a
# fake apt-get, id and sudo: what it installs or prints for each user, the
# preset that Debian lacks a package for left out and named, a verdict of
# whole lines that the log holds too, and every ending (a signal, a closed
# pipe, SIGKILL) leaving no process, no work folder, nothing in /tmp.
# Usage: check_test.sh SOURCE_DIR
set -eu
. "$1/tests/need.sh"
need python3 python3
t=$TMPDIR tree=$TMPDIR/tree fake=$TMPDIR/bin
fail() { echo "FAIL: $*"; exit 1; }
cp -R "$1/tests/check/fixture" "$tree"
cp "$1/tools/check" "$tree/tools/"
mkdir "$fake"
# apt-get: what it was asked, in apt.log; satisfy refuses a string naming
# vornel-no-such-package and plans one package to install.
cat > "$fake/apt-get" << 'EOF'
#!/bin/sh
echo "$*" >> "$FAKE/apt.log"
case "$*" in *satisfy*vornel-no-such-package*) echo "E: Unable to correct problems"; exit 100 ;; esac
case "$*" in *satisfy*-s\ *) echo "Inst cowsay (3.03 Debian:12 [all])" ;; esac
case "$*" in *--print-uris*) printf '%s\n' "The following NEW packages will be installed:" "  cowsay" \
    "0 upgraded, 1 newly installed, 0 to remove and 0 not upgraded." "Need to get 21.4 kB of archives." \
    "After this operation, 93.2 kB of additional disk space will be used." \
    "'http://deb.debian.org/debian/pool/main/c/cowsay/cowsay_3.03_all.deb' cowsay_3.03_all.deb 21372 MD5Sum:0" ;;
esac
EOF
cat > "$fake/id" << 'EOF'
#!/bin/sh
case $1 in -u) echo "$FAKE_UID" ;; -un) echo user ;; -nG) echo "user $FAKE_GROUPS" ;; *) exec /usr/bin/id "$@" ;; esac
EOF
printf '#!/bin/sh\n[ -n "$FAKE_SUDO" ]\n' > "$fake/sudo"
chmod +x "$fake"/*
export FAKE="$t" FAKE_UID=0 FAKE_GROUPS="" FAKE_SUDO="" PATH="$fake:$PATH"
unset CI
# check NAME [ARGUMENT...]: one run, its output in $t/NAME, its status in $status.
check() {
    name=$1 && shift
    : > "$t/apt.log"
    status=0
    "$tree/tools/check" "$@" < /dev/null > "$t/$name" 2>&1 || status=$?
}
expect() { # NAME STATUS LINE...: each LINE, a whole line of its output
    [ "$status" = "$2" ] || { cat "$t/$1"; fail "$1: status $status, not $2"; }
    name=$1 && shift 2
    for line in "$@"; do
        grep -qxF -- "$line" "$t/$name" || { cat "$t/$name"; fail "$name: no line \"$line\""; }
    done
}

check argument --verbose
expect argument 2 "usage: tools/check (it takes no arguments)"
[ ! -s "$t/apt.log" ] || fail "an unknown argument went to apt-get: $(cat "$t/apt.log")"

# As root: beta is left out, the rest installed and run; each failure on a
# line of its own with its reason, the timeout's and the unfinished line too.
check root
expect root 1 "apt plans: 0 upgraded, 1 newly installed, 0 to remove and 0 not upgraded." \
    "apt plans: Need to get 21.4 kB of archives." \
    "--- alpha fails: failed" "its own output" "its last line" \
    "--- alpha hangs: timed out after 2 s" "--- alpha hangs_own: timed out after 1 s" "--- alpha fails_late: failed" \
    "--- alpha needs_setup: not run: Fixture dependency failed" "Failed test dependencies: setup" \
    "  alpha skips: SKIP: no tool (Debian package tool)" \
    "tests: 1 passed, 6 failed, 1 skipped" \
    "left out, as this Debian release lacks their packages:" \
    "  beta: vornel-no-such-package" "  bench-beta: what its preset beta lacks" \
    "tools/check: FAILED: alpha; the whole output is in build/check.log"
grep -q '^tools/check: bench-alpha  *ran (' "$t/root" || fail "bench-alpha did not run"
grep -qx -- "-q satisfy --no-install-recommends --no-remove -y dash, coreutils" "$t/apt.log" ||
    fail "apt-get did not install every line but beta's: $(cat "$t/apt.log")"
for line in "--- alpha hangs: timed out after 2 s" "its last line" "  beta: vornel-no-such-package"; do
    grep -qxF -- "$line" "$tree/build/check.log" || fail "build/check.log lacks \"$line\""
done
! grep -q '^ *beta ' "$t/root" || fail "beta ran"

# A user gets the commands once, with sudo where it may be used.
FAKE_UID=1000
check user
expect user 1 "Run these as root (for example after \`su -\`), then tools/check again:" "  apt-get update" \
    "  apt-get satisfy --no-install-recommends --no-remove 'dash, coreutils'"
FAKE_SUDO=yes
check sudo
expect sudo 1 "Run these, then tools/check again:" "  sudo apt-get update" \
    "  sudo apt-get satisfy --no-install-recommends --no-remove 'dash, coreutils'"
FAKE_SUDO="" FAKE_GROUPS=sudo
check sudo_group
expect sudo_group 1 "  sudo apt-get update"
! grep -q -- ' update\| -y ' "$t/apt.log" || fail "a user's run installed: $(cat "$t/apt.log")"
FAKE_UID=0

# Stopped while the sleeping test waits: every process of the run ends, and
# the file that it made in TMPDIR goes with the work folder.
word=vornel-check-$$
export CHECK_SLEEP=$word
# What a stop left: a process, the work folder, or the file of the test
# that cleans up on SIGTERM (a stop gives that before SIGKILL).
left_over() {
    pgrep -af "$word" || :
    ls -d "$tree/build/check.work" "$tree/build/alpha/$word.own" 2> /dev/null || :
}
stopped() { # SIGNAL STATUS: signals a run once its test sleeps
    rm -f "$tree/build/alpha/$word"
    env --default-signal=INT "$tree/tools/check" < /dev/null > "$t/$1" 2>&1 &
    pid=$!
    i=0
    until [ -e "$tree/build/alpha/$word" ] && [ -e "$tree/build/alpha/$word.own" ]; do
        sleep 0.1 && i=$((i + 1)) && [ $i -lt 600 ] || fail "$1: the sleeping test never started"
    done
    kill -"$1" $pid
    status=0
    wait $pid 2> /dev/null || status=$?
}
for ending in TERM:143 INT:130 HUP:129; do
    stopped "${ending%:*}"
    expect "${ending%:*}" "${ending#*:}" "tools/check: stopped by SIG${ending%:*} during: ctest --preset alpha -j $(nproc)"
    ! grep -q 'Terminated\|Killed\|Hangup\|Interrupt' "$t/${ending%:*}" || fail "${ending%:*}: a shell's line: $(cat "$t/${ending%:*}")"
    left=$(left_over) && [ -z "$left" ] || fail "${ending%:*} left $left"
done
# A SIGKILL leaves the work folder, for the next run to remove; without the
# step's subreaper it would leave its whole step running.
stopped KILL
i=0
while pgrep -f "$word" > /dev/null; do
    sleep 0.1 && i=$((i + 1)) && [ $i -lt 30 ] || fail "KILL left $(pgrep -af "$word")"
done
[ ! -e "$tree/build/alpha/$word.own" ] || fail "KILL: the test that cleans up on SIGTERM got none"
# At a prompt: the running step's progress on one line, and Ctrl-C leaves
# the stopped line alone on its own, with no shell's line after it.
need tmux tmux
rm -f "$tree/build/alpha/$word"
tmux -S "$t/tmux" -f /dev/null new-session -d -x 150 -y 40 \
    "bash -c '$tree/tools/check; echo status \$?; sleep 600'"
i=0
until [ -e "$tree/build/alpha/$word" ]; do
    sleep 0.1 && i=$((i + 1)) && [ $i -lt 600 ] || fail "at a prompt: the sleeping test never started"
done
sleep 1.5
tmux -S "$t/tmux" capture-pane -p > "$t/screen"
tmux -S "$t/tmux" send-keys C-c
i=0
until tmux -S "$t/tmux" capture-pane -p | grep -q '^status'; do
    sleep 0.1 && i=$((i + 1)) && [ $i -lt 100 ] || fail "at a prompt: Ctrl-C did not stop it"
done
tmux -S "$t/tmux" capture-pane -p > "$t/stopped"
tmux -S "$t/tmux" kill-server
grep -q '^alpha: test [0-9]*/[0-9]*$' "$t/screen" || { cat "$t/screen"; fail "at a prompt: no progress line"; }
status=$(sed -n 's/^status //p' "$t/stopped")
expect stopped 130 "tools/check: stopped by SIGINT during: ctest --preset alpha -j $(nproc)"
[ "$(grep -c . "$t/stopped")" = "$(($(grep -c . "$t/screen") + 1))" ] || fail "at a prompt: more lines than the stopped line"
left=$(left_over) && [ -z "$left" ] || fail "Ctrl-C left $left"

# A closed pipe ends it at its next line, and the log says so.
unset CHECK_SLEEP
{ "$tree/tools/check" < /dev/null 2>&1 || echo $? > "$t/pipe.status"; } | head -n 1 > /dev/null
status=$(cat "$t/pipe.status")
[ "$status" = 141 ] || fail "a closed pipe: status $status, not 141"
grep -q "^tools/check: stopped by SIGPIPE during: " "$tree/build/check.log" || fail "a closed pipe: the log does not say so"
[ ! -e "$tree/build/check.work" ] || fail "a closed pipe left build/check.work"
echo "check: installs or prints what a user pastes, leaves beta out, reads cleanly, ends cleanly"
