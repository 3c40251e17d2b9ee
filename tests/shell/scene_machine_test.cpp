#include <gtest/gtest.h>

#include <string>

#include "shell/game_fixture.h"
#include "state/stage.h"

namespace {

class SceneMachineTest : public game_test::GameTest {
 protected:
  // Runs the current scene until it changes; returns the frames it took,
  // or -1 when it did not change within `limit` frames.
  int FramesUntilTheSceneChanges(int limit) {
    const int scene = SceneNumber;
    for (int frame = 1; frame <= limit; ++frame) {
      RunSceneWork();
      if (SceneNumber != scene) return frame;
    }
    return -1;
  }
};

// Not checked: the stage or ship operations the scene runs have their say.
constexpr int kAny = -1000;

struct StepCase {
  int scene, stage;
  int next, stageAfter;
  int sceneFrameAfter = kAny;
  int brightnessAfter = kAny;
};

// Scenes that do their work in one frame and move on.
TEST_F(SceneMachineTest, OneFrameScenesMoveOn) {
  const StepCase cases[] = {
      {SceneBoot, 3, SceneReset, 0},
      {SceneReset, 0, SceneSplash, 0, kAny, 255},
      {SceneReset, 3, SceneSplash, 3, kAny, 255},
      {SceneReset, 4, SceneShooterLoad, 4, kAny, 255},
      {SceneStageLoad, 0, SceneStageTalkLoad, 0},
      {SceneStageStart, 0, SceneStagePlay, 0},
      {SceneStageRestart, 3, SceneStagePlay, 3},
      {SceneOpeningLoad, 0, SceneOpeningTalk, 0},
      {SceneStageTalkLoad, 1, SceneStageTalk, 1},
      {SceneBossDefeatLoad, 1, SceneBossDefeatTalk, 1, 0},
      {SceneEpilogue2Load, 6, SceneEpilogue2Talk, 6, 0, 255},
      {SceneNextStage, 0, SceneStageLoad, 1},
      {SceneNextStage, 2, SceneStageLoad, 3},
      {SceneNextStage, 3, SceneReset, 4},
      {SceneNextStage, 4, SceneEpilogue1Load, 5},
      {SceneNextStage, 5, SceneEpilogue2Load, 6},
      {SceneNextStage, 6, SceneEnding, 7},
      {SceneShooterLoad, 4, SceneShooterInit, 4},
      {SceneShooterInit, 4, SceneShooterTalkLoad, 4, 0},
      {SceneShooterTalkLoad, 4, SceneShooterTalk, 4},
      {SceneShooterRestart, 4, SceneShooterPlay, 4, kAny, 255},
      {SceneShooterDefeatLoad, 4, SceneShooterDefeatTalk, 4, 12000},
      {SceneShooterBossSetup, 4, SceneShooterBossFight, 4},
      {SceneEpilogue1Load, 5, SceneEpilogue1Talk, 5, 0, 255},
      // The unused numbers do nothing.
      {12, 2, 12, 2},
      {20, 2, 20, 2},
      {21, 2, 21, 2},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "scene " << c.scene << " stage " << c.stage);
    SceneNumber = c.scene;
    StageIndex = c.stage;
    SceneFrame = 777;
    ScreenBrightness = 100;
    RunSceneWork();
    EXPECT_EQ(SceneNumber, c.next);
    EXPECT_EQ(StageIndex, c.stageAfter);
    if (c.sceneFrameAfter != kAny) {
      EXPECT_EQ(SceneFrame, c.sceneFrameAfter);
    }
    if (c.brightnessAfter != kAny) {
      EXPECT_EQ(ScreenBrightness, c.brightnessAfter);
    }
  }
}

// A direct start goes from the first reset into the chosen stage with the
// music state of a game begun from the title, and only once: the reset
// after a game over leads to the splash again.
TEST_F(SceneMachineTest, DirectStartSkipsTheTitleOnce) {
  const struct {
    int stage, next;
  } cases[] = {
      {0, SceneStageLoad}, {2, SceneStageLoad}, {3, SceneStageLoad}, {4, SceneShooterLoad}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage);
    DirectStartStage = c.stage;
    StageIndex = 0;
    BgmState = kBgmNone;
    SceneNumber = SceneReset;
    RunSceneWork();
    EXPECT_EQ(SceneNumber, c.next);
    EXPECT_EQ(StageIndex, c.stage);
    EXPECT_EQ(BgmState, kBgmBetweenStages);
    StageIndex = 0;
    SceneNumber = SceneReset;
    RunSceneWork();
    EXPECT_EQ(SceneNumber, SceneSplash);
  }
}

// Each loading scene reads its own script.
TEST_F(SceneMachineTest, ScenesLoadTheirScripts) {
  struct Case {
    int scene, stage;
    const char* script;
  };
  const Case cases[] = {
      {SceneOpeningLoad, 2, "0_0"},     {SceneStageTalkLoad, 2, "2_1"},
      {SceneBossApproach, 1, "1_2"},    {SceneBossDefeatLoad, 3, "3_3"},
      {SceneEpilogue2Load, 6, "4_4"},   {SceneEpilogue1Load, 5, "4_3"},
      {SceneShooterTalkLoad, 4, "4_1"}, {SceneShooterDefeatLoad, 4, "4_2"},
  };
  std::filesystem::create_directories("dat/csv");
  for (const Case& c : cases)
    WriteFile(std::string("dat/csv/") + c.script + ".csv",
              std::string(c.script) + ",0,0,0,0,0,0,0,0,0,0,0,0,C\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    SceneNumber = c.scene;
    StageIndex = c.stage;
    RunSceneWork();
    EXPECT_STREQ(DialogueLines[0].name, c.script);
  }
}

// With nothing left in the script, each dialogue scene moves to its next.
TEST_F(SceneMachineTest, DialogueScenesEndInTheirNextScene) {
  struct Case {
    int scene, next;
  };
  const Case cases[] = {
      {SceneOpeningTalk, SceneStageLoad},
      {SceneStageTalk, SceneStageStart},
      {SceneBossTalk, SceneBossFight},
      {SceneBossDefeatTalk, SceneFadeOut},
      {SceneEpilogue2Talk, SceneFadeOut},
      {SceneShooterTalk, SceneShooterPlay},
      {SceneShooterDefeatTalk, SceneShooterFadeOut},
      {SceneEpilogue1Talk, SceneFadeOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    SceneNumber = c.scene;
    BgmState = kBgmStagePlaying;
    RunSceneWork();
    EXPECT_EQ(SceneNumber, c.next);
    // Only the talk before a stage holds the music back.
    EXPECT_EQ(BgmState, c.scene == SceneStageTalk ? kBgmBetweenStages : kBgmStagePlaying);
  }
}

TEST_F(SceneMachineTest, FadeOutsLast302FramesAndEndBelowBlack) {
  struct Case {
    int scene, stage, startFrame;
  };
  for (const Case& c :
       {Case{SceneFadeOut, 2, 0}, Case{SceneFadeOut, 6, 0}, Case{SceneShooterFadeOut, 4, 12000}}) {
    SCOPED_TRACE(c.scene);
    SceneNumber = c.scene;
    StageIndex = c.stage;
    SceneFrame = c.startFrame;
    ScreenBrightness = 255;
    EXPECT_EQ(FramesUntilTheSceneChanges(1000), 302);
    EXPECT_EQ(SceneNumber, SceneNextStage);
    EXPECT_EQ(ScreenBrightness, 255 - 302);
  }
}

TEST_F(SceneMachineTest, ShootingStageReachesItsBossAt12000) {
  SceneNumber = SceneShooterPlay;
  SceneFrame = 11998;
  EXPECT_EQ(FramesUntilTheSceneChanges(10), 2);
  EXPECT_EQ(SceneNumber, SceneShooterBossSetup);
  EXPECT_EQ(SceneFrame, 12000);

  // A restart during the shooting boss comes back at 12000: one frame.
  SceneNumber = SceneShooterPlay;
  EXPECT_EQ(FramesUntilTheSceneChanges(10), 1);
  EXPECT_EQ(SceneNumber, SceneShooterBossSetup);
}

TEST_F(SceneMachineTest, BossApproachScrollsTheCameraTo19800) {
  struct Case {
    double camera;
    int frames;
  };
  const Case cases[] = {
      {19801.5, 1},
      {19900, 1},
      {19801, 2},
      {19800, 2},
      {19550, 85},
      // A camera that stopped short is brought up to 19550 first.
      {19000, 85},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camera);
    SceneNumber = SceneBossApproach;
    CameraX = c.camera;
    EXPECT_EQ(FramesUntilTheSceneChanges(1000), c.frames);
    EXPECT_EQ(SceneNumber, SceneBossTalk);
    EXPECT_EQ(CameraX, 19800);
  }
}

TEST_F(SceneMachineTest, StillScreensAfterPlayLeadBackToTheStart) {
  game_test::SoundRecorderScope sound;
  for (int scene : {SceneEnding, SceneGameOver}) {
    SCOPED_TRACE(scene);
    Buttons({});
    SceneNumber = scene;
    StageIndex = 7;
    BgmHandle = 9;
    sound.device.log.clear();
    RunSceneWork();
    EXPECT_EQ(StageIndex, 0);
    EXPECT_EQ(SceneNumber, scene);
    // The game-over screen silences the music in each of its frames.
    EXPECT_EQ(sound.device.log, scene == SceneGameOver ? "stop@9" : "");
    Buttons({ButtonAttack});
    RunSceneWork();
    EXPECT_EQ(SceneNumber, SceneReset);
  }
}

TEST_F(SceneMachineTest, StagePlayCountsItsFrames) {
  SceneNumber = SceneStagePlay;
  SceneFrame = 10;
  RunSceneWork();
  EXPECT_EQ(SceneFrame, 11);
}

TEST_F(SceneMachineTest, QuitShutsThePlatformDown) {
  SceneNumber = SceneQuit;
  RunSceneWork();
  EXPECT_FALSE(platform::PlatformRunning());
}

}  // namespace
