#!/usr/bin/env bash
# The Windows release, cross-built on Debian (make windows):
#   windows-build.sh NATIVE_BUILD OUT_DIR JOBS
# The SDL libraries come from scripts/windows-libs.sh (a cached prefix), the
# content from the native build's content/. Out comes
#   OUT_DIR/pelune-<version>-windows-x86_64.zip
# holding pelune.exe, the SDL DLLs, content/, fonts/ (IPA Gothic and its
# licence), README.txt and LICENSE.txt.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
native=$(cd "${1:-build}" && pwd)
out=${2:-build-windows}
jobs=${3:-$(nproc)}
mkdir -p "$out"
out=$(cd "$out" && pwd)
triple=x86_64-w64-mingw32

prefix=$(bash "$here/scripts/windows-libs.sh" "$jobs" | tail -n1)
[ -f "$prefix/.complete" ] || {
  echo "windows: the libraries did not build" >&2
  exit 1
}

# The game alone: no tests, benchmarks or content generator.
# A new prefix (new library versions) starts the configuration afresh: the
# found libraries are cached.
if [ "$(cat "$out/libraries.txt" 2>/dev/null)" != "$prefix" ]; then
  rm -rf "$out/CMakeCache.txt" "$out/CMakeFiles" "$out/build.ninja"
fi
if [ ! -f "$out/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$here" -B "$out" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchains/$triple.cmake" \
    -DPELUNE_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPELUNE_BUILD_TESTS=OFF -DPELUNE_BUILD_BENCH=OFF -DPELUNE_BUILD_CONTENT=OFF \
    "${launcher[@]}" >/dev/null
  echo "$prefix" >"$out/libraries.txt"
fi
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$here}
build_out=$(cmake --build "$out" -j "$jobs" 2>&1) || {
  echo "$build_out"
  exit 1
}

# The program must need nothing beyond Windows itself and the SDL DLLs.
imports=$($triple-objdump -p "$out/pelune.exe" | sed -n 's/^\s*DLL Name: //p')
for dll in $imports; do
  case "${dll,,}" in
    sdl2.dll | sdl2_image.dll | sdl2_mixer.dll | sdl2_ttf.dll) ;;
    kernel32.dll | user32.dll | msvcrt.dll | advapi32.dll | shell32.dll | gdi32.dll) ;;
    *)
      echo "windows: pelune.exe needs $dll, which the zip does not hold" >&2
      exit 1
      ;;
  esac
done

# The version the Debian package has: the changelog's newest entry, without
# the Debian revision.
version=$(sed -n '1s/^pelune (\([^)-]*\).*/\1/p' "$here/dist/changelog")
name=pelune-${version:-0}-windows-x86_64
stage=$out/$name
rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage/fonts"

$triple-strip -o "$stage/pelune.exe" "$out/pelune.exe"
for dll in SDL2 SDL2_image SDL2_mixer SDL2_ttf; do
  $triple-strip --strip-unneeded -o "$stage/$dll.dll" "$prefix/bin/$dll.dll"
done

# The content: what makes a content folder (dat/ and the marker).
[ -f "$native/content/pelune-content.txt" ] || {
  echo "windows: no content in $native/content (build the native game first)" >&2
  exit 1
}
mkdir -p "$stage/content"
cp -r "$native/content/dat" "$native/content/pelune-content.txt" "$stage/content/"

# IPA Gothic, proportional and not, as the Linux build finds them through
# fontconfig; the licence is the IPA Font License, whose text must go with
# the fonts.
ipa=/usr/share/fonts/opentype/ipafont-gothic
cp "$ipa/ipag.ttf" "$ipa/ipagp.ttf" "$stage/fonts/"
awk '/^License: IPA-1/ { n++ } n == 2 && /^License: / && !/IPA-1/ { exit }
     n == 2 && !/^License:/ { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' \
  /usr/share/doc/fonts-ipafont-gothic/copyright | sed 's/$/\r/' >"$stage/fonts/IPA_Font_License.txt"
[ -s "$stage/fonts/IPA_Font_License.txt" ] || {
  echo "windows: the IPA font licence was not found in the package's copyright file" >&2
  exit 1
}
cp /usr/share/doc/fonts-ipafont-gothic/Readme_IPAfont00303.txt "$stage/fonts/" 2>/dev/null || true

# Text files with Windows line ends, for Notepad.
crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }
crlf "$here/dist/windows/README.txt" "$stage/README.txt"
licence=""
for f in LICENSE LICENSE.txt LICENSE.md COPYING; do
  if [ -f "$here/$f" ]; then
    licence=$here/$f
    break
  fi
done
if [ -n "$licence" ]; then
  crlf "$licence" "$stage/LICENSE.txt"
else
  echo "windows: warning: the source has no LICENSE file; the zip has no LICENSE.txt" >&2
fi

(cd "$out" && zip -q -X -r -9 "$name.zip" "$name")
echo "$out/$name.zip ($(du -k "$out/$name.zip" | cut -f1) KiB)"
