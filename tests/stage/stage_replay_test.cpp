// The first stage played by the program itself, headless, from replays over
// a small stage: eleven empty sections on a long floor with a hill, and a
// variant with a pit in the first section.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/trace_fields.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = PELUNE_TEST_FIXTURES;
const fs::path kReplays = kFixtures.parent_path() / "replays";

struct Frame {
  int scene, section, stageState;
  int state, life, lives;
  double x, y, cameraX;
  std::string sounds;
};

std::vector<Frame> ReadTrace(const fs::path& file) {
  std::vector<Frame> frames;
  for (const std::string& line : ReadLines(file)) {
    Frame f;
    f.scene = static_cast<int>(TraceNumber(line, "scene"));
    f.section = static_cast<int>(TraceNumber(line, "section"));
    f.stageState = static_cast<int>(TraceNumber(line, "stageState"));
    f.state = static_cast<int>(TraceNumber(line, "state", "player"));
    f.life = static_cast<int>(TraceNumber(line, "life", "player"));
    f.lives = static_cast<int>(TraceNumber(line, "lives", "player"));
    f.x = TraceNumber(line, "x", "player");
    f.y = TraceNumber(line, "y", "player");
    f.cameraX = TraceNumbers(line, "camera").at(0);
    f.sounds = TraceText(line, "sounds", ']');
    frames.push_back(f);
  }
  return frames;
}

// The first frame at or after `from` in the given scene, or -1.
int FirstInScene(const std::vector<Frame>& frames, int scene, int from = 0) {
  for (int i = from; i < static_cast<int>(frames.size()); ++i) {
    if (frames[i].scene == scene) return i;
  }
  return -1;
}

class StageReplay : public ::testing::Test {
 protected:
  void UseStage(bool withPit) {
    fs::copy(kFixtures / "stage" / "dat", dir_ / "dat", fs::copy_options::recursive);
    if (withPit) {
      fs::copy(kFixtures / "stage" / "pit" / "mapdat" / "stage1map.txt",
               dir_ / "dat" / "mapdat" / "stage1map.txt", fs::copy_options::overwrite_existing);
    }
  }

  std::vector<Frame> Play(const std::string& replay, int frames) {
    const ProgramRun run =
        RunPelune({"--headless", "--seed", "1", "--frames", std::to_string(frames), "--replay",
                   (kReplays / replay).string(), "--trace-state", "t.jsonl"},
                  dir_.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ReadTrace(dir_ / "t.jsonl");
  }

  ScratchDir dir_;
};

TEST_F(StageReplay, WalkingRightThroughEverySectionReachesTheBoss) {
  UseStage(false);
  const std::vector<Frame> frames = Play("stage1_walk_to_boss.txt", 2600);
  ASSERT_EQ(frames.size(), 2600u);

  const int play = FirstInScene(frames, 7);
  const int approach = FirstInScene(frames, 18);
  ASSERT_GE(play, 0);
  ASSERT_GT(approach, play);
  // Every section once, in order, and nobody got hurt on the way.
  std::vector<int> sections;
  for (int i = play; i < approach; ++i) {
    const Frame& f = frames[i];
    ASSERT_EQ(f.scene, 7) << "frame " << i;
    ASSERT_EQ(f.state, 2) << "frame " << i;
    if (sections.empty() || sections.back() != f.section) sections.push_back(f.section);
  }
  EXPECT_EQ(sections, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  // The last section reaches 320 pixels past 19880, so the camera is close
  // enough for the pan to the boss.
  const Frame& arrived = frames[approach];
  EXPECT_EQ(arrived.section, 10);
  EXPECT_EQ(arrived.stageState, 5);
  EXPECT_GE(arrived.x, 19880);
  EXPECT_GE(arrived.cameraX, 19550);
  EXPECT_EQ(arrived.lives, 3);

  const int talk = FirstInScene(frames, 13, approach);
  ASSERT_GT(talk, approach);
  EXPECT_EQ(frames[talk].cameraX, 19800);
}

TEST_F(StageReplay, FallingIntoAPitRestartsTheSection) {
  UseStage(true);
  const std::vector<Frame> frames = Play("stage1_pit_restart.txt", 700);
  ASSERT_EQ(frames.size(), 700u);

  int died = -1;
  for (int i = 0; i < static_cast<int>(frames.size()) && died < 0; ++i) {
    if (frames[i].scene == 7 && frames[i].state == 0 && frames[i - 1].state == 2) died = i;
  }
  ASSERT_GT(died, 0);
  EXPECT_EQ(frames[died].life, -10);
  EXPECT_GT(frames[died].y, 1440 + 200);
  EXPECT_EQ(frames[died].sounds, "[6]");
  EXPECT_EQ(frames[died].lives, 3);

  // 240 frames of the death sequence, then the restart scene for one frame.
  const int restart = FirstInScene(frames, 6, died);
  ASSERT_EQ(restart, died + 241);
  EXPECT_EQ(frames[restart].lives, 2);
  const Frame& again = frames[restart + 2];
  EXPECT_EQ(again.scene, 7);
  EXPECT_EQ(again.section, 0);
  EXPECT_EQ(again.stageState, 2);
  EXPECT_EQ(again.state, 2);
  EXPECT_EQ(again.life, 120);
  EXPECT_EQ(again.x, 320);
  EXPECT_EQ(again.y, 1155);
  EXPECT_EQ(frames.back().lives, 2);
}

}  // namespace
