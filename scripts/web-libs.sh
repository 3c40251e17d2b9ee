#!/usr/bin/env bash
# Builds the libraries the browser build of the game links, with Debian's
# emscripten, from Debian's own source packages of the versions the native
# build uses: SDL2 (no threads; video, audio and pads through the browser),
# SDL2_image (PNG and JPEG through its bundled stb_image: no libpng, libjpeg
# or zlib to build), SDL2_mixer (WAV, and Ogg Vorbis through libvorbis's
# vorbisfile, as on Linux and Windows), SDL2_ttf (FreeType, no HarfBuzz),
# FreeType, libogg and libvorbis. All static (.a), with no pkg-config files: the game's build
# names the archives by path.
#
# emscripten's own "ports" of these libraries fetch their sources from the
# network when first used, which a build machine may not reach (nor should a
# build depend on); Debian's source packages come through apt.
#
# The prefix is kept outside the clone and named by the source versions,
# emscripten's version and this script's own hash, so a second run, or a
# second clone, reuses it:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/pelune/web-<key>
# Prints the prefix on its last line of output.
#   web-libs.sh [JOBS]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-$(nproc)}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/pelune
# shellcheck source=scripts/web-env.sh
source "$here/scripts/web-env.sh"

# Debian source package <- the binary package the native build links.
sources=(
  libogg:libogg-dev
  libvorbis:libvorbis-dev
  freetype:libfreetype-dev
  libsdl2:libsdl2-dev
  libsdl2-image:libsdl2-image-dev
  libsdl2-mixer:libsdl2-mixer-dev
  libsdl2-ttf:libsdl2-ttf-dev
)

declare -A version
stamp="emscripten=$PELUNE_EMSCRIPTEN_VERSION"$'\n'
for entry in "${sources[@]}"; do
  src=${entry%%:*}
  bin=${entry#*:}
  v=$(dpkg-query -W -f='${source:Version}' "$bin" 2>/dev/null || true)
  if [ -z "$v" ]; then
    echo "web-libs: $bin is not installed (make deps)" >&2
    exit 1
  fi
  version[$src]=$v
  stamp+="$src=$v"$'\n'
done
key=$({
  printf '%s' "$stamp"
  cat "$0" "$here/scripts/web-env.sh"
} | sha256sum | cut -c1-16)
prefix=$cache/web-$key

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# Prefixes of other versions (of the sources or of this script) go.
mkdir -p "$cache"
find "$cache" -maxdepth 1 -name 'web-*' ! -name "web-$key" -exec rm -rf {} +
work=$cache/web-build-$key
rm -rf "$prefix" "$work"
mkdir -p "$prefix" "$work/src" "$cache/downloads"
log=$work/build.log
: >"$log"
echo "web-libs: building into $prefix (log: $log)" >&2

step() {
  echo "web-libs: $*" >&2
}

fail() {
  echo "web-libs: failed; the end of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
}
trap fail ERR

# Sources: the exact version when the archive still has it (the same
# downloads folder as scripts/windows-libs.sh).
unpack() {
  local src=$1 v=${version[$1]}
  local upstream=${v#*:}
  upstream=${upstream%-*}
  (
    cd "$cache/downloads"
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

# Each library is compiled from a list of its files with a fixed
# configuration, as emscripten's own ports do, not through its configure
# step: CMake's hundreds of checks each run emcc (a Python program, and node
# to link), minutes upon minutes on a busy machine, to learn what is known
# beforehand. SDL ships its configuration for emscripten
# (include/SDL_config_emscripten.h, chosen by SDL_config.h).
CFLAGS=(-O2 -DNDEBUG -w)
# compile LIB SOURCE_DIR [flags...] -- files...: lib/libLIB.a in the prefix.
compile() {
  local lib=$1 dir=$2
  shift 2
  local flags=()
  while [ "$1" != -- ]; do
    flags+=("$1")
    shift
  done
  shift
  local objects=$work/obj/$lib
  mkdir -p "$objects"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'o="$1/$(echo "$2" | tr / _).o"; shift 2; exec emcc "$@" -o "$o"' \
    sh "$objects" {} "${CFLAGS[@]}" "${flags[@]}" -c "$dir/{}" >>"$log" 2>&1
  rm -f "$prefix/lib/lib$lib.a"
  mkdir -p "$prefix/lib"
  emar rcs "$prefix/lib/lib$lib.a" "$objects"/*.o >>"$log" 2>&1
}
# The .c files of folders under a source folder, relative to it.
files_in() {
  local dir=$1
  shift
  for sub in "$@"; do
    (cd "$dir" && ls "$sub"/*.c)
  done | sed 's|^\./||'
}

inc=$prefix/include
mkdir -p "$inc/SDL2" "$inc/ogg" "$inc/vorbis"

step "libogg ${version[libogg]}"
unpack libogg
ogg=$work/src/libogg
sed -e 's/@INCLUDE_INTTYPES_H@/1/; s/@INCLUDE_STDINT_H@/1/; s/@INCLUDE_SYS_TYPES_H@/1/' \
  -e 's/@SIZE16@/int16_t/; s/@USIZE16@/uint16_t/; s/@SIZE32@/int32_t/; s/@USIZE32@/uint32_t/' \
  -e 's/@SIZE64@/int64_t/; s/@USIZE64@/uint64_t/' \
  "$ogg/include/ogg/config_types.h.in" >"$inc/ogg/config_types.h"
cp "$ogg/include/ogg/ogg.h" "$ogg/include/ogg/os_types.h" "$inc/ogg/"
compile ogg "$ogg/src" -I"$inc" -- bitwise.c framing.c

step "libvorbis ${version[libvorbis]}"
unpack libvorbis
vorbis=$work/src/libvorbis
cp "$vorbis"/include/vorbis/*.h "$inc/vorbis/"
compile vorbis "$vorbis/lib" -I"$inc" -I"$vorbis/lib" -- analysis.c bitrate.c block.c \
  codebook.c envelope.c floor0.c floor1.c info.c lookup.c lpc.c lsp.c mapping0.c mdct.c psy.c \
  registry.c res0.c sharedbook.c smallft.c synthesis.c window.c
compile vorbisfile "$vorbis/lib" -I"$inc" -- vorbisfile.c

# FreeType with every module of its default list, but no zlib (the game's
# fonts are plain TrueType files).
step "freetype ${version[freetype]}"
unpack freetype
ft=$work/src/freetype
sed -i 's|^#define FT_CONFIG_OPTION_USE_ZLIB|/* #undef FT_CONFIG_OPTION_USE_ZLIB */|' \
  "$ft/include/freetype/config/ftoption.h"
cp -r "$ft/include/freetype" "$ft/include/ft2build.h" "$inc/"
compile freetype "$ft" -I"$ft/include" -DFT2_BUILD_LIBRARY -- \
  src/autofit/autofit.c src/base/ftbase.c src/base/ftbbox.c src/base/ftbdf.c \
  src/base/ftbitmap.c src/base/ftcid.c src/base/ftfstype.c src/base/ftgasp.c src/base/ftglyph.c \
  src/base/ftgxval.c src/base/ftinit.c src/base/ftmm.c src/base/ftotval.c src/base/ftpatent.c \
  src/base/ftpfr.c src/base/ftstroke.c src/base/ftsynth.c src/base/fttype1.c src/base/ftwinfnt.c \
  src/base/ftsystem.c src/base/ftdebug.c src/bdf/bdf.c src/bzip2/ftbzip2.c src/cache/ftcache.c \
  src/cff/cff.c src/cid/type1cid.c src/gzip/ftgzip.c src/lzw/ftlzw.c src/pcf/pcf.c src/pfr/pfr.c \
  src/psaux/psaux.c src/pshinter/pshinter.c src/psnames/psnames.c src/raster/raster.c \
  src/sdf/sdf.c src/sfnt/sfnt.c src/smooth/smooth.c src/svg/svg.c src/truetype/truetype.c \
  src/type1/type1.c src/type42/type42.c src/winfonts/winfnt.c

# SDL: no threads (the page is served with no special headers, so no shared
# memory for workers): the game's loop yields to the browser through
# asyncify, and the audio is mixed in the browser's own callback. Video,
# audio and joysticks through the browser; the rest, the dummy drivers.
step "libsdl2 ${version[libsdl2]}"
unpack libsdl2
sdl=$work/src/libsdl2
cp "$sdl"/include/*.h "$inc/SDL2/"
mapfile -t sdl_files < <(files_in "$sdl/src" . atomic audio audio/disk audio/dummy \
  audio/emscripten cpuinfo dynapi events file filesystem/emscripten haptic haptic/dummy hidapi \
  joystick joystick/emscripten loadso/dlopen locale locale/emscripten misc misc/emscripten power \
  power/emscripten render render/software render/opengles2 sensor sensor/dummy stdlib thread \
  thread/generic timer timer/unix video video/dummy video/emscripten video/yuv2rgb)
compile SDL2 "$sdl/src" -I"$sdl/include" -I"$sdl/src" -- "${sdl_files[@]}"

# stb_image decodes PNG and JPEG; PNG is lossless, so the pictures are
# Linux's to the bit, JPEG to a level or two. Screenshots are written as PNG
# through the bundled miniz.
step "libsdl2-image ${version[libsdl2-image]}"
unpack libsdl2-image
img=$work/src/libsdl2-image
cp "$img/SDL_image.h" "$inc/SDL2/"
mapfile -t img_files < <(cd "$img" && ls IMG*.c | grep -v -e IMG_WIC.c)
compile SDL2_image "$img" -I"$inc/SDL2" -DUSE_STBIMAGE -DLOAD_PNG -DLOAD_JPG \
  -DSDL_IMAGE_SAVE_PNG=1 -DSDL_IMAGE_SAVE_JPG=0 -- "${img_files[@]}"

# WAV, and Ogg Vorbis through vorbisfile, linked in (not loaded at run time).
step "libsdl2-mixer ${version[libsdl2-mixer]}"
unpack libsdl2-mixer
mix=$work/src/libsdl2-mixer
cp "$mix/include/SDL_mixer.h" "$inc/SDL2/"
mapfile -t mix_files < <(files_in "$mix/src" . codecs)
compile SDL2_mixer "$mix/src" -I"$inc/SDL2" -I"$inc" -I"$mix/include" -I"$mix/src" \
  -I"$mix/src/codecs" -DMUSIC_WAV -DMUSIC_OGG -- "${mix_files[@]}"

step "libsdl2-ttf ${version[libsdl2-ttf]}"
unpack libsdl2-ttf
ttf=$work/src/libsdl2-ttf
cp "$ttf/SDL_ttf.h" "$inc/SDL2/"
compile SDL2_ttf "$ttf" -I"$inc/SDL2" -I"$inc" -DTTF_USE_HARFBUZZ=0 -- SDL_ttf.c

# Every archive the game links, in link order.
for lib in SDL2_ttf SDL2_mixer SDL2_image SDL2 freetype vorbisfile vorbis ogg; do
  [ -f "$prefix/lib/lib$lib.a" ] || {
    echo "web-libs: lib$lib.a was not installed" >>"$log"
    fail
  }
done

trap - ERR
cp "$work/used.txt" "$prefix/versions.txt"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
