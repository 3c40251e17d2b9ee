// A small fight built in code for the attack, enemy, bullet and effect
// tests: the stage world of the stage tests, an empty effect pool, a fixed
// random seed, the player standing at a known spot and enemies put into
// their slots by the real spawn.
#pragma once

#include <gtest/gtest.h>

#include "effects/effect.h"
#include "enemy/bullet.h"
#include "enemy/enemy.h"
#include "enemy/enemy_behaviour.h"
#include "player/attack_hit_rules.h"
#include "player/player_attack.h"
#include "stage/stage_world.h"

namespace combat_test {

constexpr double kPlayerX = 1000;
constexpr double kPlayerY = 800;

inline void ResetCombat() {
  stage_test::ResetWorld();
  for (Effect& e : EffectPool) e = Effect{};
  for (int& image : EffectImages) image = 0;
  platform::SeedRandom(7);
  Player.x = kPlayerX;
  Player.y = kPlayerY;
  Player.facingRight = 1;
  RefreshPlayerShape();
}

// One frame of the attack step, with the attack button down or not.
inline void AttackFrame(bool attackDown = false) {
  StepPadCounts(attackDown ? stage_test::Buttons({ButtonAttack}) : 0);
  ClearSoundRequests();
  UpdatePlayerAttack();
}

// Puts an enemy into its slot through a placement row, as a section entry
// does; the row is cleared again afterwards.
inline Enemy& PlaceEnemy(int slot, int type, double x, double y, int hp = 30, double size = 40,
                         int startFrame = 0) {
  EnemyPlacement& row = EnemyPlacements[0];
  row = EnemyPlacement{};
  row.slot = slot;
  row.type = type;
  row.x = x;
  row.y = y;
  row.hitPoints = hp;
  row.width = row.height = size;
  row.startFrame = startFrame;
  SpawnSectionEnemies();
  row = EnemyPlacement{};
  return EnemyTable[slot];
}

inline int CountEffects(int kind) {
  int n = 0;
  for (const Effect& e : EffectPool) n += e.active == 1 && e.kind == kind;
  return n;
}

inline const Effect* FirstEffect(int kind) {
  for (const Effect& e : EffectPool) {
    if (e.active == 1 && e.kind == kind) return &e;
  }
  return nullptr;
}

// The enemy steps of a frame of play, in the stage's order.
inline void EnemySteps() {
  HitEnemies();
  UpdateEnemies();
  TickEnemies();
  MoveEnemyBoxes();
  FinishDefeatedEnemies();
}

class CombatTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetCombat(); }
};

}  // namespace combat_test
