#!/usr/bin/env bash
# rolvanta-sim play in a real window on a virtual X display: real X key events open the
# main menu and move the highlight, screenshots of the window show it, and closing the
# window ends the program with exit status 0. Every step waits for what the window
# shows, for up to a minute: a first start under the sanitizers on a busy machine is
# only slower, never a failure.
# Usage: play_xvfb.sh ROLVANTA_SIM SETTINGS_FILE CLOSE_WINDOW SCREENSHOT_DIR
set -euo pipefail
sim=$1
ini=$2
close_window=$3
shot_dir=$4

SKIP=77
for tool in Xvfb xdotool import convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (scripts/test installs xvfb, xdotool and imagemagick)"
        exit $SKIP
    fi
done

DEADLINE_SECONDS=60
# A pause between two looks at the window, so that the screenshots leave the CPU to the
# program they wait for.
POLL_SECONDS=0.1
# How long a tap holds a key down: below the 150 ms the main menu settles for after a
# move, so one tap moves the highlight once at most.
TAP_SECONDS=0.05

# Colours of the window, as ImageMagick writes them, from the product's constants (the
# test's environment, tests/CMakeLists.txt): the game screen, the title line, the
# highlighted line's rectangle, the other lines' rectangles, and the panel's text for a
# button held down.
for colour in BACKDROP TITLE ACTIVE PLAIN HELD; do
    [[ ${!colour:-} =~ ^[0-9A-F]{6}$ ]] || { echo "$0: $colour needs a colour as RRGGBB" >&2; exit 2; }
done

# The window is 1040 x 360: the 640 x 360 game screen at scale 1, then the panel. The
# menu's lines stand 20 pixels apart from y = 21, a highlighted one 11 pixels high and a
# plain one 14, from x = 10 to 260; at x = 245 no caption reaches them. The title line
# covers y = 10. Nothing of the menu reaches the backdrop point.
MENU_X=245
TITLE_Y=10
FIRST_LINE_Y=26
LINE_SPACING=20
LINE_COUNT=10
BACKDROP_POINT=500,300
# The panel, shrunk to 360 / 582 of its size to fit the window's height, lists the
# buttons one to a row, 11 pixels apart from y = 52, each with its key, green while the
# key is held, from x = 707.
PANEL_KEY_X=707
PANEL_KEY_WIDTH=160
PANEL_FIRST_ROW_Y=52
PANEL_ROW_HEIGHT=11
ROW_UP=3
ROW_DOWN=4
ROW_LEFT=5
# The main menu ignores left: holding it shows in the panel once the program has taken
# every key event sent before it.
MARKER_KEY=Left

mkdir -p "$shot_dir"
shot="$shot_dir/last.png"
rm -f "$shot"
xvfb="" play="" window=""

fail() {
    echo "play_xvfb: $*" >&2
    [ -f "$shot" ] && echo "play_xvfb: the last screenshot is $shot" >&2
    exit 1
}

running() { kill -0 "$1" 2>/dev/null; }

# wait_until STATE COMMAND...: runs COMMAND until it succeeds, for up to a minute, while
# the program runs; fails naming STATE otherwise.
wait_until() {
    local state=$1 deadline=$((SECONDS + DEADLINE_SECONDS))
    shift
    until "$@"; do
        [ -z "$play" ] || running "$play" || fail "the program ended before $state"
        ((SECONDS < deadline)) || fail "$state: not seen within $DEADLINE_SECONDS s"
        sleep "$POLL_SECONDS"
    done
}

# The X server picks a free display itself and names it when it is ready: servers of
# other test runs on the machine do not race this one for a number. It must not reset
# when its last client leaves: a screenshot or search ending while the program starts
# would make the program's connection fail.
start_display() {
    coproc XVFB { exec Xvfb -displayfd 1 -noreset -screen 0 1280x800x24 -nolisten tcp 2>"$shot_dir/xvfb.log"; }
    xvfb=$XVFB_PID
    local number
    read -r -t "$DEADLINE_SECONDS" number <&"${XVFB[0]}" || fail "the X server did not start (see $shot_dir/xvfb.log)"
    export DISPLAY=":$number"
}

find_window() {
    window=$(xdotool search --onlyvisible --name '^rolvanta-sim play' | head -n 1)
    [ -n "$window" ]
}

screenshot() { import -window "$window" "$shot"; }

# colours_at X,Y...: the colours at those points of the last screenshot, into `colours`.
colours_at() {
    local format="" point
    for point; do format+="%[hex:p{$point}] "; done
    read -ra colours <<<"$(convert "$shot" -format "$format" info:)"
}

# The highlighted line of the main menu in the last screenshot, 1 to 10, or 0 when the
# screenshot does not show the main menu.
highlighted_line() {
    local points=("$MENU_X,$TITLE_Y") line colours active=0
    for ((line = 0; line < LINE_COUNT; line++)); do
        points+=("$MENU_X,$((FIRST_LINE_Y + line * LINE_SPACING))")
    done
    colours_at "${points[@]}"
    [ "${colours[0]}" = "$TITLE" ] || { echo 0; return; }
    for ((line = 1; line <= LINE_COUNT; line++)); do
        case ${colours[line]} in
            "$ACTIVE") ((active == 0)) || { echo 0; return; }; active=$line ;;
            "$PLAIN") ;;
            *) echo 0; return ;;
        esac
    done
    echo "$active"
}

# Whether the panel in the last screenshot shows the button of panel row ROW held.
shows_held() {
    local pixels
    pixels=$(convert "$shot" -crop "${PANEL_KEY_WIDTH}x${PANEL_ROW_HEIGHT}+$PANEL_KEY_X+$((PANEL_FIRST_ROW_Y + $1 * PANEL_ROW_HEIGHT))" txt:-)
    [[ $pixels == *"#$HELD"* ]]
}

shows_first_frame() {
    local colours
    screenshot && colours_at "$BACKDROP_POINT" && [ "${colours[0]}" = "$BACKDROP" ]
}

# Presses the activate key again and looks: the main menu opens while the key is down
# and ignores it once open, so pressing it again can never act twice.
press_activate_and_look() {
    xdotool keyup F4 keydown F4
    screenshot && [ "$(highlighted_line)" = 1 ]
}

shows_marker_only() { screenshot && shows_held $ROW_LEFT && ! shows_held $ROW_UP && ! shows_held $ROW_DOWN; }
shows_marker_released() { screenshot && ! shows_held $ROW_LEFT; }

# Sets `line` to the highlighted line once the program has taken every key event sent
# so far: the marker key is held down until the panel shows it and only it, which also
# means the tapped key is up and its press, if taken, drawn.
settle() {
    xdotool keydown $MARKER_KEY
    wait_until "the panel showing $MARKER_KEY held after a tap" shows_marker_only
    line=$(highlighted_line)
    xdotool keyup $MARKER_KEY
    wait_until "the panel showing $MARKER_KEY released" shows_marker_released
}

# Taps down or up until line TARGET is highlighted. A tap that falls between two frames,
# or into the menu's settling, is not taken; the settled screenshot shows whether it was,
# before the next tap.
highlight_line() {
    local target=$1 line=1 key deadline=$((SECONDS + DEADLINE_SECONDS))
    while ((line != target)); do
        ((line != 0)) || fail "the main menu closed while the highlight was moved"
        ((SECONDS < deadline)) || fail "line $target highlighted: still line $line after $DEADLINE_SECONDS s"
        key=Down
        ((line < target)) || key=Up
        xdotool keydown $key sleep $TAP_SECONDS keyup $key
        settle
    done
}

# As a user does: the window's close button, then the program's own way out.
close_play() {
    "$close_window" "$window" || true
    timeout "$DEADLINE_SECONDS" tail --pid="$play" -s 0.2 -f /dev/null || return 1
}

cleanup() {
    if [ -n "$play" ] && running "$play"; then
        { [ -n "$window" ] && close_play; } || kill "$play" 2>/dev/null || true
    fi
    # Waited for, so that its display is free when the script ends.
    [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null && wait "$xvfb"; } || true
}
trap cleanup EXIT

# The GL driver that draws the window on the virtual display is unloaded when the program
# closes the display, before the leak check at exit: what the driver still holds would
# then be reported as leaked, by code that is no longer there to be named. Loaded with
# the program, the driver stays to the end, and the leak check sees what it holds.
gl_driver="$(dirname "$(ldd "$sim" | awk '/libSDL2-2\.0/ { print $3 }')")/dri/swrast_dri.so"
[ -f "$gl_driver" ] || gl_driver=""

start_display
LD_PRELOAD=$gl_driver "$sim" play --ini "$ini" --size 640x360 &
play=$!
wait_until "the window mapped" find_window
wait_until "the plug-in's first frames drawn" shows_first_frame
timeout "$DEADLINE_SECONDS" xdotool windowfocus --sync "$window" || fail "the window focused: not within $DEADLINE_SECONDS s"
wait_until "the main menu open with its first line highlighted (F4 held)" press_activate_and_look
xdotool keyup F4
highlight_line 2
echo "play: the menu is open with its second line highlighted"

close_play || fail "the program did not end within $DEADLINE_SECONDS s of its window being closed"
status=0
wait "$play" || status=$?
play=""
((status == 0)) || fail "the program ended with status $status after its window was closed"
echo "play: closing the window ended the program with status 0"
