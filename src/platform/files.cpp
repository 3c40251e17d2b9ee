// Data files, Log.txt and the random generator: the parts of the layer that
// need no SDL and work before InitPlatform.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/folders.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

// ------------------------------------------------------------ data files

// The game keeps a handful of files open at once (a stage's tables while it
// loads); more than this at the same time means a missing CloseDataFile.
constexpr int kMaxDataFiles = 32;
std::FILE* g_files[kMaxDataFiles] = {};

std::FILE* FileOf(int handle) {
  if (handle < 1 || handle > kMaxDataFiles) return nullptr;
  return g_files[handle - 1];
}

// ------------------------------------------------------------------- log

std::FILE* g_log = nullptr;
// The first open of a run starts the file afresh; reopening after CloseLog
// (a change of working directory, a restart of the platform) appends.
bool g_logStartedThisRun = false;

std::FILE* LogFile() {
  if (g_log == nullptr) {
    g_log = std::fopen(OutputPath("Log.txt").c_str(), g_logStartedThisRun ? "ab" : "wb");
    g_logStartedThisRun = true;
  }
  return g_log;
}

// ---------------------------------------------------------------- random

// PCG32 (XSH RR): small, fast and the same sequence on every compiler and
// platform, which replays depend on.
struct Pcg32 {
  uint64_t state = 0;
  uint64_t increment = 1442695040888963407ULL;

  void Seed(uint64_t seed) {
    state = 0;
    Next();
    state += seed;
    Next();
  }

  uint32_t Next() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + increment;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
};

Pcg32 MakeDefaultGenerator() {
  Pcg32 generator;
  generator.Seed(0);
  return generator;
}

Pcg32 g_random = MakeDefaultGenerator();

}  // namespace

namespace internal {

void LogText(const char* text) {
  std::FILE* log = LogFile();
  if (log == nullptr) return;
  std::fputs(text, log);
  std::fflush(log);
}

}  // namespace internal

int OpenDataFile(const char* path) {
  if (path == nullptr) return 0;
  for (int i = 0; i < kMaxDataFiles; ++i) {
    if (g_files[i] != nullptr) continue;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return 0;
    g_files[i] = file;
    return i + 1;
  }
  WriteLog("too many open data files: %s\n", path);
  return 0;
}

int CloseDataFile(int file) {
  std::FILE* f = FileOf(file);
  if (f == nullptr) return -1;
  std::fclose(f);
  g_files[file - 1] = nullptr;
  return 0;
}

int DataFileAtEnd(int file) {
  std::FILE* f = FileOf(file);
  if (f == nullptr) return 1;
  int c = std::getc(f);
  if (c == EOF) return 1;
  std::ungetc(c, f);
  return 0;
}

int ReadDataChar(int file) {
  std::FILE* f = FileOf(file);
  if (f == nullptr) return -1;
  int c = std::getc(f);
  return c == EOF ? -1 : c;
}

int ReadDataLine(char* buffer, int size, int file) {
  std::FILE* f = FileOf(file);
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  if (f == nullptr || buffer == nullptr || size <= 0) return -1;
  int stored = 0;
  bool readAnything = false;
  auto store = [&](int c) {
    if (stored < size - 1) buffer[stored++] = static_cast<char>(c);
  };
  for (;;) {
    int c = std::getc(f);
    if (c == EOF) break;
    readAnything = true;
    if (c == '\n') break;
    if (c == '\r') {
      // A CR belongs to the line's end only when an LF follows it.
      int next = std::getc(f);
      if (next == '\n') break;
      store('\r');
      if (next == EOF) break;
      std::ungetc(next, f);
      continue;
    }
    store(c);
  }
  buffer[stored] = '\0';
  if (!readAnything) return -1;
  return stored;
}

int WriteLog(const char* format, ...) {
  if (format == nullptr) return -1;
  char small[512];
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) {
    va_end(copy);
    return -1;
  }
  if (static_cast<size_t>(length) < sizeof small) {
    va_end(copy);
    internal::LogText(small);
    return 0;
  }
  std::vector<char> big(static_cast<size_t>(length) + 1);
  std::vsnprintf(big.data(), big.size(), format, copy);
  va_end(copy);
  internal::LogText(big.data());
  return 0;
}

void CloseLog() {
  if (g_log != nullptr) std::fclose(g_log);
  g_log = nullptr;
}

void SeedRandom(uint32_t seed) { g_random.Seed(seed); }

RandomState SaveRandomState() { return RandomState{g_random.state, g_random.increment}; }

void RestoreRandomState(const RandomState& saved) {
  g_random.state = saved.state;
  g_random.increment = saved.increment;
}

// Unbiased: draws that fall in the short last stretch of the 32-bit range
// are thrown away, so every value of 0..n is equally likely.
int RandomUpTo(int n) {
  if (n <= 0) return 0;
  uint32_t range = static_cast<uint32_t>(n) + 1u;
  uint32_t threshold = (0u - range) % range;
  for (;;) {
    uint32_t r = g_random.Next();
    if (r >= threshold) return static_cast<int>(r % range);
  }
}

}  // namespace platform
