// The limits the stages are built inside (content::JumpLimits), tried with
// the game's own movement: the player, walking and double-jumping as a
// person would, gets over the largest step, gap and pillar the builder lets
// a stage have, and not over one a row higher.
#include <gtest/gtest.h>

#include <vector>

#include "content/stage_map.h"
#include "stage/stage_world.h"

namespace {

using stage_test::AddSegment;
using stage_test::StandPlayerOn;

constexpr double kFloor = 1000;
const content::JumpLimits kLimits;

class Reach : public ::testing::Test {
 protected:
  void SetUp() override {
    stage_test::ResetWorld();
    SectionWidth = 20480;
    SectionHeight = 1440;
  }

  static void Frame(bool right, bool jump) {
    int bits = 0;
    if (right) bits |= 1 << KeyConfig[ButtonRight];
    if (jump) bits |= 1 << KeyConfig[ButtonJump];
    StepPadCounts(bits);
    ClearSoundRequests();
    UpdatePlayer();
  }

  // Walks right from x and, once past takeOff, jumps with the button held
  // to the top, then jumps again and holds; stops walking at stopX.
  static void WalkAndDoubleJump(double x, double takeOff, double stopX = 1e9) {
    StandPlayerOn(x, kFloor);
    for (int f = 0; f < 30; ++f) Frame(false, false);
    int jumped = -1;
    for (int f = 0; f < 240; ++f) {
      if (jumped < 0 && Player.x >= takeOff) jumped = f;
      const int t = jumped < 0 ? -1 : f - jumped;
      const bool jump = t >= 0 && (t < 20 || (t >= 21 && t < 41));
      Frame(Player.x < stopX, jump);
    }
  }

  // At rest on the floor line: landing from a jump keeps the height at which
  // the feet met the line, anywhere within their reach below the centre.
  static bool StandsOn(double floorY) {
    return Player.jumpCount == 0 && Player.vy == 0 && std::abs(Player.y + 45 - floorY) <= 15;
  }
};

TEST_F(Reach, UpTheHighestStep) {
  const double top = kFloor - kLimits.maxRise;
  AddSegment(0, kFloor, 1000, kFloor);
  AddSegment(1000, top, 1000, kFloor);
  AddSegment(1000, top, 3000, top);
  WalkAndDoubleJump(700, 930);
  EXPECT_GT(Player.x, 1000);
  EXPECT_TRUE(StandsOn(top)) << Player.y;
}

TEST_F(Reach, NotUpAStepARowHigher) {
  const double top = kFloor - kLimits.maxRise - 80;
  AddSegment(0, kFloor, 1000, kFloor);
  AddSegment(1000, top, 1000, kFloor);
  AddSegment(1000, top, 3000, top);
  WalkAndDoubleJump(700, 930);
  EXPECT_LT(Player.x, 1000);
  EXPECT_TRUE(StandsOn(kFloor)) << Player.y;
}

// A pit from x 1000, its far side `gap` on and `rise` higher, crossed by a
// walking double jump.
TEST_F(Reach, AcrossTheWidestGaps) {
  const struct {
    const char* name;
    int gap, rise;
  } cases[] = {
      {"the widest gap", kLimits.maxGap, 0},
      {"the widest gap up a row", kLimits.maxGap, kLimits.highRise},
      {"a gap up to a high ledge", kLimits.maxGapHigh, kLimits.maxRise},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const double far = 1000 + c.gap;
    const double top = kFloor - c.rise;
    AddSegment(0, kFloor, 1000, kFloor);
    AddSegment(1000, kFloor, 1000, 1700);
    AddSegment(far, top, far, 1700);
    AddSegment(far, top, 3000, top);
    WalkAndDoubleJump(700, 985);
    EXPECT_GT(Player.x, far);
    EXPECT_TRUE(StandsOn(top)) << Player.y;
  }
}

TEST_F(Reach, OverTheHighestPillar) {
  const double top = kFloor - kLimits.maxRise;
  AddSegment(0, kFloor, 1000, kFloor);
  AddSegment(1000, top, 1000, kFloor);
  AddSegment(1000, top, 1080, top);
  AddSegment(1080, top, 1080, kFloor);
  AddSegment(1080, kFloor, 3000, kFloor);
  WalkAndDoubleJump(700, 930);
  EXPECT_GT(Player.x, 1080);
}

TEST_F(Reach, OntoABlockTwoRowsAboveFromBesideIt) {
  const double top = kFloor - kLimits.maxRise;
  AddSegment(0, kFloor, 3000, kFloor);
  AddSegment(1000, top, 1160, top);
  WalkAndDoubleJump(700, 900, 1080);
  EXPECT_TRUE(StandsOn(top)) << Player.y;
}

}  // namespace
