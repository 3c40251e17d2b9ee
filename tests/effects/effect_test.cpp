// The effect pool: spawns into a crowded pool, what each spawn writes, each
// kind's life and alpha, the charge effects, the log of an unknown kind and
// the additive drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "enemy/combat_world.h"
#include "math/trig.h"

namespace {

using combat_test::CombatTest;
using combat_test::CountEffects;
using combat_test::FirstEffect;
using combat_test::PlaceEnemy;

// Cut to eight decimals on purpose of matching: EXPECT_DOUBLE_EQ allows only a few units in the
// last place, so a fuller pi here would break the comparisons of ring and spinner angles.
constexpr double kPi = 3.14159263;

// Fills every slot but those listed.
void FillPoolExcept(const std::vector<int>& free) {
  for (Effect& e : EffectPool) {
    e = Effect{};
    e.active = 1;
    // The fillers are embers, a kind the spawns under test do not make, so counting the spawned
    // kinds leaves them out.
    e.kind = kEffectEmber;
  }
  for (int slot : free) EffectPool[slot] = Effect{};
}

using Spawning = CombatTest;

TEST_F(Spawning, ABurstIntoOneFreeSlotMakesOneFragment) {
  PlaceEnemy(2, 9, 500, 600);
  FillPoolExcept({700});
  // The burst makes its fragments before its flash, so the single free slot goes to a fragment and
  // none is left for the flash.
  SpawnEnemyBurst(2);
  EXPECT_EQ(EffectPool[700].kind, kEffectBurstFragment);
  EXPECT_EQ(CountEffects(kEffectBurstFragment), 1);
  EXPECT_EQ(CountEffects(kEffectBurstFlash), 0);
  EXPECT_EQ(FindFreeEffect(), -1);
  SpawnRingBurst(0, 0);  // nothing happens in a full pool
  EXPECT_EQ(CountEffects(kEffectRingOrb), 0);
}

// The orbs keep their places in the ring: five slots get the first five.
TEST_F(Spawning, ARingIntoFiveSlotsKeepsItsFirstAngles) {
  // Listed in rising order because a spawn takes the lowest free slot first; free[i] is then the
  // slot of orb i.
  const std::vector<int> free = {3, 100, 500, 800, 1023};
  FillPoolExcept(free);
  EXPECT_EQ(FindFreeEffect(), 3);
  SpawnRingBurst(50, 60);
  for (int i = 0; i < 5; ++i) {
    const Effect& e = EffectPool[free[i]];
    EXPECT_EQ(e.kind, kEffectRingOrb);
    // Neighbouring orbs are pi / 6, or 30 degrees, apart, counted from angle 0. A full ring would
    // go on from here, but the missing slots must not change the spacing.
    EXPECT_DOUBLE_EQ(e.angle, i * kPi / 6);
  }
  // One step along its angle each frame, at 5 pixels a frame.
  UpdateEffects();
  // Slot 100 holds orb 1, at 30 degrees. One update takes it from 50, 60 to about 54.33, 62.5.
  EXPECT_DOUBLE_EQ(EffectPool[100].x, 50 + 5 * trig::Cos(kPi / 6));
  EXPECT_DOUBLE_EQ(EffectPool[100].y, 60 + 5 * trig::Sin(kPi / 6));
}

// The fields follow the order of the braces in the case table, so a field added here must also be
// added in the same place in each row.
struct Written {
  int kind, image;  // image: the handle
  double x, y, scale;
  int alpha;
  double speed;
  int mirror;
};

struct SpawnCase {
  std::string name;
  void (*spawn)();
  std::vector<Written> effects;  // in slot order
  bool randomAngle;              // in [-pi, pi]; otherwise 0
};

void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.name; }

// Stand-in handles: effect image i is 200 + i, sparkle cell i is 300 + i;
// the thrown image is handed picture 400.
class SpawnFields : public CombatTest, public ::testing::WithParamInterface<SpawnCase> {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    for (int i = 0; i < kEffectImages; ++i) EffectImages[i] = 200 + i;
    // The enemy, the player and the boss stand at three different places, so an effect spawned at
    // the wrong one fails on x and y.
    PlaceEnemy(6, 9, 700, 300);
    Player.x = 100;
    Player.y = 200;
    Boss.x = 1000;
    Boss.y = 500;
    Boss.facingRight = 1;
  }
};

TEST_P(SpawnFields, WriteWholeRecords) {
  const SpawnCase& c = GetParam();
  EffectPool[0] = Effect{};
  EffectPool[0].active = 1;
  EffectPool[0].kind = kEffectEmber;
  // Slot 0 is taken by an older effect, so the new ones must begin in slot 1; that is why effect i
  // is looked up at i + 1 below.
  EffectPool[0].age = 33;
  EffectPool[1].age = 44;  // a free slot's leftovers are overwritten
  c.spawn();
  // Slots fill from the lowest up, so a free slot just past the expected effects shows that no
  // extra one was spawned. It is an ASSERT because the checks below rely on the count.
  ASSERT_EQ(EffectPool[c.effects.size() + 1].active, 0);
  for (size_t i = 0; i < c.effects.size(); ++i) {
    SCOPED_TRACE("effect " + std::to_string(i));
    const Effect& e = EffectPool[i + 1];
    const Written& w = c.effects[i];
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(e.age, 0);
    EXPECT_EQ(e.kind, w.kind);
    EXPECT_EQ(e.image, w.image);
    EXPECT_EQ(e.x, w.x);
    EXPECT_EQ(e.y, w.y);
    EXPECT_EQ(e.scale, w.scale);
    EXPECT_EQ(e.alpha, w.alpha);
    EXPECT_EQ(e.speed, w.speed);
    EXPECT_EQ(e.mirror, w.mirror);
    if (c.randomAngle) {
      EXPECT_LE(std::fabs(e.angle), kPi);
    } else {
      EXPECT_EQ(e.angle, 0);
    }
  }
}

// The beam and its core are centred 330 pixels in front of the boss and 20 above: 1330 or 670
// across, 480 down. The spinner stays at the boss's own x. The beam and the spinner take their
// mirror flag from the facing, while the core has 0 both ways.
INSTANTIATE_TEST_SUITE_P(
    Spawns, SpawnFields,
    ::testing::Values(SpawnCase{"EnemyHitSpark",
                                [] { SpawnEnemyHitSpark(6, 1); },
                                {{kEffectHitSpark, 201, 700, 300, 0.2, 255, 0, 0}},
                                true},
                      SpawnCase{"PlayerHitSpark",
                                [] { SpawnPlayerHitSpark(); },
                                {{kEffectHitSpark, 200, 100, 200, 0.2, 255, 0, 0}},
                                true},
                      SpawnCase{"BossHitSpark",
                                [] { SpawnBossHitSpark(1); },
                                {{kEffectHitSpark, 201, 1000, 500, 0.2, 255, 0, 0}},
                                true},
                      SpawnCase{"BossBeamFacingRight",
                                [] { SpawnBossBeamEffect(); },
                                {{kEffectBossBeam, 206, 1330, 480, 1.0, 255, 0, 1},
                                 {kEffectBossBeamCore, 206, 1330, 480, 0.6, 255, 0, 0},
                                 {kEffectBossBeamSpinner, 207, 1000, 480, 0.5, 255, 0, 1}},
                                false},
                      SpawnCase{"BossBeamFacingLeft",
                                [] {
                                  // SetUp leaves the boss facing right, and the spawn reads the
                                  // facing, so it has to be turned first.
                                  Boss.facingRight = 0;
                                  SpawnBossBeamEffect();
                                },
                                {{kEffectBossBeam, 206, 670, 480, 1.0, 255, 0, 0},
                                 {kEffectBossBeamCore, 206, 670, 480, 0.6, 255, 0, 0},
                                 {kEffectBossBeamSpinner, 207, 1000, 480, 0.5, 255, 0, 0}},
                                false},
                      SpawnCase{"ThrownImage",
                                [] { SpawnThrownImage(30, 40, 400); },
                                {{kEffectThrownImage, 400, 30, 40, 1.0, 255, 0, 1}},
                                false}),
    [](const auto& info) { return info.param.name; });

// Uses the fixture only for its handles and positions. As a plain TEST_F it has no parameter, so
// GetParam must not be called here.
TEST_F(SpawnFields, BurstPotionAndSparkleSpreadAsTheySay) {
  SpawnEnemyBurst(6);
  for (int i = 0; i < 10; ++i) {
    const Effect& e = EffectPool[i];
    EXPECT_EQ(e.kind, kEffectBurstFragment);
    EXPECT_EQ(e.image, 201);
    EXPECT_EQ(e.alpha, 100);
    EXPECT_EQ(e.speed, 2);
    EXPECT_LE(std::fabs(e.angle), kPi);
    EXPECT_EQ(e.x, 700);
  }
  // The ten fragments fill slots 0 to 9 of the empty pool, which puts the flash in slot 10.
  EXPECT_EQ(EffectPool[10].kind, kEffectBurstFlash);
  EXPECT_EQ(EffectPool[10].scale, 0.1);
  EXPECT_EQ(EffectPool[10].alpha, 127);

  // Placed from the boss at 1000, 500: the potion 150 above, and the 20 drops within 300 to either
  // side and from 150 above to 50 below. Drop speeds may be negative, hence the absolute value in
  // the check.
  SpawnPotionEffect();
  const Effect* potion = FirstEffect(kEffectPotion);
  ASSERT_NE(potion, nullptr);
  EXPECT_EQ(potion->y, 350);
  EXPECT_EQ(CountEffects(kEffectPotionDrop), 20);
  for (const Effect& e : EffectPool) {
    if (e.kind != kEffectPotionDrop) continue;
    EXPECT_GE(e.x, 700);
    EXPECT_LE(e.x, 1300);
    EXPECT_GE(e.y, 350);
    EXPECT_LE(e.y, 550);
    EXPECT_LE(std::fabs(e.speed), 2);
    EXPECT_LE(std::fabs(e.angle), 2 * kPi);
    EXPECT_EQ(e.alpha, 50);
  }

  for (int i = 0; i < kSparkleCells; ++i) SparkleImages[i] = 300 + i;
  // The picture is picked at random, so many spawns are needed to give an out-of-range pick a fair
  // chance to show.
  for (int i = 0; i < 50; ++i) SpawnSparkle(1, 2);
  for (const Effect& e : EffectPool) {
    if (e.kind != kEffectSparkle) continue;
    EXPECT_GE(e.image, 300);
    EXPECT_LE(e.image, 303);
    EXPECT_EQ(e.alpha, 150);
  }
  // The table is global, so the made-up handles are taken out again for the tests that follow.
  for (int& image : SparkleImages) image = 0;
}

struct AgeCheck {
  int age, alpha;
};

// One kind's schedule. Fixed values go into checks, in rising order of age; random alphas are
// described by the flicker fields, which stay 0 for kinds that do not flicker.
struct KindCase {
  std::string name;
  int kind;
  int alpha;  // as spawned
  int life;   // updates it stays on for
  std::vector<AgeCheck> checks;
  // Random alpha in [lo, hi] for ages below flickerUntil, then down by
  // `fade` each frame.
  int flickerUntil = 0, lo = 0, hi = 0, fade = 0;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class KindRule : public CombatTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindRule, LivesAndFadesOnSchedule) {
  const KindCase& c = GetParam();
  // A reference into the pool, so the checks read what UpdateEffects has just written.
  Effect& e = EffectPool[0];
  e = Effect{};
  e.active = 1;
  e.kind = c.kind;
  e.alpha = c.alpha;
  e.scale = 1;
  // Index of the next age check. It moves on only when that check's age comes up, so an entry out
  // of order or beyond the life is never reached.
  size_t next = 0;
  int previous = e.alpha;
  for (int age = 1; age <= c.life; ++age) {
    UpdateEffects();
    SCOPED_TRACE("age " + std::to_string(age));
    ASSERT_EQ(e.active, 1);
    ASSERT_EQ(e.age, age);
    if (next < c.checks.size() && c.checks[next].age == age) {
      EXPECT_EQ(e.alpha, c.checks[next++].alpha);
    }
    // With flickerUntil 40, ages 1 to 39 are held to the range. Age 40 is the first to fade and
    // must lie exactly `fade` below the random alpha of age 39, which is why the previous value is
    // kept.
    if (age < c.flickerUntil) {
      EXPECT_GE(e.alpha, c.lo);
      EXPECT_LE(e.alpha, c.hi);
    } else if (c.fade != 0 && age > 1) {
      EXPECT_EQ(e.alpha, previous - c.fade);
    }
    previous = e.alpha;
  }
  // Fails if some age check was skipped, which would otherwise go unnoticed.
  EXPECT_EQ(next, c.checks.size());
  // The kind's life counts the updates after which it is still on; the one after that must free
  // the slot.
  UpdateEffects();
  EXPECT_EQ(e.active, 0);
}

// The end values follow from a steady fade. BurstFragment loses 2 a frame from age 11: 100 - 50 *
// 2 = 0 at 60. BurstFlash loses 5: 127 - 20 * 5 = 27 at 30. ThrownImage loses 8 from age 31: 255 -
// 30 * 8 = 15 at 60. Ember's flickerUntil of 121 lies past its life of 120, so its range is
// checked on every frame.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KindRule,
    ::testing::Values(
        // Full for 10 frames, then 204, 153, 102, 51, 0.
        KindCase{"HitSpark", kEffectHitSpark, 255, 15, {{10, 255}, {11, 204}, {15, 0}}},
        KindCase{"BurstFragment", kEffectBurstFragment, 100, 60, {{10, 100}, {11, 98}, {60, 0}}},
        KindCase{"BurstFlash", kEffectBurstFlash, 127, 30, {{10, 127}, {11, 122}, {30, 27}}},
        // Pulses from 127 to 381 over 120 frames.
        KindCase{"RingOrb",
                 kEffectRingOrb,
                 255,
                 200,
                 {{30, 381}, {60, 254}, {90, 127}, {120, 254}, {150, 381}}},
        KindCase{"HikenBeam", kEffectHikenBeam, 255, 60, {}, 40, 100, 240, 8},
        KindCase{"HikenCore", kEffectHikenCore, 255, 60, {}, 40, 140, 160, 8},
        // Flickers all its life, one lower from age 20.
        KindCase{"Ember", kEffectEmber, 255, 120, {}, 121, 129, 250, 0},
        KindCase{"GeyserColumn", kEffectGeyserColumn, 255, 120, {}, 90, 100, 240, 5},
        KindCase{"GeyserCore", kEffectGeyserCore, 255, 120, {}, 90, 80, 220, 5},
        KindCase{"BossBeam", kEffectBossBeam, 255, 100, {}, 80, 100, 240, 8},
        KindCase{"BossBeamCore", kEffectBossBeamCore, 255, 100, {}, 80, 140, 160, 8},
        KindCase{"BossBeamSpinner", kEffectBossBeamSpinner, 255, 100, {}, 80, 140, 160, 8},
        KindCase{"ThrownImage", kEffectThrownImage, 255, 60, {{30, 255}, {31, 247}, {60, 15}}},
        KindCase{"Potion", kEffectPotion, 100, 119, {}, 90, 50, 150, 2},
        KindCase{"PotionDrop", kEffectPotionDrop, 50, 120, {{90, 50}, {91, 49}, {120, 20}}},
        KindCase{"Sparkle", kEffectSparkle, 150, 9, {{9, 150}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CombatTest, ShapesChangeWithAge) {
  Effect& spark = EffectPool[0];
  spark = Effect{};
  spark.active = 1;
  spark.kind = kEffectHitSpark;
  spark.scale = 0.2;
  Effect& sparkle = EffectPool[1];
  sparkle = Effect{};
  sparkle.active = 1;
  sparkle.kind = kEffectSparkle;
  sparkle.scale = 1;
  Effect& spinner = EffectPool[2];
  spinner = Effect{};
  spinner.active = 1;
  spinner.kind = kEffectBossBeamSpinner;
  // Five updates are within the life of all three kinds, the shortest being the sparkle's 9.
  for (int i = 0; i < 5; ++i) UpdateEffects();
  // The growth per frame is a float widened to double. Written as plain 0.09 it would differ by
  // more than EXPECT_DOUBLE_EQ allows.
  EXPECT_DOUBLE_EQ(spark.scale, 0.2 + 5 * static_cast<double>(0.09f));
  EXPECT_DOUBLE_EQ(sparkle.scale, 1.5);
  // The spinner turns pi / 10, or 18 degrees, a frame: a quarter turn after five.
  EXPECT_DOUBLE_EQ(spinner.angle, 5 * kPi / 10);
}

class EffectLog : public stage_test::WorldTest {};

TEST_F(EffectLog, AnUnknownKindIsLoggedAndLeftAsItIs) {
  // This fixture is not a CombatTest, so the pool is emptied here; any other active effect could
  // change what is logged or seen.
  for (Effect& e : EffectPool) e = Effect{};
  Effect& odd = EffectPool[4];
  odd.active = 1;
  odd.kind = kEffectKinds;
  // A speed that would carry the effect away from x = 10 if it were moved in spite of its unknown
  // kind.
  odd.speed = 3;
  odd.x = 10;
  Effect& negative = EffectPool[9];
  negative = odd;
  // The two kinds lie just outside the known range, one at each end, so both bounds are tested.
  negative.kind = -1;
  UpdateEffects();
  UpdateEffects();
  EXPECT_EQ(odd.x, 10);
  EXPECT_EQ(odd.age, 0);
  EXPECT_EQ(odd.active, 1);
  EXPECT_EQ(negative.x, 10);
  // Two effects over two updates give four lines: the effects stay active and are reported again
  // every frame.
  EXPECT_EQ(Log(), "effect error\neffect error\neffect error\neffect error\n");
}

// The ship's charge: particles fly in every fourth frame, faster once
// charged; the glow at exactly 100; all of it gone when the button is let
// go.
TEST_F(CombatTest, ChargeEffectsFollowTheShipAndTheButton) {
  Player.state = kPlayerNormal;
  // A multiple of four, so this is a frame on which particles may spawn. It stays at 8 for the
  // first three calls, leaving the charge as the only thing that changes.
  Player.stateTimer = 8;
  Player.charge = 50;
  SpawnChargeEffects();
  const Effect* slow = FirstEffect(kEffectChargeParticle);
  ASSERT_NE(slow, nullptr);
  EXPECT_EQ(slow->speed, 2.4);
  EXPECT_EQ(slow->alpha, 200);
  // The angle points from the particle to the ship, so moving along it brings the particle in.
  EXPECT_DOUBLE_EQ(slow->angle, trig::Atan2(Player.y - slow->y, Player.x - slow->x));
  EXPECT_LE(std::fabs(slow->x - Player.x), 50);
  EXPECT_EQ(SoundRequest[SeShipCharge], 0);

  Player.charge = 100;
  SpawnChargeEffects();
  // Still the one particle from before: at exactly 100 the glow comes in place of a particle, even
  // though the timer allows one.
  EXPECT_EQ(CountEffects(kEffectChargeParticle), 1);
  EXPECT_EQ(CountEffects(kEffectChargeGlow), 1);

  Player.charge = 120;
  SpawnChargeEffects();
  EXPECT_EQ(CountEffects(kEffectChargeParticle), 2);
  // The charge sound goes with particles spawned past 100; at a charge of 50 it was not requested.
  EXPECT_EQ(SoundRequest[SeShipCharge], 1);

  Player.stateTimer = 9;
  Player.state = kPlayerRecovering;
  Player.charge = 60;
  SpawnChargeEffects();
  // Frame 9 is not a multiple of four, so the count stays at 2 although the ship is charging.
  EXPECT_EQ(CountEffects(kEffectChargeParticle), 2);

  // Held: the particles ride along with the ship; one that reaches it goes.
  for (Effect& e : EffectPool) {
    // Moved out of reach, so that the coming update can remove only the particle placed near the
    // ship below.
    if (e.kind == kEffectChargeParticle) e.x = Player.x + 300;
  }
  // The button has to count as held before UpdateEffects runs, or the update would clear the
  // charge effects at once.
  StepPadCounts(stage_test::Buttons({ButtonAttack}));
  Player.vx = 2;
  // Slot 5 is free: the calls above made two particles and one glow, which took slots 0 to 2.
  Effect& near = EffectPool[5];
  near = Effect{};
  near.active = 1;
  near.kind = kEffectChargeParticle;
  near.x = Player.x + 20;
  near.y = Player.y;
  UpdateEffects();
  EXPECT_EQ(near.active, 0);
  // Three particles went into the update; the near one is gone and the two distant ones remain.
  EXPECT_EQ(CountEffects(kEffectChargeParticle), 2);
  EXPECT_EQ(CountEffects(kEffectChargeGlow), 1);
  // A step with no buttons is the release. The next update drops both kinds, wherever the
  // particles are.
  StepPadCounts(0);
  UpdateEffects();
  EXPECT_EQ(CountEffects(kEffectChargeParticle), 0);
  EXPECT_EQ(CountEffects(kEffectChargeGlow), 0);
}

class EffectDrawing : public stage_test::HeadlessWorldTest {
 protected:
  void SetUp() override {
    HeadlessWorldTest::SetUp();
    combat_test::ResetCombat();
    // Half-bright grey leaves room to add: two overlapping pictures can be summed without reaching
    // white, where the sum could no longer be read.
    image_ = SolidImage("grey.png", 20, 20, stage_test::Argb(255, 0x80, 0x80, 0x80));
  }
  void Put(int slot, int kind, int alpha, double x) {
    Effect& e = EffectPool[slot];
    e = Effect{};
    e.active = 1;
    e.kind = kind;
    e.alpha = alpha;
    e.image = image_;
    e.scale = 1;
    // Takes x as a screen position and stores a world one, so the pixel to check is the x passed
    // in. With CameraX at 5000, x = 100 is stored as 5100.
    e.x = CameraX + x;
    e.y = CameraY + 100;
  }
  int image_ = 0;
};

// Additive by weight, one kind per call; weights outside 0..255 are held to
// that range.
TEST_F(EffectDrawing, AddsEachKindByItsAlpha) {
  // Set before Put, which adds the camera position to each effect as it is placed.
  CameraX = 5000;
  CameraY = 300;
  Put(0, kEffectHikenBeam, 255, 100);
  // 381 is the peak alpha of a ring orb, so weights above 255 do occur in play. Held to 255, it
  // adds the picture once at full strength, the same as slot 0.
  Put(1, kEffectHikenBeam, 381, 200);
  // Held to 0, a negative weight adds nothing and takes nothing away, so the pixel stays black.
  Put(2, kEffectHikenBeam, -51, 300);
  // A different kind, which the call below must pass over; its pixel stays black.
  Put(3, kEffectHikenCore, 255, 400);
  Put(4, kEffectHikenBeam, 255, 500);
  // Shares its place with slot 4. A weight of 128 out of 255 adds about half of 0x80, which is
  // 0x40, so the sum is near 0xC0.
  Put(5, kEffectHikenBeam, 128, 500);
  DrawEffects(kEffectHikenBeam);
  EXPECT_EQ(Pixel(100, 100), 0x808080u);
  EXPECT_EQ(Pixel(200, 100), 0x808080u);
  EXPECT_EQ(Pixel(300, 100), 0u);
  EXPECT_EQ(Pixel(400, 100), 0u);
  const uint32_t both = Pixel(500, 100);
  // Reads the lowest colour byte, enough for a grey, and allows 2 either way for rounding in the
  // weighting.
  EXPECT_NEAR(static_cast<int>(both & 0xFF), 0x80 + 0x40, 2);
}

}  // namespace
