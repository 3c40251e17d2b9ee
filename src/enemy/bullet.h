// Bullets of the enemies' emitter groups and of the boss's group.
#pragma once

#include <cstdint>

#include "stage/collision_types.h"

struct Bullet {
  int alive = 0;
  int image = 0;
  int age = 0;
  int opacity = 0;
  int variant = 0;
  int minLife = 0;
  int damage = 0;
  int maxLife = 0;
  int blend = 0;
  int role = 0;
  double scale = 0;
  double angle = 0;
  double drawAngle = 0;
  double speed = 0;
  uint8_t mirror = 0;
  double x = 0, y = 0;
  Box box;
  double width = 0, height = 0;
};

constexpr int kBulletsPerGroup = 256;
constexpr int kBulletGroups = 512;

enum BulletGroupState : int { kGroupFree = 0, kGroupFiring = 1, kGroupOrphaned = 2 };

struct BulletGroup {
  int state = 0;
  int pattern = 0;
  int frame = 0;
  int owner = 0;
  Bullet bullets[kBulletsPerGroup];
};

extern BulletGroup BulletGroupPool[kBulletGroups];

// The boss's one group: state 0 idle, 1 running, 2 draining.
extern BulletGroup BossBulletGroup;

struct BossStrikeRecord {
  int active = 0;
  int timer = 0;
  int damage = 0;
  int hurtKind = 0;
  int duration = 0;
  Box boxA, boxB;
};

extern BossStrikeRecord BossStrike;

void ClearBulletGroupPool();
void ClearBossBulletGroup();
// Lets each running group fire and moves every enemy bullet.
void UpdateBulletGroups();
// The boss's bullets and strike, once per frame of a boss scene.
void UpdateBossAttacks();
