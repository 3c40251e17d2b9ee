// The enemies' bullet groups: the emitters' frames and angles, orphaning,
// culling, full groups and the exhausted pool, and the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "enemy/combat_world.h"
#include "math/trig.h"

namespace {

using combat_test::CombatTest;
using combat_test::CountEffects;
using combat_test::PlaceEnemy;

constexpr int kOwner = 4;
constexpr double kOwnerX = 2000, kOwnerY = 700;
constexpr double kPi = 3.14159263;
constexpr int kInert = 9;

struct Fired {
  int frame;
  double angle, width, speed;
  int damage;
};

class Bullets : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    owner_ = &PlaceEnemy(kOwner, kInert, kOwnerX, kOwnerY);
    // The player down and to the right: aimed shots fly at pi/4.
    Player.x = kOwnerX + 100;
    Player.y = kOwnerY + 100;
    CameraX = kOwnerX - 320;
    CameraY = kOwnerY - 240;
  }

  // Runs the groups for `frames` frames and lists what was fired, by the
  // group's frame. A bullet of age 1 left its emitter in this frame.
  std::vector<Fired> Run(int group, int frames) {
    std::vector<Fired> fired;
    for (int f = 0; f < frames; ++f) {
      ClearSoundRequests();
      UpdateBulletGroups();
      int shots = 0;
      for (const Bullet& b : BulletGroupPool[group].bullets) {
        if (b.alive == 1 && b.age == 1) {
          fired.push_back({f, b.angle, b.width, b.speed, b.damage});
          ++shots;
        }
      }
      EXPECT_EQ(SoundRequest[SeEnemyShot], shots > 0 ? 1 : 0) << "frame " << f;
    }
    return fired;
  }

  int Start(int pattern) {
    owner_->bulletPattern = pattern;
    StartBulletGroup(kOwner);
    for (int g = kBulletGroups - 1; g >= 0; --g) {
      if (BulletGroupPool[g].state != kGroupFree) return g;
    }
    return -1;
  }

  Enemy* owner_ = nullptr;
};

// Single bullets 30 frames apart, k = 0 .. count - 1, from frame 0 of every
// period (a period of 0: once), up to frame `until`.
std::vector<int> Sweeps(int count, int period, int until) {
  std::vector<int> frames;
  for (int start = 0; start<until; start += period> 0 ? period : until) {
    for (int k = 0; k < count && start + 30 * k < until; ++k) frames.push_back(start + 30 * k);
  }
  return frames;
}

struct EmitterCase {
  std::string name;
  int pattern;
  std::vector<int> frames;  // in the first 700 frames
  double firstAngle;        // of step k = 0 of a sweep
  double angleStep;         // per step of the sweep
  int size;
  double speed;
  int damage;
};

void PrintTo(const EmitterCase& c, std::ostream* os) { *os << c.name; }

class Emitter : public Bullets, public ::testing::WithParamInterface<EmitterCase> {};

TEST_P(Emitter, FiresOnItsFramesAtItsAngles) {
  const EmitterCase& c = GetParam();
  const int g = Start(c.pattern);
  ASSERT_EQ(g, 0);
  const std::vector<Fired> fired = Run(g, 700);
  ASSERT_EQ(fired.size(), c.frames.size());
  for (size_t i = 0; i < fired.size(); ++i) {
    SCOPED_TRACE("shot " + std::to_string(i));
    EXPECT_EQ(fired[i].frame, c.frames[i]);
    const int k = (fired[i].frame % 600) / 30;
    EXPECT_NEAR(fired[i].angle, c.firstAngle + k * c.angleStep, 1e-12);
    EXPECT_EQ(fired[i].width, c.size);
    EXPECT_EQ(fired[i].speed, c.speed);
    EXPECT_EQ(fired[i].damage, c.damage);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, Emitter,
    ::testing::Values(
        EmitterCase{"None", 0, {}, 0, 0, 0, 0, 0},
        EmitterCase{"AimedOnce", 1, {0}, trig::Atan2(100, 100), 0, 8, 5, 5},
        EmitterCase{"AimedEvery90",
                    2,
                    {0, 90, 180, 270, 360, 450, 540, 630},
                    trig::Atan2(100, 100),
                    0,
                    32,
                    3,
                    3},
        EmitterCase{"SweepDown", 3, Sweeps(10, 600, 700), 0.8 * kPi, kPi / 15, 8, 3, 3},
        EmitterCase{"SweepUp", 4, Sweeps(10, 600, 700), 1.2 * kPi, -kPi / 15, 8, 3, 3},
        EmitterCase{"TurnFromLeft", 5, Sweeps(20, 600, 700), kPi, kPi / 10, 8, 3, 3},
        EmitterCase{"TurnFromRight", 6, Sweeps(20, 600, 700), 0, kPi / 10, 8, 3, 3},
        EmitterCase{"BigSweepOnce", 7, Sweeps(10, 0, 700), 1.2 * kPi - kPi / 15, -kPi / 15, 32, 3,
                    3},
        EmitterCase{"Silent8", 8, {}, 0, 0, 0, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(Bullets, TheAimedShotSparklesAndStartsOnTheOwner) {
  const int g = Start(1);
  UpdateBulletGroups();
  const Bullet& b = BulletGroupPool[g].bullets[0];
  EXPECT_EQ(CountEffects(kEffectSparkle), 1);
  EXPECT_EQ(b.minLife, 300);
  EXPECT_EQ(b.image, owner_->bulletImage);
  EXPECT_DOUBLE_EQ(b.x, kOwnerX + 5 * trig::Cos(trig::Atan2(100, 100)));
  EXPECT_DOUBLE_EQ(b.box.x1, b.x - 4);
  EXPECT_DOUBLE_EQ(b.box.y2, b.y + 4);
}

// The owner gone: no more shots, the flying ones fly on, and a new enemy in
// the same slot does not adopt the group.
TEST_F(Bullets, AGroupWhoseOwnerIsGoneIsOrphaned) {
  const int g = Start(2);
  Run(g, 10);
  const double x = BulletGroupPool[g].bullets[0].x;
  owner_->state = kEnemyFree;
  const std::vector<Fired> fired = Run(g, 200);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(BulletGroupPool[g].state, kGroupOrphaned);
  EXPECT_EQ(BulletGroupPool[g].bullets[0].alive, 1);
  EXPECT_GT(BulletGroupPool[g].bullets[0].x, x);

  PlaceEnemy(kOwner, kInert, kOwnerX, kOwnerY);
  Run(g, 100);
  EXPECT_EQ(BulletGroupPool[g].state, kGroupOrphaned);
}

TEST_F(Bullets, AnOwnerOutsideTheTableOrphansItsGroup) {
  const int g = Start(2);
  BulletGroupPool[g].owner = kEnemySlots;
  Run(g, 1);
  EXPECT_EQ(BulletGroupPool[g].state, kGroupOrphaned);
}

struct CullCase {
  std::string name;
  double sx, sy;  // on screen
  bool removed;   // in the move that takes its age past 300
};

void PrintTo(const CullCase& c, std::ostream* os) { *os << c.name; }

class Culling : public Bullets, public ::testing::WithParamInterface<CullCase> {};

TEST_P(Culling, OnlyPast300FramesAndMoreThan100PixelsOut) {
  const CullCase& c = GetParam();
  const int g = Start(0);
  Bullet& b = FireBullet(BulletGroupPool[g], 0);
  b.x = CameraX + c.sx;
  b.y = CameraY + c.sy;
  b.minLife = 300;
  b.age = 299;
  MoveGroupBullets(g);
  EXPECT_EQ(b.alive, 1);
  MoveGroupBullets(g);
  EXPECT_EQ(b.alive, c.removed ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Margins, Culling,
                         ::testing::Values(CullCase{"OnScreen", 320, 240, false},
                                           CullCase{"LeftEdgeOfTheArea", -100, 240, false},
                                           CullCase{"PastTheLeft", -100.5, 240, true},
                                           CullCase{"RightEdgeOfTheArea", 740, 240, false},
                                           CullCase{"PastTheRight", 740.5, 240, true},
                                           CullCase{"PastTheTop", 320, -101, true},
                                           CullCase{"BottomEdgeOfTheArea", 320, 580, false},
                                           CullCase{"PastTheBottom", 320, 581, true}),
                         [](const auto& info) { return info.param.name; });

// Out of the area early, it flies on until its age passes 300, unless the
// camera has caught up with it by then.
TEST_F(Bullets, YoungBulletsSurviveOffScreen) {
  const int g = Start(0);
  Bullet& far = FireBullet(BulletGroupPool[g], 0);
  far.x = CameraX - 5000;
  far.y = CameraY + 240;
  far.minLife = 300;
  Bullet& caught = FireBullet(BulletGroupPool[g], 1);
  caught.x = CameraX + 2000;
  caught.y = CameraY + 240;
  caught.minLife = 300;
  for (int f = 0; f < 300; ++f) MoveGroupBullets(g);
  EXPECT_EQ(far.alive, 1);
  CameraX += 1800;
  MoveGroupBullets(g);
  EXPECT_EQ(far.alive, 0);
  EXPECT_EQ(caught.alive, 1);
}

TEST_F(Bullets, AFullGroupSkipsItsShots) {
  const int g = Start(2);
  BulletGroup& group = BulletGroupPool[g];
  for (int i = 0; i < kBulletsPerGroup; ++i) {
    Bullet& b = FireBullet(group, i);
    b.x = kOwnerX;
    b.y = kOwnerY;
    b.age = 50;
    b.minLife = 300;
  }
  EXPECT_EQ(FreeBulletSlot(g), -1);
  EXPECT_TRUE(Run(g, 1).empty());
  // A bullet that hit the player frees its slot for the next shot, at 90.
  group.bullets[17].alive = 0;
  EXPECT_EQ(FreeBulletSlot(g), 17);
  const std::vector<Fired> fired = Run(g, 90);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].frame, 89);
  EXPECT_EQ(group.bullets[17].alive, 1);
  EXPECT_EQ(group.bullets[17].age, 1);
  EXPECT_EQ(FreeBulletSlot(-1), -1);
  EXPECT_EQ(FreeBulletSlot(kBulletGroups), -1);
}

// Groups are never given back: after 512 starts nobody fires until the
// pool is cleared.
TEST_F(Bullets, ThePoolRunsOutAfter512Groups) {
  owner_->bulletPattern = 2;
  for (int i = 0; i < kBulletGroups; ++i) StartBulletGroup(kOwner);
  for (const BulletGroup& g : BulletGroupPool) ASSERT_EQ(g.state, kGroupFiring);
  owner_->bulletPattern = 7;
  StartBulletGroup(kOwner);
  for (const BulletGroup& g : BulletGroupPool) ASSERT_EQ(g.pattern, 2);

  // A group found free again is the first taken, and it starts clean.
  BulletGroupPool[100].state = kGroupFree;
  BulletGroupPool[100].frame = 70;
  FireBullet(BulletGroupPool[100], 3);
  owner_->bulletPattern = 5;
  StartBulletGroup(kOwner);
  EXPECT_EQ(BulletGroupPool[100].state, kGroupFiring);
  EXPECT_EQ(BulletGroupPool[100].pattern, 5);
  EXPECT_EQ(BulletGroupPool[100].frame, 0);
  EXPECT_EQ(BulletGroupPool[100].bullets[3].alive, 0);

  StartBulletGroup(-1);
  StartBulletGroup(kEnemySlots);
}

TEST_F(Bullets, UnknownPatternsFireNothingButStillRun) {
  const int g = Start(9);
  EXPECT_TRUE(Run(g, 100).empty());
  EXPECT_EQ(BulletGroupPool[g].frame, 100);
  BulletGroupPool[g].pattern = -1;
  EXPECT_TRUE(Run(g, 1).empty());
}

class BulletDrawing : public stage_test::HeadlessWorldTest {
 protected:
  void SetUp() override {
    HeadlessWorldTest::SetUp();
    combat_test::ResetCombat();
    // Red on the left, blue on the right.
    std::vector<uint32_t> pixels(32 * 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 32; ++x) pixels[y * 32 + x] = x < 16 ? 0xFFFF0000u : 0xFF0000FFu;
    }
    ASSERT_EQ(platform::SavePixelsAsPng("bullet.png", 32, 8, pixels.data()), 0);
    EnemyBulletImages[0] = platform::LoadImage("bullet.png");
    PlaceEnemy(kOwner, kInert, 0, 0);
    owner_ = kOwner;
  }
  void TearDown() override {
    EnemyBulletImages[0] = 0;
    HeadlessWorldTest::TearDown();
  }
  Bullet& Put(int group, int state, double x, double y) {
    BulletGroupPool[group].state = state;
    BulletGroupPool[group].owner = owner_;
    Bullet& b = FireBullet(BulletGroupPool[group], 0);
    b.x = x;
    b.y = y;
    return b;
  }
  int owner_ = 0;
};

// Drawn turned by the angle less pi: a bullet flying right shows its
// picture's right half on the left.
TEST_F(BulletDrawing, TurnedByTheirAngleLessPi) {
  CameraX = 1000;
  CameraY = 500;
  Put(0, kGroupFiring, 1100, 600);
  Put(1, kGroupOrphaned, 1300, 600);
  Put(2, kGroupFree, 1500, 600);
  Bullet& strange = Put(3, kGroupFiring, 1100, 800);
  strange.image = 1;
  DrawEnemyBullets();
  EXPECT_EQ(Pixel(90, 100), 0x0000FFu);
  EXPECT_EQ(Pixel(110, 100), 0xFF0000u);
  EXPECT_NE(Pixel(300, 100), 0u);
  EXPECT_EQ(Pixel(500, 100), 0u);
  EXPECT_EQ(Pixel(100, 300), 0u);
}

}  // namespace
