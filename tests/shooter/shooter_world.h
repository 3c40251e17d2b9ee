// The shooting stage built in code for its tests: every table it reads
// cleared, the ship at its start, buttons stepped frame by frame as the
// devices would, and a fixed random seed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "boss/boss.h"
#include "boss/boss_attacks.h"
#include "effects/effect.h"
#include "enemy/bullet.h"
#include "enemy/enemy.h"
#include "platform/platform.h"
#include "player/player.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shooter/ship.h"
#include "shooter/shooter_enemies.h"
#include "shooter_stage/shooter_stage.h"
#include "state/placements.h"
#include "state/scene.h"
#include "state/shots.h"
#include "state/stage.h"

namespace shooter_test {

inline void ResetShooterWorld() {
  Player = PlayerRecord{};
  for (Enemy& e : EnemyTable) e = Enemy{};
  // Rows that never come, so that only the rows a test writes enter.
  for (EnemyPlacement& row : EnemyPlacements) {
    row = EnemyPlacement{};
    row.startFrame = -1;
  }
  ClearBulletGroupPool();
  ClearBossBulletGroup();
  Boss = BossRecord{};
  BossStrike = BossStrikeRecord{};
  for (Shot& s : ShotTable) s = Shot{};
  for (Effect& e : EffectPool) e = Effect{};
  ClearSoundRequests();
  SceneNumber = SceneShooterPlay;
  StageIndex = 4;
  SceneFrame = 0;
  ScreenBrightness = 255;
  BgmState = kBgmNone;
  CameraX = CameraY = 123;
  // Picture handles of an earlier platform session mean nothing now.
  for (int* cells : {ShipFlyCells, ShipDownCells, ShipUpCells, ShooterBossGlideCells,
                     ShooterBossRiseDiveCells}) {
    for (int i = 0; i < 4; ++i) cells[i] = 0;
  }
  ShotImages[0] = ShotImages[1] = 0;
  std::memset(KeyCount, 0, sizeof KeyCount);
  std::memset(PadCount, 0, sizeof PadCount);
  SetDefaultKeyConfig();
  platform::SeedRandom(7);
}

// One frame of the devices with these buttons down: a button down in the
// previous frame too counts on, as the press counters do.
inline void Hold(std::initializer_list<Button> buttons = {}) {
  int bits = 0;
  for (Button b : buttons) bits |= 1 << KeyConfig[b];
  StepPadCounts(bits);
}

inline int CountShots() {
  int n = 0;
  for (const Shot& s : ShotTable) n += s.alive == 1;
  return n;
}

inline int CountEffects(int kind) {
  int n = 0;
  for (const Effect& e : EffectPool) n += e.active == 1 && e.kind == kind;
  return n;
}

// An enemy as the schedule would bring it in, in the lowest free slot.
inline Enemy& Enter(int type, double x, double y, int hp = 10, double size = 40, int fireFrame = 0,
                    int bulletPattern = 0) {
  const int saved = SceneFrame;
  EnemyPlacement& row = EnemyPlacements[0];
  row = EnemyPlacement{};
  row.startFrame = SceneFrame = 0;
  row.type = type;
  row.x = x;
  row.y = y;
  row.hitPoints = hp;
  row.width = row.height = size;
  row.fireFrame = fireFrame;
  row.bulletPattern = bulletPattern;
  const int slot = FindFreeEnemySlot();
  SpawnScheduledEnemies();
  row.startFrame = -1;
  SceneFrame = saved;
  return EnemyTable[slot];
}

// A small shot whose box sits centred on (x, y), as if it had just flown
// there.
inline Shot& PlaceShot(int kind, double x, double y, int power) {
  const int slot = FindFreeShot();
  EXPECT_GE(slot, 0);
  Shot& s = ShotTable[slot < 0 ? 0 : slot];
  s = Shot{};
  s.alive = 1;
  s.kind = kind;
  s.power = power;
  s.x = x;
  s.y = y;
  s.width = s.height = kind == kBigShot ? 80 : 16;
  UpdateShotBoxes();
  return s;
}

class ShooterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShooterWorld();
    Player.lives = 3;
    ResetShip();
  }
};

}  // namespace shooter_test
