// The per-kind hit rules: what each attack does to an enemy and to the
// boss, and to the attack's power and the player's combo and score.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "enemy/combat_world.h"

namespace {

using combat_test::AttackFrame;
using combat_test::CombatTest;
using combat_test::FirstEffect;
using combat_test::kPlayerX;
using combat_test::kPlayerY;
using combat_test::PlaceEnemy;

constexpr int kSlot = 5;
constexpr int kHp = 30;
// Stand-in handles, so that the spark's picture can be told apart.
constexpr int kSparkImage0 = 101, kSparkImage1 = 102;

struct RuleCase {
  std::string name;
  void (*start)();
  int power;    // before the hit
  int frame;    // of the attack
  int counter;  // of the enemy
  bool counted;
  int hpLost;
  int powerAfter;
  int bonus;
  int sound;
  int sparkImage;
  bool boxCleared;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class EnemyHitRule : public CombatTest, public ::testing::WithParamInterface<RuleCase> {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    EffectImages[0] = kSparkImage0;
    EffectImages[1] = kSparkImage1;
  }
};

TEST_P(EnemyHitRule, AppliesItsRow) {
  const RuleCase& c = GetParam();
  Enemy& e = PlaceEnemy(kSlot, kDrifter, kPlayerX + 40, kPlayerY, kHp);
  e.counter = c.counter;
  e.deathTimer = 50;
  e.hitKind = kAttackJab;
  c.start();
  PlayerAttack.power = c.power;
  PlayerAttack.frame = c.frame;
  const PlayerAttackRecord box = PlayerAttack;
  Player.combo = 2;
  Player.score = 100;
  ClearSoundRequests();

  HitEnemies();

  EXPECT_EQ(e.hitKind, PlayerAttack.kind);
  EXPECT_EQ(e.hp, kHp - c.hpLost);
  EXPECT_EQ(PlayerAttack.power, c.powerAfter);
  if (c.counted) {
    EXPECT_EQ(Player.combo, 3);
    EXPECT_EQ(Player.score, 100 + 3 + c.bonus);
    EXPECT_EQ(SoundRequest[c.sound], 1);
    EXPECT_EQ(e.state, kEnemyHurt);
    EXPECT_EQ(e.counter, 0);
    EXPECT_EQ(e.deathTimer, 0);
    const Effect* spark = FirstEffect(kEffectHitSpark);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->image, c.sparkImage == 0 ? kSparkImage0 : kSparkImage1);
    EXPECT_EQ(spark->x, e.x);
  } else {
    EXPECT_EQ(Player.combo, 2);
    EXPECT_EQ(Player.score, 100);
    EXPECT_EQ(e.state, kEnemyActive);
    EXPECT_EQ(e.counter, c.counter);
    EXPECT_EQ(e.deathTimer, 50);
    EXPECT_EQ(FirstEffect(kEffectHitSpark), nullptr);
  }
  const PlayerAttackRecord& a = PlayerAttack;
  if (c.boxCleared) {
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(a.top, 0);
    EXPECT_EQ(a.right, 0);
    EXPECT_EQ(a.bottom, 0);
  } else {
    EXPECT_EQ(a.left, box.left);
    EXPECT_EQ(a.right, box.right);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EnemyHitRule,
    ::testing::Values(
        RuleCase{"Jab", StartJab, 1, 1, 0, true, 1, 1, 1, SeHit2, 0, true},
        // The power grows by four first; the enemy takes the new power and
        // four more.
        RuleCase{"Huck", StartHuck, 5, 1, 7, true, 13, 9, 2, SeHit1, 0, true},
        RuleCase{"HikenBeforeFrame31", StartHiken, 9, 30, 0, false, 0, 9, 0, 0, 0, false},
        RuleCase{"HikenOffTheFifthFrame", StartHiken, 9, 31, 3, false, 0, 9, 0, 0, 0, false},
        RuleCase{"Hiken", StartHiken, 9, 31, 5, true, 1, 10, 1, SeFireDamage, 0, false},
        RuleCase{"HikenLastTenFrames", StartHiken, 9, 81, 0, true, 1, 10, 1, SeFireDamage, 0, true},
        RuleCase{"HikenFrame80KeepsItsBox", StartHiken, 9, 80, 0, true, 1, 10, 1, SeFireDamage, 0,
                 false},
        RuleCase{"GeyserOffTheTenthFrame", StartGeyser, 12, 31, 5, false, 0, 12, 0, 0, 0, false},
        RuleCase{"Geyser", StartGeyser, 12, 31, 10, true, 12, 12, 1, SeFireDamage, 1, false},
        RuleCase{"GeyserLate", StartGeyser, 12, 119, 20, true, 12, 12, 1, SeFireDamage, 1, false},
        RuleCase{"JumpAttack", StartJumpAttack, 3, 1, 9, true, 10, 10, 5, SeHit2, 0, true}),
    [](const auto& info) { return info.param.name; });

struct BossCase {
  std::string name;
  void (*start)();
  int frame;
  int powerAfter;  // from 9
  int sound;
  bool boxCleared;
};

void PrintTo(const BossCase& c, std::ostream* os) { *os << c.name; }

class BossHitRule : public CombatTest, public ::testing::WithParamInterface<BossCase> {};

// The boss's column: its own sounds, the Hiken's box kept to the end and no
// power from the JumpAttack.
TEST_P(BossHitRule, AppliesTheBossColumn) {
  const BossCase& c = GetParam();
  c.start();
  PlayerAttack.power = 9;
  PlayerAttack.frame = c.frame;
  ClearSoundRequests();
  const AttackHit hit = ApplyAttackHitRule(kHitBoss, 0);
  EXPECT_TRUE(hit.counted);
  EXPECT_EQ(PlayerAttack.power, c.powerAfter);
  EXPECT_EQ(SoundRequest[c.sound], 1);
  EXPECT_EQ(PlayerAttack.right == 0, c.boxCleared);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BossHitRule,
    ::testing::Values(BossCase{"Jab", StartJab, 1, 9, SeHit2, true},
                      BossCase{"Huck", StartHuck, 1, 13, SeHit1, true},
                      BossCase{"HikenLastTenFrames", StartHiken, 85, 10, SeEnemyDamage, false},
                      BossCase{"Geyser", StartGeyser, 40, 9, SeEnemyDamage, false},
                      BossCase{"JumpAttack", StartJumpAttack, 1, 9, SeHit1, true}),
    [](const auto& info) { return info.param.name; });

// Pressed and hit frame by frame, as in play: a Jab sets the power to 1, so
// the Huck after it takes 1 + 4 + 4.
TEST_F(CombatTest, AHuckAfterAFreshJabTakesNine) {
  Enemy& e = PlaceEnemy(kSlot, kDrifter, kPlayerX + 40, kPlayerY, kHp);
  PlayerAttack.power = 50;
  AttackFrame(true);
  HitEnemies();
  EXPECT_EQ(e.hp, kHp - 1);
  AttackFrame();
  AttackFrame(true);
  ASSERT_EQ(PlayerAttack.kind, kAttackHuck);
  HitEnemies();
  EXPECT_EQ(e.hp, kHp - 1 - 9);
  EXPECT_EQ(PlayerAttack.power, 5);
  EXPECT_EQ(Player.combo, 2);
  EXPECT_EQ(Player.score, (1 + 1) + (2 + 2));
}

TEST_F(CombatTest, AHikenSweepRaisesThePowerOncePerEnemyHit) {
  for (int slot = 0; slot < 3; ++slot)
    PlaceEnemy(slot, kTurret, kPlayerX + 100 + 150 * slot, kPlayerY);
  StartHiken();
  PlayerAttack.power = 10;
  PlayerAttack.frame = 31;
  HitEnemies();
  EXPECT_EQ(PlayerAttack.power, 16);  // 10, 12, 14, 16
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(EnemyTable[slot].hp, 29);
  EXPECT_EQ(Player.combo, 3);
}

// Nothing in the rules bounds a Hiken's growth or a Geyser chain's; the
// counts stop at the ends of their range instead of wrapping.
TEST_F(CombatTest, PowerComboScoreAndHitPointsStopAtTheirLimits) {
  Enemy& e = PlaceEnemy(kSlot, kTurret, kPlayerX + 100, kPlayerY, INT_MIN + 5);
  StartHiken();
  PlayerAttack.power = kPowerLimit - 1;
  PlayerAttack.frame = 31;
  Player.combo = INT_MAX;
  Player.score = INT_MAX - 1;
  HitEnemies();
  EXPECT_EQ(PlayerAttack.power, kPowerLimit);
  EXPECT_EQ(Player.combo, INT_MAX);
  EXPECT_EQ(Player.score, INT_MAX);
  EXPECT_EQ(e.hp, INT_MIN + 4);

  StartGeyser();
  PlayerAttack.frame = 31;
  HitEnemies();
  EXPECT_EQ(e.hp, INT_MIN);
  EXPECT_EQ(LoseHitPoints(INT_MAX, -10), INT_MAX);
}

}  // namespace
