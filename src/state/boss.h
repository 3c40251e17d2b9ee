// The one boss record, shared by the side-stage bosses and the flying boss.
#pragma once

#include <cstdint>

#include "state/shapes.h"

enum BossState : int {
  kBossNone = 0,
  kBossDefeated = 1,
  kBossFighting = 2,
  kBossStunned = 3,
  kBossRecovering = 4,
};

enum BossPose : int {
  kBossIdle = 0,
  kBossRun = 1,
  kBossDash = 2,
  kBossJump = 3,
  kBossFloat = 4,
  kBossThrow = 5,
  kBossSwing = 6,
  kBossCast = 7,
  kBossBeam = 8,
  kBossPoses = 9,
};

// The attack patterns of the side-stage bosses: two per stage, the second
// taking over below half hit points.
enum BossPattern : int {
  kPatternPomiA = 0,
  kPatternPomiB = 1,
  kPatternSaruneA = 2,
  kPatternSaruneB = 3,
  kPatternOlvadeA = 4,
  kPatternOlvadeB = 5,
  kPatternYumeliA = 6,
  kPatternYumeliB = 7,
  kBossPatterns = 8,
};

struct BossRecord {
  int state = 0;
  double x = 0, y = 0;
  double vx = 0, vy = 0;
  double left = 0, top = 0, right = 0, bottom = 0;
  double width = 0, height = 0;
  CollisionCircle feet[2];
  CollisionCircle extraProbes[2];
  uint8_t facingRight = 0;
  uint8_t floating = 0;
  int pattern = 0;
  int hp = 0;
  int maxHp = 0;
  int frame = 0;
  int jumpPending = 0;
  int hitTimer = 0;
  int hitKind = 0;
  double angle = 0;
  double jumpSpeed = 0;
  int pose = 0;
};

extern BossRecord Boss;
