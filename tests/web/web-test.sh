#!/usr/bin/env bash
# The browser build's proof (make web-test):
#   web-test.sh NATIVE_BUILD WEB_BUILD
# 1. node's build (WEB_BUILD/node/pelune.js: the same sources, the native
#    command line, the machine's files): the game's trig fingerprint
#    (tests/math/trig_digest.txt), and the golden whole-game replay played
#    logic-only, whose trace must hash to tests/replays/whole_game.sha256
#    (else the first frame and field where it departs from the reference);
# 2. the page in headless Chromium, served by a plain static server
#    (tests/web/browser_check.py): the cover offers play, a click starts the
#    game, no uncaught or console error, the title the game sets, and its
#    screenshot of the title screen after a fixed run the same as the native
#    headless one to within 4 levels a channel, but for the frame-rate
#    figure's corner;
# 3. the page's frame times around each change of music, as a report.
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
native=$(cd "$1" && pwd)
web=$(cd "$2" && pwd)
work=$web/test
replay=$here/tests/replays/whole_game.txt
# shellcheck source=scripts/web-env.sh
source "$here/scripts/web-env.sh"
read -r -a node <<<"$PELUNE_NODE"
program=$web/node/pelune.js

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
rm -rf "$work"
mkdir -p "$work"

# 1. node.
if (cd "$work" && "${node[@]}" "$program" --trig-digest >"$work/trig.txt" 2>&1) &&
  cmp -s "$work/trig.txt" "$here/tests/math/trig_digest.txt"; then
  echo "trig digest in node: the same as tests/math/trig_digest.txt"
else
  fail "the trig digest in node: $(head -c 300 "$work/trig.txt")"
fi

golden=$(tr -d ' \n' <"$here/tests/replays/whole_game.sha256")
start=$(date +%s)
status=0
(cd "$native/content" && "${node[@]}" "$program" --headless --logic-only --unpaced --seed 1 \
  --replay "$replay" --trace-state "$work/golden.txt") >"$work/golden.log" 2>&1 || status=$?
got=$(sha256sum <"$work/golden.txt" | cut -d' ' -f1)
echo "golden replay in node: $(wc -l <"$work/golden.txt") frames in $(($(date +%s) - start)) s," \
  "exit status $status, trace $got"
if [ "$got" = "$golden" ] && [ "$status" -eq 0 ]; then
  echo "  the committed hash: yes"
else
  fail "the golden trace hash is $got, not $golden (exit status $status)"
  tail -n 5 "$work/golden.log" | sed 's/^/  /'
  python3 "$here/tests/windows/compare.py" trace "$here/tests/replays/whole_game.trace.xz" \
    "$work/golden.txt" | sed 's/^/  /' || true
fi

# 2. The page. The title screen after 600 frames with no input, unpaced, as
# the native build draws it headless.
frames=600
shot=$((frames - 1))
(cd "$native/content" && "$native/pelune" --headless --unpaced --seed 1 --frames "$frames" \
  --screenshot "$shot:$work/native-shot.png") >"$work/native.log" 2>&1 ||
  fail "the native run for the screenshot"
if python3 "$here/tests/web/browser_check.py" "$web" "$work" \
  "--seed=1&--unpaced&--frames=$frames&--screenshot=$shot:/shot.png" | tee "$work/browser.txt"; then
  title=$(sed -n 's/^title=//p' "$work/browser.txt")
  want_title=$(sed -n 's/.*SetWindowTitle("\([^"]*\)").*/\1/p' "$here/src/shell/frame_loop.cpp")
  if [ -n "$want_title" ] && [ "$title" = "$want_title" ]; then
    echo "  the page's title is the game's"
  else
    fail "the page's title is \"$title\", not \"$want_title\""
  fi
  # The frame-rate figure: the default font at (0, 464), from the wall clock.
  # The rest within 4 levels: SDL blends per-pixel alpha with MMX on x86 and
  # in plain C in the browser, which rounds differently; over the title's
  # layered buttons that comes to 3 or 4 levels on a few dozen pixels.
  python3 "$here/tests/web/compare_shots.py" "$work/native-shot.png" "$work/browser-shot.png" \
    4 0,460,160,20 | sed 's/^/  /' || fail "the page's screenshot differs from the native one"
else
  fail "the page in headless Chromium"
fi

# 3. Music changes in the page: the golden replay's first 700 frames (the
# title's music, then the first stage's) with the page's frame times,
# reported around each change (tracks decode a slice per frame there).
if python3 "$here/tests/web/browser_check.py" "$web" "$work/music" \
  "--seed=1&--unpaced&--replay=/replay.txt&--frames=700&--frame-times=/frames.txt&--trace-state=/trace.txt" \
  --put "$replay=/replay.txt" --get "/frames.txt=$work/music-frames.txt" \
  --get "/trace.txt=$work/music-trace.txt" >"$work/music.txt"; then
  grep -q 'sound: emscripten' "$work/music/Log.txt" ||
    echo "  (the page opened no audio device: no music was decoded)"
  python3 "$here/tests/web/music_frames.py" "$work/music-trace.txt" "$work/music-frames.txt" |
    sed 's/^/  /'
else
  sed 's/^/  /' "$work/music.txt"
  fail "the page playing the golden replay's first frames"
fi

if [ $failures -ne 0 ]; then
  echo "web-test: $failures failed"
  exit 1
fi
echo "web-test: all passed"
