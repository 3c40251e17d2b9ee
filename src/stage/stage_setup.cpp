// The per-stage tables: the asset sets, the map readers and the restarts.
#include <cstdio>

#include "boss/boss.h"
#include "boss/boss_attacks.h"
#include "enemy/bullet.h"
#include "enemy/enemy.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/player_attack.h"
#include "stage/stage_flow.h"
#include "state/scene.h"
#include "state/sound.h"
#include "state/stage.h"
#include "world/collision.h"
#include "world/stage_files.h"

int StageBackground = 0;
int TileImages[kTileImages] = {};

namespace {

// Every stage is drawn with the first stage's background and tiles.
const char* const kTilePaths[kTileImages] = {
    "dat/img/stage1/block/block01.jpg",         "dat/img/stage1/block/block02.jpg",
    "dat/img/stage1/block/nobori/nobori03.png", "dat/img/stage1/block/nobori/nobori04.png",
    "dat/img/stage1/block/nobori/nobori01.png", "dat/img/stage1/block/kudari/kudari03.png",
    "dat/img/stage1/block/kudari/kudari04.png", "dat/img/stage1/block/kudari/kudari02.png",
    "dat/img/stage1/block/warakabe.png",        "dat/img/stage1/block/block_kuutyuu.png",
    "dat/img/stage1/block/nobori/nobori02.png", "dat/img/stage1/block/nobori/nobori05.png",
    "dat/img/stage1/block/nobori/nobori06.png", "dat/img/stage1/block/kudari/kudari01.png",
    "dat/img/stage1/block/kudari/kudari05.png", "dat/img/stage1/block/kudari/kudari06.png",
};

struct StageStart {
  double playerY;
  int stageLoopPoint, bossLoopPoint;
};

constexpr StageStart kStageStarts[4] = {
    {1200, 1280, 14250},
    {500, 3020, 23210},
    {500, 13090, 12280},
    {1077, 3060, 9130},
};

void ReplaceImage(int& handle, const char* path) {
  // A new stage brings a new set; the old one is of no further use.
  if (handle > 0) platform::DeleteImage(handle);
  handle = platform::LoadImage(path);
}

template <int Stage>
void LoadAssets() {
  ReplaceImage(StageBackground, "dat/img/stage1/back.jpg");
  for (int i = 0; i < kTileImages; ++i) ReplaceImage(TileImages[i], kTilePaths[i]);
  LoadBossImages(Stage);
  char path[64];
  std::snprintf(path, sizeof path, "dat/csv/field%d.csv", StageIndex);
  ReadSectionFile(path);
}

void ShowReadError() { platform::ShowMessage("ゲームを終了してください", "読み込みエラー"); }

void SetStandardCamera() {
  CameraX = CameraY = 0;
  MapWidth = 20480;
  MapHeight = 1440;
  CameraOffsetX = 320;
  CameraOffsetY = 240;
}

template <int Stage>
void ReadMap() {
  ClearEnemyTable();
  ClearBoss();
  Player.x = 100;
  Player.y = kStageStarts[Stage].playerY;
  Player.life = Player.maxLife;
  Player.state = kPlayerNormal;
  SetStandardCamera();
  SectionIndex = 0;
  LastSection = 10;
  StageState = 0;
  ScreenBrightness = 255;
  StageLoopPoint = kStageStarts[Stage].stageLoopPoint;
  BossLoopPoint = kStageStarts[Stage].bossLoopPoint;
  char path[64];
  std::snprintf(path, sizeof path, "dat/mapdat/stage%dmap.txt", Stage + 1);
  if (ReadSegmentFile(path) == -1) ShowReadError();
  std::snprintf(path, sizeof path, "dat/blockmat/stage%d.txt", Stage + 1);
  if (!ReadTileFile(path)) ShowReadError();
}

// What every restart does; the section the player died in is kept. Nothing
// fired before the death outlives it: the boss's shots and strike go with the
// boss, and the enemies' bullets leave the screen (their groups stay taken).
void RestartCommon(int facingRight) {
  ClearEnemyTable();
  ClearBoss();
  ClearBossBulletGroup();
  ClearBossStrike();
  RemoveEnemyBullets();
  LastSection = 10;
  StageState = 0;
  ScreenBrightness = 255;
  Player.life = Player.maxLife;
  Player.state = kPlayerNormal;
  Player.facingRight = static_cast<uint8_t>(facingRight);
}

// Only the first stage also clears the bullets, the attack and the camera;
// the later stages carry them into the restart.
void RestartFirstStage() {
  RestartCommon(0);
  ClearBulletGroupPool();
  PlayerAttack = PlayerAttackRecord{};
  SetStandardCamera();
}

void RestartFacingRight() { RestartCommon(1); }
void RestartFacingLeft() { RestartCommon(0); }

}  // namespace

const StageOperation LoadStageAssets[4] = {LoadAssets<0>, LoadAssets<1>, LoadAssets<2>,
                                           LoadAssets<3>};
const StageOperation ReadStageMap[4] = {ReadMap<0>, ReadMap<1>, ReadMap<2>, ReadMap<3>};
// The fourth stage restarts as the second does.
const StageOperation RestartStage[4] = {RestartFirstStage, RestartFacingRight, RestartFacingLeft,
                                        RestartFacingRight};
