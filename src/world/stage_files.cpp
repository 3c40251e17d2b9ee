#include "world/stage_files.h"

#include <cctype>
#include <climits>
#include <cmath>

#include "math/trig.h"
#include "platform/platform.h"
#include "state/placements.h"
#include "world/cell_reader.h"
#include "world/collision.h"

void ClearEnemyPlacements() {
  for (EnemyPlacement& row : EnemyPlacements) row = EnemyPlacement{};
}

namespace {

// One "%d" of a scanf format: blanks, an optional sign, at least one digit.
bool ScanInteger(const char*& p, int& out) {
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const char* q = p;
  if (*q == '+' || *q == '-') ++q;
  if (!std::isdigit(static_cast<unsigned char>(*q))) return false;
  const bool negative = *p == '-';
  long long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*q)); ++q) {
    if (value <= INT_MAX) value = value * 10 + (*q - '0');
  }
  if (negative) value = -value;
  out = static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
  p = q;
  return true;
}

// "%d, %d, %d, %d": each comma must follow its number at once; the blank
// after it matches any run of blanks, none included.
bool ScanSegmentLine(const char* line, int (&v)[4]) {
  const char* p = line;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (*p != ',') return false;
      ++p;
    }
    if (!ScanInteger(p, v[i])) return false;
  }
  return true;
}

}  // namespace

int ReadSegmentFile(const char* path) {
  const int file = platform::OpenDataFile(path);
  if (file <= 0) return -1;
  SegmentCount = 0;
  char line[1024];
  while (!platform::DataFileAtEnd(file) && SegmentCount < kMaxLoadedSegments) {
    if (platform::ReadDataLine(line, 1023, file) < 0) break;
    int v[4];
    if (!ScanSegmentLine(line, v)) continue;
    StageSegment& s = StageSegments[SegmentCount];
    s = StageSegment{};
    s.x1 = v[0];
    s.y1 = v[1];
    s.x2 = v[2];
    s.y2 = v[3];
    s.angle = trig::Atan2(s.y2 - s.y1, s.x2 - s.x1);
    ++SegmentCount;
  }
  platform::CloseDataFile(file);
  return 0;
}

bool ReadTileFile(const char* path) {
  const int file = platform::OpenDataFile(path);
  if (file <= 0) return false;
  constexpr int kCells = kTileRows * kTileColumns;
  int cell = 0;
  while (cell < kCells) {
    const int c = platform::ReadDataChar(file);
    if (c < 0) break;
    // The file was read in text mode: line ends are no cells, whether they
    // come as LF or CR LF.
    if (c == '\n' || c == '\r') continue;
    TileGrid[cell / kTileColumns][cell % kTileColumns] = c - 65;
    ++cell;
  }
  for (; cell < kCells; ++cell) TileGrid[cell / kTileColumns][cell % kTileColumns] = kEmptyTile;
  platform::CloseDataFile(file);
  return true;
}

void ReadSectionFile(const char* path) {
  static const CellStore kColumns[] = {
      [](int r, const char* t) { SectionTable[r].x = CellDecimal(t); },
      [](int r, const char* t) { SectionTable[r].y = CellDecimal(t); },
      [](int r, const char* t) { SectionTable[r].width = CellInteger(t); },
      [](int r, const char* t) { SectionTable[r].height = CellInteger(t); },
      [](int r, const char* t) { SectionTable[r].startY = CellInteger(t); },
  };
  ReadCellTable(path, kColumns, 5, kSectionRows);
}

void ReadPlacementFile(const char* path) {
  // x and y went through a float on their way into the table; enemies stand
  // where that rounding puts them.
  static const CellStore kColumns[] = {
      [](int r, const char* t) { EnemyPlacements[r].slot = CellInteger(t); },
      [](int r, const char* t) { EnemyPlacements[r].type = CellInteger(t); },
      [](int r, const char* t) { EnemyPlacements[r].imageSet = CellInteger(t); },
      [](int r, const char* t) { EnemyPlacements[r].x = RoundToSingle(CellDecimal(t)); },
      [](int r, const char* t) { EnemyPlacements[r].y = RoundToSingle(CellDecimal(t)); },
      [](int r, const char* t) { EnemyPlacements[r].hitPoints = CellInteger(t); },
      [](int r, const char* t) { EnemyPlacements[r].height = CellInteger(t); },
      [](int r, const char* t) { EnemyPlacements[r].width = CellInteger(t); },
      [](int r, const char* t) { EnemyPlacements[r].startFrame = CellInteger(t); },
  };
  ReadCellTable(path, kColumns, 9, kPlacementRows);
}
