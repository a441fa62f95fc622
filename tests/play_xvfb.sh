#!/usr/bin/env bash
# rolvanta-sim play in a real window on a virtual X display: real X key events open
# the main menu and move the highlight, and a screenshot of the window shows it.
# Usage: play_xvfb.sh ROLVANTA_SIM SETTINGS_FILE
set -euo pipefail
sim=$1
ini=$2

SKIP=77
[ "${3:-}" = --on-display ] || for tool in xvfb-run xauth xdotool import; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (scripts/test installs xvfb, xauth, xdotool and imagemagick)"
        exit $SKIP
    fi
done

# Runs on the virtual display.
on_display() {
    "$sim" play --ini "$ini" --size 640x360 &
    play=$!
    # SDL turns the TERM signal into a quit, so the window closes before the server goes.
    trap 'kill $play 2>/dev/null && wait $play || true' EXIT
    local window
    window=$(timeout 20 xdotool search --sync --name '^rolvanta-sim play' | head -n 1)
    xdotool windowfocus --sync "$window"

    # A key held for 100 ms: long enough for frames to see it, short enough that the
    # menu, settling 150 ms after a move, does not take it twice.
    tap() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; sleep 0.4; }
    tap F4
    tap Down

    # On a 360-pixel-high screen the lines stand 20 pixels apart from y = 21; the
    # highlighted line is 11 pixels high, a plain one 14, from x = 10 to 260.
    local expected="200,10:#000000 200,46:#FFFFFF 240,28:#C3645A 240,68:#C3645A"
    local attempt shot pixel colour
    for attempt in $(seq 20); do
        shot=$(import -window "$window" -crop 300x80+0+0 -depth 8 txt:-)
        local wrong=""
        for pixel in $expected; do
            colour=$(grep -m1 "^${pixel%%:*}:" <<<"$shot" | grep -o '#[0-9A-F]\{6\}' || true)
            [ "$colour" = "${pixel##*:}" ] || wrong+=" ${pixel%%:*} is ${colour:-missing}, not ${pixel##*:};"
        done
        if [ -z "$wrong" ]; then
            echo "play: the menu is open with its second line highlighted"
            return 0
        fi
        sleep 0.25
    done
    echo "play: the window does not show the menu as expected:$wrong" >&2
    return 1
}
if [ "${3:-}" = --on-display ]; then
    on_display
else
    exec xvfb-run --auto-servernum --server-args "-screen 0 1280x800x24" "$0" "$sim" "$ini" --on-display
fi
