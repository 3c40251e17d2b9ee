#include "platform/ini_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {
namespace {

// Puts `from` in the place of `to`. The C library's rename will not replace
// a file on Windows, so the system's own call does it there.
bool Replace(const std::string& from, const std::string& to) {
#ifdef _WIN32
  return MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

std::string Trim(const std::string& s) {
  const char* space = " \t\r";
  const size_t first = s.find_first_not_of(space);
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

}  // namespace

void IniFile::Parse(const std::string& text) {
  lines_.clear();
  finalNewline_ = text.empty() || text.back() == '\n';
  std::string section;
  size_t start = 0;
  // A UTF-8 byte-order mark is kept with the first line and skipped by the reader.
  const std::string bom = "\xEF\xBB\xBF";
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    Line line;
    line.text = text.substr(start, end - start);
    std::string body =
        Trim(start == 0 && line.text.rfind(bom, 0) == 0 ? line.text.substr(3) : line.text);
    if (!body.empty() && body.front() == '[' && body.back() == ']') {
      section = Trim(body.substr(1, body.size() - 2));
      line.header = true;
    } else if (!body.empty() && body.front() != '#' && body.front() != ';') {
      const size_t eq = body.find('=');
      if (eq != std::string::npos && eq > 0) {
        line.key = Trim(body.substr(0, eq));
        line.value = Trim(body.substr(eq + 1));
      }
    }
    line.section = section;
    lines_.push_back(std::move(line));
    start = end + 1;
  }
}

std::string IniFile::Text() const {
  std::string text;
  for (size_t i = 0; i < lines_.size(); ++i) {
    text += lines_[i].text;
    if (i + 1 < lines_.size() || finalNewline_) text += '\n';
  }
  return text;
}

std::optional<std::string> IniFile::Get(const std::string& section, const std::string& key) const {
  std::optional<std::string> value;
  for (const Line& line : lines_)
    if (!line.key.empty() && line.section == section && line.key == key) value = line.value;
  return value;
}

void IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  Line fresh;
  fresh.text = key + " = " + value;
  fresh.section = section;
  fresh.key = key;
  fresh.value = value;
  // The last line of the key, or else the last non-blank line of its section.
  long keyAt = -1, sectionEnd = -1;
  bool sectionSeen = section.empty();
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.section != section) continue;
    sectionSeen = true;
    if (!line.key.empty() && line.key == key) keyAt = static_cast<long>(i);
    if (!Trim(line.text).empty()) sectionEnd = static_cast<long>(i);
  }
  if (keyAt >= 0) {
    lines_[keyAt] = std::move(fresh);
    return;
  }
  if (sectionSeen && (sectionEnd >= 0 || section.empty())) {
    lines_.insert(lines_.begin() + (sectionEnd + 1), std::move(fresh));
    return;
  }
  if (!lines_.empty() && !Trim(lines_.back().text).empty()) {
    Line blank;
    blank.section = lines_.back().section;
    lines_.push_back(std::move(blank));
  }
  Line header;
  header.text = "[" + section + "]";
  header.section = section;
  header.header = true;
  lines_.push_back(std::move(header));
  lines_.push_back(std::move(fresh));
  finalNewline_ = true;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || !Replace(temporary, path)) {
    std::remove(temporary.c_str());
    return false;
  }
#ifdef __EMSCRIPTEN__
  // In a page the user folder is a copy in memory of the browser's own
  // storage; the page's hook writes it back (nothing in node, where the
  // files are the machine's own). clang-format reads the JavaScript as C++
  // and would split a `===`, hence the plain test.
  EM_ASM({
    if (Module['peluneSaveFiles']) Module['peluneSaveFiles']();
  });
#endif
  return true;
}

}  // namespace platform
