// A settings file of `key = value` lines in `[section]`s, UTF-8. Everything
// the game does not understand (comments, blank lines, unknown keys and
// sections, stray lines) is kept as it was when the file is written back.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

class IniFile {
 public:
  // Never fails: a line that is neither a section, a key nor a comment is
  // kept and otherwise ignored. A '#' or ';' first on a line makes it a
  // comment; a value runs to the end of its line.
  void Parse(const std::string& text);
  std::string Text() const;

  // Keys before the first section belong to section "". The last of two
  // equal keys counts.
  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  // Changes the key's line in place, or adds it at the end of its section
  // (adding the section at the end of the file when missing).
  void Set(const std::string& section, const std::string& key, const std::string& value);

 private:
  struct Line {
    std::string text;
    std::string section;  // the section the line is in
    std::string key;      // empty unless the line is a key
    std::string value;
    bool header = false;
  };
  std::vector<Line> lines_;
  bool finalNewline_ = true;
};

// The whole file; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text);
// Writes `text` to path + ".tmp" and renames it over `path`, so a crash
// leaves either the old file or the new one, never half of one.
bool WriteFileAtomically(const std::string& path, const std::string& text);

}  // namespace platform
