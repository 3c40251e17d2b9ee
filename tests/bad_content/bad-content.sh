#!/usr/bin/env bash
# The game over broken content: for each file of a content folder, the golden
# whole-game replay is played with that file missing, cut to its first third,
# and replaced by random bytes of the same size, over a stretch that loads and
# uses it. Each run must end by itself with exit status 0 and no sanitizer
# report (the game's log lines are fine).
#
#   tests/bad_content/bad-content.sh PELUNE CONTENT OUT [EVERY [FIRST]]
#
# PELUNE is the program (a sanitizer build finds the most), CONTENT the default
# content folder (build/content), OUT a scratch folder for the results. With
# EVERY n only every n-th file is tried, starting at the FIRST-th (0-based):
# the sample that CI runs. Prints one line per failing run and a summary;
# exit status 1 when a run failed. A failing run's input, standard error and
# log are kept under OUT/failures/.
#
# The stretch: a run under strace notes the frame at which the game
# first opens each file (from the state trace written so far); each broken
# run plays to that frame plus STRETCH frames (default 1500). Pictures, fonts
# and sounds first used within DRAW_LIMIT frames (default 20000) run with
# drawing on; the text files, and the rest, run with --logic-only, which reads
# and decodes them the same way and is much faster. A file the replay never
# opens is run for STRETCH frames.
set -euo pipefail

pelune=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
content=$(cd "$2" && pwd)
out=$3
every=${4:-1}
first=${5:-0}
stretch=${STRETCH:-1500}
here=$(cd "$(dirname "$0")" && pwd)
replay=$here/../replays/whole_game.txt
mkdir -p "$out"
out=$(cd "$out" && pwd)
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

files=$(cd "$content" && find . -type f ! -name Log.txt ! -name txt.txt | sed 's|^\./||' | sort)

# ---------------------------------------------------------------- the map
# The map kept beside this script serves unless REMAP=1 (remake it after the
# content or the golden replay changed: REMAP=1, then copy OUT/first-open.txt
# here); the traced run takes minutes under the sanitizers.
map=$out/first-open.txt
if [ -z "${REMAP:-}" ] && [ -s "$here/first-open.txt" ]; then
  cp "$here/first-open.txt" "$map"
fi
if [ ! -s "$map" ] || [ -n "${REMAP:-}" ]; then
  echo "finding when each file is first opened (one traced run of the golden replay)"
  rm -rf "$out/map" && mkdir -p "$out/map"
  cp -r "$content" "$out/map/content"
  (cd "$out/map" &&
    strace -f -qq -e trace=openat,write -o strace.txt "$pelune" --headless --logic-only --seed 1 \
      --replay "$replay" --trace-state "$out/map/t.jsonl" --data content >/dev/null 2>&1)
  # The trace file's descriptor, then for each content file the bytes of
  # trace written before its first open.
  awk -v trace="$out/map/t.jsonl" '
    index($0, "openat(") && index($0, "\"" trace "\"") { n = split($0, p, "= "); fd = p[n] + 0; next }
    index($0, "openat(") {
      split($0, q, "\""); path = q[2]; sub(/^(\.\/)+/, "", path)
      if (path !~ /^(dat|icons)\//) next
      if (!(path in seen)) { seen[path] = 1; print path, written + 0 }
      next
    }
    fd != "" && index($0, "write(") {
      split($0, a, "write[(]"); split(a[2], b, ","); if (b[1] + 0 != fd) next
      n = split($0, p, "= "); written += p[n] + 0
    }' "$out/map/strace.txt" >"$out/map/bytes.txt"
  # Bytes to frames: the lines of the trace within those bytes.
  while read -r path bytes; do
    frame=$(head -c "$bytes" "$out/map/t.jsonl" | wc -l)
    echo "$path $frame"
  done <"$out/map/bytes.txt" >"$map"
  rm -rf "$out/map/content" "$out/map/strace.txt"
fi

frame_of() { awk -v p="$1" '$1 == p { print $2; found = 1; exit } END { if (!found) print -1 }' "$map"; }

# ------------------------------------------------------------- the runs
rm -rf "$out/failures" "$out/work" && mkdir -p "$out/failures"
tried=0
failed=0
index=0
start=$(date +%s)
for file in $files; do
  index=$((index + 1))
  if [ $(((index - 1 - first) % every)) -ne 0 ] || [ $((index - 1)) -lt "$first" ]; then continue; fi
  opened=$(frame_of "$file")
  if [ "$opened" -lt 0 ]; then frames=$stretch; else frames=$((opened + stretch)); fi
  mode=()
  case $file in
    *.csv | *.txt) mode=(--logic-only) ;;
  esac
  # Drawing the whole way to a file first used late takes long; past
  # DRAW_LIMIT frames the run goes without drawing (the file is still loaded
  # and decoded the same way).
  if [ "$opened" -gt "${DRAW_LIMIT:-20000}" ]; then mode=(--logic-only); fi
  size=$(stat -c %s "$content/$file")
  for how in missing third random; do
    work=$out/work
    rm -rf "$work" && mkdir -p "$work"
    cp -al "$content" "$work/content"
    # The game writes these in place; never through a link to the original.
    rm -f "$work/content/Log.txt" "$work/content/txt.txt"
    target=$work/content/$file
    rm -f "$target"
    case $how in
      missing) ;;
      third) head -c $((size / 3)) "$content/$file" >"$target" ;;
      random) head -c "$size" /dev/urandom >"$target" ;;
    esac
    tried=$((tried + 1))
    set +e
    (cd "$work" && timeout 600 "$pelune" --headless "${mode[@]}" --seed 1 --replay "$replay" \
      --frames "$frames" --data content >/dev/null 2>"$work/err.txt")
    status=$?
    set -e
    if [ $status -ne 0 ] || grep -q -e 'ERROR: AddressSanitizer' -e 'runtime error:' \
      -e 'ERROR: LeakSanitizer' "$work/err.txt"; then
      failed=$((failed + 1))
      keep=$out/failures/$(echo "$file" | tr / _).$how
      mkdir -p "$keep"
      [ -e "$target" ] && cp "$target" "$keep/input"
      cp "$work/err.txt" "$keep/stderr.txt"
      cp "$work/content/Log.txt" "$keep/Log.txt" 2>/dev/null || true
      echo "FAIL $file $how: exit $status, $frames frames ($(grep -m1 -e ERROR -e 'runtime error' "$work/err.txt" || true))"
    fi
  done
done
rm -rf "$out/work"
echo "bad content: $tried runs, $failed failed, $(($(date +%s) - start)) s"
[ "$failed" -eq 0 ]
