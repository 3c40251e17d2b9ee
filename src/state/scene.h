// Where the game stands: the scene number that selects the work of each
// frame, the stage, the frame counters and the menu cursors.
#pragma once

enum SceneId : int {
  SceneBoot = 0,
  SceneReset = 1,
  SceneSplash = 2,
  SceneTitle = 3,
  SceneStageLoad = 4,
  SceneStageStart = 5,
  SceneStageRestart = 6,
  SceneStagePlay = 7,
  SceneOpeningLoad = 8,
  SceneOpeningTalk = 9,
  SceneStageTalkLoad = 10,
  SceneStageTalk = 11,
  SceneBossTalk = 13,
  SceneBossDefeatLoad = 14,
  SceneBossDefeatTalk = 15,
  SceneEpilogue2Load = 16,
  SceneEpilogue2Talk = 17,
  SceneBossApproach = 18,
  SceneBossFight = 19,
  SceneNextStage = 22,
  SceneFadeOut = 23,
  SceneEnding = 24,
  SceneGameOver = 25,
  SceneQuit = 26,
  ScenePauseTalk = 27,
  ScenePauseStage = 28,
  ScenePauseBoss = 29,
  SceneShooterLoad = 30,
  SceneShooterInit = 31,
  SceneShooterTalkLoad = 32,
  SceneShooterTalk = 33,
  SceneShooterRestart = 34,
  SceneShooterPlay = 35,
  SceneShooterDefeatLoad = 36,
  SceneShooterDefeatTalk = 37,
  SceneShooterBossSetup = 38,
  SceneShooterBossFight = 39,
  SceneEpilogue1Load = 40,
  SceneEpilogue1Talk = 41,
  SceneShooterFadeOut = 42,
  ScenePauseShooter = 43,
  kSceneCount = 44,
};

extern int SceneNumber;
extern int StageIndex;
extern int SceneFrame;
extern int ScreenBrightness;

// -1 for the usual start. 0..4 (set from the command line): the first reset
// after the boot skips the splash, the title and the opening and starts a
// new game in that stage, as if the stages before had been played.
extern int DirectStartStage;

// StageIndex 0..3 are the side stages, 4 the shooting stage.
constexpr int kSideStages = 4;
constexpr int kShootingStage = 4;
// The shooting stage's clock (SceneFrame) at which its boss comes.
constexpr int kShooterBossEntry = 12000;

// Frame counter of the still screens' fade.
extern int FadeTimer;
// 0 = start, 1 = end; kept between visits of the title.
extern int TitleCursor;
extern int PauseTalkCursor;
extern int PausePlayCursor;
