// A side stage's files as the game reads them, and how they fit together:
// lines something can stand on, a tile grid in step, eleven sections the
// camera can follow with the player set down on a floor, an arena where the
// boss lands, and enemies the player can reach.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content_check/content_check.h"
#include "content_check/content_check_internal.h"
#include "state/placements.h"
#include "world/collision.h"
#include "world/stage_files.h"

namespace {

using content_check::CellLayout;
using content_check::FormatNumber;
using content_check::ReadWholeFile;

constexpr int kWorldWidth = 20480;
constexpr int kWorldHeight = 1440;
constexpr int kDrawnRows = 18;
constexpr int kSections = 11;
constexpr int kEntryOffset = 320;
constexpr int kCameraMarginX = 320, kCameraMarginY = 240;
// A standing player's centre is 45 above the floor line, and the box reaches
// 48 above and below the centre.
constexpr int kStandHeight = 45;
constexpr int kPlayerHalfHeight = 48;
// Measured from the player's centre. A standing player has 45 of it below the centre, so up to 60
// px of drop is accepted.
constexpr int kMaxStartDrop = 105;
constexpr int kLastSectionEndMin = 20200;  // 19880 + 320: the camera then stands at 19550
constexpr int kBossX = 20400;
constexpr int kArenaLeft = 19800;  // where the approach leaves the camera
// Where each boss's set-up puts it: x 20400, its centre 50 above the floor
// line it lands on.
constexpr int kBossFloorY[4] = {967, 1127, 645, 885};
constexpr int kPlacementColumns = 9;
constexpr int kEnemyTypes = 5;
constexpr int kEnemyImageSets = 5;
constexpr int kEnemySlots = 512;

// One "%d" of the line format: blanks, an optional sign, at least a digit.
bool ScanInteger(const char*& p) {
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const char* q = p;
  if (*q == '+' || *q == '-') ++q;
  // A sign with no digit after it is no number, and p is then left before the sign.
  if (!std::isdigit(static_cast<unsigned char>(*q))) return false;
  while (std::isdigit(static_cast<unsigned char>(*q))) ++q;
  p = q;
  return true;
}

// Blanks may stand before a number but not between a number and its comma: "0, 1440, 0, 0" passes,
// "0 ,1440, 0, 0" does not. Whatever follows the fourth number is ignored.
bool HoldsFourIntegers(const std::string& line) {
  const char* p = line.c_str();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (*p != ',') return false;
      ++p;
    }
    if (!ScanInteger(p)) return false;
  }
  return true;
}

double Degrees(double radians) { return radians * 180 / kPi; }

// Checks one stage on the game's own global tables, which its readers fill as the checks go. The
// order matters: CheckLines sets segmentLine and haveLines, CheckSections needs both and sets
// haveSections, and CheckPlacements leans on all of them. A check whose tables are not there is
// skipped, so one missing file does not set off a string of false reports.
struct StageCheck {
  int stage;  // StageIndex 0..3
  ContentReport& report;
  std::string linePath, tilePath, fieldPath;
  // True only while segmentLine has one entry for each loaded segment; LineRef and the floor
  // checks rest on that.
  bool haveLines = false;
  std::vector<int> segmentLine;  // file line of each loaded segment
  bool haveSections = false;

  // Names the file without its folders. The segment must be below SegmentCount with haveLines set,
  // or segmentLine is read out of range.
  std::string LineRef(int segment) const {
    return "(" + linePath.substr(linePath.rfind('/') + 1) + " line " +
           std::to_string(segmentLine[size_t(segment)]) + ")";
  }

  // The first floor line at or below y at x, as the falling player meets it.
  std::optional<double> FloorBelow(double x, double y) const {
    // y grows downward, so the smallest height not less than y is the first floor met. With floors
    // at 967 and 1127, y 900 gives 967 and y 1000 gives 1127. Both ends of a segment are excluded:
    // a point exactly on an end is not over that floor.
    std::optional<double> best;
    for (int i = 0; i < SegmentCount; ++i) {
      const StageSegment& s = StageSegments[i];
      if (!IsFloorSegment(s) || x <= std::min(s.x1, s.x2) || x >= std::max(s.x1, s.x2)) continue;
      const double h = LineHeightAt(s, x);
      if (h >= y && (!best || h < *best)) best = h;
    }
    return best;
  }

  // The start height lies above every line of the world, so a floor at any height counts.
  bool AnyFloorAt(double x) const { return FloorBelow(x, -1e9).has_value(); }

  // Loads the segments through the game's reader, then goes through the text again to learn which
  // line each segment came from. Only the line numbers come from the second pass; the geometry is
  // judged on the loaded table.
  void CheckLines() {
    const auto bytes = ReadWholeFile(linePath);
    if (!bytes || ReadSegmentFile(linePath.c_str()) != 0) {
      report.Add(linePath, 0, "missing: the stage has nothing to stand on");
      return;
    }
    haveLines = true;
    const std::vector<std::string> lines = content_check::SplitLines(*bytes);
    int accepted = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const int lineNumber = int(i) + 1;
      // The game reads lines of up to 1022 bytes; the rest of a longer one
      // is dropped.
      const std::string line = lines[i].substr(0, 1022);
      if (!HoldsFourIntegers(line)) {
        // Blank lines are skipped without a report.
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
          report.Add(linePath, lineNumber,
                     "does not hold four integers \"x1, y1, x2, y2\": the game skips it");
        }
        continue;
      }
      // Tested before the line is added, so the first one too many is named and the pass ends
      // there.
      if (accepted == kMaxLoadedSegments) {
        report.Add(linePath, lineNumber,
                   "is past the 254 lines the game holds: it and the lines after it are not read");
        break;
      }
      segmentLine.push_back(lineNumber);
      ++accepted;
    }
    // When the two passes disagree, segment i can no longer be matched to a file line. Clearing
    // haveLines stops the later checks from quoting wrong lines.
    if (accepted != SegmentCount) {
      report.Add(linePath, 0,
                 "the game read " + std::to_string(SegmentCount) + " lines where " +
                     std::to_string(accepted) + " hold four integers");
      haveLines = false;
      return;
    }
    for (int i = 0; i < SegmentCount; ++i) {
      const StageSegment& s = StageSegments[i];
      const int line = segmentLine[size_t(i)];
      // Comes before the angle tests, because a segment without length has no direction to judge.
      if (s.x1 == s.x2 && s.y1 == s.y2) {
        report.Add(linePath, line, "has no length: nothing ever touches it");
      } else if (!IsFloorSegment(s) && !IsWallSegment(s) && !IsCeilingSegment(s)) {
        report.Add(linePath, line,
                   "runs at " + FormatNumber(std::round(Degrees(s.angle))) +
                       " degrees: neither a floor (left to right, under 45), a wall (within 20 of "
                       "upright) nor a ceiling (right to left, within 20 of level), so nothing "
                       "stops on it");
      }
    }
    // One single wall must do it: both its ends within the given x range, and its height covering
    // 0 to 1440. Two shorter walls, one above the other, do not count.
    auto edgeWall = [&](double fromX, double toX) {
      for (int i = 0; i < SegmentCount; ++i) {
        const StageSegment& s = StageSegments[i];
        if (IsWallSegment(s) && s.x1 >= fromX && s.x1 <= toX && s.x2 >= fromX && s.x2 <= toX &&
            std::min(s.y1, s.y2) <= 0 && std::max(s.y1, s.y2) >= kWorldHeight) {
          return true;
        }
      }
      return false;
    };
    if (!edgeWall(-40, 40)) {
      report.Add(linePath, 0, "no wall at the world's left edge (x 0) from y 0 to 1440");
    }
    if (!edgeWall(kWorldWidth - 40, kWorldWidth + 40)) {
      report.Add(linePath, 0, "no wall at the world's right edge (x 20480) from y 0 to 1440");
    }
  }

  void CheckTiles() {
    const auto bytes = ReadWholeFile(tilePath);
    if (!bytes || !ReadTileFile(tilePath.c_str())) {
      report.Add(tilePath, 0, "missing: the stage draws nothing");
      return;
    }
    const std::vector<std::string> lines = content_check::SplitLines(*bytes);
    // Drops to false at the first row of wrong length. The grid is filled cell by cell, so a row
    // of 255 takes its last cell from the next line; reporting the shifted rows after it would
    // only repeat the same slip.
    bool inStep = true;
    long cells = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      const int lineNumber = int(i) + 1;
      std::string row;
      for (char c : lines[i]) {
        // Every CR is dropped here, where SplitLines takes only the one before the LF, so that
        // stray ones do not count as cells.
        if (c != '\r') row += c;
      }
      if (inStep && i < kDrawnRows && row.size() != kTileColumns) {
        report.Add(tilePath, lineNumber,
                   "holds " + std::to_string(row.size()) +
                       " cells, not 256: the grid fills 256 cells a row whatever the lines, so "
                       "every row after this one is out of step");
        inStep = false;
      }
      for (size_t c = 0; c < row.size(); ++c) {
        const unsigned char ch = static_cast<unsigned char>(row[c]);
        if ((ch < 'A' || ch > 'P') && ch != '.') {
          const bool printable = ch >= 0x20 && ch < 0x7F;
          report.Add(tilePath, lineNumber,
                     "cell " + std::to_string(c) + " is " +
                         (printable ? "\"" + std::string(1, char(ch)) + "\""
                                    : "byte " + std::to_string(int(ch))) +
                         ", no tile (A..P): it draws nothing; \".\" marks an empty cell");
          // One report a line is enough, even if the whole line holds wrong characters.
          break;
        }
      }
      // `cells` is still the count before this line. Going by cells and not by line number follows
      // how the grid fills: after 18 full rows it stands at 4608 and the next line is below the
      // drawn part. Lines of only "." there are accepted.
      if (cells >= long(kDrawnRows) * kTileColumns &&
          row.find_first_not_of('.') != std::string::npos) {
        report.Add(tilePath, lineNumber, "lies below the 18 rows the game draws");
      }
      cells += long(row.size());
    }
    if (cells < long(kDrawnRows) * kTileColumns) {
      report.Add(tilePath, 0,
                 "holds " + std::to_string(cells) + " cells: the 18 drawn rows need 4608");
    }
  }

  void CheckSections() {
    const auto bytes = ReadWholeFile(fieldPath);
    if (!bytes) {
      report.Add(fieldPath, 0, "missing: the stage has no sections");
      return;
    }
    // Cleared first so that a row the file does not fill reads as zeros and not as an earlier
    // stage's section.
    for (Section& s : SectionTable) s = Section{};
    ReadSectionFile(fieldPath.c_str());
    const CellLayout layout = content_check::LocateCells(*bytes, 5, kSectionRows);
    content_check::CheckCellLayout(fieldPath, layout, 5, report);
    if (layout.rows != kSections) {
      report.Add(fieldPath, 0,
                 "holds " + std::to_string(layout.rows) + " sections: a stage plays rows 0..10");
      // Too many rows are reported and the first eleven still checked. Too few end the check,
      // since rowLine has no entry for the absent rows; haveSections then stays false.
      if (layout.rows < kSections) return;
    }
    haveSections = true;
    for (int k = 0; k < kSections; ++k) CheckSection(k, layout.rowLine[size_t(k)]);
  }

  void CheckSection(int k, int line) {
    const Section& s = SectionTable[k];
    const std::string name = "section " + std::to_string(k);
    if (s.width < 2 * kCameraMarginX) {
      report.Add(fieldPath, line,
                 name + " is " + std::to_string(s.width) +
                     " wide: the camera follows across sections at least 640 wide");
    }
    if (s.height <= 2 * kCameraMarginY) {
      report.Add(fieldPath, line,
                 name + " is " + std::to_string(s.height) +
                     " high: the camera follows up and down in sections over 480 high");
    }
    // Equal positions are reported too: each section has to start strictly right of the one
    // before.
    if (k > 0 && s.x <= SectionTable[k - 1].x) {
      report.Add(fieldPath, line,
                 name + " does not begin right of section " + std::to_string(k - 1));
    }
    // For a section at y 0 and 1440 high, startY may run from 240 to 1200.
    if (s.startY < s.y + kCameraMarginY || s.startY > s.y + s.height - kCameraMarginY) {
      report.Add(fieldPath, line,
                 name + ": startY " + std::to_string(s.startY) +
                     " lies outside the band where the camera follows (section y + 240 .. y + "
                     "height - 240)");
    }
    if (!haveLines) return;
    const double entryX = s.x + kEntryOffset;
    // Where the feet meet a floor line: the standing height, 3 px into it.
    const double feet = double(s.startY) + kStandHeight - 3;
    const auto floor = FloorBelow(entryX, feet);
    // The topmost floor at the entry. It is asked for apart from `floor` to tell a floor above the
    // feet from no floor at all. With startY 900 the feet are at 942: a floor at 945 is stood on,
    // one at 941 is already above them and is reported even if another lies lower.
    const auto anyFloor = FloorBelow(entryX, -1e9);
    if (anyFloor && *anyFloor < feet) {
      report.Add(fieldPath, line,
                 name + ": startY " + std::to_string(s.startY) +
                     " puts the player's feet below the floor at y " + FormatNumber(*anyFloor) +
                     ": the player falls through it");
    } else if (!floor) {
      report.Add(fieldPath, line,
                 name + ": no floor under the entry point (x " + FormatNumber(entryX) +
                     "): the player falls out of the stage");
    } else if (*floor - s.startY > kMaxStartDrop) {
      report.Add(fieldPath, line,
                 name + ": startY " + std::to_string(s.startY) + " is " +
                     FormatNumber(*floor - s.startY) + " above the floor at y " +
                     FormatNumber(*floor) + ": the player enters falling");
    }
    // A player standing on any floor of the section must be on the screen
    // when the camera has followed as far as the section lets it.
    for (int i = 0; i < SegmentCount; ++i) {
      const StageSegment& seg = StageSegments[i];
      if (!IsFloorSegment(seg)) continue;
      // Cuts the floor down to the part inside this section; one that only touches the section's
      // edge leaves nothing to check.
      const double from = std::max(std::min(seg.x1, seg.x2), s.x);
      const double to = std::min(std::max(seg.x1, seg.x2), s.x + s.width);
      if (to <= from) continue;
      // The two ends are enough, because a straight line has its highest and lowest points there.
      for (double x : {from, to}) {
        const double y = LineHeightAt(seg, x);
        // The top of a standing player's box is 45 + 48 = 93 above the floor, so in a section at y
        // 0 a floor at 92 is too high and one at 93 just fits.
        if (y - kStandHeight - kPlayerHalfHeight < s.y || y > s.y + s.height) {
          report.Add(fieldPath, line,
                     name + ": the floor at y " + FormatNumber(std::round(y)) + " " + LineRef(i) +
                         " lies outside the section's height " + FormatNumber(s.y) + ".." +
                         FormatNumber(s.y + s.height) + ": the camera cannot show a player on it");
          break;
        }
      }
    }
    // Reached only with the lines loaded, which CheckArena needs for its floors and walls.
    if (k == kSections - 1) CheckArena(s, line);
  }

  void CheckArena(const Section& s, int line) {
    if (s.x + s.width < kLastSectionEndMin) {
      report.Add(fieldPath, line,
                 "the last section ends at x " + FormatNumber(s.x + s.width) +
                     ": it must reach 20200, or the camera stops short of 19550 when the boss "
                     "approach begins and the approach never ends");
    }
    const int bossFloor = kBossFloorY[stage];
    // Starting 60 above the expected line also finds a floor that is somewhat too high, so the
    // report can give its real height. For stage 0 the search begins at 907 for a floor at 967.
    const auto floor = FloorBelow(kBossX, bossFloor - 60);
    if (!floor) {
      report.Add(linePath, 0,
                 "no floor under the boss at x 20400: it lands on y " + std::to_string(bossFloor));
    } else if (std::abs(*floor - bossFloor) > 0.5) {
      report.Add(linePath, 0,
                 "the floor under the boss at x 20400 is at y " + FormatNumber(*floor) + ", not " +
                     std::to_string(bossFloor) + ", the line its set-up stands it on");
    }
    const double entry = s.x + kEntryOffset;
    const double end = std::min<double>(s.x + s.width, kWorldWidth);
    // Samples the floor every 8 px, starting 1 px inside the entry. The second probe at x + 1 is
    // for joins: where one floor ends and the next begins, x is over neither, since FloorBelow
    // leaves out the ends.
    for (double x = std::max<double>(entry, 0) + 1; x < end; x += 8) {
      if (!AnyFloorAt(x) && !AnyFloorAt(x + 1)) {
        report.Add(linePath, 0,
                   "the last section has no floor at x " + FormatNumber(std::round(x)) +
                       ": the fight and its knock-backs range from the entry to the world's end");
        break;
      }
    }
    // With no enemy in it the last section's walls open at once; a wall
    // behind the entry must then keep the boss in its arena.
    bool gate = false;
    for (int i = 0; i < SegmentCount && !gate; ++i) {
      const StageSegment& w = StageSegments[i];
      const double x = (w.x1 + w.x2) / 2;
      // A wall counts by the middle of its x range, which must lie between the section's left edge
      // and the entry. It must reach from 400 above the boss's floor to within 10 of it: for stage
      // 0, from y 567 or higher down to at least 957. The loop stops at the first such wall.
      gate = IsWallSegment(w) && x >= s.x && x < entry && std::min(w.y1, w.y2) <= bossFloor - 400 &&
             std::max(w.y1, w.y2) >= bossFloor - 10;
    }
    if (!gate) {
      report.Add(linePath, 0,
                 "no wall closes the last section behind the player's entry: once its walls open, "
                 "the boss walks out of its arena");
    }
    for (int i = 0; i < SegmentCount; ++i) {
      const StageSegment& w = StageSegments[i];
      if (!IsWallSegment(w)) continue;
      const double x = (w.x1 + w.x2) / 2;
      // The upper limit leaves out the wall at the world's right edge, which has to be there.
      if (x < kArenaLeft || x > kWorldWidth - 40) continue;
      // Only the 200 px above the boss's floor matter, 767 to 967 for stage 0. A wall that ends
      // higher up or begins at the floor line does not stand in the way.
      if (std::max(w.y1, w.y2) > bossFloor - 200 && std::min(w.y1, w.y2) < bossFloor) {
        report.Add(linePath, segmentLine[size_t(i)], "a wall stands in the boss's arena");
      }
    }
  }

  // Checks the placement file of section k. The last section must have no enemies; every other one
  // needs at least one, with slot 0 in its first row.
  void CheckPlacements(int k) {
    const std::string path =
        "dat/csv/stage" + std::to_string(stage) + "-" + std::to_string(k) + ".csv";
    const auto bytes = ReadWholeFile(path);
    if (!bytes) {
      report.Add(path, 0, "missing: the section keeps the rows of the section before it");
      return;
    }
    // The table is shared by all sections, so it is emptied first; otherwise rows of the section
    // before could pass for this file's.
    ClearEnemyPlacements();
    ReadPlacementFile(path.c_str());
    const CellLayout layout = content_check::LocateCells(*bytes, kPlacementColumns, kPlacementRows);
    content_check::CheckCellLayout(path, layout, kPlacementColumns, report);
    const bool last = k == kSections - 1;
    if (last) {
      if (layout.rows > 0) {
        report.Add(
            path, layout.rowLine[0],
            "the last section has enemies: they stand frozen there and keep its walls closed");
      }
      return;
    }
    // Has to return here: the checks below read the first row and its line number.
    if (layout.rows == 0) {
      report.Add(path, 0,
                 "no enemies: a section names slot 0 in its first row, or an all-zero row makes a "
                 "shapeless enemy at the world's origin that keeps the section closed");
      return;
    }
    if (EnemyPlacements[0].slot != 0) {
      report.Add(path, layout.rowLine[0],
                 "the first row names slot " + std::to_string(EnemyPlacements[0].slot) +
                     ", not 0: the all-zero rows after the file's own would fill slot 0 with a "
                     "shapeless enemy");
    }
    const Section& s = SectionTable[k];
    // The row that first named each slot, or -1. The range test below comes before the lookup, so
    // a slot outside 0..511 never indexes it.
    std::vector<int> slotRow(kEnemySlots, -1);
    for (int r = 0; r < layout.rows && r < kPlacementRows; ++r) {
      const EnemyPlacement& e = EnemyPlacements[r];
      const int line = layout.rowLine[size_t(r)];
      if (e.slot < 0 || e.slot >= kEnemySlots) {
        report.Add(path, line, "slot " + std::to_string(e.slot) + " is outside the table (0..511)");
      } else if (slotRow[size_t(e.slot)] >= 0) {
        report.Add(path, line,
                   "slot " + std::to_string(e.slot) +
                       " is named again: only its first row makes an enemy");
      } else {
        slotRow[size_t(e.slot)] = r;
      }
      if (e.type < 0 || e.type >= kEnemyTypes) {
        report.Add(path, line,
                   "type " + std::to_string(e.type) + " has no behaviour (0..4): it never moves");
      }
      if (e.imageSet < 0 || e.imageSet >= kEnemyImageSets) {
        report.Add(
            path, line,
            "image set " + std::to_string(e.imageSet) + " does not exist (0..4): it is invisible");
      }
      if (e.hitPoints < 1) {
        report.Add(path, line,
                   std::to_string(e.hitPoints) + " hit points: an enemy starts with at least 1");
      }
      if (e.width < 1 || e.height < 1) {
        report.Add(path, line,
                   "a body box of " + FormatNumber(e.width) + " x " + FormatNumber(e.height) +
                       ": nothing can hit it");
      }
      // An enemy exactly on the section's edge counts as outside. The position tests form one
      // chain, so each enemy gets at most one report about where it stands.
      if (haveSections && (e.x <= s.x || e.x >= s.x + s.width)) {
        report.Add(path, line,
                   "the enemy at x " + FormatNumber(e.x) + " stands outside section " +
                       std::to_string(k) + " (" + FormatNumber(s.x) + ".." +
                       FormatNumber(s.x + s.width) + "): the player cannot reach it");
      } else if (e.y < 0 || e.y > kWorldHeight) {
        report.Add(path, line, "the enemy at y " + FormatNumber(e.y) + " stands outside the world");
      } else if (haveLines && (e.type == 3 || e.type == 4) &&
                 !FloorBelow(e.x, e.y + e.height / 2 - 16)) {
        report.Add(path, line,
                   "the walker at x " + FormatNumber(e.x) + " has no floor below it: it falls out");
      }
    }
  }
};

}  // namespace

// Takes an index from 0 to 3. The line and tile files count stages from 1, the section and
// placement files from 0: index 0 reads stage1map.txt and stage1.txt, but field0.csv and
// stage0-0.csv.
void CheckStageFiles(int stageIndex, ContentReport& report) {
  // The values follow the order in which StageCheck declares its fields; moving a field there
  // means moving its value here.
  StageCheck check{stageIndex, report, {}, {}, {}, false, {}, false};
  const std::string n = std::to_string(stageIndex + 1);
  check.linePath = "dat/mapdat/stage" + n + "map.txt";
  check.tilePath = "dat/blockmat/stage" + n + ".txt";
  check.fieldPath = "dat/csv/field" + std::to_string(stageIndex) + ".csv";
  // With no line file the game's reader is not called, and the count of an earlier stage would
  // otherwise remain.
  SegmentCount = 0;
  check.CheckLines();
  check.CheckTiles();
  check.CheckSections();
  for (int k = 0; k < kSections; ++k) check.CheckPlacements(k);
}
