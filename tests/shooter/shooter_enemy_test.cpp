// The shooting stage's enemies: their flight patterns, their one volley,
// the shots that hit them and their end.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "math/trig.h"
#include "shooter/shooter_world.h"

namespace {

using shooter_test::CountEffects;
using shooter_test::Enter;
using shooter_test::PlaceShot;

class ShooterEnemies : public shooter_test::ShooterTest {};

struct PatternCase {
  int type;
  int c;  // the counter the pattern sees in the last frame run
  double vx, vy;
  int cell;
};

// Runs the enemy's pattern for frames 0..c, held at the screen's centre so
// that long patterns do not fly off.
Enemy& RunPattern(int type, int lastCounter, double startVx = 0.75, double startVy = -0.25) {
  Enemy& e = Enter(type, 320, 240);
  e.vx = startVx;
  e.vy = startVy;
  for (int c = 0; c <= lastCounter; ++c) {
    e.x = 320;
    e.y = 240;
    MoveShooterEnemies();
  }
  return e;
}

TEST_F(ShooterEnemies, EachPatternFliesItsCourse) {
  constexpr double kWave = 0.10471975433333333;
  constexpr double kLoop = 0.07853981574999999;
  const PatternCase cases[] = {
      {0, 0, -5, 0, 0},
      {0, 9, -5, 0, 1},
      {1, 0, -10, -0.3, 0},
      {2, 0, -12, 0.1, 0},
      {3, 0, -7, -0.1, 0},
      {4, 0, -15, 0.2, 0},
      {5, 19, -13, 0.5, 3},
      {6, 0, -1, 0, 0},
      {6, 15, -1, 4 * trig::Sin(15 * kWave), 3},
      {6, 75, -1, 4 * trig::Sin(15 * kWave), 3},
      {7, 299, -1, 4 * trig::Sin(59 * kWave), 3},
      {7, 300, -10, 0, 0},
      {8, 0, 0, 5, 0},
      {8, 119, 0, 5 - 119 * 0.066, 3},
      {8, 120, 0, 0, 0},
      {9, 149, 0, 10 - 149 * 0.066, 1},
      {9, 150, 0, 0, 2},
      {10, 105, 0, 7 - 105 * 0.066, 1},
      {10, 106, 0, 0, 1},
      {11, 79, 10 - 79 * 0.066, 0, 3},
      {11, 80, 0, 0, 0},
      {11, 200, 0, 0, 0},
      {12, 149, 5 - 149 * 0.066, 0, 1},
      {12, 150, 0, 0, 2},
      {12, 749, 0, 0, 1},
      {12, 750, -1, 1, 2},
      {12, 900, -1, 1, 0},
      // The circling ones keep their first cell.
      {13, 0, 0, 2.5, 0},
      {13, 150, -2.5 * trig::Sin(150 * 0.010471975433333332),
       2.5 * trig::Cos(150 * 0.010471975433333332), 0},
      {13, 2400, 2.5, 0, 0},
      {14, 150, 2.5 * trig::Sin(150 * 0.010471975433333332),
       -2.5 * trig::Cos(150 * 0.010471975433333332), 0},
      {14, 2400, -2.5, 0, 0},
      {15, 39, 0, -5, 0},
      {15, 60, 5 * trig::Sin(20 * kLoop), -5 * trig::Cos(20 * kLoop), 0},
      {15, 99, 5 * trig::Sin(59 * kLoop), -5 * trig::Cos(59 * kLoop), 0},
      {15, 100, -5, 0, 0},
      {16, 39, 0, 5, 0},
      {16, 60, 5 * trig::Sin(20 * kLoop), 5 * trig::Cos(20 * kLoop), 0},
      {16, 100, -5, 0, 0},
      // Outside the table nothing steers: the row's own speed flies on.
      {17, 10, 0.75, -0.25, 0},
      {-1, 10, 0.75, -0.25, 0},
  };
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.c);
    shooter_test::ResetShooterWorld();
    const Enemy& e = RunPattern(c.type, c.c);
    EXPECT_NEAR(e.vx, c.vx, 1e-9);
    EXPECT_NEAR(e.vy, c.vy, 1e-9);
    EXPECT_EQ(e.cell, c.cell);
    EXPECT_EQ(e.counter, c.c + 1);
  }
}

// The straight patterns set their speed once; whatever changes it later
// stays.
TEST_F(ShooterEnemies, StraightPatternsSetTheirSpeedOnce) {
  Enemy& e = Enter(2, 600, 240);
  MoveShooterEnemies();
  EXPECT_EQ(e.x, 588);
  EXPECT_EQ(e.y, 240.1);
  e.vx = -1;
  MoveShooterEnemies();
  EXPECT_EQ(e.vx, -1);
  EXPECT_EQ(e.x, 587);
}

TEST_F(ShooterEnemies, LeavingTheScreenFreesTheSlot) {
  struct Case {
    double x, y, vx, vy;
    bool stays;
  };
  const Case cases[] = {
      {-95, 240, -5, 0, true}, {-96, 240, -5, 0, false}, {735, 240, 5, 0, true},
      {736, 240, 5, 0, false}, {320, -95, 0, -5, true},  {320, -96, 0, -5, false},
      {320, 575, 0, 5, true},  {320, 576, 0, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    shooter_test::ResetShooterWorld();
    Enemy& e = Enter(99, c.x, c.y);
    e.vx = c.vx;
    e.vy = c.vy;
    MoveShooterEnemies();
    EXPECT_EQ(e.state != kEnemyFree, c.stays);
  }
}

TEST_F(ShooterEnemies, EachEnemyStartsItsVolleyOnceAtItsFireFrame) {
  struct Case {
    int fireFrame;
    int frames;
    bool fired;
  };
  const Case cases[] = {{1, 1, true}, {3, 2, false}, {3, 3, true}, {0, 50, false}, {-2, 50, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fire frame " << c.fireFrame);
    shooter_test::ResetShooterWorld();
    Enter(0, 320, 240, 10, 40, 0);  // slot 0, never fires
    Enter(0, 500, 100, 10, 40, c.fireFrame, 2);
    for (int i = 0; i < c.frames; ++i) MoveShooterEnemies();
    EXPECT_EQ(BulletGroupPool[0].state == kGroupFiring, c.fired);
    if (c.fired) {
      EXPECT_EQ(BulletGroupPool[0].owner, 1);
      EXPECT_EQ(BulletGroupPool[0].pattern, 2);
    }
    for (int i = 0; i < 100; ++i) MoveShooterEnemies();
    EXPECT_EQ(BulletGroupPool[1].state, kGroupFree);
  }
}

TEST_F(ShooterEnemies, OneThatLeavesInItsFireFrameStillFires) {
  Enemy& e = Enter(0, -96, 240, 10, 40, 1, 1);
  MoveShooterEnemies();
  EXPECT_EQ(e.state, kEnemyFree);
  EXPECT_EQ(BulletGroupPool[0].state, kGroupFiring);
  EXPECT_EQ(BulletGroupPool[0].owner, 0);
}

TEST_F(ShooterEnemies, ASmallShotHitsOnceAndIsSpent) {
  Enemy& e = Enter(99, 300, 200, 10);
  Shot& s = PlaceShot(kSmallShot, 275, 200, 2);
  UpdateShooterEnemyBoxes();
  ClearSoundRequests();
  HitShooterEnemies();
  EXPECT_EQ(e.hp, 8);
  EXPECT_EQ(e.state, kEnemyRecovering);
  EXPECT_EQ(e.hitKind, kSmallShot);
  EXPECT_EQ(s.alive, 0);
  EXPECT_EQ(Player.score, 10);
  EXPECT_EQ(SoundRequest[SeEnemyDamage], 1);
  EXPECT_EQ(CountEffects(kEffectHitSpark), 1);

  // Once hit it can be hit again.
  PlaceShot(kSmallShot, 300, 200, 1);
  HitShooterEnemies();
  EXPECT_EQ(e.hp, 7);
  EXPECT_EQ(Player.score, 20);

  // Edges that only meet are no hit: the enemy spans 280..320.
  Shot& edge = PlaceShot(kSmallShot, 272, 200, 1);
  HitShooterEnemies();
  EXPECT_EQ(edge.alive, 1);
  EXPECT_EQ(e.hp, 7);
}

// The schedule may give any int; the hit points stop at the bottom of the
// range instead of wrapping round to a healthy enemy.
TEST_F(ShooterEnemies, HitPointsStopAtTheBottomOfTheRange) {
  Enemy& e = Enter(99, 300, 200, INT_MIN + 1);
  PlaceShot(kBigShot, 300, 200, 100);
  UpdateShooterEnemyBoxes();
  HitShooterEnemies();
  EXPECT_EQ(e.hp, INT_MIN);
  FinishShooterEnemies();
  EXPECT_EQ(e.state, kEnemyFree);
}

TEST_F(ShooterEnemies, TheBigShotPiercesAndHitsInEveryFrameOfTheOverlap) {
  Enemy& near = Enter(99, 200, 240, 1000);
  Enemy& far = Enter(99, 260, 240, 1000);
  Shot& big = PlaceShot(kBigShot, 230, 240, 100);
  for (int frame = 0; frame < 3; ++frame) {
    UpdateShooterEnemyBoxes();
    HitShooterEnemies();
  }
  EXPECT_EQ(near.hp, 700);
  EXPECT_EQ(far.hp, 700);
  EXPECT_EQ(big.alive, 1);
  EXPECT_EQ(near.hitKind, kBigShot);
  EXPECT_EQ(Player.score, 60);
}

TEST_F(ShooterEnemies, OnlyBelowZeroHitPointsIsTheEnd) {
  Enemy& zero = Enter(99, 200, 240, 0);
  Enemy& below = Enter(99, 300, 240, -1);
  ScreenBrightness = 40;
  ClearSoundRequests();
  FinishShooterEnemies();
  EXPECT_EQ(zero.state, kEnemyActive);
  EXPECT_EQ(below.state, kEnemyFree);
  EXPECT_EQ(ScreenBrightness, 255);
  EXPECT_EQ(SoundRequest[SeEnemyDeath], 1);
  EXPECT_EQ(CountEffects(kEffectBurstFragment), 10);
  EXPECT_EQ(CountEffects(kEffectBurstFlash), 1);
}

// Move, box, hit and finish in one frame: a shot that takes the last hit
// points ends the enemy in the same frame, where the enemy has moved to.
TEST_F(ShooterEnemies, TheFrameMovesBoxesHitsAndFinishes) {
  Enemy& e = Enter(0, 320, 240, 1);
  PlaceShot(kSmallShot, 300, 240, 2);
  UpdateShooterEnemies();
  EXPECT_EQ(e.state, kEnemyFree);
  EXPECT_EQ(e.x, 315);
  EXPECT_EQ(e.box.x1, 295);
  EXPECT_EQ(e.hp, -1);
}

TEST_F(ShooterEnemies, TheLowestFreeSlotIsTaken) {
  EXPECT_EQ(FindFreeEnemySlot(), 0);
  EnemyTable[0].state = kEnemyActive;
  EnemyTable[2].state = kEnemyRecovering;
  EXPECT_EQ(FindFreeEnemySlot(), 1);
  for (Enemy& e : EnemyTable) e.state = kEnemyActive;
  EXPECT_EQ(FindFreeEnemySlot(), -1);
}

}  // namespace
