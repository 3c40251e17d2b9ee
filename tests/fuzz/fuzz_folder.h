// What the fuzz targets share: a scratch content folder of their own, made
// and entered once and removed at exit, and a way to put an input into one
// of its files.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace fuzz {

// Makes /tmp/pelune_fuzz_XXXXXX with the given folders inside, enters it and
// removes it when the process ends.
inline void EnterScratchFolder(std::initializer_list<const char*> folders) {
  namespace fs = std::filesystem;
  static char pattern[] = "/tmp/pelune_fuzz_XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  fs::current_path(pattern);
  std::atexit([] {
    std::error_code ignored;
    fs::current_path("/", ignored);
    fs::remove_all(pattern, ignored);
  });
  for (const char* folder : folders) fs::create_directories(folder);
}

inline void WriteBytes(const char* path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void WriteText(const char* path, const std::string& text) {
  WriteBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace fuzz
