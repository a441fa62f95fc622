#!/usr/bin/env bash
# scripts/test and scripts/play on a machine that lacks every package, with stand-ins
# for id, dpkg-query, apt-get and cmake: not as root they print one apt-get line with
# every package and build nothing; as root they install everything in one apt-get run.
# Usage: first_run_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin"
stand_in() { printf '#!/bin/sh\n%s\n' "$2" >"$work/bin/$1" && chmod +x "$work/bin/$1"; }
stand_in id 'echo "$USER_ID"'
stand_in dpkg-query 'exit 1'
stand_in apt-get 'echo "apt-get $*" >>"$CALLS"'
stand_in cmake 'echo "cmake $*" >>"$CALLS"; exit 1'

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# run SCRIPT USER_ID: the script's stderr in $work/err, its stand-ins' calls in $work/calls.
run() {
    : >"$work/calls"
    PATH="$work/bin:$PATH" USER_ID=$2 CALLS="$work/calls" ROLVANTA_APT_UPDATED= \
        "$source_dir/scripts/$1" >/dev/null 2>"$work/err" && fail "$1 as user $2 went on without its packages"
    return 0
}

# A package of each group the script needs.
check() {
    local script=$1 packages=$2 package
    run "$script" 1000
    local lines
    lines=$(grep -c 'apt-get install' "$work/err" || true)
    [ "$lines" -eq 1 ] || fail "$script not as root: $lines apt-get lines, not one: $(cat "$work/err")"
    for package in $packages; do
        grep -q "^  apt-get install -y .*\b$package\b" "$work/err" || fail "$script not as root: $package is not in the line"
    done
    grep -q '^  sudo' "$work/err" && fail "$script: the line assumes sudo"
    [ -s "$work/calls" ] && fail "$script not as root ran $(cat "$work/calls")"

    run "$script" 0
    [ "$(grep -c '^apt-get install' "$work/calls")" -eq 1 ] || fail "$script as root: not one apt-get install: $(cat "$work/calls")"
    for package in $packages; do
        grep -q "^apt-get install .*\b$package\b" "$work/calls" || fail "$script as root: $package is not installed"
    done
}

check test "cmake ninja-build libsdl2-dev xvfb xdotool g++-mingw-w64-x86-64-posix wine64 clang-14 libbenchmark-dev clang-format-14"
check play "cmake ninja-build libsdl2-dev fonts-dejavu-core"
[ "$failed" -eq 0 ] && echo "scripts/test and scripts/play ask for every package at once"
exit "$failed"
