#!/bin/sh
# tools/check on the fixture tree (two presets, their benches and a quick
# subset that is no preset of its own), with a fake apt-get, apt-cache, id
# and sudo: what it installs or prints for each user and for the presets
# named, a preset left out for what the release lacks or cannot install
# here, one that runs with only the tests skipped whose packages the
# release lacks, a verdict of whole lines in CTest's own words that the log holds
# too, and every ending (a signal, a closed pipe, SIGKILL, standard input
# closed, no python3 yet) leaving no process, no work folder, nothing in
# /tmp.
# Usage: check_test.sh SOURCE_DIR
set -eu
. "$1/tests/need.sh"
need python3 python3
t=$TMPDIR tree=$TMPDIR/tree fake=$TMPDIR/bin
fail() { echo "FAIL: $*"; exit 1; }
cp -R "$1/tests/check/fixture" "$tree"
cp "$1/tools/check" "$1/tools/check-step.py" "$1/tools/check-verdict.py" "$tree/tools/"
mkdir "$tree/tests" && cp "$1/tests/missing.cmake" "$tree/tests/"
mkdir "$fake"
# apt-get: what it was asked, in apt.log; satisfy refuses a string naming
# vornel-no-such-package (no candidate) or vornel-held (a candidate in
# conflict) and plans one package to install; update sleeps FAKE_SLEEP s.
cat > "$fake/apt-get" << 'EOF'
#!/bin/sh
echo "$*" >> "$FAKE/apt.log"
case "$*" in *update*) [ -z "$FAKE_SLEEP" ] || exec sleep "$FAKE_SLEEP" ;; esac
case "$*" in *satisfy*vornel-no-such-package* | *satisfy*vornel-held*)
    printf '%s\n' "The following packages have unmet dependencies:" \
        " vornel-held : Conflicts: coreutils but 9.1-1 is to be installed" "E: Unable to correct problems"
    exit 100 ;;
esac
case "$*" in *satisfy*-s\ *) echo "Inst cowsay (3.03 Debian:12 [all])" ;; esac
case "$*" in *--print-uris*) printf '%s\n' "The following NEW packages will be installed:" "  cowsay" \
    "0 upgraded, 1 newly installed, 0 to remove and 0 not upgraded." "Need to get 21.4 kB of archives." \
    "After this operation, 93.2 kB of additional disk space will be used." \
    "'http://deb.debian.org/debian/pool/main/c/cowsay/cowsay_3.03_all.deb' cowsay_3.03_all.deb 21372 MD5Sum:0" ;;
esac
EOF
cat > "$fake/apt-cache" << 'EOF'
#!/bin/sh
case "$*" in *policy*vornel-held*) printf '%s\n' "vornel-held:" "  Installed: (none)" "  Candidate: 1.0-1" ;; esac
EOF
cat > "$fake/id" << 'EOF'
#!/bin/sh
case $1 in -u) echo "$FAKE_UID" ;; -un) echo user ;; -nG) echo "user $FAKE_GROUPS" ;; *) exec /usr/bin/id "$@" ;; esac
EOF
printf '#!/bin/sh\n[ -n "$FAKE_SUDO" ]\n' > "$fake/sudo"
chmod +x "$fake"/*
export FAKE="$t" FAKE_UID=0 FAKE_GROUPS="" FAKE_SUDO="" FAKE_SLEEP="" PATH="$fake:$PATH"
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

for argument in --verbose quick nosuch; do
    check "argument$argument" alpha "$argument"
    expect "argument$argument" 2 "usage: tools/check [PRESET...]; the presets:" "  alpha beta gamma bench-alpha bench-beta"
    [ ! -s "$t/apt.log" ] || fail "$argument went to apt-get: $(cat "$t/apt.log")"
done

# As root: beta is left out, the rest installed and run, but the quick
# subset; gamma too, its test that needs what the release lacks skipped
# and named. Each failure on a line of its own with CTest's reason, a failure
# just under its time limit as failed, every header and last line kept.
check root
expect root 1 "apt plans: 0 upgraded, 1 newly installed, 0 to remove and 0 not upgraded." \
    "apt plans: Need to get 21.4 kB of archives." \
    "--- alpha fails: Failed" "its own output" "its last line" \
    "--- alpha hangs: Timeout" "--- alpha hangs_own: Timeout" "--- alpha fails_late: Failed" \
    "--- alpha fails_under: Failed" "--- alpha setup: Failed" \
    "--- alpha loud1: Failed" "--- alpha loud2: Failed" "--- alpha loud3: Failed" "--- alpha loud4: Failed" \
    "--- alpha loud5: Failed" "loud1 line 11" "loud5 line 40" \
    "--- alpha needs_setup: Not Run: Fixture dependency failed" "Failed test dependencies: setup" \
    "  alpha skips: SKIP: no tool (Debian package tool)" \
    "tools/check: running gamma without what some of its tests need: lacks vornel-no-such-package" \
    "  gamma tool_package: SKIP: the tool and package tests need vornel-no-such-tool (vornel-no-such-package)" \
    "run with the tests that need these skipped, as apt cannot install them here:" \
    "  gamma: lacks vornel-no-such-package" \
    "tests: 2 passed, 12 failed, 2 skipped" \
    "left out, as apt cannot install their packages here:" \
    "  beta: lacks vornel-no-such-package" "  bench-beta: what its preset beta needs" \
    "tools/check: FAILED: alpha; the whole output is in build/check.log"
[ "$(grep -c '^--- ' "$t/root")" = 12 ] || fail "not 12 failures named: $(grep '^--- ' "$t/root")"
grep -q '^tools/check: bench-alpha  *ran (' "$t/root" || fail "bench-alpha did not run"
grep -q '^tools/check: gamma  *passed (' "$t/root" || fail "gamma did not pass"
grep -qx -- "-q satisfy --no-install-recommends --no-remove -y dash, coreutils, bsdutils" "$t/apt.log" ||
    fail "apt-get did not install every line but beta's: $(cat "$t/apt.log")"
for line in "--- alpha fails_under: Failed" "--- alpha loud1: Failed" "loud1 line 11" "its last line" \
    "  beta: lacks vornel-no-such-package" "  gamma: lacks vornel-no-such-package" \
    "  gamma tool_package: SKIP: the tool and package tests need vornel-no-such-tool (vornel-no-such-package)"; do
    grep -qxF -- "$line" "$tree/build/check.log" || fail "build/check.log lacks \"$line\""
done
! grep -q '^ *beta \|^ *quick ' "$t/root" || fail "beta or quick ran"
# A usage error says only that, and leaves the last run's log as it was.
cp "$tree/build/check.log" "$t/root.log"
check after nosuch
expect after 2 "usage: tools/check [PRESET...]; the presets:"
[ "$(wc -l < "$t/after")" = 2 ] || fail "a usage error says more: $(cat "$t/after")"
cmp -s "$tree/build/check.log" "$t/root.log" || fail "a usage error changed the last run's log"

# PRESET...: only its lines of tools/packages, only it. A bench brings its
# configure preset's line and configures that, but runs none of its tests.
check bench bench-alpha
expect bench 0
grep -qx -- "-q satisfy --no-install-recommends --no-remove -y dash, coreutils, bsdutils" "$t/apt.log" ||
    fail "bench-alpha: not all's, alpha's and its own packages: $(cat "$t/apt.log")"
grep -q '^tools/check: bench-alpha  *ran (' "$t/bench" && ! grep -q '^ *alpha \|bench-beta' "$t/bench" ||
    { cat "$t/bench"; fail "bench-alpha: not it alone"; }
# A preset named brings its tests' line too, and what apt refuses there
# leaves out only those tests.
check gamma gamma
expect gamma 0 "tools/check: running gamma without what some of its tests need: lacks vornel-no-such-package" \
    "  gamma tool_package: SKIP: the tool and package tests need vornel-no-such-tool (vornel-no-such-package)"
grep -qx -- "-q satisfy --no-install-recommends --no-remove -y dash, coreutils" "$t/apt.log" ||
    fail "gamma: not all's and its own packages: $(cat "$t/apt.log")"
# A line apt refuses: "lacks" only where no package has a candidate, else
# apt's reason. Standard input closed works the same and leaves nothing.
while IFS='|' read -r case packages said; do
    printf '%s\n' "all: dash" "beta: $packages" > "$t/packages"
    : > "$t/apt.log"
    status=0
    VORNEL_CHECK_PACKAGES="$t/packages" "$tree/tools/check" beta <&- > "$t/$case" 2>&1 || status=$?
    expect "$case" 0 "tools/check: leaving beta out: $said" "  beta: $said"
    grep -qx -- "-q satisfy --no-install-recommends --no-remove -y dash" "$t/apt.log" ||
        fail "$case: not all's packages alone: $(cat "$t/apt.log")"
    [ ! -e "$tree/build/check.work" ] || fail "$case: left build/check.work"
done << 'CASES'
lacks|vornel-no-such-package, coreutils|lacks vornel-no-such-package
conflict|coreutils, vornel-held|cannot install vornel-held here: vornel-held : Conflicts: coreutils but 9.1-1 is to be installed
CASES

# A user gets the commands once, with sudo where it may be used.
FAKE_UID=1000
check user
expect user 1 "Run these as root (for example after \`su -\`), then tools/check again:" "  apt-get update" \
    "  apt-get satisfy --no-install-recommends --no-remove 'dash, coreutils, bsdutils'"
FAKE_SUDO=yes
check sudo
expect sudo 1 "Run these, then tools/check again:" "  sudo apt-get update" \
    "  sudo apt-get satisfy --no-install-recommends --no-remove 'dash, coreutils, bsdutils'"
FAKE_SUDO="" FAKE_GROUPS=sudo
check sudo_group alpha
expect sudo_group 1 "Run these, then tools/check alpha again:" "  sudo apt-get update"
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
# Before python3 is installed, a SIGKILL ends the apt that updates lists.
nopython=$t/nopython
mkdir "$nopython"
for program in /usr/local/bin/* /usr/bin/* /bin/*; do
    case ${program##*/} in python3*) ;; *) [ -e "$nopython/${program##*/}" ] || ln -s "$program" "$nopython/" ;; esac
done
FAKE_SLEEP=3000$$
PATH="$fake:$nopython" "$tree/tools/check" beta < /dev/null > "$t/nopython.out" 2>&1 &
pid=$!
i=0
until pgrep -fx "sleep $FAKE_SLEEP" > /dev/null; do
    sleep 0.1 && i=$((i + 1)) && [ $i -lt 300 ] || { kill $pid; cat "$t/nopython.out"; fail "no python3: apt-get update never ran"; }
done
kill -KILL $pid
i=0
while pgrep -fx "sleep $FAKE_SLEEP" > /dev/null; do
    sleep 0.1 && i=$((i + 1)) && [ $i -lt 30 ] || { pkill -fx "sleep $FAKE_SLEEP"; fail "no python3: a SIGKILL left apt-get update"; }
done
FAKE_SLEEP=""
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
echo "check: installs or prints what a user pastes, runs the presets named, leaves out what apt refuses, reads in CTest's words, ends cleanly"
