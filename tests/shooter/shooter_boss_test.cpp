// The stage's last boss: its entry, its three patterns, the shots that hurt
// it and its defeat.
#include <gtest/gtest.h>

#include <cmath>

#include "math/trig.h"
#include "shooter/shooter_world.h"

namespace {

using shooter_test::CountEffects;
using shooter_test::PlaceShot;

class ShooterBoss : public shooter_test::ShooterTest {
 protected:
  void SetUp() override {
    ShooterTest::SetUp();
    SceneNumber = SceneShooterBossFight;
    SetUpShooterBoss();
  }

  // Frames of the boss step; with `pinned` the boss is put back at the
  // screen's centre before each, so that no edge stops its dashes.
  static void Run(int frames, bool pinned = false) {
    for (int i = 0; i < frames; ++i) {
      if (pinned) {
        Boss.x = 320;
        Boss.y = 240;
      }
      ClearSoundRequests();
      UpdateShooterBoss();
    }
  }

  // Straight to the given frame of the fight, at the screen's centre.
  static void FightFrom(int frame, int pattern) {
    Boss.frame = frame;
    Boss.pattern = pattern;
    Boss.x = 320;
    Boss.y = 240;
    Boss.left = 320 - 49;
    Boss.top = 240 - 49;
    Boss.right = 320 + 49;
    Boss.bottom = 240 + 49;
  }

  static double Speed() { return std::hypot(Boss.vx, Boss.vy); }
};

TEST_F(ShooterBoss, SetsUpAtTheRightEdge) {
  Boss.hitTimer = 9;
  BossBulletGroup.state = kBossGroupDraining;
  BossBulletGroup.bullets[4].alive = 1;
  SetUpShooterBoss();
  const BossRecord& b = Boss;
  EXPECT_EQ(b.state, kBossFighting);
  EXPECT_EQ(b.x, 660);
  EXPECT_EQ(b.y, 240);
  EXPECT_EQ(b.hp, 3000);
  EXPECT_EQ(b.maxHp, 3000);
  EXPECT_EQ(b.width, 98);
  EXPECT_EQ(b.pose, kShooterBossGlide);
  EXPECT_EQ(b.hitTimer, 0);
  EXPECT_EQ(b.left, 611);
  EXPECT_EQ(b.top, 191);
  EXPECT_EQ(b.right, 709);
  EXPECT_EQ(b.bottom, 289);
  EXPECT_EQ(BossBulletGroup.state, kBossGroupIdle);
  EXPECT_EQ(BossBulletGroup.bullets[4].alive, 0);
}

// 150 pixels in 600 frames, a still wait until 900, and no harm from shots
// all that time.
TEST_F(ShooterBoss, GlidesInUnharmedForNineHundredFrames) {
  Run(600);
  EXPECT_EQ(Boss.x, 510);
  EXPECT_EQ(Boss.frame, 600);
  // A shot held over it all the while.
  const Shot& s = PlaceShot(kSmallShot, Boss.x, Boss.y, 50);
  Run(300);
  EXPECT_EQ(s.alive, 1);
  EXPECT_EQ(Boss.x, 510);
  EXPECT_EQ(Boss.hp, 3000);
  EXPECT_EQ(Boss.state, kBossFighting);
  EXPECT_EQ(Boss.left, 461);
  // Frame 900: the fight step hits.
  Run(1);
  EXPECT_EQ(Boss.hp, 2950);
  EXPECT_EQ(Boss.state, kBossStunned);
}

TEST_F(ShooterBoss, PatternAWaitsFiresDashesAndDrifts) {
  FightFrom(900, 0);
  Run(1, true);
  // t = 100: a dash of 7, braked by 0.1 in the same frame.
  EXPECT_NEAR(Speed(), 6.9, 1e-9);
  EXPECT_NEAR(Boss.vx, 6.9 * trig::Cos(Boss.angle), 1e-9);
  EXPECT_NEAR(Boss.vy, 6.9 * trig::Sin(Boss.angle), 1e-9);
  Run(49, true);
  EXPECT_NEAR(Speed(), 2, 1e-9);
  const double vx = Boss.vx, vy = Boss.vy;
  Run(50, true);
  EXPECT_EQ(Boss.vx, vx);
  EXPECT_EQ(Boss.vy, vy);
  EXPECT_EQ(BossBulletGroup.state, kBossGroupIdle);
  // t = 0: the markers, standing still.
  Run(1, true);
  EXPECT_EQ(BossBulletGroup.state, kBossGroupRunning);
  EXPECT_EQ(BossBulletGroup.pattern, kShooterBossMarkers);
  EXPECT_EQ(Speed(), 0);
  EXPECT_EQ(Boss.pose, kShooterBossGlide);
}

TEST_F(ShooterBoss, PatternBDropsACarrierAndDartsUpOrDown) {
  bool sawUp = false, sawDown = false;
  for (int round = 0; round < 12; ++round) {
    FightFrom(1000, 1);
    BossBulletGroup = BulletGroup{};
    Run(1, true);
    EXPECT_EQ(BossBulletGroup.pattern, kShooterBossCarrier);
    EXPECT_EQ(Boss.vy, 0);
    EXPECT_EQ(Boss.vx, 2);  // back towards x = 550
    Boss.frame = 1100;
    Run(1, true);
    EXPECT_NEAR(std::fabs(Boss.vy), 4.95, 1e-9);
    EXPECT_EQ(Boss.pose, Boss.vy > 0 ? kShooterBossDive : kShooterBossRise);
    (Boss.vy > 0 ? sawDown : sawUp) = true;
    // Braked for 80 frames, it drifts on at 1 until the next cycle.
    Run(79, true);
    EXPECT_NEAR(std::fabs(Boss.vy), 1, 1e-9);
  }
  EXPECT_TRUE(sawUp);
  EXPECT_TRUE(sawDown);
  // At 550 and beyond it holds its x.
  FightFrom(1050, 1);
  Boss.x = 550;
  Run(1);
  EXPECT_EQ(Boss.vx, 0);
}

TEST_F(ShooterBoss, PatternCDashesStopsAndBurstsTwice) {
  FightFrom(1080, 2);  // 1080 mod 360 = 0
  Run(1, true);
  EXPECT_NEAR(Speed(), 6.9, 1e-9);
  Run(69, true);
  EXPECT_NEAR(Speed(), 0, 1e-9);
  Run(30, true);  // turned back, still braking
  EXPECT_NEAR(Speed(), 3, 1e-9);
  Run(1, true);  // t = 100
  EXPECT_EQ(Speed(), 0);
  Run(29, true);
  EXPECT_EQ(BossBulletGroup.state, kBossGroupIdle);
  Run(1, true);  // t = 130
  EXPECT_EQ(BossBulletGroup.state, kBossGroupRunning);
  EXPECT_EQ(BossBulletGroup.pattern, kShooterBossStarBurst);
  Boss.frame = 1080 + 230;
  Run(1, true);
  EXPECT_NEAR(Speed(), 4.92, 1e-9);
  Run(69, true);
  EXPECT_NEAR(Speed(), std::fabs(5 - 70 * 0.08), 1e-9);
  BossBulletGroup = BulletGroup{};
  Run(1, true);  // t = 300
  EXPECT_EQ(Speed(), 0);
  EXPECT_EQ(BossBulletGroup.pattern, kShooterBossStarBurst);
}

TEST_F(ShooterBoss, ThePatternFollowsTheHitPointsOneWay) {
  struct Case {
    int hp, pattern;
  };
  const Case cases[] = {{3000, 0}, {2000, 0}, {1999, 1}, {1000, 1}, {999, 2}, {0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    FightFrom(950, 0);
    Boss.hp = c.hp;
    Run(1);
    EXPECT_EQ(Boss.pattern, c.pattern);
  }
  // Nothing brings an earlier pattern back.
  FightFrom(950, 2);
  Boss.hp = 2500;
  Run(1);
  EXPECT_EQ(Boss.pattern, 2);
}

TEST_F(ShooterBoss, EdgesStopTheSpeedThatWouldCarryItOut) {
  struct Case {
    double x, y, vx, vy;
    bool keepsVx, keepsVy;
  };
  const Case cases[] = {
      {591, 240, 2, 0, false, true},   {590.9, 240, 2, 0, true, true},
      {48.9, 240, -2, 0, false, true}, {49, 240, -2, 0, true, true},
      {320, 431, 0, 2, true, false},   {320, 48, 0, -2, true, false},
      {591, 431, -2, -2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    FightFrom(1150, 0);  // t = 150: the pattern leaves the speed alone
    Boss.x = c.x;
    Boss.y = c.y;
    Boss.vx = c.vx;
    Boss.vy = c.vy;
    Run(1);
    EXPECT_EQ(Boss.vx, c.keepsVx ? c.vx : 0);
    EXPECT_EQ(Boss.vy, c.keepsVy ? c.vy : 0);
  }
}

TEST_F(ShooterBoss, ShotsStunItAndEndOnIt) {
  struct Case {
    int kind, power, sound;
  };
  const Case cases[] = {{kSmallShot, 2, SeHit2}, {kBigShot, 100, SeHit1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SetUpShooterBoss();
    Player.score = 0;
    FightFrom(1150, 0);
    Shot& s = PlaceShot(c.kind, 300, 240, c.power);
    Run(1);
    EXPECT_EQ(Boss.hp, 3000 - c.power);
    EXPECT_EQ(Boss.state, kBossStunned);
    EXPECT_EQ(Boss.hitKind, c.kind);
    EXPECT_EQ(Boss.hitTimer, 0);
    EXPECT_EQ(s.alive, 0);
    EXPECT_EQ(Player.score, 10);
    EXPECT_EQ(SoundRequest[c.sound], 1);
    EXPECT_EQ(CountEffects(kEffectHitSpark), 1);
    for (Effect& e : EffectPool) e = Effect{};
  }
  // Back to fighting after 60 frames without a hit; a new hit starts the
  // count again.
  Run(30);
  PlaceShot(kSmallShot, Boss.x, Boss.y, 1);
  Run(1);
  Run(60);
  EXPECT_EQ(Boss.state, kBossStunned);
  Run(1);
  EXPECT_EQ(Boss.state, kBossFighting);
}

TEST_F(ShooterBoss, DefeatBurstsThenTheTalkAfter301Frames) {
  FightFrom(1150, 0);
  Boss.hp = 0;
  EXPECT_EQ(Boss.state, kBossFighting);
  Run(1);
  EXPECT_EQ(Boss.state, kBossFighting);  // 0 is not yet a defeat
  PlaceShot(kSmallShot, Boss.x, Boss.y, 1);
  Run(1);
  const double x = Boss.x;
  EXPECT_EQ(Boss.state, kBossDefeated);
  EXPECT_EQ(Boss.frame, 1);
  EXPECT_EQ(CountEffects(kEffectRingOrb), 12);
  EXPECT_EQ(SoundRequest[SeBossDeath], 1);

  int bursts = 1;
  for (int t = 1; t <= 301; ++t) {
    const int orbs = CountEffects(kEffectRingOrb);
    Run(1);
    if (CountEffects(kEffectRingOrb) > orbs) {
      ++bursts;
      EXPECT_EQ(t % 15, 0) << t;
    }
    if (t == 1) {
      EXPECT_EQ(SoundRequest[SePlayerDamage], 1);
    }
    EXPECT_EQ(SceneNumber, t == 301 ? SceneShooterDefeatLoad : SceneShooterBossFight) << t;
  }
  EXPECT_EQ(bursts, 6);
  // The fallen boss drifts left as it did on its way in.
  EXPECT_NEAR(Boss.x, x - 0.25 * 301, 1e-9);
}

}  // namespace
