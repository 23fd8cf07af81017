#!/bin/sh
# The shell scripts pass shellcheck at warning level: tools/ and the tests'
# and benches' scripts, a sourced one read with its sourcer's variables.
# Usage: shellcheck_test.sh SOURCE_DIR
set -eu
. "$1/tests/need.sh"
cd "$1"
need shellcheck shellcheck
# tools/packages is the list that tools/check reads; python_test.sh reads
# the Python files.
find tools -type f ! -name packages ! -name "*.py" -exec shellcheck -S warning -x {} +
find tests bench -name '*.sh' -exec shellcheck -S warning -x {} +
echo "shellcheck: tools/ and the scripts are content"
