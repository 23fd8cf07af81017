#!/bin/sh
# Every way tools/check-fresh ends leaves nothing of its run: no process,
# no mount, no work folder. A signal comes while command 2 runs a spawner
# that forks all the time, or while mmdebstrap makes the base; after a
# SIGKILL of check-fresh itself no process or mount is left, and the next
# run removes what is left on disk. Command 2 fails where it leaves a file
# in /tmp or $HOME, changes the terminal's settings or adds a dpkg
# architecture.
# Usage: endings_test.sh SOURCE_DIR TEST_DIR
set -eu
src=$1
t=$2
. "$src/tests/fresh/fresh.sh"

# Waits at most 30 s for CONDITION.
until_true() {
    for _ in $(seq 300); do
        ! eval "$1" || return 0
        sleep 0.1
    done
    return 1
}

# A child that has exited (a zombie until waited for) or is gone.
ended() {
    state=$(sed 's/.*) //' "/proc/$1/stat" 2> /dev/null | cut -c1)
    [ -z "$state" ] || [ "$state" = Z ]
}

n=0
while read -r phase ending expected; do
    n=$((n + 1))
    case="$ending while $phase"
    token=86$$$n
    # Forks for some seconds, through the cleanup, yet never more than 1000
    # processes, as the other tests run beside it.
    spawner="sleep $token & i=0; while [ \$i -lt 1000 ]; do sleep $token & i=\$((i + 1)); sleep 0.005; done; wait"
    slow=""
    [ "$phase" = run ] || slow=$token
    ready="pgrep -f 'sleep $token' > /dev/null"
    case $ending in
    exit*) commands "printf '\\a'" "sleep $token & sleep $token & exit ${ending#exit}" ;;
    tmp) commands "printf '\\a'" "mkdir /tmp/.X11-unix && touch /tmp/left.$token '/tmp/*'" ;;
    stty) commands "printf '\\a'" "stty -echo" ;;
    arch) commands "printf '\\a'" "dpkg --add-architecture arm64" ;;
    home) commands "printf '\\a'" "mkdir -p ~/.cache/vornel/kept ~/.npm/_cacache/index ~/.ssh && touch ~/vornel/kept ~/.wget-hsts" ;;
    pipe) commands "printf '\\a'" "sleep $token & sleep 2" ;;
    *) commands "printf '\\a'" "$spawner" ;;
    esac

    export FRESH_TEST_SLOW="$slow"
    status=0
    case $ending in
    exit* | tmp | stty | arch | home)
        (fresh sidlike) > "$t/out" 2>&1 || status=$?
        ;;
    pipe) # the reader goes away once command 2 runs; the next line hits the closed pipe
        { status=0; (fresh sidlike) 2>&1 || status=$?; echo $status > "$t/status"; } |
            sed '/command 2/q' > "$t/out"
        status=$(cat "$t/status")
        ;;
    *)
        fresh sidlike > "$t/out" 2>&1 &
        pid=$!
        until_true "$ready" || { fail "the run did not start"; kill -KILL $pid || true; wait $pid || true; continue; }
        kill "-$ending" $pid
        until_true "ended $pid" || { fail "check-fresh did not end"; kill -KILL $pid; }
        wait $pid 2> /dev/null || status=$?
        ;;
    esac
    [ "$status" = "$expected" ] || fail "check-fresh ended with status $status, expected $expected"
    case $ending in
    exit3) said="command 2 ended with status 3" ;;
    tmp) said="command 2 left in /tmp: * left.$token" ;;
    stty) said="command 2 changed the terminal's settings" ;;
    arch) said="command 2 added dpkg architectures: arm64" ;;
    home) said="command 2 left in \$HOME, outside the clone and ~/.cache/vornel: .npm .wget-hsts" ;;
    *) said="" ;;
    esac
    [ -z "$said" ] || grep -qF "FAIL: $said" "$t/out" || fail "no line saying: $said"
    if [ "$ending" = KILL ]; then
        # The namespace dies with check-fresh's unshare, a moment later.
        until_true '[ -z "$(running "$token")" ]' ||
            fail "processes or mounts outlived a SIGKILL of check-fresh: $(leftovers "$token")"
        [ -n "$(leftovers "$token")" ] || fail "a SIGKILL left nothing on disk: the next run's cleanup is not tested"
        FRESH_TEST_SLOW=""
        commands "printf '\\a'" true
        (fresh sidlike) > "$t/out" 2>&1 || fail "the run after a SIGKILL failed"
        grep -q "left by a run that was killed" "$t/out" || fail "the next run did not say what it removed"
    fi
    left=$(leftovers "$token")
    [ -z "$left" ] || fail "left behind: $left"
    # What escaped is not left running on this machine.
    for _ in 1 2 3; do
        escaped=$(pgrep -f "sleep $token") || break
        kill -KILL $escaped 2> /dev/null || true
        sleep 0.1
    done
done << 'CASES'
run INT 130
run TERM 143
run HUP 129
run QUIT 131
run PIPE 141
run pipe 141
run KILL 137
run exit0 0
run exit3 1
run tmp 1
run stty 1
run arch 1
run home 1
base INT 130
base TERM 143
base HUP 129
base QUIT 131
base PIPE 141
base KILL 137
CASES
[ $failed = 0 ] && echo "PASS: $n endings of check-fresh, nothing of the run left"
exit $failed
