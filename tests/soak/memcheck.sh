#!/usr/bin/env bash
# The golden whole-game replay under valgrind's memcheck for its first FRAMES
# frames (default 5000), headless with drawing: no memory error, nothing
# definitely lost. Valgrind's summary is printed; exit status 1 otherwise.
#
#   tests/soak/memcheck.sh PELUNE CONTENT [FRAMES] [EXTRA PELUNE OPTIONS...]
set -euo pipefail

pelune=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
content=$(cd "$2" && pwd)
frames=${3:-5000}
shift $(($# < 3 ? $# : 3))
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/pelune-memcheck-XXXXXX)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

start=$(date +%s)
status=0
(cd "$work" && valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite \
  --show-leak-kinds=definite --error-exitcode=99 --suppressions="$here/valgrind.supp" \
  --log-file="$work/valgrind.txt" \
  "$pelune" --headless --seed 1 --replay "$here/../replays/whole_game.txt" --frames "$frames" \
  --data "$content" "$@" >/dev/null 2>"$work/err.txt") || status=$?
grep -e 'ERROR SUMMARY' -e 'definitely lost' -e 'indirectly lost' -e 'possibly lost' \
  -e 'still reachable' -e 'in use at exit' "$work/valgrind.txt" | sed 's/^==[0-9]*== *//'
echo "memcheck: $frames frames in $(($(date +%s) - start)) s, exit status $status"
if [ $status -ne 0 ]; then
  sed 's/^==[0-9]*== *//' "$work/valgrind.txt" | tail -n 80
  exit 1
fi
