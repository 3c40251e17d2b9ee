// The shooting stage played through the scene machine in-process, frame by
// frame with injected keys, on a small content folder: the load and the
// talk, play along the schedule, a death and its restart, the boss and the
// end of the stage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include "player/player_draw.h"
#include "shell/frame_loop.h"
#include "shell/game_fixture.h"
#include "shooter/shooter_world.h"

namespace {

namespace fs = std::filesystem;

class ShooterScenes : public game_test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    shooter_test::ResetShooterWorld();
    fs::copy(fs::path(PELUNE_TEST_FIXTURES) / "shooter" / "dat", "dat",
             fs::copy_options::recursive);
    StageIndex = 4;
    SceneNumber = SceneReset;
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

  // Z pressed on every other frame: a talk pages on, the ship fires fans.
  static void StepTapping(int frame) {
    if (frame % 2 == 0) {
      Step({platform::kKeyZ});
    } else {
      Step();
    }
  }

  // Frames until the scene is `scene`, tapping Z when asked; the scenes
  // passed on the way.
  static std::vector<int> StepUntil(int scene, bool tapping = false, int limit = 2000) {
    std::vector<int> passed;
    for (int frame = 0; frame < limit && SceneNumber != scene; ++frame) {
      if (tapping) {
        StepTapping(frame);
      } else {
        Step();
      }
      if (passed.empty() || passed.back() != SceneNumber) passed.push_back(SceneNumber);
    }
    EXPECT_EQ(SceneNumber, scene);
    return passed;
  }
};

TEST_F(ShooterScenes, TheStageLoadsTalksAndEntersItsFirstRowsInTheFirstFrame) {
  const std::vector<int> passed = StepUntil(SceneShooterPlay, true);
  EXPECT_EQ(passed, (std::vector<int>{SceneShooterLoad, SceneShooterInit, SceneShooterTalkLoad,
                                      SceneShooterTalk, SceneShooterPlay}));
  EXPECT_EQ(SceneFrame, 0);
  EXPECT_EQ(EnemyPlacements[0].x, 700);
  EXPECT_EQ(EnemyPlacements[1].startFrame, 30);
  EXPECT_EQ(EnemyPlacements[2].startFrame, 6000);
  EXPECT_EQ(Player.x, 100);
  EXPECT_EQ(Player.lives, 3);

  Step();
  EXPECT_EQ(SceneFrame, 1);
  EXPECT_EQ(EnemyTable[0].state, kEnemyActive);
  EXPECT_EQ(EnemyTable[0].x, 695);
  EXPECT_EQ(EnemyTable[1].state, kEnemyFree);

  // The wave enters at 30 and fires its aimed shot at once.
  while (SceneFrame < 31) Step();
  EXPECT_EQ(EnemyTable[1].state, kEnemyActive);
  EXPECT_EQ(BulletGroupPool[0].state, kGroupFiring);
  EXPECT_EQ(BulletGroupPool[0].owner, 1);

  // A press fires the fan, which flies right at the rammer.
  Step({platform::kKeyZ});
  EXPECT_EQ(shooter_test::CountShots(), 5);
  const int hp = EnemyTable[0].hp;
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_LT(EnemyTable[0].hp, hp);
  EXPECT_GT(Player.score, 0);
}

TEST_F(ShooterScenes, ADeathRestartsTheStageAndTheLastLifeEndsTheGame) {
  StepUntil(SceneShooterPlay, true);
  // The next touch kills: the rammer gets there first.
  Player.life = 0;
  StepUntil(SceneShooterRestart);
  EXPECT_EQ(Player.lives, 2);
  // The death set the music state to 2 and the restart reloaded the music.
  EXPECT_EQ(BgmState, kBgmStageLoaded);
  // The play frame of the death counts itself after the checkpoint was set.
  EXPECT_EQ(SceneFrame, 1);
  EXPECT_LT(ScreenBrightness, 0);

  Step();
  EXPECT_EQ(SceneNumber, SceneShooterPlay);
  EXPECT_EQ(ScreenBrightness, 255);
  EXPECT_EQ(Player.state, kPlayerNormal);
  EXPECT_EQ(Player.life, 10);
  EXPECT_EQ(Player.score, 0);
  for (const Enemy& e : EnemyTable) ASSERT_EQ(e.state, kEnemyFree);
  for (const BulletGroup& g : BulletGroupPool) ASSERT_EQ(g.state, kGroupFree);
  Step();
  EXPECT_EQ(SceneFrame, 2);
  // So the row of frame 0 does not come again.
  EXPECT_EQ(EnemyTable[0].state, kEnemyFree);

  // Past the checkpoint, a death comes back to it.
  SceneFrame = 6100;
  Player.life = -1;
  StepUntil(SceneShooterRestart);
  EXPECT_EQ(SceneFrame, 6001);
  Step();
  EXPECT_EQ(SceneNumber, SceneShooterPlay);

  Player.lives = 0;
  Player.life = -1;
  StepUntil(SceneGameOver);
  EXPECT_EQ(Player.lives, -1);
  EXPECT_EQ(BgmState, kBgmNone);
}

TEST_F(ShooterScenes, TheBossComesAt12000AndItsDefeatEndsTheStage) {
  StepUntil(SceneShooterPlay, true);
  while (SceneFrame < 40) Step();
  SceneFrame = 11998;
  Step();
  EXPECT_EQ(SceneNumber, SceneShooterPlay);
  Step();
  EXPECT_EQ(SceneNumber, SceneShooterBossSetup);
  EXPECT_EQ(SceneFrame, 12000);
  Step();
  EXPECT_EQ(SceneNumber, SceneShooterBossFight);
  EXPECT_EQ(Boss.state, kBossFighting);
  EXPECT_EQ(Boss.x, 660);
  // What the stage left stands still through the fight.
  const Enemy wave = EnemyTable[1];
  ASSERT_EQ(wave.state, kEnemyActive);
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(EnemyTable[1].x, wave.x);
  EXPECT_EQ(EnemyTable[1].counter, wave.counter);

  // A death in the fight runs one play frame and sets the boss up again.
  Player.life = -1;
  StepUntil(SceneShooterRestart);
  EXPECT_EQ(Boss.state, kBossFighting);
  Step();
  EXPECT_EQ(Boss.state, kBossNone);
  EXPECT_EQ(SceneNumber, SceneShooterPlay);
  Step();
  EXPECT_EQ(SceneNumber, SceneShooterBossSetup);
  Step();
  Step();
  EXPECT_EQ(SceneNumber, SceneShooterBossFight);
  EXPECT_EQ(Boss.frame, 1);

  // Its entry: shots pass through it until its frame 900.
  for (int i = 0; Boss.frame < 900; ++i) StepTapping(i);
  EXPECT_EQ(Boss.hp, 3000);
  Player.life = 10000;  // whatever its patterns send, the ship lives on
  Boss.hp = 4;
  for (int i = 0; i < 60 && Boss.state != kBossDefeated; ++i) StepTapping(i);
  EXPECT_EQ(Boss.state, kBossDefeated);
  std::vector<int> passed = StepUntil(SceneShooterDefeatTalk);
  EXPECT_EQ(passed.front(), SceneShooterBossFight);
  EXPECT_EQ(SceneFrame, 12000);
  passed = StepUntil(SceneEpilogue1Load, true);
  EXPECT_EQ(passed, (std::vector<int>{SceneShooterDefeatTalk, SceneShooterFadeOut, SceneNextStage,
                                      SceneEpilogue1Load}));
  EXPECT_EQ(StageIndex, 5);
}

// The stage with the generated pictures, as a player sees it: the backdrop
// fills the screen and the ship, its shots, the enemies and the boss stand
// out from it. With PELUNE_SHOOTER_SHOTS naming a folder, the frames are
// saved there to be looked at.
TEST_F(ShooterScenes, TheGeneratedPicturesMakeAFullScreen) {
  const fs::path content = fs::path(PELUNE_CONTENT_DIR) / "dat";
  if (!fs::exists(content / "img" / "stg")) GTEST_SKIP() << "no generated content";
  for (const char* folder : {"img", "se", "bgm"}) {
    if (fs::exists(content / folder))
      fs::create_directory_symlink(content / folder, fs::path("dat") / folder);
  }
  LoadPlayerImages();
  LoadEnemyImages();
  LoadEffectImages();
  const char* keep = std::getenv("PELUNE_SHOOTER_SHOTS");
  auto check = [&](const char* name) {
    const std::vector<uint32_t>& screen = Screen();
    size_t dark = 0;
    for (uint32_t p : screen) dark += (p & 0xFFFFFF) == 0;
    EXPECT_LT(dark, screen.size() / 20) << name;
    if (keep != nullptr) platform::SaveScreenshot((fs::path(keep) / name).c_str());
  };

  StepUntil(SceneShooterPlay, true);
  for (int frame = 0; frame < 150; ++frame) {
    if (frame % 8 == 0) {
      Step({platform::kKeyZ, platform::kKeyUp});
    } else {
      Step({platform::kKeyUp});
    }
  }
  check("shooter_play.png");

  SceneFrame = 11999;
  StepUntil(SceneShooterBossFight);
  Player.life = Player.maxLife = 10000;
  for (int frame = 0; frame < 70; ++frame) Step({platform::kKeyDown});
  for (int frame = 0; frame < 1000; ++frame) StepTapping(frame);
  EXPECT_LT(Boss.hp, 3000);
  // A moment without fire, so that the boss shows between its hit flashes.
  for (int frame = 0; frame < 70 || Boss.frame % 2 == 0 || Player.stateTimer % 2 == 0; ++frame)
    Step();
  check("shooter_boss.png");
}

}  // namespace
