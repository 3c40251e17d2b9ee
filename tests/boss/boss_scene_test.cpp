// The boss fights played through the scene machine in-process, frame by
// frame with injected keys: the defeat on the boss fixture leading through
// the closing talk to the next stage, and every stage's boss on the
// generated content.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "boss/boss_world.h"
#include "player/player_draw.h"
#include "shell/frame_loop.h"
#include "shell/game_fixture.h"
#include "stage/stage_flow.h"

namespace {

namespace fs = std::filesystem;

class BossScenes : public game_test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    stage_test::ResetWorld();
    for (Effect& e : EffectPool) e = Effect{};
    platform::SeedRandom(5);
  }

  void TearDown() override {
    platform::StopInjectingInput();
    GameTest::TearDown();
  }

  // One pass of the frame loop with these keys down.
  static void Step(std::initializer_list<int> keys = {}) {
    platform::InjectedInput input;
    for (int key : keys) input.keys[key] = 1;
    platform::InjectInput(input);
    ASSERT_TRUE(AdvanceFrame());
  }

  enum Keys { kNoKeys, kHoldRight, kTapZ };

  // Frames until the scene is `scene`; the number of frames it took.
  static int StepUntil(int scene, Keys keys, int limit = 3000) {
    int frames = 0;
    for (; frames < limit && SceneNumber != scene; ++frames) {
      if (keys == kHoldRight) {
        Step({platform::kKeyRight});
      } else if (keys == kTapZ && frames % 2 == 0) {
        Step({platform::kKeyZ});
      } else {
        Step();
      }
    }
    EXPECT_EQ(SceneNumber, scene);
    return frames;
  }

  // The stage loaded and started in its last section; Right held up to the
  // boss and the talk paged through.
  static void WalkToTheBoss(int stage) {
    StageIndex = stage;
    LoadStageAssets[stage]();
    ReadStageMap[stage]();
    SectionIndex = LastSection;
    SceneNumber = SceneStagePlay;
    StepUntil(SceneBossTalk, kHoldRight);
    StepUntil(SceneBossFight, kTapZ);
  }
};

TEST_F(BossScenes, TheDefeatLeadsThroughTheClosingTalkToTheNextStage) {
  fs::copy(fs::path(PELUNE_TEST_FIXTURES) / "boss" / "dat", "dat", fs::copy_options::recursive);
  WalkToTheBoss(0);
  for (int i = 0; i < 130; ++i) Step();
  // Its first volley flies as it falls.
  ASSERT_EQ(BossBulletGroup.state, 1);
  Boss.hp = -1;
  Step();
  ASSERT_EQ(Boss.state, kBossDefeated);
  EXPECT_EQ(BossBulletGroup.state, 2);
  const int defeatFrames = StepUntil(SceneBossDefeatLoad, kNoKeys);
  EXPECT_EQ(defeatFrames, 301);
  EXPECT_EQ(BossBulletGroup.state, 2);
  EXPECT_EQ(Boss.frame, 302);
  Step();
  EXPECT_EQ(SceneNumber, SceneBossDefeatTalk);
  StepUntil(SceneFadeOut, kTapZ);
  StepUntil(SceneStageLoad, kNoKeys, 400);
  EXPECT_EQ(StageIndex, 1);
}

// The generated stages and pictures, as a player sees them. With
// PELUNE_BOSS_SHOTS naming a folder, a frame of each fight is saved there
// to be looked at.
TEST_F(BossScenes, EveryBossStandsOnItsArenaAndFights) {
  const fs::path content = fs::path(PELUNE_CONTENT_DIR) / "dat";
  if (!fs::exists(content / "mapdat")) GTEST_SKIP() << "no generated content";
  fs::create_directory("dat");
  for (const fs::directory_entry& entry : fs::directory_iterator(content)) {
    fs::create_directory_symlink(entry.path(), fs::path("dat") / entry.path().filename());
  }
  LoadPlayerImages();
  LoadEnemyImages();
  LoadEffectImages();
  const char* keep = std::getenv("PELUNE_BOSS_SHOTS");
  const double setUpY[4] = {917, 1077, 595, 835};
  for (int stage = 0; stage < 4; ++stage) {
    SCOPED_TRACE(stage);
    WalkToTheBoss(stage);
    bool stood = false, volley = false, hurt = false;
    platform::SeedRandom(5 + stage);
    for (int frame = 0; frame < 760; ++frame) {
      // She stands her ground while the boss attacks, then goes up to her
      // and jabs away.
      const double gap = Boss.x - Player.x;
      const int toward = gap > 0 ? platform::kKeyRight : platform::kKeyLeft;
      if (frame < 400) {
        Step();
      } else if (std::fabs(gap) > 70) {
        Step({toward});
      } else if (frame % 12 == 0) {
        Step({platform::kKeyZ});
      } else {
        Step();
      }
      ASSERT_EQ(SceneNumber, SceneBossFight) << frame;
      // Whatever she takes, she fights on.
      hurt = hurt || Player.life < Player.maxLife;
      Player.life = Player.maxLife;
      // She never leaves the arena.
      ASSERT_GT(Boss.x, 19000) << frame;
      ASSERT_LT(Boss.x, 20480) << frame;
      if (Boss.y == setUpY[stage] && Boss.vy == 0) stood = true;
      if (BossBulletGroup.state == 1) volley = true;
      if (keep != nullptr && frame % 150 == 140) {
        const std::string name =
            "boss" + std::to_string(stage + 1) + "_" + std::to_string(frame) + ".png";
        platform::SaveScreenshot((fs::path(keep) / name).c_str());
      }
    }
    // The arena's floor lies where her set-up expects it.
    EXPECT_TRUE(stood);
    EXPECT_TRUE(volley);
    EXPECT_LT(Boss.hp, Boss.maxHp);
    EXPECT_TRUE(hurt);
  }
}

}  // namespace
