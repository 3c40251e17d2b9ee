// The enemy table: spawning from the placement rows, the hit test, the
// ground physics, falling out, defeat and drawing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "enemy/combat_world.h"
#include "math/trig.h"

namespace {

using combat_test::AttackFrame;
using combat_test::CombatTest;
using combat_test::CountEffects;
using combat_test::EnemySteps;
using combat_test::kPlayerX;
using combat_test::kPlayerY;
using combat_test::PlaceEnemy;
using stage_test::AddSegment;

// A type with no behaviour, so that only the shared steps move it.
constexpr int kInert = 9;

EnemyPlacement Row(int slot, double x, double y, int hp, double width = 40, double height = 60) {
  EnemyPlacement row;
  row.slot = slot;
  row.type = kHopper;
  row.imageSet = 3;
  row.x = x;
  row.y = y;
  row.hitPoints = hp;
  row.width = width;
  row.height = height;
  row.startFrame = 25;
  return row;
}

using Spawning = CombatTest;

TEST_F(Spawning, FillsTheSlotFromItsRowAndKeepsTheRest) {
  Enemy& e = EnemyTable[7];
  e.deathTimer = 5;
  e.jumpPending = 1;
  e.jumpSpeed = -3;
  e.hitKind = kAttackGeyser;
  e.bulletPattern = 1;
  e.cell = 2;
  e.vx = 4;
  e.mirror = 1;
  e.angle = 1.5;
  EnemyPlacements[0] = Row(7, 1500, 700, 30);
  SpawnSectionEnemies();

  EXPECT_EQ(e.state, kEnemyActive);
  EXPECT_EQ(e.type, kHopper);
  EXPECT_EQ(e.imageSet, 3);
  EXPECT_EQ(e.hp, 30);
  EXPECT_EQ(e.counter, 25);
  EXPECT_EQ(e.x, 1500);
  EXPECT_EQ(e.homeX, 1500);
  EXPECT_EQ(e.y, 700);
  EXPECT_EQ(e.homeY, 700);
  EXPECT_EQ(e.vx, 0);
  EXPECT_EQ(e.mirror, 0);
  EXPECT_EQ(e.angle, 0);
  EXPECT_EQ(e.box.x1, 1480);
  EXPECT_EQ(e.box.y1, 670);
  EXPECT_EQ(e.box.x2, 1520);
  EXPECT_EQ(e.box.y2, 730);
  // Each foot reaches exactly down to the bottom of the box.
  EXPECT_EQ(e.feet[0].x, 1480);
  EXPECT_EQ(e.feet[1].x, 1520);
  EXPECT_EQ(e.feet[0].y, 715);
  EXPECT_EQ(e.feet[1].radius, 15);
  EXPECT_EQ(e.deathTimer, 5);
  EXPECT_EQ(e.jumpPending, 1);
  EXPECT_EQ(e.jumpSpeed, -3);
  EXPECT_EQ(e.hitKind, kAttackGeyser);
  EXPECT_EQ(e.bulletPattern, 1);
  EXPECT_EQ(e.cell, 2);
}

TEST_F(Spawning, TheFirstRowNamingASlotWins) {
  EnemyPlacements[0] = Row(3, 1500, 700, 30);
  EnemyPlacements[1] = Row(3, 1800, 700, 99);
  SpawnSectionEnemies();
  EXPECT_EQ(EnemyTable[3].x, 1500);
  EXPECT_EQ(EnemyTable[3].hp, 30);
}

// Entering the section again: the survivor stays as it is; the defeated
// and the fallen come back at their placement with their placement hp.
TEST_F(Spawning, ReEntryBringsBackOnlyFreeSlots) {
  EnemyPlacements[0] = Row(1, 1500, 700, 30);
  EnemyPlacements[1] = Row(2, 1600, 700, 30);
  EnemyPlacements[2] = Row(4, 1700, 700, 30);
  SpawnSectionEnemies();
  Enemy& survivor = EnemyTable[1];
  survivor.x = 1550;
  survivor.hp = 12;
  survivor.state = kEnemyHurt;
  EnemyTable[2].hp = -3;
  EnemyTable[2].x = 1000;
  EnemyTable[2].state = kEnemyFree;
  EnemyTable[4].y = 1600;
  EnemyTable[4].state = kEnemyFree;

  SpawnSectionEnemies();
  EXPECT_EQ(survivor.state, kEnemyHurt);
  EXPECT_EQ(survivor.x, 1550);
  EXPECT_EQ(survivor.hp, 12);
  EXPECT_EQ(EnemyTable[2].state, kEnemyActive);
  EXPECT_EQ(EnemyTable[2].x, 1600);
  EXPECT_EQ(EnemyTable[2].hp, 30);
  EXPECT_EQ(EnemyTable[4].y, 700);
}

// All-zero rows (a file with fewer rows than the table) make no enemy, so
// a section without enemies opens at once.
TEST_F(Spawning, UnfilledRowsSpawnNothingAndAnEmptySectionClears) {
  SpawnSectionEnemies();
  for (const Enemy& e : EnemyTable) ASSERT_EQ(e.state, kEnemyFree);
  CheckSectionCleared();
  EXPECT_EQ(SectionCleared, 1);

  // Size or hit points make it an enemy, wherever it stands.
  EnemyPlacements[0] = Row(0, 0, 0, 5, 0, 0);
  SpawnSectionEnemies();
  EXPECT_EQ(EnemyTable[0].state, kEnemyActive);
}

TEST_F(Spawning, SlotsOutsideTheTableAreSkipped) {
  EnemyPlacements[0] = Row(kEnemySlots, 1500, 700, 30);
  EnemyPlacements[1] = Row(-1, 1500, 700, 30);
  SpawnSectionEnemies();
  for (const Enemy& e : EnemyTable) EXPECT_EQ(e.state, kEnemyFree);
}

// The frame counter starts at the row's start frame; one from a broken
// placement file near the end of the int range stops there.
TEST_F(Spawning, TheCounterStartsAtTheStartFrameAndStopsAtTheRangesEnd) {
  struct Case {
    int startFrame;
    int afterTwoTicks;
  };
  const Case cases[] = {{0, 2},
                        {25, 27},
                        {-7, -5},
                        {INT_MAX - 2, INT_MAX},
                        {INT_MAX - 1, INT_MAX},
                        {INT_MAX, INT_MAX}};
  for (const Case& c : cases) {
    ClearEnemyTable();
    ClearEnemyPlacements();
    EnemyPlacements[0] = Row(4, 1500, 700, 30);
    EnemyPlacements[0].type = kInert;
    EnemyPlacements[0].startFrame = c.startFrame;
    SpawnSectionEnemies();
    ASSERT_EQ(EnemyTable[4].counter, c.startFrame);
    TickEnemies();
    TickEnemies();
    EXPECT_EQ(EnemyTable[4].counter, c.afterTwoTicks) << c.startFrame;
  }
}

// An enemy at hp -1 goes on the 121st frame after the last hit, with a
// burst, the death sound and full brightness; every hit restarts the count.
TEST_F(CombatTest, DefeatComes121FramesAfterTheLastHit) {
  AddSegment(0, kPlayerY + 20, 20000, kPlayerY + 20);
  Enemy& e = PlaceEnemy(3, kInert, kPlayerX + 40, kPlayerY, 0);
  const auto frame = [](bool press) {
    AttackFrame(press);
    ClearSoundRequests();
    EnemySteps();
  };
  frame(true);
  ASSERT_EQ(e.hp, -1);
  for (int k = 1; k <= 60; ++k) frame(false);
  // A second Jab, after the first has ended.
  frame(true);
  ASSERT_EQ(e.hp, -2);
  ASSERT_EQ(e.deathTimer, 1);
  ScreenBrightness = 40;
  for (int k = 1; k <= 120; ++k) {
    frame(false);
    ASSERT_NE(e.state, kEnemyFree) << k;
  }
  EXPECT_EQ(CountEffects(kEffectBurstFragment), 0);
  frame(false);
  EXPECT_EQ(e.state, kEnemyFree);
  EXPECT_EQ(SoundRequest[SeEnemyDeath], 1);
  EXPECT_EQ(ScreenBrightness, 255);
  EXPECT_EQ(CountEffects(kEffectBurstFragment), 10);
  EXPECT_EQ(CountEffects(kEffectBurstFlash), 1);
}

TEST_F(CombatTest, ZeroHitPointsIsNoDefeat) {
  Enemy& e = PlaceEnemy(3, kTurret, kPlayerX + 1000, kPlayerY, 0);
  for (int k = 0; k < 300; ++k) EnemySteps();
  EXPECT_EQ(e.state, kEnemyActive);
}

TEST_F(CombatTest, FallingPastTheMapRemovesTheEnemySilently) {
  Enemy& e = PlaceEnemy(3, kInert, 500, 1520);
  e.floating = 1;
  e.vy = 11;
  EnemySteps();
  EXPECT_EQ(e.y, 1531);
  EXPECT_EQ(e.state, kEnemyActive);
  EnemySteps();
  EXPECT_EQ(e.state, kEnemyFree);
  EXPECT_EQ(e.counter, 2);
  EXPECT_EQ(SoundRequest[SeEnemyDeath], 0);
  EXPECT_EQ(CountEffects(kEffectBurstFragment), 0);
}

// Landing on a slope: only the centre is snapped onto the line; the speed
// turns along it; the box and the feet follow the velocity alone.
TEST_F(CombatTest, LandingOnASlopeSnapsTheCentreOnly) {
  const int s = AddSegment(0, 1000, 2000, 800);
  const StageSegment& slope = StageSegments[s];
  const double lineY = LineHeightAt(slope, 1000);  // 900
  // The right foot reaches 10 pixels into the line, the left one not.
  Enemy& e = PlaceEnemy(3, kInert, 1000, lineY - 30 + 2, 30, 60);
  e.vx = 2;
  e.vy = 3;
  e.jumpPending = 1;
  const Box box = e.box;
  UpdateEnemies();
  ASSERT_EQ(e.jumpPending, 0);
  const double a = slope.angle;
  EXPECT_DOUBLE_EQ(e.vx, trig::Cos(a) * 2);
  EXPECT_DOUBLE_EQ(e.vy, trig::Sin(a) * 2);
  EXPECT_DOUBLE_EQ(e.y, lineY - 30 + e.vy);
  EXPECT_DOUBLE_EQ(e.x, 1000 + e.vx);
  MoveEnemyBoxes();
  EXPECT_DOUBLE_EQ(e.box.y1, box.y1 + e.vy);
}

TEST_F(CombatTest, WallsStopMotionIntoThem) {
  AddSegment(1100, 0, 1100, 2000);
  Enemy& e = PlaceEnemy(3, kInert, 1080, 500);
  e.floating = 1;
  e.vx = 2;
  UpdateEnemies();
  EXPECT_EQ(e.vx, 0);
  // Away from it is free.
  e.vx = -2;
  UpdateEnemies();
  EXPECT_EQ(e.vx, -2);
}

TEST_F(CombatTest, GravityUnlessFloatingAndJumpsFromTheFloor) {
  Enemy& falling = PlaceEnemy(1, kInert, 500, 100);
  falling.vy = 11.8;
  Enemy& floating = PlaceEnemy(2, kInert, 800, 100);
  floating.floating = 1;
  floating.vy = -3;
  UpdateEnemies();
  EXPECT_EQ(falling.vy, 12);
  EXPECT_EQ(floating.vy, -3);

  // Resting on a floor with a jump pending: off it goes at jumpSpeed.
  AddSegment(0, 1000, 20000, 1000);
  Enemy& jumper = PlaceEnemy(3, kInert, 1500, 1000 - 30 + 1, 30, 60);
  jumper.jumpPending = 1;
  jumper.jumpSpeed = -7;
  UpdateEnemies();
  EXPECT_EQ(jumper.vy, -7);
}

// A Recovering enemy is neither hit nor tested in the frame it comes back.
TEST_F(CombatTest, RecoveringEnemiesAreNotHit) {
  Enemy& e = PlaceEnemy(3, kTurret, kPlayerX + 40, kPlayerY);
  e.state = kEnemyRecovering;
  e.counter = 30;
  StartGeyser();
  PlayerAttack.frame = 40;
  e.counter = 30;
  HitEnemies();
  EXPECT_EQ(e.state, kEnemyRecovering);
  e.counter = 31;
  HitEnemies();
  EXPECT_EQ(e.state, kEnemyActive);
  EXPECT_EQ(e.hp, 30);
  e.counter = 40;
  HitEnemies();
  EXPECT_EQ(e.state, kEnemyHurt);
}

// Touching counts even when the rule does not: the reaction of an earlier
// Huck turns into the Hiken's stagger with the counter it has.
TEST_F(CombatTest, EveryTouchSetsTheHitKind) {
  Enemy& e = PlaceEnemy(3, kTurret, kPlayerX + 40, kPlayerY);
  e.state = kEnemyHurt;
  e.hitKind = kAttackHuck;
  e.counter = 3;
  StartHiken();
  PlayerAttack.frame = 10;
  HitEnemies();
  EXPECT_EQ(e.hitKind, kAttackHiken);
  EXPECT_EQ(e.counter, 3);
  EXPECT_EQ(e.hp, 30);

  // A kind outside the table touches and does nothing else.
  PlayerAttack.kind = 7;
  HitEnemies();
  EXPECT_EQ(e.hitKind, 7);
  EXPECT_EQ(e.hp, 30);
  UpdateEnemies();  // and runs no reaction
}

TEST_F(CombatTest, TheAttackBoxMustOverlapStrictly) {
  Enemy& e = PlaceEnemy(3, kTurret, kPlayerX + 80, kPlayerY);  // box from 1060
  StartJab();                                                  // to 1060
  PlayerAttack.frame = 1;
  HitEnemies();
  EXPECT_EQ(e.state, kEnemyActive);
  PlayerAttack.right += 0.001;
  HitEnemies();
  EXPECT_EQ(e.state, kEnemyHurt);
}

class EnemyDrawing : public stage_test::HeadlessWorldTest {
 protected:
  void SetUp() override {
    HeadlessWorldTest::SetUp();
    combat_test::ResetCombat();
    // Left half red, right half blue, so a mirrored cell shows.
    std::vector<uint32_t> pixels(96 * 96);
    for (int y = 0; y < 96; ++y) {
      for (int x = 0; x < 96; ++x) pixels[y * 96 + x] = x < 48 ? 0xFFFF0000u : 0xFF0000FFu;
    }
    ASSERT_EQ(platform::SavePixelsAsPng("cell.png", 96, 96, pixels.data()), 0);
    for (auto& set : EnemyImages) {
      for (int& cell : set) cell = platform::LoadImage("cell.png");
    }
    CameraX = 1000;
    CameraY = 500;
  }
  void TearDown() override {
    for (auto& set : EnemyImages) {
      for (int& cell : set) cell = 0;
    }
    HeadlessWorldTest::TearDown();
  }
  // Left and right of the centre of an enemy drawn at screen (320, 240).
  uint32_t LeftOfCentre() { return Pixel(300, 240); }
  uint32_t RightOfCentre() { return Pixel(340, 240); }
};

TEST_F(EnemyDrawing, CellsBlinksAndMirror) {
  Enemy& e = PlaceEnemy(3, kTurret, 1320, 740);
  const auto drawn = [&] {
    platform::ClearScreen();
    DrawEnemies();
    return LeftOfCentre() != 0;
  };
  EXPECT_TRUE(drawn());
  EXPECT_EQ(LeftOfCentre(), 0xFF0000u);
  e.mirror = 1;
  drawn();
  EXPECT_EQ(LeftOfCentre(), 0x0000FFu);
  EXPECT_EQ(RightOfCentre(), 0xFF0000u);

  e.state = kEnemyHurt;
  e.counter = 4;
  EXPECT_FALSE(drawn());
  e.counter = 5;
  EXPECT_TRUE(drawn());
  e.state = kEnemyRecovering;
  EXPECT_TRUE(drawn());

  // Cells and sets that have no picture draw nothing.
  e.state = kEnemyActive;
  e.imageSet = 4;
  e.cell = 1;
  EXPECT_TRUE(drawn());
  e.cell = 2;
  EXPECT_FALSE(drawn());
  e.imageSet = 3;
  e.cell = 4;
  EXPECT_TRUE(drawn());
  e.imageSet = 5;
  e.cell = 0;
  EXPECT_FALSE(drawn());
  e.imageSet = -1;
  EXPECT_FALSE(drawn());
  e.imageSet = 0;
  e.state = 1;
  EXPECT_FALSE(drawn());
}

}  // namespace
