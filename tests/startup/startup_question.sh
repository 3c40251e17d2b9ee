#!/usr/bin/env bash
# The start-up question as a new player meets it: `make play` under a bare
# X server (no window manager, C.UTF-8). One window opens, the game's, with
# the question drawn in it; Escape answers No and the game goes on to its
# splash in that window.
#   startup_question.sh SOURCE_DIR BUILD_DIR [SHOT_DIR]
# The window's pictures are kept in SHOT_DIR (default: a scratch folder).
set -euo pipefail
source "$(dirname "$0")/../support/bare_x.sh"
source_dir=$1
build_dir=$(cd "$2" && pwd)
for tool in Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: no $tool"
    exit 0
  fi
done
# /usr/local/bin may hold a stand-in convert that only shows pictures.
convert=/usr/bin/convert

work=$(mktemp -d)
shots=${3:-$work}
mkdir -p "$shots"
xvfb_pid=
game_pid=
play_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$play_pid" ] && kill "$play_pid" 2>/dev/null || true
  [ -n "$play_pid" ] && wait "$play_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/play.log" ] && tail -n 20 "$work/play.log"
  exit 1
}

start_bare_x 160 220 1600x1200x24 "$work/xvfb.log" || fail "Xvfb did not start"

# A player of their own: no settings that would skip the question.
mkdir -p "$work/home"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  LANG=C.UTF-8 SDL_AUDIODRIVER=dummy \
  make -s -C "$source_dir" play BUILD="$build_dir" >"$work/play.log" 2>&1 &
play_pid=$!

# The game's window, once it is shown.
window=$(game_window "$play_pid")
kill -0 "$play_pid" 2>/dev/null || fail "make play ended before a window showed"
[ -n "$window" ] || fail "no game window within 30 s"
game_pid=$(xdotool getwindowpid "$window")
sleep 0.5

# Nothing else is shown: no message box of the system's beside it.
root=$(xdotool search --maxdepth 0 --name '.*')
visible=$(xdotool search --onlyvisible --name '.*' 2>/dev/null | grep -vx "$root" | sort -u | wc -l)
[ "$visible" -eq 1 ] || fail "$visible windows shown, the game's alone expected"
[ "$(xdotool getwindowname "$window")" = 'フルペルネにしてやんよ！' ] || fail "the window's title"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = 640x480 ] || fail "the question's window is $geometry, not 640x480"

import -window "$window" "$shots/question.png"
# The question's line: bright text across the middle, centred left to right.
read -r x_left width <<<"$($convert "$shots/question.png" -crop 640x30+0+210 +repage \
  -colorspace gray -threshold 70% -trim -format '%X %w' info: | tr -d '+')"
text_centre=$((x_left + width / 2))
[ "$width" -gt 250 ] || fail "the question's line is $width pixels wide"
[ "$text_centre" -ge 310 ] && [ "$text_centre" -le 330 ] ||
  fail "the question's line is centred at x = $text_centre"
# Above the box the screen is dark, below it too.
for band in 640x100+0+0 640x100+0+380; do
  mean=$($convert "$shots/question.png" -crop "$band" -colorspace gray -format '%[fx:mean]' info:)
  awk -v m="$mean" 'BEGIN { exit !(m < 0.1) }' || fail "the band $band is not dark ($mean)"
done

# Escape: No. The game goes on, in the same window, to its splash.
xdotool key --window "$window" Escape
sleep 3
kill -0 "$game_pid" 2>/dev/null || fail "the game ended after the answer"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = 640x480 ] || fail "after No the window is $geometry, not 640x480"
import -window "$window" "$shots/after_no.png"
changed=$($convert "$shots/question.png" "$shots/after_no.png" -compose difference -composite \
  -colorspace gray -threshold 10% -format '%[fx:mean]' info:)
awk -v m="$changed" 'BEGIN { exit !(m > 0.05) }' || fail "the picture did not change after No"
kill "$game_pid"
wait "$play_pid" 2>/dev/null || true
game_pid=
play_pid=

# The runs below play from a copy of the content of their own, so their
# Log.txt is theirs alone (other tests play from the build's content).
cp -r "$build_dir/content" "$work/content"
rm -f "$work/content/Log.txt"
log=$work/content/Log.txt

# At twice the size (the window_scale setting) the question fills the larger
# window and a click on いいえ answers No.
mkdir -p "$work/user"
printf 'version = 1\n[video]\nwindow_scale = 2\n' >"$work/user/pelune.ini"
(cd "$work/content" && PELUNE_USER_DIR=$work/user/ LANG=C.UTF-8 SDL_AUDIODRIVER=dummy \
  exec "$build_dir/pelune" >"$work/play.log" 2>&1) &
play_pid=$!
window=$(game_window)
[ -n "$window" ] || fail "no game window at twice the size"
game_pid=$play_pid
sleep 0.5
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = 1280x960 ] || fail "the window at twice the size is $geometry"
import -window "$window" "$shots/question_x2.png"
# The small picture scaled up is the large one.
difference=$($convert "$shots/question.png" -scale 200% "$shots/question_x2.png" -compose difference \
  -composite -colorspace gray -threshold 10% -format '%[fx:mean]' info:)
awk -v m="$difference" 'BEGIN { exit !(m < 0.01) }' || fail "the question at twice the size differs"
# The centre of いいえ (400, 292 on the 640 x 480 picture), at twice the size.
xdotool mousemove --window "$window" 800 584 click 1
sleep 2
kill -0 "$game_pid" 2>/dev/null || fail "the game ended after the click"
grep -q 'question: フルスクリーンモードで起動しますか? (スクリーン設定)' "$log" ||
  fail "no question in the log"
grep -q 'answer: No' "$log" || fail "the click gave no answer"
kill "$game_pid"
wait "$play_pid" 2>/dev/null || true
game_pid=
play_pid=

# Closing the window instead of answering ends the game with status 0.
(cd "$work/content" && HOME=$work/home XDG_DATA_HOME=$work/home/.local/share \
  SDL_AUDIODRIVER=dummy exec "$build_dir/pelune" >"$work/play.log" 2>&1) &
play_pid=$!
window=$(game_window)
[ -n "$window" ] || fail "no game window for the close"
sleep 0.5
python3 "$(dirname "$0")/close_window.py" "$window"
status=
for _ in $(seq 100); do
  if ! kill -0 "$play_pid" 2>/dev/null; then
    status=0
    wait "$play_pid" || status=$?
    break
  fi
  sleep 0.1
done
play_pid=
[ "$status" = 0 ] || fail "closing the window during the question: status '${status:-still running}'"
grep -q 'answer: none, the window was closed' "$log" || fail "the close is not in the log"

echo "PASS: one window (640x480), the question drawn centred, No goes on in the window;" \
  "at twice the size the same picture, a click on No answers No; a close ends it with status 0"
