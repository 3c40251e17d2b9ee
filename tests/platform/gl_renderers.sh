#!/usr/bin/env bash
# The OpenGL and OpenGL ES 2 window renderers against SDL's software one:
# the golden replay played in a window under a bare X server with each
# renderer forced, screenshots at ten frames (the title, stage 1's effects,
# turned and tinted pictures, text, the fade, the boss fight), and on each
# frame at most MAX_PIXELS of the 640 x 480 pixels may differ by more than
# 24 levels in a channel. Filtering rounds a little differently on a GPU
# along the edges of scaled sprites and the digits; nothing a player sees.
# Skipped, with the reason, where a renderer cannot be had.
#   gl_renderers.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
frames=(40 500 2000 3500 5000 6500 8000 9500 10530 11320)
max_pixels=${MAX_PIXELS:-1500}
work=$(mktemp -d)
trap 'kill "${xvfb_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT

for tool in Xvfb xdotool convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
done
# shellcheck source=../support/bare_x.sh
. "$source_dir/tests/support/bare_x.sh"
start_bare_x 140 159 1024x768x24 "$work/xvfb.log" || { echo "SKIP: no X server"; exit 0; }
# A folder of its own for the log, so other tests' runs do not write into it.
mkdir -p "$work/data"
ln -s "$build/content/dat" "$work/data/dat"

# Plays the replay with RENDERER forced, screenshots into work/RENDERER/.
play() {
  local renderer=$1 shots=() f
  mkdir -p "$work/$renderer"
  for f in "${frames[@]}"; do shots+=(--screenshot "$f:$work/$renderer/$f.png"); done
  (cd "$work/data" && SDL_RENDER_DRIVER=$renderer SDL_AUDIODRIVER=dummy \
    "$build/pelune" --windowed --unpaced --seed 1 --frames $((frames[-1] + 1)) \
    --replay "$source_dir/tests/replays/whole_game.txt" "${shots[@]}" >"$work/$renderer.out" 2>&1)
  grep -o 'render driver: .*' "$work/data/Log.txt" | tail -n 1 >"$work/$renderer.driver"
}

# Pixels of A and B whose largest channel difference is over 24.
far_pixels() {
  convert "$1" "$2" -compose difference -composite -channel RGB -separate \
    -evaluate-sequence max -threshold 9.4118% -format '%[fx:round(mean*w*h)]' info:
}

play software
if ! grep -q 'software' "$work/software.driver"; then
  echo "FAIL: the software renderer was not used: $(cat "$work/software.driver")"
  exit 1
fi
# A blank frame on both sides would prove nothing.
for f in "${frames[@]}"; do
  colours=$(convert "$work/software/$f.png" -format '%k' info: 2>/dev/null || echo 0)
  if [ "$colours" -lt 16 ]; then
    echo "FAIL: the software screenshot of frame $f has $colours colours"
    exit 1
  fi
done
status=0 tried=0
for renderer in opengl opengles2; do
  play "$renderer"
  if ! grep -qx "render driver: $renderer" "$work/$renderer.driver"; then
    echo "$renderer: not available here ($(cat "$work/$renderer.driver"))"
    continue
  fi
  tried=$((tried + 1))
  worst=0 counts=
  for f in "${frames[@]}"; do
    if [ ! -s "$work/$renderer/$f.png" ]; then
      echo "FAIL: $renderer wrote no screenshot of frame $f"
      status=1
      continue
    fi
    n=$(far_pixels "$work/software/$f.png" "$work/$renderer/$f.png")
    [ "$n" -gt "$worst" ] && worst=$n
    counts+=" $f:$n"
    if [ "$n" -gt "$max_pixels" ]; then
      echo "FAIL: $renderer frame $f: $n pixels differ by more than 24 (at most $max_pixels)"
      status=1
    fi
  done
  echo "$renderer (frame:pixels)$counts"
  echo "$renderer: worst frame $worst pixels differ by more than 24 (at most $max_pixels)"
done
[ "$tried" -eq 0 ] && { echo "SKIP: neither OpenGL renderer can be had here"; exit 0; }
exit $status
