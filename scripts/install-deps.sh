#!/usr/bin/env bash
# Installs every Debian package the build, the content generator and the tests
# need. Quiet and quick when everything is already there.
#   install-deps.sh           the native build and its tests
#   install-deps.sh windows   also the Windows cross-build and its proof under
#                             wine: the mingw-w64 compilers, nasm, wine, zip,
#                             and the deb-src line the library sources come from
#   install-deps.sh web       also the browser build and its proof: emscripten
#                             (with node), headless Chromium, and the deb-src
#                             line (scripts/web-libs.sh builds from the sources)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libfontconfig-dev fonts-ipafont-gothic
  libcairo2-dev libpango1.0-dev libvorbis-dev libogg-dev libjpeg-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format xvfb xauth xz-utils xdotool imagemagick
  strace valgrind time
  desktop-file-utils appstream dpkg-dev lintian
)
if [ "${1:-}" = windows ]; then
  packages+=(mingw-w64 nasm wine wine64 zip unzip)
fi
if [ "${1:-}" = web ]; then
  packages+=(emscripten chromium python3 dpkg-dev)
fi

# apt-get source needs the source lines, which a fresh Debian 12 lacks.
src_list=/etc/apt/sources.list.d/pelune-deb-src.sources
need_src=0
if { [ "${1:-}" = windows ] || [ "${1:-}" = web ]; } && ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ &&
  ! grep -qs '^deb-src ' /etc/apt/sources.list; then
  need_src=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
else
  SUDO=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
if [ $need_src -eq 1 ]; then
  echo "Adding the Debian source lines: $src_list"
  key=/usr/share/keyrings/debian-archive-keyring.gpg
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' \
    'Suites: bookworm bookworm-updates' 'Components: main' "Signed-By: $key" '' \
    'Types: deb-src' 'URIs: http://deb.debian.org/debian-security' \
    'Suites: bookworm-security' 'Components: main' "Signed-By: $key" |
    "${SUDO[@]}" tee "$src_list" >/dev/null
fi
"${SUDO[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
