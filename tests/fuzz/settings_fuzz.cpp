// libFuzzer target: the settings file, pelune.ini, through the parser and
// the reader of the game's settings. Whatever the bytes, reading ends, every
// problem is one line, and the file written back reads the same.
#include <string>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "platform/ini_file.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::IniFile file;
  file.Parse(text);
  std::vector<std::string> problems;
  (void)ReadSettings(file, &problems);
  for (const std::string& p : problems)
    if (p.find('\n') != std::string::npos) std::abort();
  // What the game writes back is read back the same.
  const std::string written = file.Text();
  platform::IniFile again;
  again.Parse(written);
  if (again.Text() != written) std::abort();
  return 0;
}
