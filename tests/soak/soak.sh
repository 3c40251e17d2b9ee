#!/usr/bin/env bash
# Long play: the game, headless and without drawing, fed seeded random input
# for FRAMES frames, must not crash and must not grow: its peak resident
# memory after 100 000 frames is the peak of the whole run (within SLACK kB).
#
#   tests/soak/soak.sh PELUNE CONTENT [FRAMES [SEED]]
#
# The input: Left or Right held for a while (mostly Right), with Z, X, Left
# Ctrl and Left Shift held along at random. Up, Down and Esc are left out: at the
# title they would reach the end item, and the pause menu's quit, which end
# the run. Prints the peak resident memory at 100 000 frames and at FRAMES.
set -euo pipefail

pelune=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
content=$(cd "$2" && pwd)
frames=${3:-1000000}
seed=${4:-1}
slack=${SLACK:-2048}
work=$(mktemp -d /tmp/pelune-soak-XXXXXX)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

# One rule per span of 1..200 frames, one after the other, each holding Left
# or Right (mostly Right) with, now and then, Z, X, Left Ctrl or Left Shift:
# few rules, since every frame of a replay looks at all of them.
awk -v frames="$frames" -v seed="$seed" 'BEGIN {
  srand(seed)
  n = split("Z X LCTRL LSHIFT", keys, " ")
  f = 0
  while (f < frames) {
    last = f + int(rand() * 200); if (last >= frames) last = frames - 1
    input = rand() < 0.75 ? "RIGHT" : "LEFT"
    for (k = 1; k <= n; ++k) if (rand() < 0.35) input = input "+" keys[k]
    print f "-" last, input
    f = last + 1 + int(rand() * 3)
  }
}' >"$work/random.txt"
echo "input: $(wc -l <"$work/random.txt") rules over $frames frames, seed $seed"

# Peak resident memory (kB) of a run of N frames, by GNU time.
peak() {
  local n=$1
  if ! (cd "$work" && /usr/bin/time -f %M -o "$work/peak.txt" "$pelune" --headless --logic-only \
    --seed "$seed" --replay random.txt --frames "$n" --data "$content" >/dev/null 2>"$work/err.txt"); then
    echo "the run of $n frames failed:" >&2
    tail -n 30 "$work/err.txt" >&2
    return 1
  fi
  tail -n 1 "$work/peak.txt"
}

start=$(date +%s)
early=$(peak 100000)
late=$(peak "$frames")
echo "peak RSS: ${early} kB at 100000 frames, ${late} kB at $frames frames ($(($(date +%s) - start)) s)"
if [ "$late" -gt $((early + slack)) ]; then
  echo "memory grew by $((late - early)) kB after 100000 frames" >&2
  exit 1
fi
