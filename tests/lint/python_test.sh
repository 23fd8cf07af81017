#!/bin/sh
# The Python files of tools/ compile, with every warning an error (an
# invalid escape, a comparison with a literal by "is").
# Usage: python_test.sh SOURCE_DIR
set -eu
. "$1/tests/need.sh"
cd "$1"
need python3 python3
find tools -name '*.py' -exec python3 -W error -c 'import sys
for name in sys.argv[1:]:
    with open(name) as file:
        compile(file.read(), name, "exec")' {} +
echo "python: the Python files of tools/ compile without a warning"
