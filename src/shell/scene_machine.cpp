#include "shell/scene_machine.h"

#include <array>

#include "boss/boss.h"
#include "boss/boss_attacks.h"
#include "dialogue/dialogue.h"
#include "effects/effect.h"
#include "enemy/bullet.h"
#include "enemy/enemy.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/player_attack.h"
#include "player/player_draw.h"
#include "screens/screens.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shooter/ship.h"
#include "shooter/shooter_enemies.h"
#include "shooter_stage/shooter_stage.h"
#include "stage/stage_flow.h"
#include "state/scene.h"
#include "state/stage.h"

namespace {

using SceneWork = void (*)();

// The per-stage tables only have the four side stages; any other value
// runs nothing rather than reading past them.
bool SideStage() { return StageIndex >= 0 && StageIndex < kSideStages; }

void DrawBackground() { platform::DrawImage(0, 0, StageBackground, 0); }

void Boot() {
  LoadPlayerImages();
  LoadEnemyImages();
  LoadEffectImages();
  LoadSoundEffects();
  LoadPortraitImages();
  CreateDialogueFont();
  LoadScreenImages();
  LoadTitleImages();
  CreatePauseTitleFont();
  LoadStageAssets[0]();
  StageIndex = 0;
  SceneNumber = SceneReset;
}

void Reset() {
  ResetPlayer();
  ClearEnemyTable();
  ClearBulletGroupPool();
  ClearBoss();
  // A game over in a boss fight leaves none of its fire to the next game.
  ClearBossBulletGroup();
  ClearBossStrike();
  SetDefaultKeyConfig();
  ScreenBrightness = 255;
  if (DirectStartStage >= 0 && DirectStartStage <= kShootingStage) {
    // Only the first game; the music goes on as after the title.
    StageIndex = DirectStartStage;
    DirectStartStage = -1;
    BgmState = kBgmBetweenStages;
    SceneNumber = StageIndex < kShootingStage ? SceneStageLoad : SceneShooterLoad;
  } else if (StageIndex < kShootingStage) {
    SceneNumber = SceneSplash;
  } else if (StageIndex == kShootingStage) {
    SceneNumber = SceneShooterLoad;
  }
}

void Splash() {
  RunFadeScreen(SceneTitle);
  platform::DrawImage(0, 0, SplashImage, 0);
}

void Title() {
  platform::DrawImage(0, 0, TitleBackImage, 1);
  TitleMenu();
}

void StageLoad() {
  if (SideStage()) {
    LoadStageAssets[StageIndex]();
    ReadStageMap[StageIndex]();
  }
  SceneNumber = SceneStageTalkLoad;
}

// The map reader puts the stage back at its start.
void StageStart() {
  if (SideStage()) ReadStageMap[StageIndex]();
  SceneNumber = SceneStagePlay;
}

void StageRestart() {
  if (SideStage()) RestartStage[StageIndex]();
  SceneNumber = SceneStagePlay;
}

void StagePlay() {
  UpdateStage();
  SceneFrame += 1;
}

void OpeningLoad() {
  LoadDialogue(0, 0);
  SceneNumber = SceneOpeningTalk;
}

void OpeningTalk() {
  DrawBackground();
  RunDialogue(SceneStageLoad);
}

void StageTalkLoad() {
  LoadDialogue(StageIndex, 1);
  SceneNumber = SceneStageTalk;
}

// The music stays silent through the talk before a stage.
void StageTalk() {
  DrawStageScene();
  RunDialogue(SceneStageStart);
  BgmState = kBgmBetweenStages;
}

void BossTalk() {
  DrawStageScene();
  RunDialogue(SceneBossFight);
}

void BossDefeatLoad() {
  LoadDialogue(StageIndex, 3);
  DrawStageScene();
  SceneFrame = 0;
  SceneNumber = SceneBossDefeatTalk;
}

void BossDefeatTalk() {
  DrawStageScene();
  RunDialogue(SceneFadeOut);
}

void Epilogue2Load() {
  ScreenBrightness = 255;
  SceneFrame = 0;
  LoadDialogue(4, 4);
  SceneNumber = SceneEpilogue2Talk;
}

void Epilogue2Talk() {
  DrawBackground();
  RunDialogue(SceneFadeOut);
}

// The camera scrolls right 3 pixels a frame until it passes 19801, then
// settles at 19800 as the boss talk begins. A camera that stopped short of
// 19550 would never be moved by that step, so it is brought up to 19550
// first.
void BossApproachCamera() {
  if (CameraX < 19550) CameraX = 19550;
  if (CameraX >= 19550 && CameraX <= 19801) {
    CameraX += 3;
  } else if (CameraX >= 19800) {
    CameraX = 19800;
    SceneNumber = SceneBossTalk;
  }
}

// The set-up and the script load repeat every frame, which keeps the boss
// at its start until the talk begins.
void BossApproach() {
  DrawStageScene();
  if (SideStage()) SetUpBoss[StageIndex]();
  LoadDialogue(StageIndex, 2);
  BossApproachCamera();
}

void BossFight() {
  UpdatePlayer();
  UpdatePlayerAttack();
  UpdateBoss();
  UpdateBossAttacks();
  UpdateEffects();
  DrawStageScene();
  CheckSectionCleared();
  CheckSectionExit();
}

void NextStage() {
  StageIndex += 1;
  if (StageIndex < kShootingStage) {
    SceneNumber = SceneStageLoad;
  } else if (StageIndex == kShootingStage) {
    SceneNumber = SceneReset;
  } else if (StageIndex == 5) {
    SceneNumber = SceneEpilogue1Load;
  } else if (StageIndex == 6) {
    SceneNumber = SceneEpilogue2Load;
  } else if (StageIndex == 7) {
    SceneNumber = SceneEnding;
  }
}

// 302 frames: the change is decided in the frame in which SceneFrame is 301,
// by which time the brightness has gone below 0.
void FadeOut() {
  DrawStageScene();
  if (StageIndex == 5 || StageIndex == 6) DrawBackground();
  ScreenBrightness -= 1;
  if (SceneFrame > 300) SceneNumber = SceneNextStage;
  SceneFrame += 1;
}

void Ending() {
  RunFadeScreen(SceneReset);
  platform::DrawImage(0, 0, EndingImage, 0);
  StageIndex = 0;
}

void GameOver() {
  StopBgm();
  RunFadeScreen(SceneReset);
  platform::DrawImage(0, 0, GameOverImage, 0);
  StageIndex = 0;
}

// The frame loop sees that the platform is down and ends at once.
void Quit() { platform::EndPlatform(); }

// The menu itself runs from the pause check, after the frame-rate figure.
void PauseScreen() { platform::DrawImage(0, 0, PauseCapture, 0); }

void ShooterLoad() {
  LoadShipImages();
  ReadShooterSchedule();
  LoadShooterBackgrounds();
  LoadShooterBossImages();
  SceneNumber = SceneShooterInit;
}

void ShooterInit() {
  ResetShip();
  SceneFrame = 0;
  SceneNumber = SceneShooterTalkLoad;
}

void ShooterTalkLoad() {
  LoadDialogue(StageIndex, 1);
  SceneNumber = SceneShooterTalk;
}

void ShooterTalk() {
  DrawShooterScene();
  RunDialogue(SceneShooterPlay);
}

void ShooterRestart() {
  RestartShip();
  ScreenBrightness = 255;
  ClearBoss();
  ClearBossBulletGroup();
  ClearEnemyTable();
  ClearBulletGroupPool();
  SceneNumber = SceneShooterPlay;
}

void ShooterPlay() {
  UpdateShip();
  UpdateShipShots();
  SpawnScheduledEnemies();
  UpdateShooterEnemies();
  UpdateBulletGroups();
  UpdateEffects();
  DrawShooterScene();
  SceneFrame += 1;
  if (SceneFrame >= kShooterBossEntry) SceneNumber = SceneShooterBossSetup;
}

void ShooterDefeatLoad() {
  LoadDialogue(StageIndex, 2);
  SceneFrame = kShooterBossEntry;
  SceneNumber = SceneShooterDefeatTalk;
}

void ShooterDefeatTalk() {
  DrawShooterScene();
  RunDialogue(SceneShooterFadeOut);
}

void ShooterBossSetup() {
  SetUpShooterBoss();
  SceneNumber = SceneShooterBossFight;
}

void ShooterBossFight() {
  UpdateShip();
  UpdateShipShots();
  UpdateShooterBoss();
  UpdateBossAttacks();
  UpdateEffects();
  DrawShooterScene();
  SceneFrame += 1;
}

void Epilogue1Load() {
  ScreenBrightness = 255;
  LoadDialogue(4, 3);
  SceneFrame = 0;
  ResetPlayer();
  SceneNumber = SceneEpilogue1Talk;
}

void Epilogue1Talk() {
  DrawBackground();
  RunDialogue(SceneFadeOut);
}

// Starts at 12000 and lasts until SceneFrame passes 12300: 302 frames.
void ShooterFadeOut() {
  DrawShooterScene();
  ScreenBrightness -= 1;
  if (SceneFrame > kShooterBossEntry + 300) SceneNumber = SceneNextStage;
  SceneFrame += 1;
}

void Nothing() {}

constexpr std::array<SceneWork, kSceneCount> MakeSceneTable() {
  std::array<SceneWork, kSceneCount> table{};
  // 12, 20 and 21 are not used.
  for (SceneWork& work : table) work = Nothing;
  table[SceneBoot] = Boot;
  table[SceneReset] = Reset;
  table[SceneSplash] = Splash;
  table[SceneTitle] = Title;
  table[SceneStageLoad] = StageLoad;
  table[SceneStageStart] = StageStart;
  table[SceneStageRestart] = StageRestart;
  table[SceneStagePlay] = StagePlay;
  table[SceneOpeningLoad] = OpeningLoad;
  table[SceneOpeningTalk] = OpeningTalk;
  table[SceneStageTalkLoad] = StageTalkLoad;
  table[SceneStageTalk] = StageTalk;
  table[SceneBossTalk] = BossTalk;
  table[SceneBossDefeatLoad] = BossDefeatLoad;
  table[SceneBossDefeatTalk] = BossDefeatTalk;
  table[SceneEpilogue2Load] = Epilogue2Load;
  table[SceneEpilogue2Talk] = Epilogue2Talk;
  table[SceneBossApproach] = BossApproach;
  table[SceneBossFight] = BossFight;
  table[SceneNextStage] = NextStage;
  table[SceneFadeOut] = FadeOut;
  table[SceneEnding] = Ending;
  table[SceneGameOver] = GameOver;
  table[SceneQuit] = Quit;
  table[ScenePauseTalk] = PauseScreen;
  table[ScenePauseStage] = PauseScreen;
  table[ScenePauseBoss] = PauseScreen;
  table[SceneShooterLoad] = ShooterLoad;
  table[SceneShooterInit] = ShooterInit;
  table[SceneShooterTalkLoad] = ShooterTalkLoad;
  table[SceneShooterTalk] = ShooterTalk;
  table[SceneShooterRestart] = ShooterRestart;
  table[SceneShooterPlay] = ShooterPlay;
  table[SceneShooterDefeatLoad] = ShooterDefeatLoad;
  table[SceneShooterDefeatTalk] = ShooterDefeatTalk;
  table[SceneShooterBossSetup] = ShooterBossSetup;
  table[SceneShooterBossFight] = ShooterBossFight;
  table[SceneEpilogue1Load] = Epilogue1Load;
  table[SceneEpilogue1Talk] = Epilogue1Talk;
  table[SceneShooterFadeOut] = ShooterFadeOut;
  table[ScenePauseShooter] = PauseScreen;
  return table;
}

constexpr std::array<SceneWork, kSceneCount> kSceneTable = MakeSceneTable();

}  // namespace

void RunSceneWork() {
  // A number outside the table (only a bad write could leave one) does no
  // work, as the unused numbers never did.
  if (SceneNumber < 0 || SceneNumber >= kSceneCount) return;
  kSceneTable[SceneNumber]();
}
