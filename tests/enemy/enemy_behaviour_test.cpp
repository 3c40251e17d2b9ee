// The five behaviours against a player put at chosen distances, and the
// four reactions frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "enemy/combat_world.h"

namespace {

using combat_test::CombatTest;
using combat_test::PlaceEnemy;
using stage_test::AddSegment;

constexpr int kSlot = 9;
constexpr double kX = 3000, kY = 700;
// NaN compares unequal even to itself, so a case holding it has to be recognised with std::isnan.
// The whole-number fields need a marker of their own, kAnyInt.
constexpr double kAny = std::numeric_limits<double>::quiet_NaN();
constexpr int kAnyInt = -99;

struct ThinkCase {
  std::string name;
  int type;
  // Handed to PlaceEnemy as the start frame, so the behaviour sees the enemy at this point of its
  // cycle.
  int counter;
  double dx, dy;  // the player from the enemy
  // Chosen to differ from the expected speed where the behaviour should set one, and equal to it
  // where the speed should be left as it was.
  double vx;      // before the step
  // After the step (kAny / kAnyInt: not looked at).
  double expectVx;
  double expectVy;
  int mirror;
  bool fires;
  int cell;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const ThinkCase& c, std::ostream* os) { *os << c.name; }

class Behaviour : public CombatTest, public ::testing::WithParamInterface<ThinkCase> {};

// One call of the behaviour is tested on its own, without UpdateEnemies, so no movement or floor
// contact mixes into the result. The vy of 0.25 and the cell of 3 are set beforehand as marks: an
// expected vy of 0.25 in the table means that the behaviour left the vertical speed alone.
TEST_P(Behaviour, MovesFacesAndFiresAsItsTypeSays) {
  const ThinkCase& c = GetParam();
  Enemy& e = PlaceEnemy(kSlot, c.type, kX, kY, 30, 40, c.counter);
  e.vx = c.vx;
  e.vy = 0.25;
  e.cell = 3;
  Player.x = kX + c.dx;
  Player.y = kY + c.dy;
  // The type is the index into the table, so the order of EnemyBehaviours has to agree with the
  // type constants.
  EnemyBehaviours[c.type](kSlot);

  if (!std::isnan(c.expectVx)) {
    EXPECT_DOUBLE_EQ(e.vx, c.expectVx);
  }
  if (!std::isnan(c.expectVy)) {
    EXPECT_DOUBLE_EQ(e.vy, c.expectVy);
  }
  if (c.mirror != kAnyInt) {
    EXPECT_EQ(e.mirror, c.mirror);
  }
  if (c.cell != kAnyInt) {
    EXPECT_EQ(e.cell, c.cell);
  }
  EXPECT_EQ(e.angle, 0);
  // With no other group in use, a shot's group lands in the first place of the pool. A case that
  // doesn't fire must leave that place in some state other than firing.
  const BulletGroup& g = BulletGroupPool[0];
  EXPECT_EQ(g.state == kGroupFiring, c.fires);
  if (c.fires) {
    EXPECT_EQ(g.owner, kSlot);
    EXPECT_EQ(g.pattern, 1);
  }
  const bool floats = c.type == kDrifter || c.type == kTurret || c.type == kStalker;
  EXPECT_EQ(e.floating, floats ? 1 : 0);
}

// The cells of the drifter and hopper rows fit counter / 10 % 4 on the whole counter, not on the
// place in the cycle: 100 gives 2 but 1000 gives 0, though 1000 % 900 is 100 as well and the speed
// is the same 0.5. The stalker adds to its speed along the line to the player, 0.1 towards and
// 0.01 away: from vx 1, a player 300 to the right gives 1.1, and one 150 to the left gives 1.01.
// At (-210, -210) the distance is about 297, and each axis gets 0.1 * sqrt(0.5).
INSTANTIATE_TEST_SUITE_P(
    Types, Behaviour,
    ::testing::Values(
        // Drifter: the far cycle of 900 frames, height kept (vy 0).
        ThinkCase{"DrifterFar100", kDrifter, 100, 500, 0, 9, 0.5, 0, 1, false, 2},
        ThinkCase{"DrifterFar250", kDrifter, 250, 500, 0, 9, -1, 0, 0, false, 1},
        ThinkCase{"DrifterFar350", kDrifter, 350, 500, 0, 9, 0, 0, 1, false, 3},
        ThinkCase{"DrifterFar450", kDrifter, 450, 500, 0, 9, 1, 0, 1, false, 1},
        ThinkCase{"DrifterFar550", kDrifter, 550, 500, 0, 9, 0, 0, 1, false, 3},
        ThinkCase{"DrifterFar700", kDrifter, 700, 500, 0, 9, -0.33, 0, 0, false, 2},
        ThinkCase{"DrifterFarNextCycle", kDrifter, 1000, -500, 0, 9, 0.5, 0, 1, false, 0},
        // Near: stops, faces the player, fires at 300, 400, 500; exactly 200
        // away is near.
        ThinkCase{"DrifterAt200Fires", kDrifter, 300, 200, 0, 9, 0, 0, 1, true, 2},
        ThinkCase{"DrifterJustPast200IsFar", kDrifter, 300, 200.01, 0, 9, 0, 0, 1, false, 2},
        ThinkCase{"DrifterNearLeftFires", kDrifter, 1300, -100, 50, 9, 0, 0, 0, true, 2},
        ThinkCase{"DrifterNear500Fires", kDrifter, 500, 0, 100, 9, 0, 0, 0, true, 2},
        ThinkCase{"DrifterNear350Holds", kDrifter, 350, 100, 0, 9, 0, 0, 1, false, 3},
        ThinkCase{"DrifterNear600Holds", kDrifter, 600, 100, 0, 9, 0, 0, 1, false, 0},
        // Turret: keeps its speed and facing; fires within 200 (not at 200)
        // every 120 frames.
        ThinkCase{"TurretFires", kTurret, 240, 199, 0, 0.7, 0.7, 0.25, 0, true, 0},
        ThinkCase{"TurretAt200Holds", kTurret, 240, 0, -200, 0.7, 0.7, 0.25, 0, false, 0},
        ThinkCase{"TurretOffBeatHolds", kTurret, 241, 50, 0, 0.7, 0.7, 0.25, 0, false, 0},
        // Stalker: closes in between 200 and 400, backs off between 100 and
        // 200, stops within 100 or from 400.
        ThinkCase{"StalkerMidRangeClosesIn", kStalker, 1, 300, 0, 1, 1.1, 0.25, 1, false, 0},
        ThinkCase{"StalkerMidRangeDiagonal", kStalker, 1, -210, -210, 0, -0.1 * std::sqrt(0.5),
                  0.25 - 0.1 * std::sqrt(0.5), 0, false, 0},
        ThinkCase{"StalkerCloseBacksOff", kStalker, 1, -150, 0, 1, 1.01, 0.25, 0, false, 0},
        ThinkCase{"StalkerAt200BacksOffHolds", kStalker, 0, 200, 0, 1, 0.99, 0.25, 1, false, 0},
        ThinkCase{"StalkerAt100Stops", kStalker, 5, 100, 0, 1, 0, 0, 1, false, 0},
        ThinkCase{"StalkerAt400Stops", kStalker, 5, 0, 400, 1, 0, 0, 0, false, 0},
        ThinkCase{"StalkerCloseFires", kStalker, 120, 50, 0, 1, 0, 0, 1, true, 0},
        // Hopper near: the hop at 150 of its 300 frames, the stop at 250.
        ThinkCase{"HopperHopsRight", kHopper, 450, 120, 0, 0, 3, 0.25, 1, false, 1},
        ThinkCase{"HopperHopsLeft", kHopper, 150, -120, 0, 0, -3, 0.25, 0, false, 3},
        ThinkCase{"HopperStops", kHopper, 250, 120, 0, 3, 0, 0.25, kAnyInt, false, 1},
        ThinkCase{"HopperCoasts", kHopper, 200, 120, 0, 3, 3, 0.25, kAnyInt, false, 0},
        ThinkCase{"HopperFarKeepsItsWander", kHopper, 101, 500, 0, -0.2, -0.2, 0.25, 0, false, 2},
        // Leaper: a leap every 70 frames within 300; otherwise it waits.
        ThinkCase{"LeaperLeapsRight", kLeaper, 140, 299, 0, 0, 3, -10, 1, false, 1},
        ThinkCase{"LeaperLeapsLeft", kLeaper, 0, -100, 0, 0, -3, -10, 0, false, 1},
        ThinkCase{"LeaperLands", kLeaper, 60, 100, 0, 3, 0, 0.25, kAnyInt, false, 0},
        ThinkCase{"LeaperInTheAir", kLeaper, 30, 100, 0, 3, 3, 0.25, kAnyInt, false, 3},
        ThinkCase{"LeaperAt300Waits", kLeaper, 0, 300, 0, 3, 0, 0.25, kAnyInt, false, 0}),
    [](const auto& info) { return info.param.name; });

// The height at which it was placed is its home. y grows downwards, so 3 more is below home and
// the rise is a negative vy.
TEST_F(CombatTest, ADrifterBelowItsHomeRises) {
  Enemy& e = PlaceEnemy(kSlot, kDrifter, kX, kY);
  e.y = kY + 3;
  ThinkDrifter(kSlot);
  EXPECT_EQ(e.vy, -0.5);
  EXPECT_EQ(e.jumpPending, 1);
}

// The counter goes through multiples of 100, where a new wander speed may be picked; the
// HopperFarKeepsItsWander row shows it kept at 101. ResetCombat seeds the random numbers with a
// fixed value, so whether both directions turn up within 40 rounds doesn't vary from run to run.
TEST_F(CombatTest, AFarHopperWandersSlowlyFacingItsWay) {
  Enemy& e = PlaceEnemy(kSlot, kHopper, kX, kY);
  Player.x = kX + 500;
  bool left = false, right = false;
  for (int cycle = 0; cycle < 40; ++cycle) {
    e.counter = 100 * cycle;
    ThinkHopper(kSlot);
    EXPECT_LE(std::fabs(e.vx), 0.5);
    EXPECT_EQ(e.mirror, e.vx >= 0 ? 1 : 0);
    left = left || e.vx < 0;
    right = right || e.vx > 0;
  }
  EXPECT_TRUE(left && right);
}

// On a floor a hop leaves at once; in the air at frame 150 the landing eats
// the request.
TEST_F(CombatTest, AHopperHopsOnlyFromTheGround) {
  // The floor is at y 1000. The enemy's half height is 20, so a centre at 981 puts its bottom at
  // 1001, one pixel into the floor. Both passes get the sideways speed of 3; only the lift of -10
  // depends on whether it was falling.
  AddSegment(0, 1000, 20000, 1000);
  Player.x = kX + 100;
  Player.y = 1000 - 30;
  for (const double fall : {0.0, 2.0}) {
    Enemy& e = PlaceEnemy(kSlot, kHopper, kX, 1000 - 20 + 1, 30, 40, 150);
    e.vy = fall;
    UpdateEnemies();
    EXPECT_EQ(e.vy, fall == 0 ? -10 : 0) << fall;
    EXPECT_EQ(e.vx, 3);
    // Gives the slot back before the next pass places a fresh enemy in it.
    e.state = kEnemyFree;
  }
}

struct ReactionCase {
  std::string name;
  int hitKind;
  // The push is a size without direction, applied away from the player. The jump is signed,
  // negative being upwards.
  double push, jump;
  // A launch writes the jump speed into vy at once; without it only the jump request is made and
  // vy stays as it was.
  bool launches, spins;
  // Both stop frames are inclusive. At endAt the state becomes next and the counter returns to 0.
  int stopFrom, stopTo, endAt, next;
};

void PrintTo(const ReactionCase& c, std::ostream* os) { *os << c.name; }

class Reaction : public CombatTest, public ::testing::WithParamInterface<ReactionCase> {};

// Frame by frame on the enemy's counter, with the player to its right.
TEST_P(Reaction, FollowsItsTimeline) {
  // Every field is set again before each call, so a value that differs from its mark was written
  // by that one call at frame t and not carried over from an earlier one. The loop includes endAt,
  // the only frame at which the state may change.
  const ReactionCase& c = GetParam();
  Enemy& e = PlaceEnemy(kSlot, kDrifter, kX, kY);
  Player.x = kX + 50;
  for (int t = 0; t <= c.endAt; ++t) {
    SCOPED_TRACE("frame " + std::to_string(t));
    e.state = kEnemyHurt;
    e.hitKind = c.hitKind;
    e.counter = t;
    e.floating = 1;
    e.vx = 7;
    e.vy = 0.25;
    e.angle = 9;
    e.jumpPending = 0;
    e.jumpSpeed = 0;
    EnemyReactions[c.hitKind](kSlot);
    EXPECT_EQ(e.floating, 0);
    if (t == 1) {
      // The player stands to the right, so the push goes left.
      EXPECT_EQ(e.vx, -c.push);
      EXPECT_EQ(e.jumpPending, 1);
      EXPECT_EQ(e.jumpSpeed, c.jump);
      EXPECT_EQ(e.vy, c.launches ? c.jump : 0.25);
    } else {
      EXPECT_EQ(e.vx, t >= c.stopFrom && t <= c.stopTo ? 0 : 7);
      EXPECT_EQ(e.jumpPending, 0);
      EXPECT_EQ(e.vy, 0.25);
    }
    const bool spinning = c.spins && t >= 2 && t <= 59;
    // Twenty steps make a full turn: at t = 25 the angle is 5 * 0.314159263, a quarter turn.
    // Outside frames 2 to 59 the mark of 9 must survive.
    EXPECT_DOUBLE_EQ(e.angle, spinning ? (t % 20) * 0.314159263 : 9);
    EXPECT_EQ(e.state, t == c.endAt ? c.next : kEnemyHurt);
    EXPECT_EQ(e.counter, t == c.endAt ? 0 : t);
  }
}

// The knocks that end at 10 go straight back to active; the longer ones pass through recovering
// first. For the two launches vx is forced to 0 only from 60 to 119, and from 120 to 180 it is
// left alone again.
INSTANTIATE_TEST_SUITE_P(Kinds, Reaction,
                         ::testing::Values(ReactionCase{"JabKnockShort", kAttackJab, 5, -3, false,
                                                        false, 5, 9, 10, kEnemyActive},
                                           ReactionCase{"HuckKnockShort", kAttackHuck, 5, -3, false,
                                                        false, 5, 9, 10, kEnemyActive},
                                           ReactionCase{"HikenKnockStagger", kAttackHiken, 0.5, -3,
                                                        false, false, 5, 9, 30, kEnemyRecovering},
                                           ReactionCase{"GeyserKnockLaunch", kAttackGeyser, 2, -10,
                                                        true, true, 60, 119, 180, kEnemyRecovering},
                                           ReactionCase{"JumpAttackKnockBlast", kAttackJump, 10, -5,
                                                        true, true, 60, 119, 180,
                                                        kEnemyRecovering}),
                         [](const auto& info) { return info.param.name; });

// The mirror image of the timeline test: with the player on the left, the same push of 10 comes
// out positive.
TEST_F(CombatTest, ThePushIsAwayFromThePlayer) {
  Enemy& e = PlaceEnemy(kSlot, kDrifter, kX, kY);
  Player.x = kX - 50;
  e.state = kEnemyHurt;
  e.hitKind = kAttackJump;
  e.counter = 1;
  KnockBlast(kSlot);
  EXPECT_EQ(e.vx, 10);
}

// A Hiken hitting every fifth frame never lets the stagger run its 30
// frames. Its hits come at frames 31, 36, ..., 81, where its box goes; the
// stagger then ends 30 frames later and the recovery 31 after that.
TEST_F(CombatTest, AHikenKeepsItsTargetStaggered) {
  AddSegment(0, combat_test::kPlayerY + 20, 20000, combat_test::kPlayerY + 20);
  // 500 hit points are plenty for the enemy to outlast all the hits, so defeat doesn't cut the
  // stagger short.
  Enemy& e = PlaceEnemy(kSlot, kTurret, combat_test::kPlayerX + 200, combat_test::kPlayerY, 500);
  StartHiken();
  int hurtFrames = 0;
  // f counts from 0, so the first hit, in frame 31, comes at f = 30 and the last, in frame 81, at
  // f = 80. The attack step runs before the enemy steps, so a hit counts in the frame its box
  // arrives.
  for (int f = 0; f < 90; ++f) {
    combat_test::AttackFrame();
    combat_test::EnemySteps();
    hurtFrames += e.state == kEnemyHurt;
  }
  EXPECT_EQ(PlayerAttack.active, 0);
  // Hurt without a gap from f = 30 to f = 89, which is 60 of the 90 frames.
  EXPECT_EQ(hurtFrames, 90 - 30);
  // Hits at 31, 36, ..., 81 are (81 - 31) / 5 + 1 = 11, each taking one point.
  EXPECT_EQ(e.hp, 500 - 11);
  // The attack is over, so only the enemy steps go on. After f = 109 the stagger has one frame
  // left, and f = 110 ends it.
  for (int f = 90; f < 110; ++f) combat_test::EnemySteps();
  EXPECT_EQ(e.state, kEnemyHurt);
  for (int f = 110; f < 141; ++f) combat_test::EnemySteps();
  EXPECT_EQ(e.state, kEnemyRecovering);
  // This is f = 141, 31 frames after the recovery began at f = 110.
  combat_test::EnemySteps();
  EXPECT_EQ(e.state, kEnemyActive);
}

}  // namespace
