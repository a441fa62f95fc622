#!/usr/bin/env bash
# The README's example for the simulated host, as a modder would take it: its build line
# run as written on its program and tests/sim_example/my_plugin.cpp, and what the program
# prints held against the README's sentence about it.
# Usage: sim_example_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
readme=$source_dir/README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# block LANGUAGE TEXT: the README's fenced block of LANGUAGE that holds TEXT.
block() {
    awk -v start='```'"$1" -v text="$2" '
        $0 == start { inside = 1; body = ""; next }
        inside && $0 == "```" { inside = 0; if (index(body, text)) { printf "%s", body; exit } next }
        inside { body = body $0 "\n" }' "$readme"
}

block cpp '#include "sim/host.h"' >"$work/my_test.cpp"
block sh 'ROLVANTA=path/to/rolvanta' | sed "s|^ROLVANTA=path/to/rolvanta\$|ROLVANTA=$source_dir|" >"$work/build.sh"
[ -s "$work/my_test.cpp" ] && [ -s "$work/build.sh" ] || { echo "FAIL: the README's example blocks are gone" >&2; exit 1; }
cp "$source_dir/tests/sim_example/my_plugin.cpp" "$work/"
mkdir "$work/tests" && : >"$work/tests/MyPlugin.ini"
(cd "$work" && bash -e build.sh && ./my_test) >"$work/out"

# "it prints `frame 1: getPlayerCharacter`, `frame 1: scriptWait` and so on to `frame 4: scriptWait`"
said=$(tr '\n' ' ' <"$readme" | grep -o 'it prints `[^`]*`, `[^`]*` and so on to `[^`]*`' || true)
[ -n "$said" ] || { echo "FAIL: the README no longer says what the example prints" >&2; exit 1; }
IFS=$'\t' read -r first second last < <(echo "$said" | sed 's/^it prints `\([^`]*\)`, `\([^`]*\)` and so on to `\([^`]*\)`$/\1\t\2\t\3/')
printed=$(sed -n '1p;2p;$p' "$work/out" | paste -sd '\t')
if [ "$printed" != "$first"$'\t'"$second"$'\t'"$last" ]; then
    echo "FAIL: the README says the example prints '$first', '$second' ... '$last'; it prints:" >&2
    cat "$work/out" >&2
    exit 1
fi
echo "The README's example builds as written and prints what it says."
