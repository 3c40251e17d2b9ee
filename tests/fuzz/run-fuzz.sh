#!/usr/bin/env bash
# Runs the fuzz targets built in FUZZ_BUILD, each over a corpus seeded from the
# default content, for SECONDS seconds (or RUNS executions when RUNS is set),
# one worker each, one after the other.
#
#   tests/fuzz/run-fuzz.sh FUZZ_BUILD CONTENT SECONDS [TARGET...]
#
# CONTENT is a built content folder (build/content). Each target's corpus and
# log live in FUZZ_BUILD/fuzz/TARGET/; a crash leaves its input there as
# crash-* and ends the script with status 1. Prints one line per target:
# executions, seconds, and the corpus size.
set -euo pipefail
build=$(cd "$1" && pwd)
content=$(cd "$2" && pwd)
seconds=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(dialogue lines tiles sections placements schedule replay settings image sound)
fi

# The seeds of a target: files of the default content it reads.
seeds() {
  local d=$content/dat
  case $1 in
    dialogue) ls "$d"/csv/[0-9]*_[0-9]*.csv ;;
    lines) ls "$d"/mapdat/*.txt ;;
    tiles) ls "$d"/blockmat/*.txt ;;
    sections) ls "$d"/csv/field*.csv ;;
    placements) ls "$d"/csv/stage*-*.csv ;;
    schedule) ls "$d"/csv/stg_stage.csv ;;
    replay) ls "$repo"/tests/replays/*.txt ;;
    settings) ls "$here"/seeds/pelune.ini ;;
    image) find "$d" \( -name '*.png' -o -name '*.jpg' \) -size -64k ;;
    sound) find "$d" \( -name '*.wav' -o -name '*.ogg' \) -size -64k ;;
  esac
}

# Inputs cut from larger seed files: the first 16 KB of each music track (its
# Vorbis headers and first pages), so that the sound target reaches Ogg.
cut_seeds() {
  case $1 in
    sound) find "$content/dat" -name '*.ogg' ;;
  esac
}

# Pictures and sounds are decoded whole; larger inputs only slow the run.
max_len() {
  case $1 in
    image | sound) echo 65536 ;;
    replay) echo 16384 ;;
    *) echo 65536 ;;
  esac
}

status=0
for t in "${targets[@]}"; do
  dir=$build/fuzz/$t
  rm -rf "$dir" && mkdir -p "$dir/corpus"
  seeds "$t" | while read -r f; do cp "$f" "$dir/corpus/$(basename "$f")"; done
  cut_seeds "$t" | while read -r f; do head -c 16384 "$f" >"$dir/corpus/head-$(basename "$f")"; done
  limit=(-max_total_time="$seconds")
  [ -n "${RUNS:-}" ] && limit=(-runs="$RUNS")
  run=("$build/${t}_fuzz" "${limit[@]}" -max_len="$(max_len "$t")" -timeout=20 -rss_limit_mb=2048
       -print_final_stats=1 -artifact_prefix="$dir/" "$dir/corpus")
  # Small blocks that SDL's image path keeps (16 to 32 bytes, a few in ten
  # thousand runs, their stacks SDL's alone) are reported as leaks, by
  # libFuzzer per input and by the sanitizer at exit; until they are run
  # down, the picture target checks memory errors but not leaks.
  asan=${ASAN_OPTIONS:-}
  if [ "$t" = image ]; then
    run+=(-detect_leaks=0)
    asan=${asan:+$asan:}detect_leaks=0
  fi
  # The sound target opens a window (for the window backend's audio).
  if [ "$t" = sound ]; then run=(xvfb-run -a "${run[@]}"); fi
  start=$(date +%s)
  supp=$here/lsan.supp
  [ "$t" = sound ] && supp=$here/lsan-window.supp
  if ASAN_OPTIONS=$asan LSAN_OPTIONS=suppressions=$supp SDL_AUDIODRIVER=dummy "${run[@]}" \
    >"$dir/log" 2>&1; then
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log" | grep -o '[0-9]*$' || echo '?')
    echo "$t: $execs executions in $(($(date +%s) - start)) s, corpus $(ls "$dir/corpus" | wc -l) files"
  else
    echo "$t: FAILED (log: $dir/log)"
    tail -n 40 "$dir/log"
    status=1
  fi
done
exit $status
