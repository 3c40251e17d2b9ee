// The ship's fan, the charged volley and the big shot, and the flight of
// the shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "math/trig.h"
#include "shooter/shooter_world.h"

namespace {

using shooter_test::CountEffects;
using shooter_test::CountShots;
using shooter_test::Hold;

// Steps the shots alone, without the ship's own step, and compares the global ShotTable, effects,
// sound requests and Player.charge with exact numbers. Frame sets the buttons, empties the sound
// requests and runs one step, so a sound check sees the requests of the last step. Flying turns
// the live slots into a sorted list, which keeps most checks free of which slot a shot landed in.
// Tests that loop over cases reset the state they use at the top of each round.
class ShipShots : public shooter_test::ShooterTest {
 protected:
  static void Frame(std::initializer_list<Button> buttons = {}) {
    Hold(buttons);
    ClearSoundRequests();
    UpdateShipShots();
  }

  // The shots as launched: where they started and how they fly.
  struct Launched {
    double x, y, vx, vy, angle;
    int power, kind;
    double width;
    bool operator<(const Launched& o) const { return y < o.y || (y == o.y && power < o.power); }
  };

  // A shot moves once in the step that launches it, so taking one step of speed off gives its
  // start: a straight shot found at x 115 with vx 15 started at 100. That holds for shots one step
  // old.
  static std::vector<Launched> Flying() {
    std::vector<Launched> out;
    for (const Shot& s : ShotTable) {
      if (s.alive == 1)
        out.push_back({s.x - s.vx, s.y - s.vy, s.vx, s.vy, s.angle, s.power, s.kind, s.width});
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(ShipShots, APressFiresAFanOfFive) {
  for (bool sub : {false, true}) {
    SCOPED_TRACE(sub ? "sub held" : "sub up");
    shooter_test::ResetShooterWorld();
    ResetShip();
    if (sub) {
      Frame({ButtonSub});
      Frame({ButtonSub, ButtonAttack});
    } else {
      Frame({ButtonAttack});
    }
    // Sub turns the two outer shots backwards; the angled and straight ones still fly right.
    const double side = sub ? -13 : 13;
    const double a = 0.5235987716666667;
    const std::vector<Launched> fan = Flying();
    ASSERT_EQ(fan.size(), 5u);
    // In order of starting y, as Flying sorts, so entry i of both lists is the same shot.
    const Launched expected[] = {
        {100, 210, side, 0, 0, 1, kSmallShot, 16},
        {100, 230, 15 * trig::Cos(-a), 15 * trig::Sin(-a), -a, 1, kSmallShot, 16},
        {100, 240, 15, 0, 0, 2, kSmallShot, 16},
        {100, 250, 15 * trig::Cos(a), 15 * trig::Sin(a), a, 1, kSmallShot, 16},
        {100, 270, side, 0, 0, 1, kSmallShot, 16},
    };
    for (size_t i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      EXPECT_DOUBLE_EQ(fan[i].x, expected[i].x);
      EXPECT_DOUBLE_EQ(fan[i].y, expected[i].y);
      EXPECT_DOUBLE_EQ(fan[i].vx, expected[i].vx);
      EXPECT_DOUBLE_EQ(fan[i].vy, expected[i].vy);
      EXPECT_DOUBLE_EQ(fan[i].angle, expected[i].angle);
      EXPECT_EQ(fan[i].power, expected[i].power);
      EXPECT_EQ(fan[i].kind, expected[i].kind);
      EXPECT_EQ(fan[i].width, expected[i].width);
    }
    EXPECT_EQ(SoundRequest[SeShipShot], 1);
    // Holding the button fires nothing more.
    Frame({ButtonAttack});
    EXPECT_EQ(CountShots(), 5);
  }
}

// Held for n frames and let go: what the release adds to the press's fan.
TEST_F(ShipShots, TheReleaseFiresWhatTheChargeEarned) {
  struct Case {
    int held;
    int shots;
    int straightPower;  // of the shot along the ship's line, 0 for none
    int sound;
  };
  // The cases sit on both sides of each limit: 60 earns nothing and 61 a fan, 99 still a fan and
  // 101 the single big shot. A sound of -1 is left unchecked.
  const Case cases[] = {
      {1, 0, 0, -1},
      {60, 0, 0, -1},
      {61, 5, 5, SeShipShot},
      {99, 5, 5, SeShipShot},
      // Exactly 100 is in neither range.
      {100, 0, 0, -1},
      {101, 1, 100, SeShipChargeShot},
      {300, 1, 100, SeShipChargeShot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "held " << c.held);
    shooter_test::ResetShooterWorld();
    ResetShip();
    Player.facingRight = 1;
    for (int i = 0; i < c.held; ++i) Frame({ButtonAttack});
    EXPECT_EQ(Player.charge, c.held);
    // Drops the shots of the press, so the count below holds what the release alone fired.
    for (Shot& s : ShotTable) s.alive = 0;
    Frame();
    EXPECT_EQ(CountShots(), c.shots);
    EXPECT_EQ(Player.charge, 0);
    if (c.sound >= 0) {
      EXPECT_EQ(SoundRequest[c.sound], 1);
    }
    const std::vector<Launched> shots = Flying();
    const auto straight = std::find_if(shots.begin(), shots.end(), [](const Launched& s) {
      return s.y == 240 && s.vy == 0 && s.vx > 0;
    });
    if (c.straightPower == 0) {
      EXPECT_EQ(straight, shots.end());
      continue;
    }
    ASSERT_NE(straight, shots.end());
    EXPECT_EQ(straight->power, c.straightPower);
    if (c.straightPower == 100) {
      EXPECT_EQ(straight->kind, kBigShot);
      EXPECT_EQ(straight->vx, 13);
      EXPECT_EQ(straight->width, 80);
    }
    for (const Shot& s : ShotTable) {
      // The charged shots keep the ship's facing; the others do not.
      if (s.alive == 1) {
        EXPECT_EQ(s.facingRight, s.power >= 5 ? 1 : 0);
      }
    }
  }
}

TEST_F(ShipShots, TheChargeGlowsFromItsThirtyFirstFrame) {
  for (int i = 0; i < 30; ++i) Frame({ButtonAttack});
  EXPECT_EQ(CountEffects(kEffectChargeParticle) + CountEffects(kEffectChargeGlow), 0);
  Frame({ButtonAttack});
  // The two effect kinds are summed, so either one is enough.
  EXPECT_GT(CountEffects(kEffectChargeParticle) + CountEffects(kEffectChargeGlow), 0);
}

TEST_F(ShipShots, ADeadShipFiresNothingButItsShotsFlyOn) {
  Frame({ButtonAttack});
  // Letting go makes the next attack a new press, which would fire a fan from a living ship.
  Frame();
  Player.state = kPlayerDead;
  const double x = ShotTable[0].x;
  Frame({ButtonAttack});
  EXPECT_EQ(CountShots(), 5);
  // Slot 0 holds the straight shot, the first of the fan to be placed, hence a step of 15.
  EXPECT_EQ(ShotTable[0].x, x + 15);
  EXPECT_EQ(Player.charge, 0);
}

TEST_F(ShipShots, ShotsLeaveBeyondTheScreenOrWhenSpent) {
  struct Case {
    double x, y, vx, vy;
    int power;
    bool alive;
  };
  // Positions are before the move. Both ends of -50..690 across and -50..530 down are still in:
  // 525 + 5 = 530 stays, 526 + 5 = 531 goes. Power 0 keeps a shot, -1 removes it.
  const Case cases[] = {
      {675, 240, 15, 0, 1, true},   // 690 is still in
      {676, 240, 15, 0, 1, false},  // 691 is out
      {-35, 240, -15, 0, 1, true}, {-36, 240, -15, 0, 1, false}, {320, 525, 0, 5, 1, true},
      {320, 526, 0, 5, 1, false},  {320, -45, 0, -5, 1, true},   {320, -46, 0, -5, 1, false},
      {320, 240, 15, 0, 0, true},  {320, 240, 15, 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " power " << c.power);
    Shot& s = ShotTable[0];
    s = Shot{};
    s.alive = 1;
    s.x = c.x;
    s.y = c.y;
    s.vx = c.vx;
    s.vy = c.vy;
    s.power = c.power;
    s.width = s.height = 16;
    // The boxes come from the moved position, so the move goes first.
    MoveShots();
    UpdateShotBoxes();
    EXPECT_EQ(s.alive == 1, c.alive);
    if (c.alive) {
      EXPECT_EQ(s.left, s.x - 8);
      EXPECT_EQ(s.bottom, s.y + 8);
    }
  }
}

TEST_F(ShipShots, WithTheTableFullTheFanLosesItsLastShots) {
  // The fillers stand still in mid-screen, so the step does not free their slots by moving them
  // out.
  for (int i = 0; i < kShotSlots - 2; ++i) {
    ShotTable[i].alive = 1;
    ShotTable[i].x = 320;
    ShotTable[i].y = 240;
  }
  EXPECT_EQ(FindFreeShot(), kShotSlots - 2);
  Frame({ButtonAttack});
  EXPECT_EQ(CountShots(), kShotSlots);
  EXPECT_EQ(FindFreeShot(), -1);
  // The straight shot and the upper angled one got the two free slots.
  EXPECT_EQ(ShotTable[kShotSlots - 2].power, 2);
  EXPECT_EQ(ShotTable[kShotSlots - 1].y, 230 + ShotTable[kShotSlots - 1].vy);
}

}  // namespace
