#!/bin/sh
# vornel in a real terminal multiplexer: tmux's alert-bell hook fires once,
# and the pane's contents and cursor are as they were, wherever the cursor
# stood. tmux merges bells that arrive together into one alert, so the
# bytes are taken from what tmux read from the pane (pipe-pane): one BEL.
# Usage: tmux_test.sh VORNEL
set -eu
vornel=$1
. "$(dirname "$0")/../need.sh"
need tmux tmux

dir=$(mktemp -d)
# Each case has a server of its own, on a socket of its own: a server that
# kill-server ends is still going away when the next case starts, and a
# client that reached it would find it gone.
t() { tmux -S "$dir/server-$number" -f /dev/null "$@"; }
end_all() {
    for socket in "$dir"/server-*; do
        [ ! -S "$socket" ] || tmux -S "$socket" kill-server 2> /dev/null || true
    done
    rm -rf "$dir"
}
trap end_all EXIT
fail() { echo "FAIL ($case): $*"; status=1; }

# The pane paints 24 numbered full rows, puts the cursor at $1;$2 and
# waits for the go signal before it starts vornel.
cat > "$dir/pane.sh" <<'PANE'
row=$1 col=$2 dir=$3 vornel=$4
stty -echo
i=1
while [ $i -le 24 ]; do printf '\033[%dHrow %02d %073d' $i $i $i; i=$((i + 1)); done
printf '\033[%d;%dH' "$row" "$col"
read -r _ < "$dir/go"
"$vornel" > "$dir/stdout" 2> "$dir/stderr"
echo $? > "$dir/status"
exec sleep 600
PANE

# Waits until the command $1 succeeds, at most 5 s.
wait_for() {
    n=0
    until eval "$1"; do
        n=$((n + 1))
        [ $n -lt 100 ] || return 1
        sleep 0.05
    done
}

status=0 number=0
for case in "12 40" "1 1" "5 80" "24 1" "24 80"; do
    set -- $case
    number=$((number + 1))
    rm -f "$dir/go" "$dir/status" "$dir/bells" "$dir/read"
    mkfifo "$dir/go"
    : > "$dir/bells"
    t new-session -d -x 80 -y 24 "sh '$dir/pane.sh' $1 $2 '$dir' '$vornel'"
    t set-option -g bell-action any
    t set-hook -g alert-bell "run-shell 'echo bell >> $dir/bells'"
    # shellcheck disable=SC2034 # read by wait_for's eval
    want="$(($2 - 1)),$(($1 - 1))"
    # Ready once row 24 is painted and then the cursor moved: at 1;1 the
    # cursor stands where it will before the pane has painted anything.
    wait_for 't capture-pane -p | grep -q "^row 24 " &&
        [ "$(t display-message -p "#{cursor_x},#{cursor_y}")" = "$want" ]' ||
        { fail "pane never got ready"; t kill-server; continue; }
    before=$(t capture-pane -p -e; t display-message -p '#{cursor_x},#{cursor_y}')
    t pipe-pane "cat > '$dir/read'"

    echo go > "$dir/go"
    wait_for '[ -s "$dir/status" ]' || fail "vornel did not end"
    # The alert and what pipe-pane's cat passes on each come in their time.
    { wait_for '[ -s "$dir/read" ]' && wait_for '[ -s "$dir/bells" ]'; } || true
    sleep 0.3 # time for a second bell, if one was sent
    after=$(t capture-pane -p -e; t display-message -p '#{cursor_x},#{cursor_y}')

    [ "$(cat "$dir/status")" = 0 ] || fail "exit status $(cat "$dir/status")"
    [ "$(wc -l < "$dir/bells")" -eq 1 ] || fail "$(wc -l < "$dir/bells") bell alerts"
    printf '\a' | cmp -s - "$dir/read" ||
        fail "tmux read bytes$(od -An -tx1 < "$dir/read" | tr -s ' \n' ' ')instead of one BEL (07)"
    [ ! -s "$dir/stdout" ] && [ ! -s "$dir/stderr" ] || fail "wrote to stdout or stderr"
    [ "$before" = "$after" ] ||
        fail "pane changed: $(printf '%s\n' "$before" > "$dir/before"; printf '%s\n' "$after" |
            diff "$dir/before" - | grep '^[<>]' | head -4 | tr '\n' ' ')"
    t kill-server
done
[ $status = 0 ] && echo "tmux: one BEL read, one bell alert, pane unchanged, status 0 in every case"
exit $status
