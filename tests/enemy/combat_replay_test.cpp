// The program itself fights the first section of a small stage, headless,
// from a replay: one enemy of each type, beaten with the whole combo, then
// the walls open and the heroine walks on into the next section.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/trace_fields.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = PELUNE_TEST_FIXTURES;
const fs::path kReplays = kFixtures.parent_path() / "replays";

// The integers of the array after `"key":`, flattened.
std::vector<int> IntsOf(const std::string& line, const std::string& key) {
  std::vector<int> values;
  for (double v : TraceNumbers(line, key)) values.push_back(static_cast<int>(v));
  return values;
}

struct Frame {
  int scene, section, stageState, sectionCleared;
  int score, combo, life;
  int attackActive, attackKind;
  std::vector<int> sounds;
  std::map<int, int> enemies;  // slot -> type
};

std::vector<Frame> ReadTrace(const fs::path& file) {
  std::vector<Frame> frames;
  for (const std::string& line : ReadLines(file)) {
    Frame f;
    f.scene = static_cast<int>(TraceNumber(line, "scene"));
    f.section = static_cast<int>(TraceNumber(line, "section"));
    f.stageState = static_cast<int>(TraceNumber(line, "stageState"));
    f.sectionCleared = static_cast<int>(TraceNumber(line, "sectionCleared"));
    f.score = static_cast<int>(TraceNumber(line, "score", "player"));
    f.combo = static_cast<int>(TraceNumber(line, "combo", "player"));
    f.life = static_cast<int>(TraceNumber(line, "life", "player"));
    f.attackActive = static_cast<int>(TraceNumber(line, "active", "attack"));
    f.attackKind = static_cast<int>(TraceNumber(line, "kind", "attack"));
    f.sounds = IntsOf(line, "sounds");
    // [slot, state, type, x, y, hp] per enemy.
    const std::vector<int> enemies = IntsOf(line, "enemies");
    for (size_t e = 0; e + 5 < enemies.size(); e += 6) f.enemies[enemies[e]] = enemies[e + 2];
    frames.push_back(f);
  }
  return frames;
}

bool Has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST(CombatReplay, TheComboClearsTheFirstSection) {
  ScratchDir dir;
  fs::copy(kFixtures / "combat" / "dat", dir / "dat", fs::copy_options::recursive);
  const int frameCount = 700;
  const ProgramRun run =
      RunPelune({"--headless", "--seed", "1", "--frames", std::to_string(frameCount), "--replay",
                 (kReplays / "combat_first_section.txt").string(), "--trace-state", "t.jsonl"},
                dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Frame> frames = ReadTrace(dir / "t.jsonl");
  ASSERT_EQ(frames.size(), static_cast<size_t>(frameCount));

  int play = -1;
  for (int i = 0; i < frameCount && play < 0; ++i) {
    if (frames[i].scene == 7 && frames[i].stageState == 2) play = i;
  }
  ASSERT_GE(play, 0);
  // One enemy of each type, slot by slot.
  EXPECT_EQ(frames[play].enemies, (std::map<int, int>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));

  // The attacks of the chain, in order, each started once.
  std::vector<int> started;
  for (int i = play + 1; i < frameCount; ++i) {
    const bool fresh =
        frames[i].attackActive == 1 &&
        (frames[i - 1].attackActive == 0 || frames[i - 1].attackKind != frames[i].attackKind);
    if (fresh) started.push_back(frames[i].attackKind);
  }
  EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 3}));

  // Each enemy leaves the list in a frame with the defeat sound; the walls
  // open in the frame the last one goes. The score only grows.
  std::set<int> sounds;
  int cleared = -1;
  for (int i = play; i < frameCount; ++i) {
    const Frame& f = frames[i];
    sounds.insert(f.sounds.begin(), f.sounds.end());
    EXPECT_GE(f.score, frames[i - 1].score) << "frame " << i;
    for (const auto& [slot, type] : frames[i - 1].enemies) {
      if (f.section == 0 && f.enemies.count(slot) == 0) {
        EXPECT_TRUE(Has(f.sounds, 8)) << "slot " << slot << " left at frame " << i;
      }
    }
    if (cleared < 0 && f.sectionCleared == 1) cleared = i;
  }
  ASSERT_GT(cleared, play);
  EXPECT_TRUE(frames[cleared].enemies.empty());
  EXPECT_FALSE(frames[cleared - 1].enemies.empty());
  EXPECT_EQ(frames[cleared].section, 0);
  EXPECT_GT(frames[cleared].score, 100);
  for (int slot : {13, 14, 15, 8}) EXPECT_TRUE(sounds.count(slot)) << "sound " << slot;

  // Walking right, out through the opened wall and into the next section.
  EXPECT_EQ(frames.back().section, 1);
  EXPECT_EQ(frames.back().stageState, 2);
  EXPECT_EQ(frames.back().life, 120);
}

}  // namespace
