# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix
# threads variant of GCC, which has std::thread). The libraries the game
# links are found only in PELUNE_WINDOWS_PREFIX (scripts/windows-libs.sh
# builds them there) and the compiler's own folder, never on the host.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TOOLCHAIN_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TOOLCHAIN_TRIPLE}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_TRIPLE})
if(DEFINED ENV{PELUNE_WINDOWS_PREFIX})
  set(PELUNE_WINDOWS_PREFIX $ENV{PELUNE_WINDOWS_PREFIX})
endif()
if(PELUNE_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${PELUNE_WINDOWS_PREFIX})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PELUNE_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the prefix's .pc files.
if(PELUNE_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${PELUNE_WINDOWS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
