# Cross build for Linux on 64-bit ARM with Debian's cross compiler
# (g++-aarch64-linux-gnu) against a sysroot of Debian's arm64 packages,
# unpacked into a folder (scripts/arm64-test.sh makes one). The compiler's own
# C and C++ libraries come first; the sysroot gives SDL, fontconfig and what
# they need, for the headers, the link and pkg-config.
#
#   cmake -S . -B build-arm64 -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
#     -DPELUNE_ARM64_SYSROOT=/path/to/sysroot
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The sysroot comes as a cache variable or from the environment, so that
# try_compile projects (which get only the environment) see it too.
if(NOT PELUNE_ARM64_SYSROOT AND DEFINED ENV{PELUNE_ARM64_SYSROOT})
  set(PELUNE_ARM64_SYSROOT "$ENV{PELUNE_ARM64_SYSROOT}")
endif()
if(NOT PELUNE_ARM64_SYSROOT)
  message(FATAL_ERROR "set PELUNE_ARM64_SYSROOT to the folder of the unpacked arm64 packages")
endif()
set(ENV{PELUNE_ARM64_SYSROOT} "${PELUNE_ARM64_SYSROOT}")
set(CMAKE_SYSROOT "${PELUNE_ARM64_SYSROOT}")

set(CMAKE_FIND_ROOT_PATH "${PELUNE_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the sysroot's .pc files only and puts the sysroot before
# the paths they name.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${PELUNE_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${PELUNE_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${PELUNE_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The libraries the linked ones need in turn are found in the sysroot, where
# the packages put them (/lib and /usr/lib are separate folders there).
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,-rpath-link,${PELUNE_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu -Wl,-rpath-link,${PELUNE_ARM64_SYSROOT}/lib/aarch64-linux-gnu")

# No multiply and add fused into one instruction (aarch64 has one that rounds
# once, and GCC uses it by default): the top CMakeLists.txt says so for every
# target; the toolchain says it too, for a build of older sources.
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off")
set(CMAKE_CXX_FLAGS_INIT "-ffp-contract=off")
