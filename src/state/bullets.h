// Bullets of the enemies' emitter groups and of the boss's group, and the
// boss's close strike.
#pragma once

#include <cstdint>

#include "state/shapes.h"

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
  // One past the highest slot that may be flying: no bullet at or after it
  // is alive, so a group's per-frame work costs only what it holds. Whoever
  // makes a bullet alive raises it (FireBullet does); clearing the group
  // resets it with the rest.
  int reach = 0;
  Bullet bullets[kBulletsPerGroup];
};

extern BulletGroup BulletGroupPool[kBulletGroups];

// How many leading slots of a group can hold a live bullet.
inline int GroupReach(const BulletGroup& g) {
  return g.reach < 0 ? 0 : (g.reach > kBulletsPerGroup ? kBulletsPerGroup : g.reach);
}

// The boss's one group; its `state` is a BossGroupState.
enum BossGroupState : int {
  kBossGroupIdle = 0,      // a volley may start
  kBossGroupRunning = 1,   // the volley fires and its bullets fly
  kBossGroupDraining = 2,  // the boss is defeated: the bullets fly out
};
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
