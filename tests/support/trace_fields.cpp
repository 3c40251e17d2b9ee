/*
 * Reads values out of a trace line by plain text search for the quoted key, without parsing the
 * JSON. Every lookup goes through ValueStart, so the first match after the starting point counts,
 * at whatever depth it lies.
 */
#include "support/trace_fields.h"

namespace {

// Where the value of `"key":` starts, searched from `from`.
size_t ValueStart(const std::string& line, const std::string& key, size_t from = 0) {
  const size_t at = line.find("\"" + key + "\":", from);
  // The 3 covers two quotes and the colon: "hp" found at 10 has its value at 15.
  return at == std::string::npos ? at : at + key.size() + 3;
}

}  // namespace

double TraceNumber(const std::string& line, const std::string& key, const std::string& record) {
  size_t from = 0;
  if (!record.empty()) from = line.find("\"" + record + "\":{");
  if (from == std::string::npos) return -99999;
  const size_t at = ValueStart(line, key, from);
  // stod stops at the first character that cannot belong to the number, so the rest of the line
  // does no harm.
  return at == std::string::npos ? -99999 : std::stod(line.substr(at));
}

std::string TraceText(const std::string& line, const std::string& key, char end) {
  const size_t start = ValueStart(line, key);
  if (start == std::string::npos) return "";
  return line.substr(start, line.find(end, start) - start + 1);
}

std::vector<double> TraceNumbers(const std::string& line, const std::string& key) {
  std::vector<double> values;
  size_t at = ValueStart(line, key);
  if (at == std::string::npos || line[at] != '[') return values;
  int depth = 0;
  std::string number;
  for (; at < line.size(); ++at) {
    const char c = line[at];
    if ((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e') {
      number += c;
      continue;
    }
    if (!number.empty()) {
      values.push_back(std::stod(number));
      number.clear();
    }
    if (c == '[') ++depth;
    if (c == ']' && --depth == 0) break;
  }
  return values;
}

int TraceEntryCount(const std::string& line, const std::string& key) {
  size_t at = ValueStart(line, key);
  if (at == std::string::npos) return 0;
  int count = 0;
  for (++at; at < line.size() && line[at] != ']'; ++at) {
    if (line[at] == '[') {
      ++count;
      // Jumps to the inner array's end, so that only the outer "]" stops the loop: [[1,2],[3,4]]
      // counts 2.
      at = line.find(']', at);
    }
  }
  return count;
}
