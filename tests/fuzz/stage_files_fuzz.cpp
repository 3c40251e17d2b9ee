// libFuzzer targets: one of a side stage's files (PELUNE_FUZZ_FILE picks
// which) read by the game's reader, then used as stage play uses it, over a
// small valid stage made of the others. Whatever the bytes, nothing may
// crash or touch memory it does not own.
//   0  lines       dat/mapdat/stage1map.txt
//   1  tiles       dat/blockmat/stage1.txt
//   2  sections    dat/csv/field0.csv
//   3  placements  dat/csv/stage0-0.csv
#include "enemy/enemy.h"
#include "fuzz/fuzz_folder.h"
#include "platform/platform.h"
#include "state/placements.h"
#include "world/collision.h"
#include "world/stage_files.h"

#ifndef PELUNE_FUZZ_FILE
#error "PELUNE_FUZZ_FILE picks the file: 0 lines, 1 tiles, 2 sections, 3 placements"
#endif

namespace {

constexpr const char* kPaths[] = {"dat/mapdat/stage1map.txt", "dat/blockmat/stage1.txt",
                                  "dat/csv/field0.csv", "dat/csv/stage0-0.csv"};
constexpr const char* kPath = kPaths[PELUNE_FUZZ_FILE];

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterScratchFolder({"dat/mapdat", "dat/blockmat", "dat/csv"});
  // The rest of the stage: a floor across the world and walls at its ends.
  fuzz::WriteText("dat/mapdat/stage1map.txt",
                  "0, 960, 20480, 960\n0, -1000, 0, 1700\n20480, -1000, 20480, 1700\n");
  ReadSegmentFile("dat/mapdat/stage1map.txt");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteBytes(kPath, data, size);
  switch (PELUNE_FUZZ_FILE) {
    case 0: {
      const int result = ReadSegmentFile(kPath);
      Check(result == 0);
      Check(SegmentCount >= 0 && SegmentCount + 2 <= kSegmentSlots);
      break;
    }
    case 1:
      Check(ReadTileFile(kPath));
      break;
    case 2:
      for (Section& s : SectionTable) s = Section{};
      ReadSectionFile(kPath);
      break;
    case 3:
      // Spawned, moved and drawn for a few frames as a section does.
      ClearEnemyPlacements();
      ReadPlacementFile(kPath);
      ClearEnemyTable();
      SpawnSectionEnemies();
      for (int frame = 0; frame < 8; ++frame) {
        UpdateEnemies();
        TickEnemies();
        MoveEnemyBoxes();
        FinishDefeatedEnemies();
        DrawEnemies();
      }
      break;
  }
  platform::CloseLog();
  return 0;
}
