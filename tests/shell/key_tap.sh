#!/usr/bin/env bash
# Quick taps reach the game: in a window under a bare X server, Z is pressed
# and released with only milliseconds between (as a fast finger, a macro pad
# or a remote desktop does) a number of times, and the run's recording must
# hold every tap as a press of one frame. The keyboard is read once a frame,
# so without the game noting the key's message such a tap is lost.
#   key_tap.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/../support/bare_x.sh"
build_dir=$(cd "$1" && pwd)
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: no $tool"
    exit 0
  fi
done
taps=20

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$game_pid" ] && wait "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/game.log" ] && tail -n 20 "$work/game.log"
  exit 1
}

# A display number of its own, clear of the start-up question test's.
start_bare_x 230 290 1024x768x24 "$work/xvfb.log" || fail "Xvfb did not start"

mkdir -p "$work/home"
ln -s "$build_dir/content/dat" "$work/dat"
# Long enough for every tap; the recording is written as the run ends.
HOME=$work/home XDG_DATA_HOME=$work/home/.local/share SDL_AUDIODRIVER=dummy \
  "$build_dir/pelune" --windowed --seed 1 --data "$work" --frames 3000 \
  --record "$work/taps.txt" >"$work/game.log" 2>&1 &
game_pid=$!

window=$(game_window "$game_pid")
[ -n "$window" ] || fail "no game window within 30 s"
# With no window manager the keyboard follows the pointer.
xdotool mousemove --window "$window" 320 240
sleep 1

for _ in $(seq "$taps"); do
  xdotool keydown --delay 1 z keyup --delay 1 z
  sleep 0.25
done
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the taps"
# The run ends by itself after its frames.
wait "$game_pid" || fail "the game ended with status $?"
game_pid=

# One line a press: "FIRST Z" for a press of one frame, "FIRST-LAST Z" for
# a longer one.
single=$(grep -c -E '^[0-9]+ Z$' "$work/taps.txt" || true)
longer=$(grep -c -E '^[0-9]+-[0-9]+ Z$' "$work/taps.txt" || true)
echo "taps sent: $taps; presses recorded: $single of one frame, $longer longer"
# A tap that a busy machine stretched across a frame's start is held for
# two frames; none may be missing.
[ $((single + longer)) -eq "$taps" ] || fail "only $((single + longer)) of $taps taps reached the game"
echo "every tap reached the game"
