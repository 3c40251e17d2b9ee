# Sourced by the browser build's scripts: what Debian's emscripten needs
# around it to build and run here.
#   PELUNE_EMSCRIPTEN_TOOLCHAIN  the CMake toolchain file (used directly:
#                                emcmake hands node a flag node 20 rejects)
#   PELUNE_EMSCRIPTEN_VERSION    emscripten's version
#   PELUNE_NODE                  node with the flags emitted programs need
#   EM_CACHE                     a writable cache outside the clone
#   NODE_PATH                    where emscripten's optimizer finds acorn
emscripten_root=/usr/share/emscripten
if [ ! -f "$emscripten_root/emscripten-version.txt" ] || ! command -v emcc >/dev/null; then
  echo "web: Debian's emscripten is not installed (scripts/install-deps.sh web)" >&2
  exit 1
fi
PELUNE_EMSCRIPTEN_TOOLCHAIN=$emscripten_root/cmake/Modules/Platform/Emscripten.cmake
PELUNE_EMSCRIPTEN_VERSION=$(tr -d '"\n ' <"$emscripten_root/emscripten-version.txt")
export PELUNE_EMSCRIPTEN_TOOLCHAIN PELUNE_EMSCRIPTEN_VERSION

# The packaged cache holds every system library prebuilt but is root's and
# frozen; emcc also writes its lock and sanity files there. A folder of our
# own points at the packaged libraries and takes those files.
EM_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/pelune/emcache-$PELUNE_EMSCRIPTEN_VERSION
if [ ! -e "$EM_CACHE/sysroot" ]; then
  mkdir -p "$EM_CACHE"
  ln -sfn "$emscripten_root/cache/sysroot" "$EM_CACHE/sysroot"
  cp "$emscripten_root/cache/sysroot_install.stamp" "$EM_CACHE/" 2>/dev/null || true
fi
export EM_CACHE
# emcc is a Python program: Debian's own Python, not whatever python3 comes
# first on the PATH (a pyenv shim costs seconds a call, and CMake's checks
# call emcc hundreds of times).
if [ -z "${EMSDK_PYTHON:-}" ] && [ -x /usr/bin/python3 ]; then
  export EMSDK_PYTHON=/usr/bin/python3
fi
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Node 20's fetch makes emitted code take the browser's path to load the
# .wasm file; without it, node reads the file.
PELUNE_NODE="$(command -v node) --no-experimental-fetch"
export PELUNE_NODE
