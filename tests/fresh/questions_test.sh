#!/bin/sh
# Command 2 runs as typed by a person: apt's question is answered y when
# it is asked, also by a program that first throws away what was typed
# before; a question nobody answers, or an answer no program reads, fails
# the run 30 s later, naming the question, and leaves nothing running.
# Usage: questions_test.sh SOURCE_DIR TEST_DIR
set -eu
src=$1
t=$2
. "$src/tests/fresh/fresh.sh"

token=87$$
# Throws away what was typed before the question, as apt 3.3 does.
fresh_prompt='saved=$(stty -g); stty -icanon min 0 time 0; cat > /dev/null; stty "$saved"'
n=0
while IFS='|' read -r case expected command said; do
    n=$((n + 1))
    commands "printf '\\a'" "$command"
    status=0
    (fresh sidlike) > "$t/out" 2>&1 || status=$?
    [ "$status" = "$expected" ] || fail "check-fresh ended with status $status, expected $expected"
    [ -z "$said" ] || grep -qF "FAIL: command 2 $said" "$t/out" || fail "no line saying: command 2 $said"
    [ -z "$(leftovers "$token")" ] || fail "left behind: $(leftovers "$token")"
done << CASES
answered|0|$fresh_prompt; printf 'Do you want to continue? [Y/n] '; read answer; [ "\$answer" = y ]|
unanswered|1|printf 'Overwrite it? [y/N] '; read answer|asked "Overwrite it? [y/N]", which nobody answers, and waited 30 s
unread|1|printf 'Do you want to continue? [Y/n] '; sleep $token|was answered y at "Do you want to continue? [Y/n]", and did nothing more for 30 s
CASES

[ $failed = 0 ] && echo "PASS: $n questions, answered when asked or failing at once"
exit $failed
