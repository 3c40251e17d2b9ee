// A boss arena built in code: the stage world of the stage tests with one
// long flat floor, the boss set up above it, an empty effect pool and a
// fixed random seed.
#pragma once

#include <gtest/gtest.h>

#include "boss/boss.h"
#include "boss/boss_attacks.h"
#include "effects/effect.h"
#include "enemy/bullet.h"
#include "player/attack_hit_rules.h"
#include "player/player_attack.h"
#include "stage/stage_world.h"

namespace boss_test {

// The first boss's floor line: its set-up y plus 50.
constexpr double kFloorY = 967;

// Takes every line out of the stage, leaving the boss and the player.
inline void ClearSegments() {
  for (StageSegment& s : StageSegments) s = StageSegment{};
  SegmentCount = 0;
}

// Resets the world, lays a floor at floorY (running on well past the map,
// so that no pattern walks off it) and runs the boss's set-up for the
// stage.
inline void ResetArena(int stage = 0, double floorY = kFloorY) {
  stage_test::ResetWorld();
  for (Effect& e : EffectPool) e = Effect{};
  platform::SeedRandom(7);
  stage_test::AddSegment(0, floorY, 2 * 20480, floorY);
  StageIndex = stage;
  SetUpBoss[stage]();
  CameraX = 19800;
  CameraY = floorY - 400;
  Player.x = 20100;
  Player.y = floorY - 48;
  RefreshPlayerShape();
}

// Runs the boss alone for n frames on the pattern-free clock: no pattern
// acts, so only the physics move it.
inline void Settle(int frames) {
  const int pattern = Boss.pattern;
  Boss.pattern = -1;
  for (int i = 0; i < frames; ++i) UpdateBoss();
  Boss.pattern = pattern;
}

// An attack of that kind whose box covers the boss, on its frame `frame`.
inline void AttackOnBoss(int kind, int frame = 40) {
  PlayerAttack = PlayerAttackRecord{};
  PlayerAttack.active = 1;
  PlayerAttack.kind = kind;
  PlayerAttack.frame = frame;
  PlayerAttack.duration = 200;
  PlayerAttack.power = 5;
  PlayerAttack.left = Boss.x - 40;
  PlayerAttack.right = Boss.x + 40;
  PlayerAttack.top = Boss.y - 40;
  PlayerAttack.bottom = Boss.y + 40;
}

inline int CountEffects(int kind) {
  int n = 0;
  for (const Effect& e : EffectPool) n += e.active == 1 && e.kind == kind;
  return n;
}

inline int AliveBullets() {
  int n = 0;
  for (const Bullet& b : BossBulletGroup.bullets) n += b.alive == 1;
  return n;
}

class ArenaTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetArena(); }
};

}  // namespace boss_test
