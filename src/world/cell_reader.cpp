#include "world/cell_reader.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <limits>

#include "math/number_text.h"
#include "platform/platform.h"

namespace {

// The files were read a char at a time and compared with EOF, so a 0xFF byte
// ends them as the end of the file does.
bool EndOfCells(int c) { return c < 0 || (c & 0xFF) == 0xFF; }

const char* SkipBlanks(const char* p) {
  while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
  return p;
}

const char* SkipDigits(const char* p) {
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  return p;
}

}  // namespace

int CellInteger(const char* text) {
  const char* p = SkipBlanks(text);
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    value = value * 10 + (*p - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

double CellDecimal(const char* text) {
  const char* p = SkipBlanks(text);
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  const char* start = p;
  const char* end = SkipDigits(p);
  bool digits = end != start;
  if (*end == '.') {
    const char* fraction = end + 1;
    end = SkipDigits(fraction);
    digits = digits || end != fraction;
  }
  if (!digits) return 0.0;
  if (*end == 'e' || *end == 'E') {
    const char* q = end + 1;
    if (*q == '+' || *q == '-') ++q;
    const char* exponentEnd = SkipDigits(q);
    if (exponentEnd != q) end = exponentEnd;
  }
  // Correctly rounded; far past the double range, the infinities or the
  // tiny values the old reader saw.
  const double value = number_text::ReadDecimal(start, end);
  return negative ? -value : value;
}

double RoundToSingle(double value) {
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  if (value > kFloatMax || value < -kFloatMax) {
    // Values that round down to the largest float are still finite.
    if (std::fabs(value) < 0x1.ffffffp127) return value > 0 ? kFloatMax : -kFloatMax;
    return value > 0 ? HUGE_VAL : -HUGE_VAL;
  }
  return static_cast<float>(value);
}

int ReadCellTable(const char* path, const CellStore* columns, int columnCount, int maxRows) {
  const int file = platform::OpenDataFile(path);
  if (file <= 0) {
    platform::WriteLog("read error\n");
    return -1;
  }
  int row = 0;
  int column = 0;
  char cell[kCellBytes + 1];
  int length = 0;

  const auto finishCell = [&] {
    cell[length] = '\0';
    length = 0;
    columns[column](row, cell);
    if (++column == columnCount) {
      column = 0;
      ++row;
    }
  };

  int lineFeeds = 0;
  bool reading = true;
  while (reading && lineFeeds < 2) {
    const int c = platform::ReadDataChar(file);
    if (EndOfCells(c))
      reading = false;
    else if (c == '\n')
      ++lineFeeds;
  }
  while (reading && row < maxRows) {
    const int c = platform::ReadDataChar(file);
    if (EndOfCells(c)) break;
    if (c == '/') {
      // A comment throws away the cell it interrupts; the column stays.
      int skipped;
      do skipped = platform::ReadDataChar(file);
      while (!EndOfCells(skipped) && skipped != '\n');
      if (EndOfCells(skipped)) break;
      length = 0;
      continue;
    }
    if (c == ',' || c == '\n') {
      finishCell();
      continue;
    }
    cell[length++] = static_cast<char>(c);
    if (length == kCellBytes) finishCell();
  }
  platform::CloseDataFile(file);
  return row + (column > 0 ? 1 : 0);
}
