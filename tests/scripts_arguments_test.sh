#!/usr/bin/env bash
# The project's scripts that take no arguments (or only --check) answer --help with their
# usage and refuse any other argument before they do any work: none of them starts a build,
# a format or a rewrite of the reports on an argument it does not know.
# Usage: scripts_arguments_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
for name in play facts reports reproducible format test; do
    script=$source_dir/scripts/$name
    out=$(timeout 20 "$script" --help 2>&1) && status=0 || status=$?
    [ "$status" -eq 0 ] || fail "scripts/$name --help exits $status: $out"
    [[ "$out" == "usage: scripts/$name"* ]] || fail "scripts/$name --help does not give its usage: $out"
    out=$(timeout 20 "$script" --no-such-option 2>&1) && status=0 || status=$?
    [ "$status" -eq 2 ] || fail "scripts/$name --no-such-option exits $status: $out"
    [[ "$out" == *"unexpected argument '--no-such-option'"* ]] || fail "scripts/$name does not name the argument: $out"
done
exit $failed
