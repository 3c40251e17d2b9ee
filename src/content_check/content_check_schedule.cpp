// The shooting stage's schedule: 512 rows of 15 columns read by the cell
// rules of the stage files into the placement table. Every row the file
// does not fill keeps a side stage's placement row, whose start frame then
// reads as an entry frame, so the file fills them all; a row that enters
// must move, be drawn and fire as the stage knows how.
#include <string>

#include "content_check/content_check.h"
#include "content_check/content_check_internal.h"
#include "shooter/shooter_enemies.h"
#include "shooter_stage/shooter_stage.h"
#include "state/placements.h"
#include "state/scene.h"
#include "world/stage_files.h"

namespace {

constexpr const char* kPath = kShooterSchedulePath;
constexpr int kColumns = kShooterScheduleColumns;
// Enters only when a restart during the boss runs one play frame.
constexpr int kLastEntryFrame = kShooterBossEntry;
constexpr int kPatterns = kShooterMovePatterns;
constexpr int kImageSets = kShooterImageSets;  // the shooting stage draws image sets 0..2
constexpr int kBulletPatterns = 9;             // 0 and 8 never fire
constexpr int kBulletImages = 1;               // the one enemy bullet picture

}  // namespace

void CheckScheduleFile(ContentReport& report) {
  using content_check::FormatNumber;
  const auto bytes = content_check::ReadWholeFile(kPath);
  if (!bytes) {
    report.Add(kPath, 0, "missing: the shooting stage plays whatever rows the side stages left");
    return;
  }
  // The stage's own reader, over rows cleared first so that only the
  // file's rows count.
  ClearEnemyPlacements();
  ReadShooterSchedule();
  const content_check::CellLayout layout =
      content_check::LocateCells(*bytes, kColumns, kPlacementRows);
  content_check::CheckCellLayout(kPath, layout, kColumns, report);
  if (layout.rows < kPlacementRows) {
    report.Add(kPath, 0,
               "holds " + std::to_string(layout.rows) +
                   " rows: rows after them keep the side stages' placements, which enter at "
                   "their start frames; fill all 512 (unused ones with a start frame past 12000)");
  }
  for (int r = 0; r < layout.rows && r < kPlacementRows; ++r) {
    const EnemyPlacement& e = EnemyPlacements[r];
    const int line = layout.rowLine[size_t(r)];
    if (e.startFrame < 0) {
      report.Add(kPath, line,
                 "start frame " + std::to_string(e.startFrame) +
                     " never comes; unused rows start past 12000");
    }
    if (e.startFrame < 0 || e.startFrame > kLastEntryFrame) continue;  // never enters
    if (e.type < 0 || e.type >= kPatterns) {
      report.Add(
          kPath, line,
          "movement pattern " + std::to_string(e.type) + " does not exist (0..16): it drifts");
    }
    if (e.imageSet < 0 || e.imageSet >= kImageSets) {
      report.Add(
          kPath, line,
          "image set " + std::to_string(e.imageSet) + " is not drawn in the shooting stage (0..2)");
    }
    if (e.bulletPattern < 0 || e.bulletPattern >= kBulletPatterns) {
      report.Add(kPath, line,
                 "bullet pattern " + std::to_string(e.bulletPattern) + " does not exist (0..8)");
    } else if (e.fireFrame > 0 && (e.bulletPattern == 0 || e.bulletPattern == 8)) {
      report.Add(kPath, line,
                 "fires at frame " + std::to_string(e.fireFrame) + " with bullet pattern " +
                     std::to_string(e.bulletPattern) + ", which fires nothing");
    }
    if (e.bulletImage < 0 || e.bulletImage >= kBulletImages) {
      report.Add(kPath, line,
                 "bullet image " + std::to_string(e.bulletImage) +
                     " is not loaded: its bullets are invisible");
    }
    if (e.hitPoints < 0) {
      report.Add(kPath, line,
                 std::to_string(e.hitPoints) + " hit points: it is defeated as it enters");
    }
    if (e.width < 1 || e.height < 1) {
      report.Add(kPath, line,
                 "a body box of " + FormatNumber(e.width) + " x " + FormatNumber(e.height) +
                     ": no shot can hit it");
    }
    if (e.x < -100 || e.x > 740 || e.y < -100 || e.y > 580) {
      report.Add(kPath, line,
                 "enters at (" + FormatNumber(e.x) + ", " + FormatNumber(e.y) +
                     "), past the screen's margin: it is removed at once");
    }
  }
}
