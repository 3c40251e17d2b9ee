#!/usr/bin/env bash
# Cross-builds the libraries the Windows build of the game links, from
# Debian's own source packages of the versions the native build uses: SDL2,
# SDL2_image (PNG and JPEG only), SDL2_mixer (WAV and Ogg Vorbis only) and
# SDL2_ttf (FreeType, no HarfBuzz), with zlib, libpng, libjpeg-turbo, libogg,
# libvorbis and FreeType linked statically into them. Out come the four SDL
# DLLs with their import libraries, headers and pkg-config files.
#
# The prefix is kept outside the clone and named by the source versions and
# this script's own hash, so a second run, or a second clone, reuses it:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/pelune/windows-<key>
# Prints the prefix on its last line of output.
#   windows-libs.sh [JOBS]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$here/cmake/toolchains/x86_64-w64-mingw32.cmake
jobs=${1:-$(nproc)}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/pelune

# Debian source package <- the binary package the native build links.
sources=(
  zlib:zlib1g-dev
  libpng1.6:libpng-dev
  libjpeg-turbo:libjpeg62-turbo-dev
  libogg:libogg-dev
  libvorbis:libvorbis-dev
  freetype:libfreetype-dev
  libsdl2:libsdl2-dev
  libsdl2-image:libsdl2-image-dev
  libsdl2-mixer:libsdl2-mixer-dev
  libsdl2-ttf:libsdl2-ttf-dev
)

declare -A version
stamp=""
for entry in "${sources[@]}"; do
  src=${entry%%:*}
  bin=${entry#*:}
  v=$(dpkg-query -W -f='${source:Version}' "$bin" 2>/dev/null || true)
  if [ -z "$v" ]; then
    echo "windows-libs: $bin is not installed (make deps)" >&2
    exit 1
  fi
  version[$src]=$v
  stamp+="$src=$v"$'\n'
done
key=$({
  printf '%s' "$stamp"
  cat "$0" "$toolchain"
} | sha256sum | cut -c1-16)
prefix=$cache/windows-$key

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# Prefixes of other versions (of the sources or of this script) go.
mkdir -p "$cache"
find "$cache" -maxdepth 1 -name 'windows-*' ! -name "windows-$key" -exec rm -rf {} +
work=$cache/windows-build-$key
rm -rf "$prefix" "$work"
mkdir -p "$prefix" "$work/src" "$cache/downloads"
log=$work/build.log
: >"$log"
echo "windows-libs: building into $prefix (log: $log)" >&2

step() {
  echo "windows-libs: $*" >&2
}

fail() {
  echo "windows-libs: failed; the end of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
}
trap fail ERR

# Sources: the exact version when the archive still has it.
unpack() {
  local src=$1 v=${version[$1]}
  local upstream=${v#*:}
  upstream=${upstream%-*}
  (
    cd "$cache/downloads"
    # The installed version, else the archive's others, newest first (a
    # security update's sources are not always on the mirror yet).
    if ! ls "${src}_${upstream}"*.dsc >/dev/null 2>&1; then
      for try in "$v" $(apt-cache showsrc "$src" | sed -n 's/^Version: //p' | sort -rV); do
        apt-get source --download-only "$src=$try" >>"$log" 2>&1 && break
      done
    fi
  )
  local dsc
  dsc=$(ls "$cache/downloads/${src}_${upstream}"*.dsc 2>/dev/null | tail -n1)
  [ -n "$dsc" ] || dsc=$(ls "$cache/downloads/${src}_"*.dsc | tail -n1)
  echo "$src: $(basename "$dsc" .dsc)" >>"$work/used.txt"
  dpkg-source --no-check -x "$dsc" "$work/src/$src" >>"$log" 2>&1
}

export PELUNE_WINDOWS_PREFIX=$prefix
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH=
cmake_lib() {
  local src=$1
  shift
  step "$src ${version[$src]}"
  unpack "$src"
  cmake -S "$work/src/$src" -B "$work/build/$src" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW -DCMAKE_POLICY_DEFAULT_CMP0077=NEW \
    -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "$@" >>"$log" 2>&1
  cmake --build "$work/build/$src" -j "$jobs" >>"$log" 2>&1
  cmake --install "$work/build/$src" >>"$log" 2>&1
}

# The codec libraries, static.
step "zlib ${version[zlib]}"
unpack zlib
# Debian's source has no Windows makefile: the library is its fifteen files.
(
  cd "$work/src/zlib"
  objs=()
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
    inflate inftrees trees uncompr zutil; do
    x86_64-w64-mingw32-gcc-posix -O2 -c "$c.c" -o "$c.o"
    objs+=("$c.o")
  done
  x86_64-w64-mingw32-ar rcs libz.a "${objs[@]}"
) >>"$log" 2>&1
install -D -m644 "$work/src/zlib/libz.a" "$prefix/lib/libz.a"
install -D -m644 -t "$prefix/include" "$work/src/zlib/zlib.h" "$work/src/zlib/zconf.h"
zlib_version=${version[zlib]#*:}
mkdir -p "$prefix/lib/pkgconfig"
printf '%s\n' "prefix=$prefix" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' \
  'Name: zlib' 'Description: zlib compression library' "Version: ${zlib_version%%.dfsg*}" \
  'Libs: -L${libdir} -lz' 'Cflags: -I${includedir}' >"$prefix/lib/pkgconfig/zlib.pc"

cmake_lib libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix"
cmake_lib libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
  -DWITH_JPEG8=OFF -DREQUIRE_SIMD=ON
cmake_lib libogg -DINSTALL_DOCS=OFF
cmake_lib libvorbis
cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# SDL and its companions, as DLLs. Debian builds SDL_image with libpng and
# libjpeg, not its built-in stb_image, whose JPEG decoder rounds differently:
# so does this build, or the pictures would not be Linux's to the last bit.
cmake_lib libsdl2 -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF
cmake_lib libsdl2-image -DBUILD_SHARED_LIBS=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_BACKEND_WIC=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF
cmake_lib libsdl2-mixer -DBUILD_SHARED_LIBS=ON -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_CMD=OFF
cmake_lib libsdl2-ttf -DBUILD_SHARED_LIBS=ON -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF

trap - ERR
cp "$work/used.txt" "$prefix/versions.txt"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
