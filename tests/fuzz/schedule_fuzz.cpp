// libFuzzer target: the shooting stage's schedule read by the game's reader,
// its enemies sent in as the stage clock reaches their start frames, moved,
// firing and drawn. Whatever the bytes, nothing may crash or touch memory it
// does not own.
#include <algorithm>
#include <set>

#include "enemy/enemy.h"
#include "fuzz/fuzz_folder.h"
#include "platform/platform.h"
#include "shooter/shooter_enemies.h"
#include "shooter_stage/shooter_stage.h"
#include "state/placements.h"
#include "state/scene.h"
#include "world/stage_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterScratchFolder({"dat/csv"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteBytes("dat/csv/stg_stage.csv", data, size);
  ClearEnemyPlacements();
  ReadShooterSchedule();
  ClearEnemyTable();
  // The first few start frames the schedule names, each followed by a
  // stretch of play. No shots fly here, so the shot-against-enemy pass is
  // left out: it would only loop over empty shot slots, and it was most of
  // the time of each input.
  std::set<int> starts;
  for (const EnemyPlacement& row : EnemyPlacements) {
    if (row.startFrame >= 0 && row.startFrame <= 12000) starts.insert(row.startFrame);
    if (starts.size() == 4) break;
  }
  for (int start : starts) {
    SceneFrame = start;
    SpawnScheduledEnemies();
    for (int frame = 0; frame < 30; ++frame) {
      MoveShooterEnemies();
      UpdateShooterEnemyBoxes();
      FinishShooterEnemies();
      DrawShooterEnemies();
    }
  }
  SceneFrame = 0;
  platform::CloseLog();
  return 0;
}
