#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "stage/stage_world.h"

namespace {

using stage_test::AddSegment;
using stage_test::PlayerFrame;
using stage_test::StandPlayerOn;

constexpr double kFloorY = 1000;

// One wide section; each test draws its own lines.
class PlayerWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    stage_test::ResetWorld();
    SectionWidth = 20480;
    SectionHeight = 1440;
  }
  // Puts the player on a floor and lets some idle frames pass, so that the
  // first press of a test is no double tap.
  static void Begin(double x, double floorY) {
    StandPlayerOn(x, floorY);
    for (int f = 0; f < 30; ++f) PlayerFrame();
  }
};

// A long flat floor.
class Movement : public PlayerWorld {
 protected:
  void SetUp() override {
    PlayerWorld::SetUp();
    AddSegment(0, kFloorY, 20000, kFloorY);
    Begin(500, kFloorY);
  }

  // Holds jump for `held` frames from a standing start; counts the frames in
  // which the player rose.
  int RiseFrames(int held) {
    int rising = 0;
    for (int f = 0; f < 60; ++f) {
      const double before = Player.y;
      if (f < held)
        PlayerFrame({ButtonJump});
      else
        PlayerFrame();
      if (Player.y < before) ++rising;
    }
    return rising;
  }
};

TEST_F(Movement, StandingStillStaysOnTheFloor) {
  const double y = Player.y;
  for (int f = 0; f < 30; ++f) PlayerFrame();
  EXPECT_EQ(Player.y, y);
  EXPECT_EQ(Player.vy, 0);
  EXPECT_EQ(Player.pose, kPoseStand);
}

TEST_F(Movement, JumpRisesTwentyFramesAtMostAndReleaseCutsIt) {
  struct Case {
    int held, rise;
  };
  for (const Case c : {Case{1, 1}, Case{5, 5}, Case{20, 20}, Case{40, 20}}) {
    Begin(500, kFloorY);
    EXPECT_EQ(RiseFrames(c.held), c.rise) << "held " << c.held;
    EXPECT_EQ(Player.jumpCount, 0) << "landed again";
  }
}

TEST_F(Movement, FullJumpRequestsTheSoundAndPeaks105PixelsUp) {
  const double start = Player.y;
  PlayerFrame({ButtonJump});
  EXPECT_EQ(SoundRequest[SePlayerJump], 1);
  EXPECT_EQ(Player.jumpCount, 1);
  EXPECT_EQ(Player.pose, kPoseAir);
  double top = Player.y;
  for (int f = 0; f < 25; ++f) {
    PlayerFrame({ButtonJump});
    top = std::min(top, Player.y);
  }
  EXPECT_EQ(start - top, 105);
}

TEST_F(Movement, SecondJumpOnlyNearTheTopOfTheArc) {
  for (int f = 0; f < 8; ++f) PlayerFrame({ButtonJump});
  PlayerFrame();  // released: the rise ends at once
  EXPECT_EQ(Player.vy, 0);
  PlayerFrame();
  PlayerFrame({ButtonJump});
  EXPECT_EQ(Player.jumpCount, 2);
  EXPECT_EQ(Player.vy, -10);
  PlayerFrame();
  PlayerFrame({ButtonJump});  // no third jump
  EXPECT_EQ(Player.jumpCount, 2);
  EXPECT_EQ(Player.vy, 0.5);
}

TEST_F(Movement, NoSecondJumpWhenFallingFast) {
  Player.y = 200;  // high in the air, not jumping
  RefreshPlayerShape();
  for (int f = 0; f < 16; ++f) PlayerFrame();
  ASSERT_GE(Player.vy, 8);
  PlayerFrame({ButtonJump});
  EXPECT_EQ(Player.jumpCount, 0);
  EXPECT_GT(Player.vy, 8);
}

TEST_F(Movement, WalkingOffALedgeLeavesTwoAirJumps) {
  Player.y = 200;
  RefreshPlayerShape();
  PlayerFrame();
  PlayerFrame({ButtonJump});
  EXPECT_EQ(Player.jumpCount, 1);
  PlayerFrame();
  PlayerFrame({ButtonJump});
  EXPECT_EQ(Player.jumpCount, 2);
}

TEST_F(Movement, FallSpeedIsCappedAt12) {
  Player.y = 100;
  RefreshPlayerShape();
  for (int f = 0; f < 40; ++f) PlayerFrame();
  EXPECT_EQ(Player.vy, 12);
}

// Taps right at frame 0 and again `gap` frames later.
void DoubleTapRight(int gap) {
  PlayerFrame({ButtonRight});
  for (int f = 1; f < gap; ++f) PlayerFrame();
  PlayerFrame({ButtonRight});
}

TEST_F(Movement, DashOnASecondPressWithin19Frames) {
  DoubleTapRight(19);
  EXPECT_EQ(Player.dashRight, 1);
  EXPECT_EQ(Player.vx, 9);
  EXPECT_EQ(Player.pose, kPoseDash);
  EXPECT_EQ(SoundRequest[SePlayerDash], 1);

  SetUp();
  DoubleTapRight(20);
  EXPECT_EQ(Player.dashRight, 0);
  EXPECT_EQ(Player.vx, 3);
  EXPECT_EQ(Player.pose, kPoseWalk);
}

TEST_F(Movement, DashLastsFortyFramesThenSlowsDown) {
  DoubleTapRight(2);
  std::vector<double> speeds;
  for (int f = 0; f < 45; ++f) {
    PlayerFrame({ButtonRight});
    speeds.push_back(Player.vx);
  }
  // Timer 1 after the second press; the dash holds while it is 40 or less.
  EXPECT_EQ(speeds[39], 9);
  EXPECT_EQ(speeds[40], 8.5);
  EXPECT_EQ(speeds[41], 8);
}

// The tap timers start at 0 with a new game and only count during play, so
// the first press within 20 frames of the first stage frame is a double tap.
TEST_F(PlayerWorld, FirstPressOfANewGameDashes) {
  AddSegment(0, kFloorY, 20000, kFloorY);
  StandPlayerOn(500, kFloorY);
  for (int f = 0; f < 5; ++f) PlayerFrame();
  PlayerFrame({ButtonRight});
  EXPECT_EQ(Player.dashRight, 1);
}

TEST_F(Movement, NoDashInTheAir) {
  PlayerFrame({ButtonJump});
  PlayerFrame({ButtonJump, ButtonRight});
  PlayerFrame({ButtonJump});
  PlayerFrame({ButtonJump, ButtonRight});
  EXPECT_EQ(Player.dashRight, 0);
  EXPECT_EQ(Player.vx, 3);
}

TEST_F(Movement, LeftDuringARightDashTurnsAndFrictionStopsIt) {
  DoubleTapRight(2);
  PlayerFrame({ButtonLeft});
  EXPECT_EQ(Player.dashLeft, 1);
  EXPECT_EQ(Player.facingRight, 1);
  EXPECT_EQ(Player.vx, 0);  // facing right with right up: stopped at once
}

TEST_F(Movement, RightDuringALeftDashEndsItAndWalksRight) {
  PlayerFrame({ButtonLeft});
  PlayerFrame();
  PlayerFrame({ButtonLeft});
  ASSERT_EQ(Player.dashLeft, 1);
  PlayerFrame({ButtonRight});
  EXPECT_EQ(Player.dashLeft, 0);
  EXPECT_EQ(Player.vx, 3);
  EXPECT_EQ(Player.facingRight, 1);
}

TEST_F(Movement, GroundAttackRootsThePlayer) {
  PlayerAttack.active = 1;
  PlayerFrame({ButtonRight});
  EXPECT_EQ(Player.vx, 0);
  EXPECT_EQ(Player.x, 500);
}

// A ledge at 900 up to x = 600, then a floor at 1000 beyond it.
class Ledge : public PlayerWorld {
 protected:
  void SetUp() override {
    PlayerWorld::SetUp();
    AddSegment(0, 900, 600, 900);
    AddSegment(600, 1000, 5000, 1000);
    Begin(560, 900);
  }

  void WalkUntilLanded(bool jump) {
    bool left = false;
    for (int f = 0; f < 120; ++f) {
      PlayerFrame(f < 20 && jump ? std::initializer_list<Button>{ButtonRight, ButtonJump}
                                 : std::initializer_list<Button>{ButtonRight});
      left = left || Player.pose == kPoseAir;
      if (left && Player.x > 650 && Player.vy == 0 && Player.jumpCount == 0) return;
    }
    FAIL() << "never landed";
  }
};

TEST_F(Ledge, WalkingOffSnapsTheFeetOntoTheLine) {
  WalkUntilLanded(false);
  EXPECT_EQ(Player.y, 1000 - 48 + 3);
}

TEST_F(Ledge, LandingFromAJumpKeepsTheHeight) {
  WalkUntilLanded(true);
  EXPECT_NE(Player.y, 1000 - 48 + 3);
  EXPECT_GT(Player.y + 40, 1000 - 15);  // the feet touch the line
}

TEST_F(PlayerWorld, WallsStopMotionIntoThemButNotAway) {
  AddSegment(0, kFloorY, 20000, kFloorY);
  AddSegment(800, 0, 800, 2000);
  Begin(700, kFloorY);
  for (int f = 0; f < 60; ++f) PlayerFrame({ButtonRight});
  // The feet reach 35 pixels to each side.
  EXPECT_LT(Player.x, 800 - 35 + 3);
  EXPECT_GT(Player.x, 800 - 35);
  EXPECT_EQ(Player.vx, 0);
  PlayerFrame({ButtonLeft});
  EXPECT_EQ(Player.vx, -3);
  // From the other side the same wall stops leftward motion.
  Begin(900, kFloorY);
  for (int f = 0; f < 60; ++f) PlayerFrame({ButtonLeft});
  EXPECT_GT(Player.x, 800 + 35 - 3);
  EXPECT_LT(Player.x, 800 + 35);
}

TEST_F(PlayerWorld, CeilingStopsTheRise) {
  AddSegment(0, kFloorY, 20000, kFloorY);
  AddSegment(2000, 900, 0, 900);  // drawn right to left
  Begin(500, kFloorY);
  double top = Player.y;
  for (int f = 0; f < 30; ++f) {
    PlayerFrame({ButtonJump});
    top = std::min(top, Player.y);
  }
  // A free jump would reach 105 pixels up, to 850.
  EXPECT_GT(top, 900);
  EXPECT_EQ(Player.jumpCount, 0);
}

TEST_F(PlayerWorld, SlopesAreWalkedUpAndDownAlongTheLine) {
  AddSegment(0, 1000, 1000, 1000);
  const int slope = AddSegment(1000, 1000, 1400, 800);  // rising to the right
  AddSegment(1400, 800, 3000, 800);
  Begin(900, 1000);
  bool everInAir = false;
  for (int f = 0; f < 250; ++f) {
    PlayerFrame({ButtonRight});
    everInAir = everInAir || Player.pose == kPoseAir;
  }
  EXPECT_FALSE(everInAir);
  EXPECT_GT(Player.x, 1400);
  EXPECT_GT(Player.y + 40, 800 - 15);
  EXPECT_LT(Player.y + 40, 800 + 15);

  // Going down the slope the feet are put back on the line every frame.
  bool snapped = false;
  for (int f = 0; f < 250; ++f) {
    PlayerFrame({ButtonLeft});
    const double line = LineHeightAt(StageSegments[slope], Player.x - Player.vx);
    if (Player.x > 1050 && Player.x < 1350 && Player.vy > 0 &&
        std::fabs(Player.y - Player.vy - (line - 45)) < 1e-9) {
      snapped = true;
    }
  }
  EXPECT_TRUE(snapped);
  EXPECT_LT(Player.x, 1000);
  EXPECT_GT(Player.y + 40, 1000 - 15);
}

// A jump started on a slope must leave it and come down on it again, whether
// the button is tapped or held; the heroine never ends up inside the ground.
TEST_F(PlayerWorld, JumpsFromASlopeLandOnItAgain) {
  struct Case {
    const char* name;
    double x2, y2;   // the slope runs from (1000, 1000) to here
    int holdFrames;  // how long the jump button stays down
    Button walk;
  };
  const Case cases[] = {
      {"tap, walking up a gentle slope", 1320, 840, 1, ButtonRight},
      {"tap, walking up a shallow slope", 1640, 840, 1, ButtonRight},
      {"held, walking up a gentle slope", 1320, 840, 20, ButtonRight},
      {"tap, standing on a gentle slope", 1320, 840, 1, ButtonDown},
      {"tap, walking down a gentle slope", 1320, 840, 1, ButtonLeft},
  };
  for (const Case& c : cases) {
    stage_test::ResetWorld();
    AddSegment(0, 1000, 1000, 1000);
    const int slope = AddSegment(1000, 1000, c.x2, c.y2);
    AddSegment(c.x2, c.y2, 3000, c.y2);
    Begin(900, 1000);
    for (int f = 0; f < 70; ++f) PlayerFrame({ButtonRight});  // onto the slope
    ASSERT_GT(Player.x, 1050) << c.name;
    ASSERT_LT(Player.x, 1250) << c.name;
    bool left = false;
    for (int f = 0; f < 80; ++f) {
      if (f < c.holdFrames) {
        PlayerFrame({c.walk, ButtonJump});
      } else {
        PlayerFrame({c.walk});
      }
      const StageSegment& s = StageSegments[slope];
      if (Player.x > s.x1 + 30 && Player.x < s.x2 - 30) {
        // The feet never sink below the slope's line (away from its ends,
        // where a foot may rest on the next line).
        EXPECT_LT(Player.y + 40, LineHeightAt(s, Player.x) + 1) << c.name << ", frame " << f;
      }
      left = left || Player.jumpCount > 0;
    }
    EXPECT_TRUE(left) << c.name;
    EXPECT_EQ(Player.jumpCount, 0) << c.name << ": landed again";
    EXPECT_LT(Player.y, 1000) << c.name;
  }
}

}  // namespace
