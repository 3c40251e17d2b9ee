#!/usr/bin/env bash
# Plays the whole game again with the scripted player and writes the golden
# replay, its state trace (compressed, for naming the first difference when a
# run departs from it) and the trace's hash:
#   tests/replays/whole_game.txt, whole_game.trace.xz, whole_game.sha256
# Run it when a change of the game's behaviour is intended, and say why in
# the commit that carries the new files. With KEEP_REPLAY=1 the replay stays
# as it is and only its trace and hash are written again: for a change that
# moves numbers in their last bits but still plays the same game (check that
# the run still ends where it did).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
replays=tests/replays
if [ "${KEEP_REPLAY:-0}" != 1 ]; then
  "$BUILD/tools/pelune_autoplay" "$BUILD/content" 0 "$replays/whole_game.txt" 1
fi
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
(cd "$BUILD/content" && ../pelune --headless --seed 1 --replay "$OLDPWD/$replays/whole_game.txt" \
  --trace-state "$trace")
xz -9 -T1 -c "$trace" > "$replays/whole_game.trace.xz"
sha256sum < "$trace" | cut -d' ' -f1 > "$replays/whole_game.sha256"
echo "whole game: $(wc -l < "$trace") frames, trace $(cat "$replays/whole_game.sha256")"
