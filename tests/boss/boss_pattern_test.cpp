// The bosses' attack patterns, run frame by frame on a flat floor with the
// player kept at a fixed distance: speeds, poses, facing, hovering, and the
// frames on which volleys and strikes are called for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "boss/boss_world.h"
#include "shell/sound.h"

namespace {

// What a frame of the pattern left behind, read after UpdateBoss.
struct Snap {
  double x, y, vx, vy;
  int facing, pose, floating;
  int volley;   // the volley started this frame, or -1
  char strike;  // 'A', 'B' or 'C' for a strike set this frame, else 0
  std::vector<int> sounds;
};

constexpr double kAny = 1e300;
constexpr int kAnyInt = -99;

// Expected values over frames from..to (clock values); kAny / kAnyInt
// leave a field unchecked.
struct Row {
  int from, to;
  double vx;
  int pose = kAnyInt;
  int facing = kAnyInt;
  double vy = kAny;
  int floating = kAnyInt;
};

char StrikeOf(const BossStrikeRecord& s) {
  if (s.active != 1 || s.timer != 0) return 0;
  if (s.damage == 30) return 'A';
  return s.boxA.y1 < Boss.y - 100 ? 'C' : 'B';
}

class BossPatterns : public ::testing::Test {
 protected:
  // The stage's boss on its own floor line, settled, its clock at 0 and
  // running `pattern`.
  void Arena(int stage, int pattern) {
    const double setUpY[4] = {917, 1077, 595, 835};
    boss_test::ResetArena(stage, setUpY[stage] + 50);
    boss_test::Settle(3);
    Boss.frame = 0;
    Boss.pattern = pattern;
  }

  // Runs `frames` frames with the player `offset` pixels from the boss.
  // The volley and the strike are emptied before each frame, so that
  // every call of the pattern shows, even where a running volley would
  // refuse it.
  void Run(int frames, double offset) {
    snaps_.clear();
    for (int t = 0; t < frames; ++t) {
      ClearBossBulletGroup();
      BossStrike = BossStrikeRecord{};
      ClearSoundRequests();
      Player.x = Boss.x + offset;
      UpdateBoss();
      Snap s{Boss.x,
             Boss.y,
             Boss.vx,
             Boss.vy,
             Boss.facingRight,
             Boss.pose,
             Boss.floating,
             BossBulletGroup.state == kBossGroupRunning ? BossBulletGroup.pattern : -1,
             StrikeOf(BossStrike),
             {}};
      for (int i = 0; i < kSoundSlots; ++i) {
        if (SoundRequest[i] == 1) s.sounds.push_back(i);
      }
      snaps_.push_back(s);
    }
  }

  void Check(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
      for (int t = r.from; t <= r.to; ++t) {
        const Snap& s = snaps_.at(t);
        const std::string at = "t = " + std::to_string(t);
        if (r.vx != kAny) {
          EXPECT_NEAR(s.vx, r.vx, 1e-9) << at;
        }
        if (r.vy != kAny) {
          EXPECT_NEAR(s.vy, r.vy, 1e-9) << at;
        }
        if (r.pose != kAnyInt) {
          EXPECT_EQ(s.pose, r.pose) << at;
        }
        if (r.facing != kAnyInt) {
          EXPECT_EQ(s.facing, r.facing) << at;
        }
        if (r.floating != kAnyInt) {
          EXPECT_EQ(s.floating, r.floating) << at;
        }
      }
    }
  }

  std::vector<std::pair<int, int>> Volleys() const {
    std::vector<std::pair<int, int>> v;
    for (int t = 0; t < static_cast<int>(snaps_.size()); ++t) {
      if (snaps_[t].volley >= 0) v.emplace_back(t, snaps_[t].volley);
    }
    return v;
  }

  std::vector<std::pair<int, char>> Strikes() const {
    std::vector<std::pair<int, char>> v;
    for (int t = 0; t < static_cast<int>(snaps_.size()); ++t) {
      if (snaps_[t].strike != 0) v.emplace_back(t, snaps_[t].strike);
    }
    return v;
  }

  // The frames on which a sound slot was requested.
  std::vector<int> SoundFrames(int slot) const {
    std::vector<int> v;
    for (int t = 0; t < static_cast<int>(snaps_.size()); ++t) {
      for (int s : snaps_[t].sounds) {
        if (s == slot) v.push_back(t);
      }
    }
    return v;
  }

  // The frames in a..b on which the speed changed.
  std::vector<int> SpeedChanges(int a, int b) const {
    std::vector<int> v;
    for (int t = a; t <= b; ++t) {
      if (snaps_[t].vx != snaps_[t - 1].vx) v.push_back(t);
    }
    return v;
  }

  std::vector<Snap> snaps_;
};

std::vector<std::pair<int, int>> Every(int from, int to, int step, int volley) {
  std::vector<std::pair<int, int>> v;
  for (int t = from; t <= to; t += step) v.emplace_back(t, volley);
  return v;
}

std::vector<std::pair<int, int>> Join(std::vector<std::vector<std::pair<int, int>>> parts) {
  std::vector<std::pair<int, int>> v;
  for (auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

TEST_F(BossPatterns, PomiWalksThrowsAndHops) {
  Arena(0, kPatternPomiA);
  Run(721, -300);
  Check({
      // Backing off to the left while facing right.
      {0, 59, -3, kBossRun, 1},
      {60, 179, 0, kBossIdle, 0},
      // Away from the player, who is 300 to the left: 300 in 90 frames.
      {180, 269, 300.0 / 90, kBossRun, 0},
      // Facing right whatever the player does, and walking left again.
      {270, 299, 300.0 / 90, kBossRun, 1},
      {300, 359, -3, kBossRun, 1},
      {360, 479, 0, kBossIdle, 0},
      {480, 480, -3, kBossJump, 0, -18},
      {481, 539, -3, kBossJump},
      {540, 629, 0, kBossIdle},
      {630, 689, 3, kBossRun, 0},
      {690, 719, 0, kBossIdle},
      // The next cycle.
      {720, 720, -3, kBossRun, 1},
  });
  EXPECT_EQ(Volleys(), Join({{{120, 0}, {270, 0}}, Every(390, 479, 15, 0), {{570, 0}, {600, 0}}}));
  EXPECT_EQ(SoundFrames(SePlayerJump), std::vector<int>{480});
  EXPECT_TRUE(Strikes().empty());
}

TEST_F(BossPatterns, PomiAngryRunsInSwingsAndLeaps) {
  Arena(0, kPatternPomiB);
  Run(501, -300);
  Check({
      {0, 39, -6, kBossRun, 0},  // the distance in 50 frames
      {40, 99, 0, kBossSwing},
      {100, 100, -5, kBossRun, 0, -18},  // a leap covering it in 60
      {180, 399, 0, kBossSwing},
      {400, 439, -6, kBossRun, 0},
      {440, 499, 0, kBossSwing},
      {500, 500, -6, kBossRun},
  });
  EXPECT_EQ(Strikes(),
            (std::vector<std::pair<int, char>>{{40, 'A'}, {180, 'A'}, {440, 'A'}, {475, 'A'}}));
  EXPECT_EQ(Volleys(), (std::vector<std::pair<int, int>>{{220, 0}}));
  EXPECT_EQ(SoundFrames(SePlayerJump), std::vector<int>{100});
  // The mallet's own sound with every strike; the extra request at 180
  // falls on the same frame.
  EXPECT_EQ(SoundFrames(SeOlvadeKusuri), (std::vector<int>{40, 180, 440, 475}));
}

TEST_F(BossPatterns, PomiAngryTurnsToThePlayerBeforeHerLastSwing) {
  Arena(0, kPatternPomiB);
  Run(476, 300);
  EXPECT_EQ(snaps_[474].facing, 1);
  Player.x = Boss.x - 300;
  Boss.frame = 475;
  BossStrike = BossStrikeRecord{};
  UpdateBoss();
  EXPECT_EQ(Boss.facingRight, 0);
  EXPECT_LT(BossStrike.boxB.x1, Boss.x);
}

TEST_F(BossPatterns, SaruneRunsCastsDashesAndFlies) {
  Arena(1, kPatternSaruneA);
  Run(601, -300);
  Check({
      {0, 59, -4, kBossRun, 0},
      {60, 119, 0, kBossIdle, 0},
      {120, 149, -3, kBossRun, 0},
      {150, 209, 0, kBossIdle, 0},
      {210, 269, -8, kBossDash, 0},
      {270, 299, 0, kBossIdle},
      // Up at 5 a frame with gravity off, then across toward the player.
      {300, 359, 0, kBossFloat, kAnyInt, -5, 1},
      {360, 479, -3, kBossFloat, 0, 0, 1},
      // Down again.
      {480, 480, 0, kBossIdle, kAnyInt, 0.5, 0},
      {481, 509, 0, kBossIdle},
      {540, 569, 3, kBossRun, 1},
      {570, 599, 8, kBossDash, 0},
      {600, 600, -4, kBossRun, 0},
  });
  EXPECT_EQ(Volleys(), (std::vector<std::pair<int, int>>{{90, 1}, {180, 1}, {510, 1}}));
  EXPECT_EQ(SoundFrames(SeSaruneFly), std::vector<int>{300});
  // 60 frames at 5 a frame.
  EXPECT_NEAR(snaps_[359].y, snaps_[299].y - 300, 1e-9);
}

TEST_F(BossPatterns, SaruneAngryBeamsDashesAndDriftsAtRandom) {
  Arena(1, kPatternSaruneB);
  Run(600, -300);
  Check({
      {0, 99, 0, kBossBeam},
      {100, 149, -6, kBossDash, 0},
      {150, 199, 0, kBossIdle, 0},
      {200, 249, 0, kBossFloat, kAnyInt, -5, 1},
      {250, 299, 0, kBossFloat, kAnyInt, 0, 1},
      {300, 499, kAny, kBossFloat, kAnyInt, 0, 1},
      {500, 529, 0, kBossIdle, 0, kAny, 0},
  });
  EXPECT_EQ(Strikes(), (std::vector<std::pair<int, char>>{{0, 'B'}}));
  EXPECT_EQ(SoundFrames(SeSaruneOptic3), std::vector<int>{0});
  EXPECT_EQ(boss_test::CountEffects(kEffectBossBeam), 1);
  EXPECT_EQ(boss_test::CountEffects(kEffectBossBeamCore), 1);
  EXPECT_EQ(boss_test::CountEffects(kEffectBossBeamSpinner), 1);
  EXPECT_EQ(Volleys(), (std::vector<std::pair<int, int>>{{150, 1}}));
  EXPECT_EQ(SoundFrames(SeSaruneFly), std::vector<int>{200});
  // A fresh drift every 30 frames while she hovers, facing the way it goes.
  EXPECT_EQ(SpeedChanges(281, 499), (std::vector<int>{300, 330, 360, 390, 420, 450, 480}));
  for (int t = 300; t <= 499; ++t) {
    EXPECT_LE(std::fabs(snaps_[t].vx), 5) << t;
    EXPECT_EQ(snaps_[t].facing, snaps_[t].vx >= 0 ? 1 : 0) << t;
  }
}

TEST_F(BossPatterns, SaruneAngryClosesInEverMoreSlowly) {
  Arena(1, kPatternSaruneB);
  Boss.frame = 100;
  Player.x = Boss.x - 300;
  for (int i = 0; i < 50; ++i) {
    const double d = Boss.x - Player.x;
    UpdateBoss();
    EXPECT_NEAR(Boss.vx, -d / 50, 1e-9);
  }
  // 300 * (49/50)^50, about 109, is left.
  EXPECT_NEAR(Boss.x - Player.x, 300 * std::pow(0.98, 50), 1e-6);
}

TEST_F(BossPatterns, OlvadeWandersThenThrowsSyringes) {
  Arena(2, kPatternOlvadeA);
  Run(601, 250);
  Check({
      {0, 299, kAny, kBossRun},
      {300, 599, 0, kBossRun, 1},
  });
  EXPECT_EQ(SpeedChanges(1, 299), (std::vector<int>{60, 120, 180}));
  for (int t = 0; t < 240; ++t) {
    EXPECT_LE(std::fabs(snaps_[t].vx), 10) << t;
    EXPECT_EQ(snaps_[t].facing, snaps_[t].vx >= 0 ? 1 : 0) << t;
  }
  EXPECT_EQ(Volleys(), (std::vector<std::pair<int, int>>{{300, 2}}));
}

TEST_F(BossPatterns, OlvadeAngrySplashesThenThrowsADodger) {
  Arena(2, kPatternOlvadeB);
  Run(501, -250);
  Check({
      {0, 259, 0, kBossSwing, 0},
      {260, 299, 0, kBossRun, 0},
      {300, 499, kAny, kBossRun},
  });
  EXPECT_EQ(Strikes(), (std::vector<std::pair<int, char>>{{0, 'C'}, {500, 'C'}}));
  EXPECT_EQ(boss_test::CountEffects(kEffectPotion), 2);
  EXPECT_EQ(boss_test::CountEffects(kEffectPotionDrop), 40);
  EXPECT_EQ(Volleys(), (std::vector<std::pair<int, int>>{{200, 3}}));
  EXPECT_EQ(SpeedChanges(260, 499), (std::vector<int>{300, 400}));
  EXPECT_LE(std::fabs(snaps_[300].vx), 8);
}

// Yumeli's two patterns share their opening and differ in its speeds and
// in what follows.
struct YumeliCase {
  const char* name;
  int pattern, cycle;
  double approach, drift;
};

class YumeliPatterns : public BossPatterns, public ::testing::WithParamInterface<YumeliCase> {};

TEST_P(YumeliPatterns, RisesFansOrbsClosesInAndSpirals) {
  const YumeliCase& c = GetParam();
  Arena(3, c.pattern);
  Run(c.cycle + 1, -200);
  // Rising, braking from 10 a frame toward the player.
  EXPECT_EQ(snaps_[0].vy, -5);
  for (int t = 0; t <= 99; ++t) {
    EXPECT_NEAR(snaps_[t].vx, -10 + 0.1 * (t + 1), 1e-9) << t;
    if (t > 0) {
      EXPECT_NEAR(snaps_[t].vy, -5 + 0.05 * t, 1e-9) << t;
    }
    EXPECT_EQ(snaps_[t].pose, kBossFloat) << t;
    EXPECT_EQ(snaps_[t].floating, 1) << t;
  }
  Check({{100, 149, 0, kBossFloat, 0, 0, 1}, {250, 299, 0, kAnyInt, 0, 0, 1}});
  for (int t = 150; t <= 249; ++t) {
    EXPECT_NEAR(snaps_[t].vx, -c.approach * (t - 149), 1e-9) << t;
    EXPECT_NEAR(snaps_[t].vy, 0.02 * (t - 149), 1e-9) << t;
  }
  for (int t = 300; t <= 449; ++t) {
    EXPECT_NEAR(snaps_[t].vx, -c.drift * (t - 299), 1e-9) << t;
    EXPECT_NEAR(snaps_[t].vy, -0.01 * (t - 299), 1e-9) << t;
  }
  Check({{450, 649, 0, kAnyInt, 0, 0, 1}});
  EXPECT_EQ(snaps_[c.cycle].vy, -5);  // the next cycle takes off again
}

TEST_P(YumeliPatterns, CallsForHerVolleysInEveryFrameOfTheirWindows) {
  const YumeliCase& c = GetParam();
  Arena(3, c.pattern);
  Run(c.cycle, -200);
  auto expected = Join({Every(100, 149, 1, kBossOrbFanDown),
                        Every(250, 299, 1, kBossOrbFanAhead),
                        {{450, kBossOrbSpiral}}});
  if (c.pattern == kPatternYumeliB) expected.emplace_back(800, kBossBigOrbWheel);
  EXPECT_EQ(Volleys(), expected);
}

INSTANTIATE_TEST_SUITE_P(Phases, YumeliPatterns,
                         ::testing::Values(YumeliCase{"First", kPatternYumeliA, 700, 0.7, 0.07},
                                           YumeliCase{"Second", kPatternYumeliB, 1050, 0.8, 0.1}),
                         [](const ::testing::TestParamInfo<YumeliCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(BossPatterns, YumeliDropsAtTheEndOfHerFirstPattern) {
  Arena(3, kPatternYumeliA);
  Run(700, -200);
  for (int t = 650; t <= 699; ++t) EXPECT_EQ(snaps_[t].floating, 0) << t;
  EXPECT_EQ(snaps_[650].vy, 0.5);
}

TEST_F(BossPatterns, YumeliAngryGlidesAtThePlayerBeforeHerWheelAndDrop) {
  Arena(3, kPatternYumeliB);
  Run(1050, -200);
  for (int t = 650; t <= 799; ++t) {
    EXPECT_NEAR(snaps_[t].vx, -0.07 * (t - 649), 1e-9) << t;
    EXPECT_EQ(snaps_[t].floating, 1) << t;
  }
  Check({{800, 999, 0, kAnyInt, 0, 0, 1}});
  for (int t = 1000; t <= 1049; ++t) EXPECT_EQ(snaps_[t].floating, 0) << t;
}

TEST_F(BossPatterns, TheSecondPhaseGoesOnFromTheRunningClock) {
  Arena(0, kPatternPomiA);
  Player.x = Boss.x - 300;
  Boss.frame = 1039;
  Boss.hp = 499;
  UpdateBoss();  // still the first pattern in this frame, then the switch
  EXPECT_EQ(Boss.pattern, kPatternPomiB);
  BossStrike = BossStrikeRecord{};
  UpdateBoss();  // clock 1040: t = 40 of the 500-frame cycle
  EXPECT_EQ(BossStrike.active, 1);
  EXPECT_EQ(Boss.pose, kBossSwing);
}

TEST_F(BossPatterns, APatternOutsideTheTableOnlyFalls) {
  Arena(0, 8);
  Boss.y -= 100;
  Player.x = Boss.x - 300;
  for (int i = 0; i < 60; ++i) UpdateBoss();
  EXPECT_EQ(Boss.x, 20400);
  EXPECT_EQ(Boss.y, 917);
  EXPECT_EQ(Boss.pose, kBossIdle);
  EXPECT_EQ(BossBulletGroup.state, kBossGroupIdle);
}

}  // namespace

// What players see: the pattern sets a pose, and the attacks it started
// put the boss back to Idle when they end, whatever the pattern is doing by
// then. Pomi's swing lasts 30 frames past its set-up, and her volley's last
// bullet gone puts her to Idle in that frame, even in the middle of a run.
struct AttackTimeline {
  std::vector<int> pose, strike, group;

  // The first frame after `from` on which the volley had no bullet left.
  int VolleyEnd(int from) const {
    for (int t = from + 1; t < static_cast<int>(group.size()); ++t) {
      if (group[t] == 0 && group[t - 1] == 1) return t;
    }
    return -1;
  }
};

// The pattern and the attacks it starts, as the fight runs them, with the
// player 300 pixels to the boss's left.
AttackTimeline RunWithAttacks(int frames) {
  AttackTimeline line;
  for (int t = 0; t < frames; ++t) {
    ClearSoundRequests();
    Player.x = Boss.x - 300;
    UpdateBoss();
    UpdateBossAttacks();
    line.pose.push_back(Boss.pose);
    line.strike.push_back(BossStrike.active);
    line.group.push_back(BossBulletGroup.state);
  }
  return line;
}

TEST_F(BossPatterns, TheEndOfAStrikePutsTheBossBackToIdle) {
  Arena(0, kPatternPomiB);
  const AttackTimeline line = RunWithAttacks(560);
  const std::vector<int>& pose = line.pose;
  const std::vector<int>& strike = line.strike;
  // The volley of t = 220 loses its last bullet while she stands.
  const int volleyEnd = line.VolleyEnd(220);
  ASSERT_GT(volleyEnd, 220);
  EXPECT_EQ(line.group[220], 1);

  std::vector<int> expected(560, -1);
  auto span = [&](int from, int to, int p) {
    for (int t = from; t <= to; ++t) expected[t] = p;
  };
  span(0, 39, kBossRun);
  span(40, 69, kBossSwing);  // the swing of t = 40 ends at 70
  span(70, 99, kBossIdle);
  span(100, 179, kBossRun);  // the leap
  span(180, 209, kBossSwing);
  span(210, 399, kBossIdle);
  span(400, 439, kBossRun);
  span(440, 469, kBossSwing);
  span(470, 474, kBossIdle);
  span(475, 499, kBossSwing);
  span(500, 504, kBossRun);  // the next cycle's run, until the swing of 475 ends
  span(505, 539, kBossIdle);
  span(540, 559, kBossSwing);
  ASSERT_LT(volleyEnd, 400);
  for (int t = 0; t < 560; ++t) EXPECT_EQ(pose[t], expected[t]) << "t = " << t;

  for (int t = 0; t < 560; ++t) {
    const bool swinging = (t >= 40 && t < 70) || (t >= 180 && t < 210) || (t >= 440 && t < 470) ||
                          (t >= 475 && t < 505) || t >= 540;
    EXPECT_EQ(strike[t], swinging ? 1 : 0) << "t = " << t;
  }
}

TEST_F(BossPatterns, TheEndOfAVolleyPutsTheBossBackToIdleEvenWhileSheRuns) {
  Arena(0, kPatternPomiA);
  const AttackTimeline line = RunWithAttacks(300);
  // The volley of t = 120 outlives the pattern's switch to Run at 180 (set
  // once) and ends while she is still backing off at speed.
  const int volleyEnd = line.VolleyEnd(120);
  ASSERT_GT(volleyEnd, 180);
  ASSERT_LT(volleyEnd, 270);
  for (int t = 180; t < 270; ++t) {
    EXPECT_EQ(line.pose[t], t < volleyEnd ? kBossRun : kBossIdle) << "t = " << t;
  }
}
