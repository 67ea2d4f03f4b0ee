#!/usr/bin/env bash
# @file The real window under Xvfb: it fills the screen, shows a drawn picture, takes the
# keyboard, shows the picture at its scale on a big screen, and refuses to start without a
# display.
# Usage: window_smoke.sh path/to/voltaris   (exit 77: tools missing, skipped)
set -uo pipefail

game=${1:?usage: $0 path/to/voltaris}
for tool in Xvfb openbox xdotool import convert compare; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

readonly kStartTimeoutS=10  # from launch to a visible window
readonly kExitTimeoutS=5    # from Escape to the process gone
readonly kMinColours=16     # a drawn menu has far more; a blank window has one

work=$(mktemp -d)
servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Xvfb of the given size with openbox on it and exports its DISPLAY.
start_screen() {
  local size=$1 dpyfile="$work/display-$1"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dpyfile" 2>"$work/xvfb.log" &
  servers+=($!)
  for _ in $(seq 100); do [ -s "$dpyfile" ] && break; sleep 0.05; done
  [ -s "$dpyfile" ] || fail "Xvfb $size did not start"
  export DISPLAY=":$(cat "$dpyfile")"
  openbox --sm-disable >/dev/null 2>&1 &
  servers+=($!)
  # Desktops exist only once a window manager has taken over the screen.
  poll_until xdotool get_num_desktops || fail "openbox did not take over $DISPLAY"
}

# Runs a command every 50 ms until it succeeds; fails after kStartTimeoutS seconds.
poll_until() {
  for _ in $(seq $((kStartTimeoutS * 20))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.05; done
  return 1
}

# Launches the game and waits for its window; sets game_pid and window.
launch() {
  "$game" >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  window=$(timeout "$kStartTimeoutS" xdotool search --sync --onlyvisible --name Voltaris | head -1)
  [ -n "$window" ] || fail "no window within ${kStartTimeoutS}s on $DISPLAY: $(cat "$work/game.err")"
}

# Takes screenshots into $1 until one shows a drawn picture, not a blank window.
shot_drawn() {
  poll_until drawn "$1" || fail "screen looks blank ($(colours "$1") colours)"
}
drawn() { import -window root "$1" && [ "$(colours "$1")" -ge "$kMinColours" ]; }

# Presses Escape on the menu and expects the game to end cleanly.
quit_with_escape() {
  xdotool windowfocus --sync "$window"
  xdotool key Escape
  for _ in $(seq $((kExitTimeoutS * 20))); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$game_pid" 2>/dev/null && { kill "$game_pid"; fail "Escape did not end the game"; }
  wait "$game_pid" || fail "the game ended with status $?"
}

colours() { convert "$1" -format '%k' info:; }

# --- No display: a message for people, and a failure status --------------------------------
# SDL_VIDEODRIVER unset or set but empty: neither may end on a window in memory that nobody
# sees, waiting for ever (timeout's 124).
for video in "-u SDL_VIDEODRIVER" "SDL_VIDEODRIVER="; do
  # shellcheck disable=SC2086 # two words for env on purpose
  env -u DISPLAY -u WAYLAND_DISPLAY $video timeout "$kStartTimeoutS" "$game" >/dev/null \
    2>"$work/nodisplay.err"
  status=$?
  [ "$status" -ne 0 ] || fail "started without a display ($video)"
  [ "$status" -ne 124 ] || fail "still running after ${kStartTimeoutS}s without a display ($video)"
  grep -q "needs a graphical display" "$work/nodisplay.err" ||
    fail "no clear message without a display ($video): $(cat "$work/nodisplay.err")"
done

# --- An ordinary screen: full-screen window, drawn, no GL, keyboard works --------------------
start_screen 1024x768
launch
geometry=$(xdotool getwindowgeometry "$window")
grep -q "Position: 0,0" <<<"$geometry" && grep -q "Geometry: 1024x768" <<<"$geometry" ||
  fail "window does not fill the screen: $geometry"
grep -qE '/libGL|/libEGL' "/proc/$game_pid/maps" && fail "a GL library is loaded"
shot_drawn "$work/plain.png"
quit_with_escape

# --- A big screen: the picture area at the largest scale at which the game screen (889 x 689
# with its frame) fits, drawn there; its framed picture covers that much of the screen -------
start_screen 1600x1200
launch
shot_drawn "$work/big.png"
want=$(awk 'BEGIN { s = 1200 / 689; if (1600 / 889 < s) s = 1600 / 889
                    printf "%d %d", int(802 * s + 0.5), int(602 * s + 0.5) }')
read -r want_w want_h <<<"$want"
read -r got_w got_h <<<"$(convert "$work/big.png" -trim -format '%w %h' info:)"
[ $((got_w - want_w)) -le 2 ] && [ $((want_w - got_w)) -le 2 ] &&
  [ $((got_h - want_h)) -le 2 ] && [ $((want_h - got_h)) -le 2 ] ||
  fail "big screen shows the picture at ${got_w}x${got_h}, not at its scale (${want_w}x${want_h})"
quit_with_escape

echo "window smoke: ok"
