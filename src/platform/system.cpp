// What the C library and the system do differently on Windows: the console
// a windowed program may be started from, and the local time.
#include <cstdio>
#include <ctime>

#include "platform/platform.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

#ifdef _WIN32

namespace {

// A standard handle the program was given: a file, a pipe or a console.
bool Given(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void AttachToConsole() {
  const bool out = Given(STD_OUTPUT_HANDLE);
  const bool err = Given(STD_ERROR_HANDLE);
  if (out && err) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out && std::freopen("CONOUT$", "w", stdout) != nullptr)
    std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (!err) std::freopen("CONOUT$", "w", stderr);
  // The shell printed its prompt before the game's first line.
  if (!out) std::fputc('\n', stdout);
}

#else

void AttachToConsole() {}

#endif

std::tm LocalTime(long long unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  return local;
}

}  // namespace platform
