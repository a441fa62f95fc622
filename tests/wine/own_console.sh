#!/bin/sh
# rolvanta-check.exe as started from Explorer, alone on a console of its own: under a
# pseudo-terminal, which Wine makes the program's console, it prints its report, asks for
# Enter and exits with the check's status once Enter comes.
#   own_console.sh WINE CHECKER FOLDER   (FOLDER holds a Rolvanta.ini that checks clean)
set -u
wine=$1 checker=$2
cd "$3" || exit 1
# Wine's console drops keys that come before the program reads, so Enter is pressed once
# a second until the program has ended.
output=$( (while :; do sleep 1; printf '\r'; done) | script -qec "\"$wine\" \"$checker\"" /dev/null)
status=$?
# Wine draws the console with terminal codes, a character at a time, moving the cursor
# over blanks, and at times starts a new line inside a word ("Pre", "ss Enter"); the texts
# are compared with the codes and every blank and line end taken out.
text=$(printf '%s' "$output" | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d '\r\n ')
problems=""
case $text in *"OK:alleightbuttonsareboundandnothingiswrong."*) ;; *) problems="$problems no report;" ;; esac
case $text in *"PressEntertoclose"*) ;; *) problems="$problems no 'Press Enter to close';" ;; esac
[ "$status" -eq 0 ] || problems="$problems exit status $status, not 0;"
if [ -n "$problems" ]; then
    printf '%s:%s\n%s\n' "$checker" "$problems" "$text" >&2
    exit 1
fi
echo "$checker waited for Enter on its own console"
