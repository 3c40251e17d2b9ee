#!/usr/bin/env bash
# The browser build (make web):
#   web-build.sh NATIVE_BUILD OUT_DIR JOBS
# The SDL libraries come from scripts/web-libs.sh (a cached prefix), the
# content from the native build's content/. Out come, in OUT_DIR, the files a
# static web server serves as they are:
#   index.html  pelune.js  pelune.wasm  pelune.data
# (pelune.data: the content and the IPA Gothic fonts with their licence),
# and node's build of the same game, OUT_DIR/node/pelune.js, which takes the
# native program's command line and reads the machine's own files.
# The CMake build tree is OUT_DIR/cmake.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
native=$(cd "${1:-build}" && pwd)
out=${2:-build-web}
jobs=${3:-$(nproc)}
mkdir -p "$out"
out=$(cd "$out" && pwd)
# shellcheck source=scripts/web-env.sh
source "$here/scripts/web-env.sh"

prefix=$(bash "$here/scripts/web-libs.sh" "$jobs" | tail -n1)
[ -f "$prefix/.complete" ] || {
  echo "web: the libraries did not build" >&2
  exit 1
}

# The packaged files: what makes a content folder (dat/ and the marker), and
# the fonts the Linux build finds through fontconfig, with their licence.
[ -f "$native/content/pelune-content.txt" ] || {
  echo "web: no content in $native/content (build the native game first)" >&2
  exit 1
}
package=$out/cmake/package
rm -rf "$package"
mkdir -p "$package/content" "$package/fonts"
# Times kept: the page is linked again only when the content is made again.
cp -rp "$native/content/dat" "$native/content/pelune-content.txt" "$package/content/"
ipa=/usr/share/fonts/opentype/ipafont-gothic
cp -p "$ipa/ipag.ttf" "$ipa/ipagp.ttf" "$package/fonts/"
awk '/^License: IPA-1/ { n++ } n == 2 && /^License: / && !/IPA-1/ { exit }
     n == 2 && !/^License:/ { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' \
  /usr/share/doc/fonts-ipafont-gothic/copyright >"$package/fonts/IPA_Font_License.txt"
[ -s "$package/fonts/IPA_Font_License.txt" ] || {
  echo "web: the IPA font licence was not found in the package's copyright file" >&2
  exit 1
}

# A new prefix (new library versions) starts the configuration afresh.
build=$out/cmake/build
if [ "$(cat "$build/libraries.txt" 2>/dev/null)" != "$prefix" ]; then
  rm -rf "$build"
fi
if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  # Release at -O2: -g would put megabytes of debugging data into the .wasm.
  cmake -S "$here" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PELUNE_EMSCRIPTEN_TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY \
    -DPELUNE_WEB_PREFIX="$prefix" -DPELUNE_WEB_PACKAGE="$package" -DPELUNE_WEB_OUTPUT="$out" \
    "${launcher[@]}" >/dev/null
  echo "$prefix" >"$build/libraries.txt"
fi
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}
build_out=$(cmake --build "$build" -j "$jobs" 2>&1) || {
  echo "$build_out"
  exit 1
}

for f in index.html pelune.js pelune.wasm pelune.data node/pelune.js node/pelune.wasm; do
  [ -s "$out/$f" ] || {
    echo "web: $out/$f was not made" >&2
    exit 1
  }
done
for f in index.html pelune.js pelune.wasm pelune.data; do
  echo "$out/$f ($(du -k "$out/$f" | cut -f1) KiB)"
done
