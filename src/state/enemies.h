// The enemy table shared by the side stages and the shooting stage.
#pragma once

#include <cstdint>

#include "state/shapes.h"

// Zero is the free state, so a default-made Enemy is an empty slot. Hurt and recovering enemies
// still count as present: CheckSectionCleared keeps the section's walls up while any slot is not
// free.
enum EnemyState : int { kEnemyFree = 0, kEnemyActive = 2, kEnemyHurt = 3, kEnemyRecovering = 4 };

// A default-made slot also reads as kDrifter, so test state before trusting type.
enum EnemyType : int {
  kDrifter = 0,
  kTurret = 1,
  kStalker = 2,
  kHopper = 3,
  kLeaper = 4,
  kEnemyTypes = 5,
};

struct Enemy {
  int state = 0;
  double homeX = 0, homeY = 0;
  double x = 0, y = 0;
  double vx = 0, vy = 0;
  Box box;
  double width = 0, height = 0;
  CollisionCircle feet[2];
  CollisionCircle head, body;
  uint8_t mirror = 0;
  uint8_t floating = 0;
  int type = 0;
  int hp = 0;
  int cell = 0;
  int startHp = 0;
  int counter = 0;
  int imageSet = 0;
  int deathTimer = 0;
  int bulletPattern = 0;
  int bulletImage = 0;
  int fireFrame = 0;
  int jumpPending = 0;
  int hitKind = 0;
  double jumpSpeed = 0;
  double angle = 0;
};

constexpr int kEnemySlots = 512;
extern Enemy EnemyTable[kEnemySlots];
