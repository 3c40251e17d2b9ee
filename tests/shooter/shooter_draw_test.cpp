// What the shooting stage shows of the ship, its enemies and its boss: the
// cell for the clock, the blinking of what was hit and the mirroring.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform_fixture.h"
#include "shooter/shooter_world.h"

namespace {

using platform_test::Argb;

// A colour of its own for each picture a test loads; 0 is "nothing drawn".
uint32_t Colour(int k) { return Argb(255, 40 + 20 * k, 200 - 15 * k, 60 + 9 * k); }

constexpr int kNothing = -1;

class ShooterDrawing : public platform_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    shooter_test::ResetShooterWorld();
  }
  // The handles die with the back end: no later test may draw with them.
  void TearDown() override {
    for (int c = 0; c < kShipCells; ++c) ShipFlyCells[c] = ShipUpCells[c] = ShipDownCells[c] = 0;
    for (auto& set : EnemyImages) {
      for (int& cell : set) cell = 0;
    }
    for (int c = 0; c < kShooterBossCells; ++c) {
      ShooterBossGlideCells[c] = ShooterBossRiseDiveCells[c] = 0;
    }
    HeadlessTest::TearDown();
  }

  int Picture(int k, int size = 32) {
    return SolidImage("c" + std::to_string(k) + ".png", size, size, Colour(k));
  }

  // The colour at (320, 240), as the number of the picture that made it.
  int DrawnAtCentre(void (*draw)()) {
    platform::ClearScreen();
    draw();
    const uint32_t p = Pixel(320, 240) & 0xFFFFFF;
    if (p == 0) return kNothing;
    for (int k = 0; k < 40; ++k) {
      if ((Colour(k) & 0xFFFFFF) == p) return k;
    }
    ADD_FAILURE() << "a colour no picture has: " << std::hex << p;
    return kNothing;
  }
};

// Pictures 0..3 are the level cells, 10..13 the upward ones, 20..23 the
// downward ones.
TEST_F(ShooterDrawing, TheShipShowsTheCellOfItsPoseAndBlinksWhileHurt) {
  for (int c = 0; c < kShipCells; ++c) {
    ShipFlyCells[c] = Picture(c);
    ShipUpCells[c] = Picture(10 + c);
    ShipDownCells[c] = Picture(20 + c);
  }
  struct Case {
    int state, pose, timer;
    int picture;
  };
  const Case cases[] = {
      {kPlayerNormal, kShipFlyLevel, 0, 0},
      {kPlayerNormal, kShipFlyLevel, 4, 0},
      {kPlayerNormal, kShipFlyLevel, 5, 1},
      {kPlayerNormal, kShipFlyLevel, 19, 3},
      {kPlayerNormal, kShipFlyLevel, 20, 0},
      {kPlayerNormal, kShipFlyUp, 10, 12},
      {kPlayerNormal, kShipFlyDown, 15, 23},
      {kPlayerNormal, kShipFlyDown, 47, 21},
      {kPlayerNormal, 7, 15, 0},  // any other pose: the first level cell
      // Hurt or recovering, it shows on odd frames only.
      {kPlayerHurt, kShipFlyLevel, 8, kNothing},
      {kPlayerHurt, kShipFlyLevel, 9, 1},
      {kPlayerRecovering, kShipFlyUp, 10, kNothing},
      {kPlayerRecovering, kShipFlyUp, 11, 12},
      {kPlayerDead, kShipFlyLevel, 9, kNothing},
  };
  Player.x = 320;
  Player.y = 240;
  for (const Case& c : cases) {
    Player.state = c.state;
    Player.pose = c.pose;
    Player.stateTimer = c.timer;
    EXPECT_EQ(DrawnAtCentre(DrawShip), c.picture)
        << "state " << c.state << " pose " << c.pose << " timer " << c.timer;
  }
}

// Left half one colour, right half another: the pictures face left and are
// turned round for whatever faces right.
TEST_F(ShooterDrawing, WhatFacesRightIsMirrored) {
  const int halves =
      MakeImage("halves.png", 64, 64, [](int x, int) { return x < 32 ? Colour(1) : Colour(2); });
  ShipFlyCells[0] = halves;
  Player.state = kPlayerNormal;
  Player.pose = kShipFlyLevel;
  Player.x = 320;
  Player.y = 240;
  EnemyImages[0][0] = halves;
  Enemy& e = EnemyTable[0];
  e.state = kEnemyActive;
  e.x = 320;
  e.y = 240;
  ShooterBossGlideCells[0] = halves;
  Boss.state = kBossFighting;
  Boss.pose = kShooterBossGlide;
  Boss.x = 320;
  Boss.y = 240;
  struct Subject {
    const char* name;
    void (*draw)();
    void (*face)(bool right);
  };
  const Subject subjects[] = {
      {"ship", DrawShip, [](bool right) { Player.facingRight = right ? 1 : 0; }},
      {"enemy", DrawShooterEnemies, [](bool right) { EnemyTable[0].mirror = right ? 1 : 0; }},
      {"boss", DrawShooterBoss, [](bool right) { Boss.facingRight = right ? 1 : 0; }},
  };
  for (const Subject& s : subjects) {
    s.face(false);
    platform::ClearScreen();
    s.draw();
    EXPECT_EQ(Pixel(300, 240), Colour(1)) << s.name;
    EXPECT_EQ(Pixel(340, 240), Colour(2)) << s.name;
    s.face(true);
    platform::ClearScreen();
    s.draw();
    EXPECT_EQ(Pixel(300, 240), Colour(2)) << s.name;
    EXPECT_EQ(Pixel(340, 240), Colour(1)) << s.name;
  }
}

TEST_F(ShooterDrawing, AnEnemyHitBlinksOnItsCounterAndOnlyThreeImageSetsShow) {
  for (int set = 0; set < 3; ++set) {
    for (int cell = 0; cell < 3; ++cell) EnemyImages[set][cell] = Picture(10 * set + cell);
  }
  struct Case {
    int state, imageSet, cell, counter;
    int picture;
  };
  const Case cases[] = {
      {kEnemyActive, 0, 0, 0, 0},
      {kEnemyActive, 0, 2, 7, 2},
      {kEnemyActive, 1, 1, 4, 11},
      {kEnemyActive, 2, 2, 5, 22},
      {kEnemyRecovering, 1, 0, 6, kNothing},
      {kEnemyRecovering, 1, 0, 7, 10},
      {kEnemyHurt, 2, 1, 0, kNothing},
      {kEnemyHurt, 2, 1, 1, 21},
      {kEnemyActive, 3, 0, 1, kNothing},
      {kEnemyActive, -1, 0, 1, kNothing},
      {kEnemyFree, 0, 0, 1, kNothing},
  };
  for (const Case& c : cases) {
    Enemy& e = EnemyTable[5];
    e = Enemy{};
    e.state = c.state;
    e.imageSet = c.imageSet;
    e.cell = c.cell;
    e.counter = c.counter;
    e.x = 320;
    e.y = 240;
    EXPECT_EQ(DrawnAtCentre(DrawShooterEnemies), c.picture)
        << "state " << c.state << " set " << c.imageSet << " counter " << c.counter;
  }
}

// Glide cells 0..3, rise-and-dive cells 10..13.
TEST_F(ShooterDrawing, TheBossShowsTheCellOfItsClockAndBlinksWhileStunned) {
  for (int c = 0; c < kShooterBossCells; ++c) {
    ShooterBossGlideCells[c] = Picture(c, 64);
    ShooterBossRiseDiveCells[c] = Picture(10 + c, 64);
  }
  struct Case {
    int state, pose, frame;
    int picture;
  };
  const Case cases[] = {
      {kBossFighting, kShooterBossGlide, 0, 0},
      {kBossFighting, kShooterBossGlide, 6, 1},
      {kBossFighting, kShooterBossGlide, 39, 3},
      {kBossFighting, 0, 12, 2},  // pose 0 glides too
      {kBossFighting, kShooterBossRise, 5, 11},
      {kBossFighting, kShooterBossDive, 918, 13},
      {kBossFighting, 2, 5, kNothing},  // no picture for other poses
      {kBossStunned, kShooterBossGlide, 10, kNothing},
      {kBossStunned, kShooterBossGlide, 11, 2},
      {kBossRecovering, kShooterBossDive, 4, kNothing},
      {kBossRecovering, kShooterBossDive, 3, 10},
      {kBossDefeated, kShooterBossGlide, 1, kNothing},
  };
  Boss.x = 320;
  Boss.y = 240;
  for (const Case& c : cases) {
    Boss.state = c.state;
    Boss.pose = c.pose;
    Boss.frame = c.frame;
    EXPECT_EQ(DrawnAtCentre(DrawShooterBoss), c.picture)
        << "state " << c.state << " pose " << c.pose << " frame " << c.frame;
  }
}

}  // namespace
