/*
 * Checks how the player and the status display are drawn by rendering into a headless screen and
 * reading back single pixels. The fixture writes small pictures to the paths the drawing code
 * loads, mostly in colours that encode a digit or a sheet cell, so one pixel tells which picture
 * was drawn. Tests then set the global player, attack, stage or camera values, call Redraw and
 * compare. The pictures must exist before LoadPlayerImages runs, and a pixel of 0 means that
 * nothing was drawn there.
 */
#include "player/player_draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/stage_world.h"

namespace {

using stage_test::Argb;

// Alpha is masked off because the expected pixels carry none. Digit 0 still has a red of 10, so it
// differs from a blank pixel; digit 3 gives red 70 and green 50, which is 0x463200.
uint32_t DigitColour(int d) { return Argb(255, 10 + 20 * d, 50, 0) & 0xFFFFFF; }
// The digit sits in green and blue stays at 200, so a combo digit cannot be mistaken for a score
// digit.
uint32_t ComboColour(int d) { return Argb(255, 0, 10 + 20 * d, 200) & 0xFFFFFF; }
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kLeftHalf = 0xFFFF00, kRightHalf = 0x00FFFF, kSecondCell = 0xFF00FF;

// The status pictures and a few sprites, as small solid pictures; the
// panel and labels are left out so that only what is tested shows.
class PlayerDrawing : public stage_test::HeadlessWorldTest {
 protected:
  void SetUp() override {
    HeadlessWorldTest::SetUp();
    for (int d = 0; d < 10; ++d) {
      SolidPicture("dat/img/char/number/number_" + std::to_string(d) + ".png", 10, 10,
                   0xFF000000 | DigitColour(d));
      SolidPicture("dat/img/char/conbo_number/conbo_" + std::to_string(d) + ".png", 20, 20,
                   0xFF000000 | ComboColour(d));
    }
    SolidPicture("dat/img/char/pelune_status/pelune_tairyoku.png", 4, 4, 0xFF000000 | kRed);
    // One plain colour is enough, since the hurt test asks whether the sprite shows at all.
    SolidPicture("dat/img/char/pelu_damage.png", 96, 96, 0xFFFFFFFF);
    // Stand: cell 0 split in two colours, cell 1 one colour.
    Picture("dat/img/char/pelu_teishi.png", 192, 96, [](int x, int) {
      // The two halves of cell 0 tell a mirrored sprite from an unmirrored one.
      return 0xFF000000 | (x >= 96 ? kSecondCell : x < 48 ? kLeftHalf : kRightHalf);
    });
    // Four cells of 128 columns: x / 128 is the cell number, which borrows the digit colours.
    Picture("dat/img/char/pelu_jab.png", 512, 96,
            [](int x, int) { return 0xFF000000 | DigitColour(x / 128); });
    // The moving poses: each cell one colour of its own.
    Picture("dat/img/char/pelu_run.png", 6 * 96, 96,
            [](int x, int) { return 0xFF000000 | DigitColour(x / 96); });
    Picture("dat/img/char/pelu_dash.png", 4 * 96, 96,
            [](int x, int) { return 0xFF000000 | DigitColour(x / 96); });
    for (const char* name : {"huck", "hiken", "power"}) {
      Picture(std::string("dat/img/char/pelu_") + name + ".png", 512, 96,
              [](int x, int) { return 0xFF000000 | DigitColour(x / 128); });
    }
    LoadPlayerImages();
    // A dead player has no sprite and zero life gives no health bar, so tests of the numbers have
    // neither in the way.
    Player.lives = 3;
    Player.life = 0;
    Player.state = kPlayerDead;
  }

  // `pixel` maps a column and a row to an ARGB value. ASSERT_EQ needs a void function; on failure
  // it leaves just this helper, SetUp carries on, and googletest then skips the test body.
  template <typename F>
  void Picture(const std::string& path, int width, int height, F pixel) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = pixel(x, y);
    }
    ASSERT_EQ(platform::SavePixelsAsPng(path.c_str(), width, height, pixels.data()), 0);
  }

  // Without the clear, pixels of an earlier case would remain and the checks for 0 would fail.
  void Redraw() {
    platform::ClearScreen();
    DrawPlayer();
  }
};

TEST_F(PlayerDrawing, ScoreShowsEightDigits) {
  struct Case {
    int score;
    int digits[8];  // -1: nothing drawn
  };
  // 100000000 leaves 10 in the highest place, which has no picture, so that place stays blank
  // while the others show 0. For -5 the higher places divide to 0 and the units place, at -5, is
  // blank.
  for (const Case& c :
       {Case{12345678, {1, 2, 3, 4, 5, 6, 7, 8}}, Case{305, {0, 0, 0, 0, 0, 3, 0, 5}},
        Case{100000000, {-1, 0, 0, 0, 0, 0, 0, 0}}, Case{-5, {0, 0, 0, 0, 0, 0, 0, -1}}}) {
    Player.score = c.score;
    Redraw();
    for (int i = 0; i < 8; ++i) {
      const uint32_t want = c.digits[i] < 0 ? 0 : DigitColour(c.digits[i]);
      EXPECT_EQ(Pixel(82 + 20 * i, 462), want) << c.score << " digit " << i;
    }
  }
}

TEST_F(PlayerDrawing, LivesAndStageNumber) {
  struct Case {
    int lives, stage;
    uint32_t livesPixel, stagePixel;
  };
  // The stage shown is the index plus one: 0 shows 1, 8 shows 9, and 9 would need a 10, which has
  // no picture. Lives of 10 or -1 stay blank for the same reason.
  for (const Case& c :
       {Case{3, 0, DigitColour(3), DigitColour(1)}, Case{0, 3, DigitColour(0), DigitColour(4)},
        Case{10, 8, 0, DigitColour(9)}, Case{-1, 9, 0, 0}}) {
    Player.lives = c.lives;
    StageIndex = c.stage;
    Redraw();
    EXPECT_EQ(Pixel(192, 20), c.livesPixel) << c.lives;
    EXPECT_EQ(Pixel(607, 460), c.stagePixel) << c.stage;
  }
}

TEST_F(PlayerDrawing, ComboFromTwoOnWithLeadingZeros) {
  struct Case {
    int combo;
    int digits[3];
  };
  // A combo of 1 is too short to show. 1234 puts 12 in the hundreds place, which stays blank,
  // while 3 and 4 are still drawn.
  for (const Case& c :
       {Case{1, {-1, -1, -1}}, Case{2, {0, 0, 2}}, Case{57, {0, 5, 7}}, Case{1234, {-1, 3, 4}}}) {
    Player.combo = c.combo;
    Redraw();
    for (int i = 0; i < 3; ++i) {
      const uint32_t want = c.digits[i] < 0 ? 0 : ComboColour(c.digits[i]);
      // Centred: the 20-pixel picture spans centre - 10 .. centre + 9.
      EXPECT_EQ(Pixel(45 + 50 * i - 10, 115 - 10), want) << c.combo << " digit " << i;
      EXPECT_EQ(Pixel(45 + 50 * i + 9, 115 + 9), want) << c.combo << " digit " << i;
    }
  }
}

TEST_F(PlayerDrawing, HealthBarHasOneSlicePerHitPoint) {
  Player.maxLife = 120;
  Player.life = 120;
  Redraw();
  // The full bar is 153 pixels wide from x = 63, so its last column is 215; its rows run from 42
  // to 57.
  EXPECT_EQ(Pixel(63, 42), kRed);
  EXPECT_EQ(Pixel(215, 57), kRed);
  EXPECT_EQ(Pixel(217, 50), 0u);
  EXPECT_EQ(Pixel(62, 50), 0u);
  EXPECT_EQ(Pixel(100, 41), 0u);
  EXPECT_EQ(Pixel(100, 58), 0u);

  Player.life = 60;  // 63 + 60 * 153 / 120 = 139.5
  Redraw();
  // The end falls on half a pixel, so the probes keep their distance and do not depend on the
  // rounding.
  EXPECT_EQ(Pixel(137, 50), kRed);
  EXPECT_EQ(Pixel(141, 50), 0u);

  Player.life = 0;
  Redraw();
  EXPECT_EQ(Pixel(63, 50), 0u);

  Player.maxLife = 0;  // nothing to divide by: no bar
  Player.life = 10;
  Redraw();
  EXPECT_EQ(Pixel(63, 50), 0u);
}

TEST_F(PlayerDrawing, SpriteFacesLeftUnlessMirroredAndAnimates) {
  Player.state = kPlayerNormal;
  Player.pose = kPoseStand;
  Player.x = 1300;
  Player.y = 300;
  CameraX = 1000;
  CameraY = 100;  // centre on screen: (300, 200)
  Player.stateTimer = 0;
  Player.facingRight = 0;
  Redraw();
  // A 96-pixel cell centred on 300 covers columns 252 to 347: 253 and 346 lie one pixel inside it,
  // 251 one pixel outside.
  EXPECT_EQ(Pixel(253, 200), kLeftHalf);
  EXPECT_EQ(Pixel(346, 200), kRightHalf);
  EXPECT_EQ(Pixel(251, 200), 0u);
  Player.facingRight = 1;
  Redraw();
  EXPECT_EQ(Pixel(253, 200), kRightHalf);
  EXPECT_EQ(Pixel(346, 200), kLeftHalf);
  Player.stateTimer = 20;  // the second stand cell
  Redraw();
  EXPECT_EQ(Pixel(300, 200), kSecondCell);
}

TEST_F(PlayerDrawing, HurtPlayerBlinksAndTheDeadOneIsHidden) {
  // World and screen coordinates agree here only while the camera is at 0.
  Player.x = 300;
  Player.y = 200;
  Player.pose = kPoseHurt;
  for (int state : {kPlayerHurt, kPlayerRecovering}) {
    Player.state = state;
    Player.stateTimer = 8;
    Redraw();
    EXPECT_EQ(Pixel(300, 200), 0u) << state;
    Player.stateTimer = 9;
    Redraw();
    EXPECT_EQ(Pixel(300, 200), 0xFFFFFFu) << state;
  }
  // Pose and timer still hold the values that just showed the sprite, so the state alone has to
  // hide it.
  Player.state = kPlayerDead;
  Redraw();
  EXPECT_EQ(Pixel(300, 200), 0u);
}

TEST_F(PlayerDrawing, AttackCellsReachForwardAndRunBackwards) {
  Player.state = kPlayerNormal;
  Player.pose = kPoseJab;
  Player.x = 300;
  Player.y = 200;
  struct Case {
    int frame, facingRight;
    int left;  // first column drawn
    int cell;
  };
  // 128 wide, centred 16 pixels toward the facing side; the mirror turns the
  // cell's colour order too but each cell is one colour here.
  for (const Case& c : {Case{0, 1, 300 + 16 - 64, 3}, Case{0, 0, 300 - 16 - 64, 3},
                        Case{5, 1, 252, 2}, Case{11, 1, 252, 0}, Case{12, 1, 252, 0}}) {
    // Frames 0, 5 and 11 go down through cells 3, 2 and 0; frame 12 stays on cell 0 instead of
    // running off the sheet.
    PlayerAttack.frame = c.frame;
    Player.facingRight = static_cast<uint8_t>(c.facingRight);
    Redraw();
    // Facing right, the cell covers columns 252 to 379; facing left, 220 to 347.
    EXPECT_EQ(Pixel(c.left, 200), DigitColour(c.cell)) << c.frame << " " << c.facingRight;
    EXPECT_EQ(Pixel(c.left - 1, 200), 0u) << c.frame << " " << c.facingRight;
    EXPECT_EQ(Pixel(c.left + 127, 200), DigitColour(c.cell));
  }
}

// Walking runs its six cells backwards, five frames each; the dash runs its
// four forwards; the Huck holds its last cell once it has swung through, and
// the Hiken (and the Geyser, which shares its timing) holds the wind-up, then
// swings through and holds the end.
TEST_F(PlayerDrawing, MovingAndAttackPosesShowTheirCellForTheFrame) {
  Player.state = kPlayerNormal;
  Player.x = 300;
  Player.y = 200;
  Player.facingRight = 1;
  struct Case {
    int pose;
    int clock;  // stateTimer for the moving poses, the attack's frame for attacks
    int cell;
  };
  // Many cases sit at the edges of a cell's span. Walking at 14: 14 / 5 = 2, so cell 5 - 2 = 3; at
  // 30 the six cells have run once and cell 5 returns. The Hiken keeps cell 3 through frame 13,
  // then changes at 14, 18 and 22.
  const Case cases[] = {
      {kPoseWalk, 0, 5},    {kPoseWalk, 4, 5},    {kPoseWalk, 5, 4},    {kPoseWalk, 14, 3},
      {kPoseWalk, 29, 0},   {kPoseWalk, 30, 5},   {kPoseWalk, 59, 0},   {kPoseDash, 0, 0},
      {kPoseDash, 5, 1},    {kPoseDash, 14, 2},   {kPoseDash, 19, 3},   {kPoseDash, 20, 0},
      {kPoseHuck, 0, 3},    {kPoseHuck, 3, 3},    {kPoseHuck, 4, 2},    {kPoseHuck, 8, 1},
      {kPoseHuck, 15, 0},   {kPoseHuck, 16, 3},   {kPoseHuck, 40, 3},   {kPoseHiken, 0, 3},
      {kPoseHiken, 13, 3},  {kPoseHiken, 14, 2},  {kPoseHiken, 18, 1},  {kPoseHiken, 22, 0},
      {kPoseHiken, 25, 0},  {kPoseHiken, 26, 0},  {kPoseHiken, 90, 0},  {kPoseGeyser, 9, 3},
      {kPoseGeyser, 14, 2}, {kPoseGeyser, 21, 1}, {kPoseGeyser, 26, 0},
  };
  for (const Case& c : cases) {
    Player.pose = c.pose;
    // Both clocks get the value, so the loop need not know which one a pose reads.
    Player.stateTimer = c.clock;
    PlayerAttack.frame = c.clock;
    Redraw();
    EXPECT_EQ(Pixel(300, 200), DigitColour(c.cell)) << "pose " << c.pose << " at " << c.clock;
  }
}

}  // namespace
