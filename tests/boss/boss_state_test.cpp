// The boss record's life: set-ups, footing, the player's hits, the stuns,
// the defeat sequence and the switch to the second pattern.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "boss/boss_world.h"
#include "math/trig.h"
#include "shell/sound.h"
#include "state/scene.h"

namespace {

using boss_test::AttackOnBoss;
using boss_test::kFloorY;

TEST(BossSetUp, EachStageBossStartsAtTheArenaEnd) {
  struct Case {
    int stage;
    double y;
    int hp, pattern;
  };
  for (const Case& c : {Case{0, 917, 1000, 0}, Case{1, 1077, 1200, 2}, Case{2, 595, 1400, 4},
                        Case{3, 835, 2000, 6}}) {
    // A leftover of an earlier fight must not survive the set-up.
    Boss.vx = 7;
    Boss.hitTimer = 33;
    Boss.angle = 1;
    SetUpBoss[c.stage]();
    const BossRecord& b = Boss;
    SCOPED_TRACE(c.stage);
    EXPECT_EQ(b.state, kBossFighting);
    EXPECT_EQ(b.x, 20400);
    EXPECT_EQ(b.y, c.y);
    EXPECT_EQ(b.hp, c.hp);
    EXPECT_EQ(b.maxHp, c.hp);
    EXPECT_EQ(b.pattern, c.pattern);
    EXPECT_EQ(b.facingRight, 0);
    EXPECT_EQ(b.pose, kBossIdle);
    EXPECT_EQ(b.frame, 0);
    EXPECT_EQ(b.vx, 0);
    EXPECT_EQ(b.hitTimer, 0);
    EXPECT_EQ(b.angle, 0);
    EXPECT_EQ(b.left, 20375);
    EXPECT_EQ(b.right, 20425);
    EXPECT_EQ(b.top, c.y - 48);
    EXPECT_EQ(b.bottom, c.y + 48);
    EXPECT_EQ(b.feet[0].x, 20380);
    EXPECT_EQ(b.feet[1].x, 20420);
    EXPECT_EQ(b.feet[0].y, c.y + 40);
    EXPECT_EQ(b.feet[1].radius, 10);
  }
}

class BossBody : public boss_test::ArenaTest {};

TEST_F(BossBody, SettlesWithItsCentreAWidthAboveTheFloor) {
  boss_test::Settle(5);
  EXPECT_EQ(Boss.y, kFloorY - 50);
  EXPECT_EQ(Boss.vy, 0);
  // The boxes follow; the feet are the wider pair from now on.
  EXPECT_EQ(Boss.bottom, kFloorY - 2);
  EXPECT_EQ(Boss.feet[0].x, 20385);
  EXPECT_EQ(Boss.feet[1].x, 20415);
  EXPECT_EQ(Boss.feet[0].radius, 15);
  EXPECT_EQ(Boss.feet[0].y, kFloorY - 10);
}

TEST_F(BossBody, FallsAtMostTwelveAndHoversWhenFloating) {
  Boss.y = 100;
  Boss.pattern = -1;
  for (int i = 0; i < 30; ++i) UpdateBoss();
  EXPECT_EQ(Boss.vy, 12);
  Boss.floating = 1;
  Boss.vy = -2;
  UpdateBoss();
  EXPECT_EQ(Boss.vy, -2);
}

TEST_F(BossBody, SlopesTurnTheSpeedAndWallsStopItShowingIdle) {
  boss_test::Settle(5);
  // A slope rising to the left, meeting the floor's height under the boss.
  boss_test::ClearSegments();
  stage_test::AddSegment(20300, kFloorY - 50, 20500, kFloorY + 50);
  Boss.pattern = -1;
  Boss.vx = -2;
  UpdateBossBoxes();
  MoveBoss();
  const double angle = trig::Atan2(100.0, 200.0);
  EXPECT_DOUBLE_EQ(Boss.vx, -2 * trig::Cos(angle));
  EXPECT_DOUBLE_EQ(Boss.vy, -2 * trig::Sin(angle));

  // A wall just left of the feet, drawn downwards as the stages draw a
  // wall with its open side to the right: walking into it stops, walking
  // away does not.
  boss_test::ClearSegments();
  stage_test::AddSegment(0, kFloorY, 20480, kFloorY);
  stage_test::AddSegment(Boss.x - 20, kFloorY - 300, Boss.x - 20, kFloorY + 100);
  Boss.y = kFloorY - 50;
  UpdateBossBoxes();
  for (double vx : {-3.0, 3.0}) {
    Boss.vx = vx;
    Boss.pose = kBossRun;
    const double x = Boss.x;
    MoveBoss();
    EXPECT_EQ(Boss.vx, vx < 0 ? 0 : vx) << vx;
    EXPECT_EQ(Boss.pose, vx < 0 ? kBossIdle : kBossRun) << vx;
    Boss.x = x;
  }
}

TEST_F(BossBody, PlayerOnTheSameXCountsAsLeft) {
  for (double dx : {-1.0, 0.0, 1.0}) {
    Player.x = Boss.x + dx;
    EXPECT_EQ(PlayerIsRightOfBoss(), dx > 0) << dx;
    FaceAndRun(4);
    EXPECT_EQ(Boss.vx, dx > 0 ? 4 : -4) << dx;
    EXPECT_EQ(Boss.facingRight, dx > 0 ? 1 : 0) << dx;
    EXPECT_EQ(Boss.pose, kBossRun);
  }
}

TEST_F(BossBody, NoBossMeansNothingMoves) {
  ClearBoss();
  Boss.x = 5;
  Boss.vx = 3;
  UpdateBoss();
  EXPECT_EQ(Boss.x, 5);
  EXPECT_EQ(Boss.frame, 0);
  EXPECT_EQ(Boss.left, 0);
}

class BossHits : public boss_test::ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    boss_test::Settle(5);
    // No pattern, and a clock that every tick rule accepts.
    Boss.pattern = -1;
    Boss.frame = 99;
    Player.x = Boss.x - 200;
  }
  // The hit test of the frame in which the boss's clock reads `clock`.
  void HitAt(int clock) {
    Boss.frame = clock;
    UpdateBossBoxes();
    CheckBossHit();
  }
};

TEST_F(BossHits, EachKindFollowsItsHitRule) {
  struct Case {
    const char* name;
    int kind, attackFrame, clock;
    bool counts;
    int damage, sound;
  };
  const Case cases[] = {
      {"jab", kAttackJab, 0, 3, true, 5, SeHit2},
      {"huck takes power plus four after adding four", kAttackHuck, 0, 3, true, 13, SeHit1},
      {"hiken on a fifth frame", kAttackHiken, 31, 10, true, 1, SeEnemyDamage},
      {"hiken too early", kAttackHiken, 30, 10, false, 0, -1},
      {"hiken off the beat", kAttackHiken, 40, 12, false, 0, -1},
      {"geyser on a tenth frame", kAttackGeyser, 31, 20, true, 5, SeEnemyDamage},
      {"geyser off the beat", kAttackGeyser, 31, 15, false, 0, -1},
      {"jump attack", kAttackJump, 0, 7, true, 10, SeHit1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (Effect& e : EffectPool) e = Effect{};
    ClearSoundRequests();
    Player.combo = Player.score = 0;
    AttackOnBoss(c.kind, c.attackFrame);
    HitAt(c.clock);
    EXPECT_EQ(Boss.hitKind, c.kind);
    EXPECT_EQ(Boss.hp, 1000 - c.damage);
    EXPECT_EQ(Boss.state, c.counts ? kBossStunned : kBossFighting);
    EXPECT_EQ(Player.combo, c.counts ? 1 : 0);
    if (c.counts) {
      EXPECT_EQ(SoundRequest[c.sound], 1);
      EXPECT_EQ(Boss.hitTimer, 0);
      ASSERT_EQ(boss_test::CountEffects(kEffectHitSpark), 1);
    } else {
      EXPECT_EQ(boss_test::CountEffects(kEffectHitSpark), 0);
    }
  }
}

TEST_F(BossHits, OnlyAFightingOrStunnedBossCanBeHit) {
  for (int state : {kBossNone, kBossDefeated, kBossRecovering}) {
    Boss.state = state;
    Boss.hitTimer = 10;
    Boss.hitKind = kAttackJab;
    AttackOnBoss(kAttackJump);
    HitAt(3);
    EXPECT_EQ(Boss.hp, 1000) << state;
    EXPECT_EQ(Boss.hitKind, kAttackJab) << state;
    EXPECT_EQ(Boss.state, state) << state;
  }
  // A stunned boss takes the hit and starts its stun again.
  Boss.state = kBossStunned;
  Boss.hitTimer = 30;
  AttackOnBoss(kAttackJab);
  HitAt(3);
  EXPECT_EQ(Boss.hp, 995);
  EXPECT_EQ(Boss.hitTimer, 0);
  // An attack that has ended or misses the body does nothing.
  Boss.state = kBossFighting;
  AttackOnBoss(kAttackJab);
  PlayerAttack.active = 0;
  HitAt(3);
  AttackOnBoss(kAttackJab);
  PlayerAttack.right = Boss.left;
  HitAt(3);
  EXPECT_EQ(Boss.hp, 995);
}

TEST_F(BossHits, RecoveringEndsOnceTheTimerPassesNinety) {
  Boss.state = kBossRecovering;
  Boss.hitTimer = 90;
  AttackOnBoss(kAttackJab);
  HitAt(3);
  EXPECT_EQ(Boss.state, kBossRecovering);
  Boss.hitTimer = 91;
  HitAt(3);
  // Back in the fight, but not hit in the same frame.
  EXPECT_EQ(Boss.state, kBossFighting);
  EXPECT_EQ(Boss.hp, 1000);
}

// What one stun handler does, by the hitTimer it sees.
struct StunCase {
  const char* name;
  int kind;
  double push, hop;
  int stopFrom, stopTo, end;
  bool spins;
};

class BossStuns : public BossHits, public ::testing::WithParamInterface<StunCase> {};

TEST_P(BossStuns, KnockBackStopAndRecovery) {
  const StunCase& c = GetParam();
  Player.x = Boss.x + 200;  // so "away" is to the left, into the arena
  AttackOnBoss(c.kind, 40);
  Boss.frame = 99;  // 100 at the hit test, a beat of every tick rule
  UpdateBoss();     // the frame of the hit
  ASSERT_EQ(Boss.state, kBossStunned);
  ASSERT_EQ(Boss.hitKind, c.kind);
  PlayerAttack = PlayerAttackRecord{};

  bool recovered = false;
  for (int seen = 0; seen <= c.end; ++seen) {
    ASSERT_EQ(Boss.hitTimer, seen);
    UpdateBoss();
    SCOPED_TRACE(seen);
    if (seen == 1) {
      EXPECT_EQ(Boss.vx, -c.push);
      EXPECT_EQ(Boss.vy, c.hop);
      EXPECT_EQ(Boss.jumpSpeed, c.hop);
    } else if (seen > 1 && seen < c.stopFrom) {
      EXPECT_EQ(Boss.vx, -c.push);
    } else if (seen >= c.stopFrom) {
      EXPECT_EQ(Boss.vx, 0);
    }
    if (seen < c.end) {
      EXPECT_EQ(Boss.state, kBossStunned);
      const double spin = c.spins && seen > 1 ? (std::min(seen, 59) % 20) * 0.314159263 : 0;
      EXPECT_DOUBLE_EQ(Boss.angle, spin);
    } else {
      recovered = Boss.state == kBossRecovering;
      EXPECT_EQ(Boss.angle, 0);
      EXPECT_EQ(Boss.hitTimer, 1);
    }
  }
  EXPECT_TRUE(recovered);
  // Out of reach for 90 more frames.
  int recovering = 1;
  while (Boss.state == kBossRecovering && recovering < 200) {
    UpdateBoss();
    recovering += Boss.state == kBossRecovering;
  }
  EXPECT_EQ(recovering, 90);
  EXPECT_EQ(Boss.state, kBossFighting);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BossStuns,
    ::testing::Values(StunCase{"Jab", kAttackJab, 6, -3, 5, 9, 60, false},
                      StunCase{"Huck", kAttackHuck, 6, -3, 5, 9, 60, false},
                      StunCase{"Hiken", kAttackHiken, 1, -3, 5, 9, 60, false},
                      StunCase{"Geyser", kAttackGeyser, 3, -10, 60, 69, 70, true},
                      StunCase{"JumpAttack", kAttackJump, 10, -5, 60, 119, 120, true}),
    [](const ::testing::TestParamInfo<StunCase>& info) { return std::string(info.param.name); });

// The feet reach 5 pixels below the floor line, so a hop of 3 pixels a
// frame never leaves it: the boss takes off again in every frame and
// stands 3 pixels high, its jump still pending, until a higher jump.
TEST_F(BossHits, AShortHopNeverLeavesTheFloor) {
  AttackOnBoss(kAttackJab);
  HitAt(3);
  PlayerAttack = PlayerAttackRecord{};
  for (int i = 0; i < 200; ++i) UpdateBoss();
  EXPECT_EQ(Boss.state, kBossFighting);
  EXPECT_EQ(Boss.y, kFloorY - 53);
  EXPECT_EQ(Boss.vy, -3);
  EXPECT_EQ(Boss.jumpPending, 1);

  // A real jump clears it on landing.
  Boss.jumpSpeed = Boss.vy = -10;
  for (int i = 0; i < 60; ++i) UpdateBoss();
  EXPECT_EQ(Boss.y, kFloorY - 50);
  EXPECT_EQ(Boss.jumpPending, 0);
}

TEST_F(BossHits, AnEarlyHikenOnAStunnedBossTakesOverTheStunWithoutResettingIt) {
  AttackOnBoss(kAttackJab);
  HitAt(3);
  PlayerAttack = PlayerAttackRecord{};
  for (int i = 0; i < 3; ++i) UpdateBoss();
  const int hitTimer = Boss.hitTimer;
  ASSERT_EQ(hitTimer, 3);
  // The Hiken's fire has not started: it neither hurts nor restarts the
  // stun, but its stun handler runs from now on.
  AttackOnBoss(kAttackHiken, 20);
  UpdateBoss();
  EXPECT_EQ(Boss.hitKind, kAttackHiken);
  EXPECT_EQ(Boss.hp, 995);
  EXPECT_EQ(Boss.hitTimer, hitTimer + 1);
  EXPECT_EQ(Boss.vx, 6);
  PlayerAttack = PlayerAttackRecord{};
  // The Jab's push of 6 stays until the shared stop frames, then the
  // stagger ends at 60 as the Jab's would.
  while (Boss.state == kBossStunned) UpdateBoss();
  EXPECT_EQ(Boss.state, kBossRecovering);
}

TEST_F(BossHits, AHitFloatingBossFalls) {
  Boss.floating = 1;
  Boss.y -= 200;
  AttackOnBoss(kAttackJab);
  HitAt(3);
  PlayerAttack = PlayerAttackRecord{};
  UpdateBoss();
  EXPECT_EQ(Boss.floating, 0);
  for (int i = 0; i < 60; ++i) UpdateBoss();
  EXPECT_EQ(Boss.y, kFloorY - 50);
}

TEST_F(BossHits, DefeatComesBelowZeroFromFightingOrRecovering) {
  struct Case {
    int state, hp;
    bool defeated;
  };
  for (const Case& c : {Case{kBossFighting, 0, false}, Case{kBossFighting, -1, true},
                        Case{kBossRecovering, -1, true}, Case{kBossStunned, -1, false}}) {
    Boss.state = c.state;
    Boss.hp = c.hp;
    Boss.hitTimer = 10;
    Boss.frame = 40;
    UpdateBoss();
    EXPECT_EQ(Boss.state == kBossDefeated, c.defeated) << c.state << " " << c.hp;
    // The defeat restarts the clock and the first step of the sequence
    // runs at once.
    if (c.defeated) {
      EXPECT_EQ(Boss.frame, 1);
    }
  }
}

TEST_F(BossHits, AStunnedBossBelowZeroIsDefeatedAsItsStunEnds) {
  AttackOnBoss(kAttackJab);
  Boss.hp = 3;
  HitAt(3);
  ASSERT_EQ(Boss.hp, -2);
  PlayerAttack = PlayerAttackRecord{};
  int frames = 0;
  while (Boss.state == kBossStunned && frames < 100) {
    UpdateBoss();
    ++frames;
  }
  EXPECT_EQ(frames, 61);
  EXPECT_EQ(Boss.state, kBossDefeated);
}

TEST_F(BossHits, DefeatSequenceBurstsAndMovesOnAfter300Frames) {
  Boss.hp = -1;
  std::vector<int> bursts, cries;
  int sceneChange = -1;
  for (int t = 0; t <= 310; ++t) {
    ClearSoundRequests();
    SceneNumber = SceneBossFight;
    UpdateBoss();
    ASSERT_EQ(Boss.state, kBossDefeated);
    // The clock moves once a frame.
    ASSERT_EQ(Boss.frame, t + 1);
    if (SoundRequest[SeBossDeath] == 1) bursts.push_back(t);
    if (SoundRequest[SePlayerDamage] == 1) cries.push_back(t);
    if (SceneNumber == SceneBossDefeatLoad && sceneChange < 0) sceneChange = t;
  }
  EXPECT_EQ(bursts, (std::vector<int>{0, 15, 30, 45, 60, 75}));
  EXPECT_EQ(cries, std::vector<int>{1});
  EXPECT_EQ(sceneChange, 301);
  // Six rings of twelve orbs (nothing ages the effects here).
  EXPECT_EQ(boss_test::CountEffects(kEffectRingOrb), 72);
  // Not drawn any more, but it still stands on the floor.
  EXPECT_EQ(Boss.y, kFloorY - 50);
}

TEST_F(BossHits, SecondPatternBelowHalfHitPointsInEveryState) {
  struct Case {
    int stage, hp, maxHp, state, pattern;
  };
  for (const Case& c :
       {Case{0, 500, 1000, kBossFighting, 0}, Case{0, 499, 1000, kBossFighting, 1},
        Case{1, 599, 1200, kBossStunned, 3}, Case{2, 10, 1400, kBossDefeated, 5},
        Case{3, 1000, 2001, kBossFighting, 6},  // 2001 / 2 = 1000
        Case{3, 999, 2001, kBossRecovering, 7}, Case{4, 0, 1000, kBossFighting, 6}}) {
    StageIndex = c.stage;
    Boss.hp = c.hp;
    Boss.maxHp = c.maxHp;
    Boss.state = c.state;
    Boss.pattern = 2 * std::min(c.stage, 3);
    Boss.frame = 123;
    SelectBossPhase();
    EXPECT_EQ(Boss.pattern, c.pattern) << c.stage << " " << c.hp;
    EXPECT_EQ(Boss.frame, 123);
  }
}

}  // namespace
