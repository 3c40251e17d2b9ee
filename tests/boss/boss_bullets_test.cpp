// The boss's bullet group: starting and refusing volleys, each volley's
// firing frames and bullets, the steering of the orbs, markers, carriers
// and star bursts, culling, the wind-down after a defeat, and the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "boss/boss_world.h"
#include "math/trig.h"
#include "shell/sound.h"

namespace {

using boss_test::AliveBullets;
using boss_test::CountEffects;

// Some angles below are compared exactly, so this must be the same short pi that the boss code
// turns by, not the full one.
constexpr double kPi = 3.14159263;
// The boss in the middle of a screen whose camera sits at the origin, the
// player to its left and a little lower.
constexpr double kBossX = 320, kBossY = 240;
// 300 left of and 300 below the boss, so the aim is 3 pi / 4 with y growing downwards.
constexpr double kPlayerX = 20, kPlayerY = 540;

// Each test starts a volley or fills BossBulletGroup by hand, then drives it with Step, one call
// for one frame; the first Step after a start is group frame 0.
class BossVolleys : public ::testing::Test {
 protected:
  void SetUp() override {
    stage_test::ResetWorld();
    // The sparkle and trail tests count what lies in the pool, so leftovers would add to their
    // totals.
    for (Effect& e : EffectPool) e = Effect{};
    // A fixed seed makes the marker places and the dodge turns come out alike on every run.
    platform::SeedRandom(11);
    Boss.state = kBossFighting;
    Boss.x = kBossX;
    Boss.y = kBossY;
    Player.x = kPlayerX;
    Player.y = kPlayerY;
  }

  // One frame of the group; returns the bullets that left the boss or a
  // parent in it (age 1 after their first move).
  std::vector<Bullet> Step() {
    // Cleared before the update, so a request seen after Step was made in this very frame.
    ClearSoundRequests();
    UpdateBossAttacks();
    std::vector<Bullet> fresh;
    for (const Bullet& b : BossBulletGroup.bullets) {
      // Age tells a new bullet from one already in flight. The copies come in slot order and keep
      // this frame's values while the group moves on.
      if (b.alive == 1 && b.age == 1) fresh.push_back(b);
    }
    return fresh;
  }
};

// What every bullet of a volley carries, and on which frames it fires.
struct VolleyCase {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  int pattern;
  int facingRight;
  std::vector<std::pair<int, int>> firings;  // group frame, bullets
  double size;
  int image, damage, maxLife, blend, opacity, sound;
  double speed;                // after the frame it was fired in
  std::vector<double> angles;  // of the first firing
  std::vector<int> variants;   // of the first firing
  int pose;                    // the boss's pose while it runs (-1: untouched)
};

// gtest prints a failing parameter through this; without it the report shows the raw bytes of the
// case.
std::ostream& operator<<(std::ostream& os, const VolleyCase& c) { return os << c.name; }

class Volley : public BossVolleys, public ::testing::WithParamInterface<VolleyCase> {};

// Runs one table row for 200 frames. The list of firings is collected over the whole run and
// compared at the end, while the bullets' fields are looked at only for the first firing; later
// shots have tests of their own.
TEST_P(Volley, FiresItsBulletsOnItsFrames) {
  const VolleyCase& c = GetParam();
  Boss.facingRight = static_cast<uint8_t>(c.facingRight);
  StartBossBullets(c.pattern);
  std::vector<std::pair<int, int>> firings;
  // The last spiral orb comes at 190. The syringe stream runs on past frame 200, so its row lists
  // just the firings up to 180.
  for (int f = 0; f < 200; ++f) {
    // Reset each frame, so the pose found after Step was set by that frame's update.
    Boss.pose = kBossIdle;
    const std::vector<Bullet> fresh = Step();
    if (c.pose >= 0 && BossBulletGroup.state == 1) {
      EXPECT_EQ(Boss.pose, c.pose) << f;
    }
    if (fresh.empty()) continue;
    firings.emplace_back(f, static_cast<int>(fresh.size()));
    EXPECT_EQ(SoundRequest[c.sound], 1) << f;
    if (firings.size() > 1) continue;
    std::vector<double> angles;
    std::vector<int> variants;
    for (const Bullet& b : fresh) {
      angles.push_back(b.angle);
      variants.push_back(b.variant);
      EXPECT_EQ(b.width, c.size);
      EXPECT_EQ(b.height, c.size);
      EXPECT_EQ(b.image, c.image);
      EXPECT_EQ(b.damage, c.damage);
      EXPECT_EQ(b.maxLife, c.maxLife);
      EXPECT_EQ(b.blend, c.blend);
      EXPECT_EQ(b.opacity, c.opacity);
      EXPECT_EQ(b.scale, 1);
      EXPECT_EQ(b.drawAngle, b.angle);
      // Only the syringe rows have blend 2, and their bullets are mirrored when the boss faces
      // right; the others keep 0.
      EXPECT_EQ(b.mirror, c.blend == 2 ? c.facingRight : 0);
      EXPECT_NEAR(b.speed, c.speed, 1e-12);
      // From the boss's centre, moved once; the box centred on it.
      EXPECT_NEAR(b.x - trig::Cos(b.angle) * b.speed, kBossX, 1e-9);
      EXPECT_NEAR(b.y - trig::Sin(b.angle) * b.speed, kBossY, 1e-9);
      EXPECT_EQ(b.box.x1, b.x - c.size / 2);
      EXPECT_EQ(b.box.y2, b.y + c.size / 2);
    }
    ASSERT_EQ(angles.size(), c.angles.size());
    for (size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(angles[i], c.angles[i], 1e-9) << i;
    EXPECT_EQ(variants, c.variants);
  }
  EXPECT_EQ(firings, c.firings);
}

std::vector<std::pair<int, int>> Singles(int every, int count) {
  std::vector<std::pair<int, int>> v;
  for (int k = 0; k < count; ++k) v.emplace_back(every * k, 1);
  return v;
}

const double kAim = trig::Atan2(kPlayerY - kBossY, kPlayerX - kBossX);

// The rows are filled by position in the order of VolleyCase's fields, so a new field has to go
// into each row at the same place. Angles turn from 0 at the right towards pi / 2 straight down:
// the carrots fan 30 degrees to either side of the facing, and the downward orbs run from 30 to
// 150 degrees in steps of 30.
INSTANTIATE_TEST_SUITE_P(
    Patterns, Volley,
    ::testing::Values(VolleyCase{"CarrotFanLeft",
                                 0,
                                 0,
                                 {{0, 3}},
                                 32,
                                 0,
                                 10,
                                 120,
                                 0,
                                 0,
                                 SePomiNinjin,
                                 5,
                                 {kPi - kPi / 6, kPi, kPi + kPi / 6},
                                 {0, 0, 0},
                                 -1},
                      VolleyCase{"CarrotFanRight",
                                 0,
                                 1,
                                 {{0, 3}},
                                 32,
                                 0,
                                 10,
                                 120,
                                 0,
                                 0,
                                 SePomiNinjin,
                                 5,
                                 {-kPi / 6, 0, kPi / 6},
                                 {0, 0, 0},
                                 -1},
                      VolleyCase{"CarrotBarrage",
                                 1,
                                 0,
                                 {{0, 3}, {50, 3}},
                                 32,
                                 0,
                                 10,
                                 120,
                                 0,
                                 0,
                                 SeSaruneNinjin2,
                                 10,
                                 {kPi - kPi / 6, kPi, kPi + kPi / 6},
                                 {0, 0, 0},
                                 kBossCast},
                      VolleyCase{"SyringeStream",
                                 2,
                                 1,
                                 {{0, 1}, {60, 2}, {120, 1}, {180, 2}},
                                 16,
                                 0,
                                 4,
                                 600,
                                 2,
                                 255,
                                 SeOlvadeTyuushaLo,
                                 5,
                                 {0},
                                 {0},
                                 -1},
                      VolleyCase{"SyringeDodge",
                                 3,
                                 0,
                                 {{0, 1}},
                                 16,
                                 0,
                                 8,
                                 600,
                                 2,
                                 255,
                                 SeOlvadeTyuushaHi,
                                 16,
                                 {kPi},
                                 {1},
                                 -1},
                      VolleyCase{"OrbFanDown",
                                 4,
                                 1,
                                 {{0, 5}},
                                 32,
                                 1,
                                 5,
                                 120,
                                 0,
                                 0,
                                 SeYumeliTamaSho,
                                 4,
                                 {kPi / 6, 2 * kPi / 6, 3 * kPi / 6, 4 * kPi / 6, 5 * kPi / 6},
                                 {0, 1, 2, 3, 4},
                                 kBossThrow},
                      VolleyCase{"OrbFanAhead",
                                 5,
                                 0,
                                 {{0, 5}},
                                 32,
                                 1,
                                 5,
                                 120,
                                 0,
                                 0,
                                 SeYumeliTamaSho,
                                 4,
                                 {kPi - kPi / 3, kPi - kPi / 6, kPi, kPi + kPi / 6, kPi + kPi / 3},
                                 {0, 1, 2, 3, 4},
                                 kBossThrow},
                      VolleyCase{"OrbSpiral",
                                 6,
                                 0,
                                 Singles(10, 20),
                                 32,
                                 1,
                                 5,
                                 200,
                                 0,
                                 0,
                                 SeYumeliTamaSho,
                                 5 - 0.167,
                                 {kAim},
                                 {0},
                                 kBossThrow},
                      VolleyCase{"BigOrbWheel",
                                 7,
                                 1,
                                 Singles(20, 10),
                                 32,
                                 0,
                                 10,
                                 200,
                                 0,
                                 0,
                                 SeYumeliTamaDai,
                                 14,
                                 {0},
                                 {1},
                                 kBossCast}),
    [](const ::testing::TestParamInfo<VolleyCase>& info) { return std::string(info.param.name); });

// The table checks the angles of the first firing only; here the whole run is followed. The
// expected angles are not brought back under 2 pi, so the group has to let them grow: spiral shot
// 19 stands at kAim plus 760 degrees.
TEST_F(BossVolleys, LaterShotsOfASpiralAndAWheelTurnStepByStep) {
  StartBossBullets(kBossOrbSpiral);
  std::vector<Bullet> spiral;
  std::vector<int> variants;
  for (int f = 0; f < 200; ++f) {
    for (const Bullet& b : Step()) {
      spiral.push_back(b);
      variants.push_back(b.variant);
    }
  }
  ASSERT_EQ(spiral.size(), 20u);
  for (int k = 0; k < 20; ++k) {
    // Aimed at the player from where the boss stands, turned 2 pi / 9 more
    // each time.
    EXPECT_NEAR(spiral[k].angle, kAim + k * 2 * kPi / 9, 1e-9) << k;
    EXPECT_EQ(variants[k], k % 5);
  }

  // The orb fired at 190 is still flying, and a group in use refuses a new volley.
  ClearBossBulletGroup();
  Boss.facingRight = 0;
  StartBossBullets(kBossBigOrbWheel);
  std::vector<double> wheel;
  for (int f = 0; f < 200; ++f) {
    for (const Bullet& b : Step()) wheel.push_back(b.angle);
  }
  ASSERT_EQ(wheel.size(), 10u);
  // Facing left it starts at 180 degrees and adds 36 a shot, so ten shots go once round.
  for (int k = 0; k < 10; ++k) EXPECT_NEAR(wheel[k], kPi + k * kPi / 5, 1e-9) << k;
}

TEST_F(BossVolleys, SyringePairsFlyAboveAndBelowTheBoss) {
  Boss.facingRight = 1;
  StartBossBullets(kBossSyringeStream);
  for (int f = 0; f < 60; ++f) Step();
  const std::vector<Bullet> pair = Step();
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_EQ(pair[0].y, kBossY - 30);
  EXPECT_EQ(pair[1].y, kBossY + 30);
  EXPECT_EQ(pair[0].damage, 8);
}

// Counts bullets as they leave and expects one sparkle for each over the whole volley: 5 for
// either fan, 20 for the spiral, 10 for the wheel.
TEST_F(BossVolleys, OrbVolleysSparkleWhereEachOrbAppears) {
  for (int pattern : {kBossOrbFanDown, kBossOrbFanAhead, kBossOrbSpiral, kBossBigOrbWheel}) {
    // Each pattern starts with an empty pool and group, else the sparkles before it would count
    // again and its volley could be refused.
    for (Effect& e : EffectPool) e = Effect{};
    ClearBossBulletGroup();
    StartBossBullets(pattern);
    int fired = 0;
    for (int f = 0; f < 200; ++f) fired += static_cast<int>(Step().size());
    EXPECT_EQ(CountEffects(kEffectSparkle), fired) << pattern;
  }
}

// Runs the dodge 90 times from one seed. The syringe starts out left at pi, takes one of three
// headings by frame 30, and at frame 40 turns to the boss's facing.
TEST_F(BossVolleys, TheDodgingSyringeSwervesThenTurnsBackLeavingATrail) {
  // A stand-in handle for the stage's shot picture, which the trail wears.
  constexpr int kShotPicture = 4321;
  // The picture table is a global that outlives this test, so the old handle goes back at the end.
  const int savedShot = BossBulletImages[kBossShotImage];
  BossBulletImages[kBossShotImage] = kShotPicture;
  // Keyed by quarter turns: 1 is down, 2 left, 3 up. std::round gives whole doubles, so looking
  // them up by 1.0, 2.0 and 3.0 is exact.
  std::map<double, int> turns;
  for (int run = 0; run < 90; ++run) {
    for (Effect& e : EffectPool) e = Effect{};
    ClearBossBulletGroup();
    Boss.facingRight = 0;
    StartBossBullets(kBossSyringeDodge);
    for (int f = 0; f < 31; ++f) Step();
    // The group was just cleared, so the only bullet takes slot 0. The reference follows it
    // through the later steps.
    const Bullet& b = BossBulletGroup.bullets[0];
    ASSERT_EQ(b.alive, 1);
    EXPECT_EQ(b.drawAngle, b.angle);
    turns[std::round(b.angle / (kPi / 2))] += 1;
    // It turns back toward the boss's facing of frame 40.
    Boss.facingRight = 1;
    for (int f = 31; f < 41; ++f) Step();
    EXPECT_EQ(b.angle, 0);
    EXPECT_EQ(b.drawAngle, 0);
    // One afterimage on every even frame: 0, 2, ..., 40.
    EXPECT_EQ(CountEffects(kEffectThrownImage), 21);
    for (const Effect& e : EffectPool) {
      if (e.active != 1 || e.kind != kEffectThrownImage) continue;
      EXPECT_EQ(e.image, kShotPicture);
    }
  }
  BossBulletImages[kBossShotImage] = savedShot;
  // Down, left and up, each about a third of the time.
  ASSERT_EQ(turns.size(), 3u);
  for (double q : {1.0, 2.0, 3.0}) EXPECT_GT(turns[q], 15) << q;
}

TEST_F(BossVolleys, FannedOrbsBrakeHangAndRushByTheGroupClock) {
  StartBossBullets(kBossOrbFanAhead);
  Step();
  for (int f = 1; f <= 70; ++f) {
    Step();
    const double s = BossBulletGroup.bullets[2].speed;
    if (f <= 29) {
      EXPECT_NEAR(s, 4 - 0.167 * f, 1e-9) << f;
    } else if (f <= 59) {
      EXPECT_EQ(s, 0) << f;
    } else {
      EXPECT_NEAR(s, 0.3 * (f - 59), 1e-9) << f;
    }
    // They drift back for a moment before they stop.
    if (f == 24) {
      EXPECT_LT(s, 0);
    }
  }
  // Only the volley's own slots are steered: a bullet out of its slot is
  // left alone.
  ClearBossBulletGroup();
  StartBossBullets(kBossOrbFanDown);
  Step();
  // Slot 3 now carries the variant of slot 4. It keeps its speed of 4, while slot 4 brakes to
  // 3.165 in five frames.
  BossBulletGroup.bullets[3].variant = 4;
  for (int f = 1; f <= 5; ++f) Step();
  EXPECT_EQ(BossBulletGroup.bullets[3].speed, 4);
  EXPECT_NEAR(BossBulletGroup.bullets[4].speed, 4 - 5 * 0.167, 1e-9);
}

// Ten frames lie between two spiral orbs, so each is at its own point of the same course; the
// group's frame could not tell them apart.
TEST_F(BossVolleys, SpiralOrbsBrakeHangAndRushByTheirOwnAge) {
  StartBossBullets(kBossOrbSpiral);
  for (int f = 0; f <= 100; ++f) Step();
  // The orb fired at frame 10k has lived 101 - 10k frames of steering.
  for (int k = 0; k <= 10; ++k) {
    const Bullet* orb = nullptr;
    for (const Bullet& b : BossBulletGroup.bullets) {
      if (b.alive == 1 && b.age == 101 - 10 * k) orb = &b;
    }
    ASSERT_NE(orb, nullptr) << k;
    const int steered = orb->age;  // ages 0 .. age - 1
    double speed = 5;
    for (int a = 0; a < steered; ++a) {
      // Replays the course from 5. Orb 10 has one step behind it and does 4.833; orb 5, at age 51,
      // hangs at 0; orb 0 has rushed for 41 steps and does 12.3.
      speed = a <= 29 ? speed - 0.167 : a <= 59 ? 0 : speed + 0.3;
    }
    EXPECT_NEAR(orb->speed, speed, 1e-9) << k;
  }
}

TEST_F(BossVolleys, MarkersSwellFadeAndSpinWhileAimedOrbsFly) {
  StartBossBullets(kShooterBossMarkers);
  const std::vector<Bullet> first = Step();
  ASSERT_EQ(first.size(), 2u);
  // Slot order decides which of the pair comes first, so the role picks the marker.
  const Bullet& marker = first[0].role == 1 ? first[0] : first[1];
  const Bullet& aimed = first[0].role == 1 ? first[1] : first[0];
  EXPECT_EQ(marker.speed, 0);
  EXPECT_EQ(marker.blend, 1);
  EXPECT_EQ(marker.maxLife, 60);
  EXPECT_GE(marker.x, 0);
  EXPECT_LE(marker.x, 600);
  EXPECT_GE(marker.y, 0);
  EXPECT_LE(marker.y, 400);
  EXPECT_EQ(aimed.role, 2);
  EXPECT_EQ(aimed.drawAngle, 0);
  EXPECT_EQ(aimed.maxLife, 120);
  EXPECT_NEAR(aimed.angle, kAim, 1e-12);
  EXPECT_EQ(aimed.damage, 1);
  EXPECT_EQ(marker.damage, 1);

  // The vector above holds copies; to watch the marker age, its slot in the group is needed. It is
  // looked up before frame 10 adds a second marker.
  int slot = -1;
  for (int i = 0; i < kBulletsPerGroup; ++i) {
    if (BossBulletGroup.bullets[i].role == 1) slot = i;
  }
  const Bullet& m = BossBulletGroup.bullets[slot];
  for (int f = 1; f < 30; ++f) Step();
  EXPECT_EQ(m.opacity, 180);
  EXPECT_NEAR(m.scale, 3.4, 1e-9);
  // Spins by 36 degrees a frame and starts over each ten: 9 steps, 324 degrees, at frame 29.
  EXPECT_NEAR(m.drawAngle, (29 % 10) * kPi / 5, 1e-12);
  // The second 30 frames fade it out. At age 60 of 60 it is invisible but still alive, and the
  // next update frees it.
  for (int f = 30; f < 60; ++f) Step();
  EXPECT_EQ(m.opacity, 0);
  Step();
  EXPECT_EQ(m.alive, 0);
}

// Each firing is a marker and its aimed orb with the same variant. Running to frame 100 shows that
// no sixth pair follows.
TEST_F(BossVolleys, MarkersComeFiveTimesTenFramesApart) {
  StartBossBullets(kShooterBossMarkers);
  std::vector<std::pair<int, int>> firings;
  std::vector<int> variants;
  for (int f = 0; f < 100; ++f) {
    const std::vector<Bullet> fresh = Step();
    if (!fresh.empty()) firings.emplace_back(f, static_cast<int>(fresh.size()));
    for (const Bullet& b : fresh) variants.push_back(b.variant);
  }
  EXPECT_EQ(firings,
            (std::vector<std::pair<int, int>>{{0, 2}, {10, 2}, {20, 2}, {30, 2}, {40, 2}}));
  EXPECT_EQ(variants, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
}

// The carrier flies left from slot 0 and drops a pair at 10, 20, 30 and 40; watching to frame 59
// shows that there is no fifth.
TEST_F(BossVolleys, TheCarrierDropsOrbsUpAndDownEveryTenFrames) {
  StartBossBullets(kShooterBossCarrier);
  const std::vector<Bullet> carrier = Step();
  ASSERT_EQ(carrier.size(), 1u);
  EXPECT_EQ(carrier[0].width, 64);
  EXPECT_EQ(carrier[0].angle, kPi);
  EXPECT_EQ(carrier[0].drawAngle, 0);
  EXPECT_EQ(carrier[0].damage, 3);
  EXPECT_EQ(carrier[0].image, 0);
  EXPECT_EQ(SoundRequest[SeYumeliTamaDai], 1);
  std::vector<int> frames;
  for (int f = 1; f < 60; ++f) {
    // Read before Step moves the carrier, since the children leave from its old place.
    const double cx = BossBulletGroup.bullets[0].x, cy = BossBulletGroup.bullets[0].y;
    const std::vector<Bullet> children = Step();
    if (children.empty()) continue;
    frames.push_back(f);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(SoundRequest[SeYumeliTamaSho], 1);
    for (const Bullet& b : children) {
      EXPECT_EQ(b.variant, f / 10);
      EXPECT_EQ(b.image, 1);
      EXPECT_EQ(b.width, 32);
      EXPECT_EQ(b.damage, 1);
      EXPECT_EQ(b.drawAngle, 0);
      // From where the carrier stood when it dropped them.
      EXPECT_NEAR(b.x - trig::Cos(b.angle) * 10, cx, 1e-9);
      EXPECT_NEAR(b.y - trig::Sin(b.angle) * 10, cy, 1e-9);
    }
    EXPECT_EQ(children[0].angle, kPi / 2);
    EXPECT_EQ(children[1].angle, 3 * kPi / 2);
  }
  EXPECT_EQ(frames, (std::vector<int>{10, 20, 30, 40}));
}

// Each bullet of the first two waves bursts into five, which gives waves of 5, 25 and 125 bullets
// 60 frames apart.
TEST_F(BossVolleys, AStarBurstSplitsTwiceAndFitsTheGroup) {
  StartBossBullets(kShooterBossStarBurst);
  std::vector<std::pair<int, int>> firings;
  int most = 0;
  for (int f = 0; f < 200; ++f) {
    const std::vector<Bullet> fresh = Step();
    if (!fresh.empty()) firings.emplace_back(f, static_cast<int>(fresh.size()));
    most = std::max(most, AliveBullets());
    if (f == 0) {
      for (int k = 0; k < 5; ++k) EXPECT_NEAR(fresh[k].angle, k * 2 * kPi / 5 - kPi / 2, 1e-12);
    }
    if (f == 60) {
      // The parents are still there, freed one frame later.
      EXPECT_EQ(AliveBullets(), 30);
      for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(fresh[k].angle, -k * 1.973920850574063, 1e-12);
        EXPECT_EQ(fresh[k].maxLife, 60);
        EXPECT_EQ(fresh[k].role, 2);
        EXPECT_EQ(fresh[k].variant, k);
      }
    }
    if (f == 61) {
      EXPECT_EQ(AliveBullets(), 25);
    }
    if (f == 120) {
      EXPECT_EQ(fresh[0].maxLife, 360);
      EXPECT_EQ(fresh[0].role, 3);
    }
  }
  EXPECT_EQ(firings, (std::vector<std::pair<int, int>>{{0, 5}, {60, 25}, {120, 125}}));
  // Not 150: the 25 parents with life 60 were fired at frame 60, so their life runs out in the
  // very update that adds the 125.
  EXPECT_EQ(most, 125);
}

// Asks for a carrot fan before every frame of a running syringe stream; the refusal must hold from
// frame 0, when no bullet is out yet, until the last pair has left.
TEST_F(BossVolleys, ANewVolleyWaitsForTheLastBullet) {
  // The boss faces right, so the syringes fly right and leave the area
  // 1040 pixels past the screen's left edge.
  Boss.facingRight = 1;
  StartBossBullets(kBossSyringeStream);
  int ended = -1;
  for (int f = 0; f < 700 && ended < 0; ++f) {
    StartBossBullets(kBossCarrotFan);
    ASSERT_EQ(BossBulletGroup.pattern, kBossSyringeStream);
    // Any pose but idle will do: it shows that the return to idle at the end is the group's doing.
    Boss.pose = kBossRun;
    Step();
    if (BossBulletGroup.state == 0) ended = f;
  }
  // The last pair, fired at 300 from x 320, moves 5 a frame: it passes
  // 1040 after 145 frames.
  EXPECT_EQ(ended, 300 + 144);
  EXPECT_EQ(Boss.pose, kBossIdle);
  StartBossBullets(kBossCarrotFan);
  EXPECT_EQ(BossBulletGroup.state, 1);
  EXPECT_EQ(BossBulletGroup.pattern, kBossCarrotFan);
  EXPECT_EQ(AliveBullets(), 0);
  EXPECT_EQ(BossBulletGroup.frame, 0);
}

// Places one resting bullet on or just past each border. The area runs from 400 left of the camera
// to 1040 right of it and from 400 above to 880 below, borders included: with the camera at x
// 1000, 600 stays and 599.9 goes.
TEST_F(BossVolleys, BulletsGoBeyondTheAreaOrPastTheirLife) {
  struct Case {
    double x, y;
    int age, maxLife;
    bool kept;
  };
  CameraX = 1000;
  CameraY = 2000;
  // A bullet gets maxLife updates: at age 9 of 10 it has one left, at age 10 none.
  for (const Case& c : {Case{600, 1600, 0, 10, true}, Case{599.9, 2000, 0, 10, false},
                        Case{2040, 2000, 0, 10, true}, Case{2040.1, 2000, 0, 10, false},
                        Case{1000, 1599.9, 0, 10, false}, Case{1000, 2880, 0, 10, true},
                        Case{1000, 2880.1, 0, 10, false}, Case{1000, 2000, 9, 10, true},
                        Case{1000, 2000, 10, 10, false}}) {
    ClearBossBulletGroup();
    BossBulletGroup.state = 1;
    BossBulletGroup.pattern = -1;  // no routine, motion only
    Bullet& b = BossBulletGroup.bullets[7];
    b.alive = 1;
    b.x = c.x;
    b.y = c.y;
    b.age = c.age;
    b.maxLife = c.maxLife;
    UpdateBossAttacks();
    EXPECT_EQ(b.alive == 1, c.kept) << c.x << ", " << c.y << " age " << c.age;
  }
}

// A defeat does not cut a volley short: state 2 lets the script and its bullets run out but takes
// no new volley.
TEST_F(BossVolleys, AfterTheDefeatTheGroupDrainsAndRefuses) {
  StartBossBullets(kBossCarrotBarrage);
  Step();
  Boss.state = kBossDefeated;
  Step();
  EXPECT_EQ(BossBulletGroup.state, 2);
  // The script goes on: the second fan still comes at 50.
  int fired = 0;
  for (int f = 2; f < 400; ++f) {
    StartBossBullets(kBossCarrotFan);
    fired += static_cast<int>(Step().size());
  }
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(AliveBullets(), 0);
  // Still 2 though empty, because the boss is still defeated; ClearBoss ends that.
  EXPECT_EQ(BossBulletGroup.state, 2);
  EXPECT_EQ(BossBulletGroup.pattern, kBossCarrotBarrage);

  // With the boss record cleared, the empty group idles again.
  ClearBoss();
  Step();
  EXPECT_EQ(BossBulletGroup.state, 0);
}

// The fan is started but has not fired when every slot is filled, so its three carrots come in the
// first Step and must make do with the two slots freed by hand.
TEST_F(BossVolleys, AFullGroupSkipsShotsAndUnknownPatternsOnlyMove) {
  StartBossBullets(kBossCarrotFan);
  for (int i = 0; i < kBulletsPerGroup; ++i) {
    Bullet& b = BossBulletGroup.bullets[i];
    b.alive = 1;
    b.x = kBossX;
    b.y = kBossY;
    b.maxLife = 1000;
  }
  EXPECT_EQ(FreeBossBulletSlot(), -1);
  // Freed from the top down, so the answer 100 shows that the lowest free slot is taken, not the
  // one freed first.
  BossBulletGroup.bullets[200].alive = 0;
  BossBulletGroup.bullets[100].alive = 0;
  EXPECT_EQ(FreeBossBulletSlot(), 100);
  Step();
  // Two of the three carrots found a slot.
  EXPECT_EQ(AliveBullets(), kBulletsPerGroup);
  EXPECT_EQ(BossBulletGroup.bullets[100].speed, 5);
  EXPECT_EQ(BossBulletGroup.bullets[200].speed, 5);

  // One below the first pattern and one past the last. The bullet moves 2 along angle 0 and the
  // frame counts on, but nothing is fired.
  for (int pattern : {-1, static_cast<int>(kBossBulletPatterns)}) {
    ClearBossBulletGroup();
    StartBossBullets(pattern);
    Bullet& b = BossBulletGroup.bullets[0];
    b.alive = 1;
    b.speed = 2;
    b.maxLife = 100;
    Step();
    EXPECT_EQ(AliveBullets(), 1) << pattern;
    EXPECT_EQ(b.x, 2) << pattern;
    EXPECT_EQ(BossBulletGroup.frame, 1);
  }
}

TEST_F(BossVolleys, FacingAngle) {
  Boss.facingRight = 1;
  EXPECT_EQ(BossFacingAngle(), 0);
  Boss.facingRight = 0;
  EXPECT_EQ(BossFacingAngle(), kPi);
}

// The player stands 100 pixels away in the line of the middle carrot, which at 5 a frame needs at
// most 20 frames; the outer two pass about 58 pixels above and below.
TEST_F(BossVolleys, BossBulletsHurtThePlayerAndVanish) {
  Boss.facingRight = 0;
  Player.x = kBossX - 100;
  Player.y = kBossY;
  Player.state = kPlayerNormal;
  RefreshPlayerShape();
  StartBossBullets(kBossCarrotFan);
  int frames = 0;
  while (Player.state == kPlayerNormal && frames < 60) {
    Step();
    CheckPlayerDamage();
    ++frames;
  }
  EXPECT_EQ(Player.state, kPlayerHurt);
  EXPECT_EQ(Player.hurtKind, kHurtByBoss);
  // The middle carrot hit, 10 points; the outer ones fly on.
  EXPECT_EQ(Player.life, 110);
  EXPECT_EQ(AliveBullets(), 2);
}

// The drawing, on the headless back buffer with pictures made in the
// scratch folder: a red shot and five orb cells in five colours.
class BossBulletDrawing : public stage_test::HeadlessWorldTest {
 protected:
  void SetUp() override {
    HeadlessWorldTest::SetUp();
    SolidPicture("shot.png", 16, 16, 0xFFFF0000);
    std::vector<uint32_t> orbs(160 * 32);
    for (int y = 0; y < 32; ++y) {
      // One strip of five 32-pixel cells; x / 32 picks the colour, so x 70 lies in cell 2, green.
      for (int x = 0; x < 160; ++x) orbs[y * 160 + x] = 0xFF000000 | kOrbColours[x / 32];
    }
    std::filesystem::create_directories("dat/img/stage4/yumeli_action");
    ASSERT_EQ(
        platform::SavePixelsAsPng("dat/img/stage4/yumeli_action/5tama.png", 160, 32, orbs.data()),
        0);
    LoadBossBulletImages("shot.png", true);
    BossBulletGroup.state = 1;
  }
  void TearDown() override {
    // Loading without orbs sets their handles to 0, so none stay behind for the next test; done
    // before the base is taken down.
    LoadBossBulletImages("none.png", false);
    HeadlessWorldTest::TearDown();
  }

  // Sets only these fields and leaves blend, opacity, variant and drawAngle as they were, so a
  // reused slot has to be cleared or set by the caller.
  Bullet& Put(int slot, int image, double x, double y) {
    Bullet& b = BossBulletGroup.bullets[slot];
    b.alive = 1;
    b.image = image;
    b.x = x;
    b.y = y;
    b.scale = 1;
    return b;
  }

  void Redraw() {
    platform::ClearScreen();
    DrawBossBullets();
  }

  static constexpr uint32_t kOrbColours[5] = {0xFF0000, 0xFFFF00, 0x00FF00, 0x0000FF, 0xFF00FF};
};

TEST_F(BossBulletDrawing, ShotsAndOrbCellsAtTheCamera) {
  CameraX = 1000;
  CameraY = 500;
  Put(0, kBossShotImage, 1100, 600);
  for (int k = 0; k < kBossOrbCells; ++k) Put(1 + k, kBossOrbImage, 1200 + 50 * k, 700).variant = k;
  Put(7, kBossOrbImage, 1100, 800).variant = 5;  // no such cell
  Put(8, 2, 1200, 800);                          // no such image
  Redraw();
  EXPECT_EQ(Pixel(100, 100), 0xFF0000u);
  for (int k = 0; k < kBossOrbCells; ++k) EXPECT_EQ(Pixel(200 + 50 * k, 200), kOrbColours[k]) << k;
  EXPECT_EQ(Pixel(100, 300), 0u);
  EXPECT_EQ(Pixel(200, 300), 0u);

  // An idle group draws nothing, whatever its slots hold.
  BossBulletGroup.state = 0;
  Redraw();
  EXPECT_EQ(Pixel(100, 100), 0u);
}

// Blend 0 ignores the opacity, so 0 still gives full red. With 1 or 2 it counts: on the black
// screen 128 of 255 leaves about half the red, 0x80.
TEST_F(BossBulletDrawing, BlendsByEachBulletsOpacity) {
  struct Case {
    int blend, opacity;
    uint32_t centre;
  };
  for (const Case& c :
       {Case{0, 0, 0xFF0000}, Case{1, 0, 0}, Case{1, 255, 0xFF0000}, Case{2, 128, 0x800000}}) {
    ClearBossBulletGroup();
    BossBulletGroup.state = 1;
    Bullet& b = Put(0, kBossShotImage, 100, 100);
    b.blend = c.blend;
    b.opacity = c.opacity;
    // A plain shot drawn after it is never blended.
    Put(1, kBossShotImage, 300, 100);
    Redraw();
    const uint32_t red = Pixel(100, 100) >> 16;
    EXPECT_NEAR(red, c.centre >> 16, 2) << c.blend << " " << c.opacity;
    EXPECT_EQ(Pixel(300, 100), 0xFF0000u) << c.blend;
  }
}

TEST_F(BossBulletDrawing, ScaledAndTurnedByDrawAngleLessPi) {
  // A bar 16 wide and 4 high: lying down when drawAngle is pi, standing
  // up a quarter turn later, and twice as long at scale 2.
  SolidPicture("bar.png", 16, 4, 0xFFFF0000);
  LoadBossBulletImages("bar.png", true);
  struct Case {
    double drawAngle, scale;
    int lit[2], dark[2];  // offsets from the centre
  };
  // The bar reaches 8 along and 2 across from its centre, so 6 tells the two directions apart; at
  // scale 2 it reaches 16, which 14 and 18 enclose.
  for (const Case& c : {Case{kPi, 1, {6, 0}, {0, 6}}, Case{kPi + kPi / 2, 1, {0, 6}, {6, 0}},
                        Case{kPi, 2, {14, 0}, {18, 0}}}) {
    Bullet& b = Put(0, kBossShotImage, 100, 100);
    b.drawAngle = c.drawAngle;
    b.scale = c.scale;
    Redraw();
    EXPECT_EQ(Pixel(100 + c.lit[0], 100 + c.lit[1]), 0xFF0000u) << c.drawAngle << " " << c.scale;
    EXPECT_EQ(Pixel(100 + c.dark[0], 100 + c.dark[1]), 0u) << c.drawAngle << " " << c.scale;
  }
}

// SetUp had loaded the orbs, so this also shows that a load without them resets the old handles.
TEST_F(BossBulletDrawing, StagesWithoutOrbsDrawNoOrbs) {
  LoadBossBulletImages("shot.png", false);
  for (int cell : BossOrbCells) EXPECT_EQ(cell, 0);
  EXPECT_EQ(BossBulletImages[kBossOrbImage], 0);
  Put(0, kBossShotImage, 100, 100);
  Put(1, kBossOrbImage, 200, 100);
  Redraw();
  EXPECT_EQ(Pixel(100, 100), 0xFF0000u);
  EXPECT_EQ(Pixel(200, 100), 0u);
}

}  // namespace
