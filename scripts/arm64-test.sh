#!/usr/bin/env bash
# make arm64-test: the game cross-built for Linux on 64-bit ARM and the golden
# whole-game replay run logic-only under qemu-user; its state trace must hash
# to tests/replays/whole_game.sha256, as on x86-64. This catches arithmetic
# that the compiler or the C library does differently there (fused
# multiply-add, the maths functions) and code that takes `char` for signed.
#
# Usage: scripts/arm64-test.sh [NATIVE_BUILD [ARM64_BUILD]]
#   NATIVE_BUILD (default build) must hold the generated content (content/);
#   ARM64_BUILD (default build-arm64) is where the ARM program is built.
#
# What it needs it installs: Debian's cross compiler and qemu-user (apt-get),
# and a sysroot of Debian's arm64 SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and
# fontconfig development packages with everything they depend on. Those are
# fetched with a private apt state (nothing of arm64 is installed on the
# machine, so the native packages stay as they are) and unpacked into
#   ${XDG_CACHE_HOME:-~/.cache}/pelune/arm64-sysroot-<key>
# where the key is a hash of the unpacked packages and their versions. The
# package lists are fetched again when they are a week old; a sysroot whose
# packages have not changed is kept.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
native_build=${1:-build}
arm64_build=${2:-build-arm64}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/pelune

say() { echo "arm64: $*"; }
fail() {
  echo "arm64: FAILED: $*" >&2
  exit 1
}

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi

# --- The machine's own packages: the cross compiler and the emulator --------
host_packages=(g++-aarch64-linux-gnu qemu-user xz-utils cmake ninja-build pkg-config)
missing=()
for p in "${host_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  "${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

# --- The arm64 sysroot ----------------------------------------------------------
target_packages=(libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev
  libvorbis-dev libogg-dev libc6 libgcc-s1 libstdc++6)
apt_dir=$cache/arm64-apt
mkdir -p "$cache"
# One run at a time makes or changes the sysroot.
exec 9>"$cache/arm64.lock"
flock 9
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/cache" \
  "$apt_dir/sources.list.d" "$apt_dir/preferences.d"
[ -f "$apt_dir/status" ] || : >"$apt_dir/status"
apt_options=(
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::State::status=$apt_dir/status"
  -o "Dir::Cache=$apt_dir/cache" -o "Dir::Cache::archives=$apt_dir/archives"
  -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::Etc::Preferences=$apt_dir/preferences" -o "Dir::Etc::PreferencesParts=$apt_dir/preferences.d"
  -o APT::Architecture=arm64 -o APT::Architectures::=arm64
  -o APT::Sandbox::User=root -o Debug::NoLocking=1 -o APT::Get::List-Cleanup=0
)

# The machine's own Debian archives (whatever mirror and suites it uses), for
# arm64: read from apt's view of its sources.
debian_sources() {
  apt-cache policy | awk '
    /^ *[0-9]+ [a-z+]+:\/\// { uri = $2; dist = $3; next }
    /^ *release / && /o=Debian,/ && uri != "" {
      n = split(dist, part, "/")
      if (n == 2) print "deb [arch=arm64] " uri " " part[1] " " part[2]
      uri = ""
    }' | sort -u
}

refresh_lists() {
  local sources
  sources=$(debian_sources)
  if [ -z "$sources" ]; then
    "${SUDO[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
    sources=$(debian_sources)
  fi
  [ -n "$sources" ] || fail "no Debian archive in apt's sources to take the arm64 packages from"
  echo "$sources" >"$apt_dir/sources.list"
  say "fetching the arm64 package lists"
  apt-get "${apt_options[@]}" -qq update || fail "apt-get update for arm64"
  touch "$apt_dir/lists-fetched"
}

if [ ! -f "$apt_dir/lists-fetched" ] || [ -n "$(find "$apt_dir/lists-fetched" -mtime +7)" ]; then
  refresh_lists
fi
# The packages and versions the sysroot is made of (an empty apt state: the
# development packages with every package they need).
resolve() {
  apt-get "${apt_options[@]}" -s install --no-install-recommends "${target_packages[@]}" 2>&1 |
    awk '/^Inst / { print $2, substr($3, 2) }' | sort
}
selection=$(resolve)
if [ -z "$selection" ]; then
  refresh_lists
  selection=$(resolve)
fi
[ -n "$selection" ] || {
  apt-get "${apt_options[@]}" -s install --no-install-recommends "${target_packages[@]}" >&2 || true
  fail "the arm64 packages could not be resolved"
}
key=$(echo "$selection" | sha256sum | cut -c1-16)
sysroot=$cache/arm64-sysroot-$key

download() {
  apt-get "${apt_options[@]}" -qq -y --download-only install --no-install-recommends \
    "${target_packages[@]}" >/dev/null
}
if [ ! -f "$sysroot/.complete" ]; then
  say "downloading $(echo "$selection" | wc -l) arm64 packages"
  # Lists a few days old may name versions the archive has replaced since:
  # then the lists are fetched again, and the key follows the new versions.
  if ! download; then
    refresh_lists
    selection=$(resolve)
    key=$(echo "$selection" | sha256sum | cut -c1-16)
    sysroot=$cache/arm64-sysroot-$key
    download || fail "downloading the arm64 packages"
  fi
fi
if [ ! -f "$sysroot/.complete" ]; then
  say "unpacking them into $sysroot"
  partial=$sysroot.partial
  rm -rf "$partial"
  mkdir -p "$partial"
  while read -r name version; do
    # apt names the archive by the version with its colons written %3a.
    deb=$apt_dir/archives/${name}_${version//:/%3a}_arm64.deb
    [ -f "$deb" ] || deb=$apt_dir/archives/${name}_${version//:/%3a}_all.deb
    [ -f "$deb" ] || deb=
    [ -n "$deb" ] || fail "no downloaded archive for $name $version"
    dpkg-deb -x "$deb" "$partial"
  done <<<"$selection"
  # Links that name an absolute path point into the sysroot instead.
  find "$partial" -type l -lname '/*' | while read -r link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$partial$target")" "$link"
  done
  # Documentation and translations are not needed for a build.
  rm -rf "$partial/usr/share/doc" "$partial/usr/share/man" "$partial/usr/share/info" \
    "$partial/usr/share/locale"
  echo "$selection" >"$partial/.packages"
  touch "$partial/.complete"
  rm -rf "$sysroot"
  mv "$partial" "$sysroot"
  # Older sysroots and the downloaded archives are not needed any more.
  for old in "$cache"/arm64-sysroot-*; do
    [ "$old" = "$sysroot" ] || rm -rf "$old"
  done
  apt-get "${apt_options[@]}" clean
fi
flock -u 9
say "sysroot $sysroot"

# --- The game, cross-built --------------------------------------------------------
[ -d "$native_build/content/dat" ] || fail "no content in $native_build/content (build natively first)"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
fi
# A build folder made against another sysroot is configured again.
if [ -f "$arm64_build/CMakeCache.txt" ] &&
  ! grep -qx "PELUNE_ARM64_SYSROOT:PATH=$sysroot" "$arm64_build/CMakeCache.txt"; then
  rm -rf "$arm64_build"
fi
if [ ! -f "$arm64_build/build.ninja" ]; then
  cmake -S . -B "$arm64_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake" \
    -DPELUNE_ARM64_SYSROOT:PATH="$sysroot" "${launcher[@]}" \
    -DPELUNE_BUILD_TESTS=OFF -DPELUNE_BUILD_BENCH=OFF -DPELUNE_BUILD_CONTENT=OFF >/dev/null
fi
out=$(cmake --build "$arm64_build" -j "${JOBS:-$(nproc)}" --target pelune 2>&1) || {
  echo "$out"
  fail "the arm64 build"
}
program=$arm64_build/pelune
file_kind=$(file -b "$program" 2>/dev/null || true)
say "built $program${file_kind:+ ($file_kind)}"

# --- The golden replay under qemu ---------------------------------------------
trace=$(mktemp "${TMPDIR:-/tmp}/pelune-arm64-trace.XXXXXX")
log=$(mktemp "${TMPDIR:-/tmp}/pelune-arm64-log.XXXXXX")
trap 'rm -f "$trace" "$log"' EXIT
program_abs=$(realpath "$program")
replay_abs=$root/tests/replays/whole_game.txt
export QEMU_LD_PREFIX=$sysroot

# The game's own trig, to the bit: every processor prints the same digest.
trig_fault=
if [ -f tests/math/trig_digest.txt ]; then
  digest=$(qemu-aarch64 "$program_abs" --trig-digest 2>&1) || trig_fault="--trig-digest failed: $digest"
  if [ -z "$trig_fault" ] && [ "$digest" != "$(cat tests/math/trig_digest.txt)" ]; then
    trig_fault="the trig digest differs from tests/math/trig_digest.txt"
    diff <(echo "$digest") tests/math/trig_digest.txt | sed 's/^/arm64:   /' >&2 || true
  fi
  say "trig digest: ${trig_fault:-the same as tests/math/trig_digest.txt}"
fi

say "running the whole-game replay under qemu-aarch64 (logic only)"
start=$(date +%s%N)
status=0
(cd "$native_build/content" &&
  qemu-aarch64 "$program_abs" --headless --logic-only --unpaced --seed 1 \
    --replay "$replay_abs" --trace-state "$trace") >"$log" 2>&1 || status=$?
ms=$((($(date +%s%N) - start) / 1000000))
seconds=$((ms / 1000)).$(printf %03d $((ms % 1000)))
say "ran $(wc -l <"$trace") frames in ${seconds} s, exit status $status"
if [ "$status" -ne 0 ]; then
  tail -n 20 "$log" >&2
  fail "the game exited with status $status under qemu"
fi

want=$(tr -d ' \n' <tests/replays/whole_game.sha256)
got=$(sha256sum "$trace" | cut -d' ' -f1)
say "hash   $got"
say "golden $want"
if [ "$got" = "$want" ]; then
  [ -z "$trig_fault" ] || fail "$trig_fault"
  say "same hash"
  exit 0
fi

# Where the run departs from the reference trace: the frame, and the first
# piece of the line that differs (split at commas).
reference=$(mktemp "${TMPDIR:-/tmp}/pelune-arm64-ref.XXXXXX")
trap 'rm -f "$trace" "$log" "$reference"' EXIT
xz -dc tests/replays/whole_game.trace.xz >"$reference"
differ=$(cmp "$trace" "$reference" 2>&1 || true)
line=$(echo "$differ" | sed -n 's/.*differ: .* line \([0-9]*\).*/\1/p' | head -n 1)
if [ -z "$line" ]; then
  frames=$(wc -l <"$trace")
  reference_frames=$(wc -l <"$reference")
  echo "arm64: the traces agree for $((frames < reference_frames ? frames : reference_frames))" \
    "frames; this run has $frames, the reference $reference_frames" >&2
else
  # The pieces of the two lines split at commas; the first that differs is
  # shown with the innermost object or array it is in.
  echo "arm64: first difference at frame $((line - 1)) (line $line of the trace):" >&2
  GOT=$(sed -n "${line}p" "$trace") WANT=$(sed -n "${line}p" "$reference") awk '
  function joined(piece, from, to, out, k) {
    out = piece[from]
    for (k = from + 1; k <= to; ++k) out = out "," piece[k]
    return out
  }
  BEGIN {
    n = split(ENVIRON["GOT"], got, ",")
    m = split(ENVIRON["WANT"], want, ",")
    open = 1
    for (i = 1; i <= n || i <= m; ++i) {
      if (got[i] ~ /[[{]/) open = i
      if (got[i] == want[i]) continue
      for (last = i; last < n && last < m && got[last] !~ /[]}]/; ++last) {}
      print "  this run:  " joined(got, open, last)
      print "  reference: " joined(want, open, last)
      exit
    }
  }' >&2
fi
fail "the arm64 trace differs from the golden one"
