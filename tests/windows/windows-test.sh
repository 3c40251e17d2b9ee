#!/usr/bin/env bash
# The Windows build's proof under wine (make windows-test):
#   windows-test.sh NATIVE_BUILD ZIP
# 0. the game's own trig functions' fingerprint (tests/math/trig_digest.txt);
# 1. the golden whole-game replay, logic only: the committed trace hash
#    (else the first frame and field where it departs from the reference);
# 2. its first 12,000 frames drawn, natively and under wine: the same trace
#    lines and the same screenshots at three frames, but for the frame-rate
#    figure's corner;
# 3. --help and --check-content on the zip's content: no problem;
# 4. the zip unpacked into a folder named in Japanese, with a user folder
#    named in Japanese: 300 frames, its files written there;
# 5. the CP932 cases, and the whole CP932 table against Linux's.
# wine keeps its prefix outside the clone, made once, quietly.
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
native=$(cd "$1" && pwd)
zip=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(dirname "$zip")/test
replay=$here/tests/replays/whole_game.txt
compare=(python3 "$here/tests/windows/compare.py")

export WINEPREFIX=${PELUNE_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/pelune/wine}
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs, no window at all for the headless runs.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "wine: making the prefix $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot --init >/dev/null 2>&1 || true
  "${wine%64}server" -w 2>/dev/null || wineserver -w 2>/dev/null || true
fi

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"
unzip -q "$zip" -d "$work/unpacked"
game=$(ls -d "$work/unpacked"/pelune-*)
run_wine() { # folder, then the program's arguments
  local dir=$1
  shift
  case "${1:-}" in
    *.exe) ;;
    *) set -- "$game/pelune.exe" "$@" ;;
  esac
  (cd "$dir" && "$wine" "$@")
}

# 0. The game's own trig: the fingerprint every build prints.
# (Standard output is text, with Windows line ends.)
if run_wine "$game" --trig-digest >"$work/trig.txt" 2>&1 &&
  tr -d '\r' <"$work/trig.txt" | cmp -s - "$here/tests/math/trig_digest.txt"; then
  echo "trig digest under wine: the same as tests/math/trig_digest.txt"
else
  fail "the trig digest under wine: $(head -c 300 "$work/trig.txt")"
fi

# 1. The golden replay.
golden=$(cat "$here/tests/replays/whole_game.sha256")
start=$(date +%s)
run_wine "$game/content" --headless --logic-only --unpaced --seed 1 --replay "$replay" \
  --trace-state "$work/golden.txt" >"$work/golden.log" 2>&1 || true
got=$(sha256sum <"$work/golden.txt" | cut -d' ' -f1)
echo "golden replay under wine: $(wc -l <"$work/golden.txt") frames in $(($(date +%s) - start)) s, trace $got"
if [ "$got" = "$golden" ]; then
  echo "  the committed hash: yes"
else
  fail "the golden trace hash is $got, not $golden"
  "${compare[@]}" trace "$here/tests/replays/whole_game.trace.xz" "$work/golden.txt" | sed 's/^/  /' || true
fi

# 2. Drawn: natively and under wine. The frames show a fight with the fire
# beam, a run past the enemies, and the boss's talk: portraits and Japanese
# text in the edged font.
shots=(3000 7000 10600)
args=(--headless --unpaced --seed 1 --replay "$replay" --frames 12000)
native_args=("${args[@]}" --trace-state "$work/drawn-linux.txt")
wine_args=("${args[@]}" --trace-state "$work/drawn-windows.txt")
for n in "${shots[@]}"; do
  native_args+=(--screenshot "$n:$work/linux-$n.png")
  wine_args+=(--screenshot "$n:$work/windows-$n.png")
done
(cd "$native/content" && "$native/pelune" "${native_args[@]}" >"$work/drawn-linux.log" 2>&1) ||
  fail "the native drawn run"
start=$(date +%s)
run_wine "$game/content" "${wine_args[@]}" >"$work/drawn-windows.log" 2>&1 || fail "the drawn run under wine"
echo "drawn 12000 frames under wine in $(($(date +%s) - start)) s"
echo "  drawn trace: $(sha256sum <"$work/drawn-windows.txt" | cut -d' ' -f1)"
"${compare[@]}" trace "$work/drawn-linux.txt" "$work/drawn-windows.txt" | sed 's/^/  /' ||
  fail "the drawn traces differ"
# The frame-rate figure: the default font at (0, 464), measured from the
# wall clock.
for n in "${shots[@]}"; do
  "${compare[@]}" png "$work/linux-$n.png" "$work/windows-$n.png" 0,460,160,20 | sed 's/^/  /' ||
    fail "the screenshot at frame $n differs"
done

# 3. The usage and the zip's content, checked by the Windows program (a
# windowed program: its output must still reach a pipe).
if run_wine "$game" --help >"$work/help.log" 2>&1 && grep -q -- "--check-content" "$work/help.log"; then
  echo "--help: $(wc -l <"$work/help.log") lines"
else
  fail "--help printed nothing: $(head -c 300 "$work/help.log")"
fi
if run_wine "$game" --check-content >"$work/check.log" 2>&1; then
  echo "--check-content: $(tail -n1 "$work/check.log")"
else
  fail "--check-content on the zip's content: $(tail -n5 "$work/check.log")"
fi

# 5. CP932 through Windows' code page 932: the shared cases, and the whole
# table against iconv's on Linux.
cp "$(dirname "$zip")/pelune_cp932_check.exe" "$work/unpacked/"
cp "$game"/*.dll "$work/unpacked/"
"$native/pelune_cp932_check" --dump "$work/cp932-linux.txt" >/dev/null || fail "the native CP932 cases"
if run_wine "$work/unpacked" "$work/unpacked/pelune_cp932_check.exe" --dump "$work/cp932-windows.txt" \
  >"$work/cp932.log" 2>&1; then
  echo "$(tail -n1 "$work/cp932.log") under wine"
else
  fail "the CP932 cases under wine: $(cat "$work/cp932.log")"
fi
if cmp -s "$work/cp932-linux.txt" "$work/cp932-windows.txt"; then
  echo "  the CP932 table: $(wc -l <"$work/cp932-linux.txt") codes, the same as Linux's"
else
  fail "the CP932 table differs from Linux's in $(diff "$work/cp932-linux.txt" "$work/cp932-windows.txt" | grep -c '^<') codes, e.g.:"
  diff "$work/cp932-linux.txt" "$work/cp932-windows.txt" | head -n 8 | sed 's/^/  /'
fi

# 4. Japanese folder names: the game's own folder and the user folder.
jp_game=$work/ゲーム/ペルネ
jp_user=$work/ユーザー/ぺるね
mkdir -p "$jp_game" "$(dirname "$jp_user")"
cp -r "$game/." "$jp_game/"
(cd "$work" && PELUNE_USER_DIR=$jp_user "$wine" "$jp_game/pelune.exe" --headless --seed 1 \
  --replay "$replay" --frames 300 --trace-state "$jp_user/トレース.txt" \
  --screenshot "250:$jp_user/画面.png" >"$work/japanese.log" 2>&1) ||
  fail "300 frames in a folder named in Japanese"
for f in トレース.txt 画面.png Log.txt; do
  [ -s "$jp_user/$f" ] || fail "no $f in the Japanese user folder"
done
if [ -s "$jp_user/トレース.txt" ]; then
  head -n 300 "$work/drawn-linux.txt" | cmp -s - "$jp_user/トレース.txt" ||
    fail "the trace in the Japanese folder is not the first 300 lines of Linux's"
  echo "Japanese folders: $(ls "$jp_user" | tr '\n' ' ')"
  grep -a "font" "$jp_user/Log.txt" | sed 's/^/  Log.txt: /' || true
fi

if [ $failures -ne 0 ]; then
  echo "windows-test: $failures failed"
  exit 1
fi
echo "windows-test: all passed"
