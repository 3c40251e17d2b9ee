// The boss on the headless back buffer: the cell each pose shows, the
// mirror, the spin, the blink, the pictures a stage keeps from the one
// before, and the status bar's gauge.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boss/boss_world.h"

namespace {

using stage_test::Argb;

// Cell `cell` of pose `pose` from stage `stage`'s pictures: its left half
// and its right half differ, so that a mirror shows.
uint32_t CellColour(int stage, int pose, int cell, bool rightHalf) {
  // The colour alone tells which picture and which half were drawn: stage 1 adds 20 to the blue
  // part, so a right half there has 220 against 200 for stage 0. The mask drops the alpha, since
  // the tests compare with pixel values that carry none.
  return Argb(255, 40 + 20 * pose, 10 + 30 * cell, (rightHalf ? 200 : 50) + 20 * stage) & 0xFFFFFF;
}

constexpr uint32_t kFrame = 0x404040, kGauge = 0x00FF00;

// One strip of `cells` cells side by side, each `cellWidth` wide and 96 high.
struct PoseFile {
  int stage, pose;
  const char* path;
  int cells, cellWidth;
};

// Idle and Run come in both sets, so stage 1's must replace stage 0's. Jump, Throw and Swing exist
// only for stage 0 and must survive the second load.
const PoseFile kPoseFiles[] = {
    {0, kBossIdle, "dat/img/stage1/pomi_action/pomi_teishi.png", 2, 96},
    {0, kBossRun, "dat/img/stage1/pomi_action/pomi_run.png", 6, 96},
    {0, kBossJump, "dat/img/stage1/pomi_action/pomi_jump.png", 1, 96},
    {0, kBossThrow, "dat/img/stage1/pomi_action/pomi_ninjin_nage.png", 4, 96},
    {0, kBossSwing, "dat/img/stage1/pomi_action/pomi_kiduti.png", 4, 128},
    {1, kBossIdle, "dat/img/stage2/sarune_action/sarune_teishi.png", 2, 96},
    {1, kBossRun, "dat/img/stage2/sarune_action/sarune_run.png", 6, 96},
    {1, kBossDash, "dat/img/stage2/sarune_action/sarune_dash.png", 4, 96},
    {1, kBossFloat, "dat/img/stage2/sarune_action/sarune_mimitobi.png", 4, 96},
    {1, kBossCast, "dat/img/stage2/sarune_action/sarune_ninjindan.png", 1, 96},
    {1, kBossBeam, "dat/img/stage2/sarune_action/sarune_optick.png", 1, 96},
};

// Writes strips of known colours, loads them and places the boss in view. Each test then sets the
// boss's fields, calls Redraw and reads single pixels back.
class BossDrawing : public stage_test::HeadlessWorldTest {
 protected:
  void SetUp() override {
    HeadlessWorldTest::SetUp();
    for (const PoseFile& f : kPoseFiles) {
      const int width = f.cells * f.cellWidth;
      std::vector<uint32_t> pixels(static_cast<size_t>(width) * 96);
      for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < width; ++x) {
          // With 96-wide cells, x = 150 lies in cell 1 at column 54, which is past 48 and so in
          // the right half.
          const int cell = x / f.cellWidth;
          const bool right = x % f.cellWidth >= f.cellWidth / 2;
          pixels[static_cast<size_t>(y) * width + x] =
              0xFF000000 | CellColour(f.stage, f.pose, cell, right);
        }
      }
      std::filesystem::create_directories(std::filesystem::path(f.path).parent_path());
      // A failed assertion here ends SetUp, and the test body is then not run on missing pictures.
      ASSERT_EQ(platform::SavePixelsAsPng(f.path, width, 96, pixels.data()), 0);
    }
    SolidPicture("dat/img/stage1/boss_status/boss_status.png", 214, 21, 0xFF000000 | kFrame);
    SolidPicture("dat/img/stage1/boss_status/boss_tairyoku.png", 8, 16, 0xFF000000 | kGauge);
    // The second stage's set over the first's: the poses it has no picture
    // for keep the first stage's.
    LoadBossImages(0);
    LoadBossImages(1);
    // The camera puts the boss at 20120 - 19800 = 320 and 940 - 700 = 240 on screen, which the
    // pixel positions below rely on.
    CameraX = 19800;
    CameraY = 700;
    Boss.state = kBossFighting;
    Boss.x = 20120;
    Boss.y = 940;
    Boss.hp = Boss.maxHp = 1000;
  }

  // Clearing first keeps the previous case's boss or gauge from passing for this one's.
  void Redraw() {
    platform::ClearScreen();
    DrawBoss();
  }

  // The boss's centre on screen is (320, 240).
  uint32_t LeftOfCentre() { return Pixel(300, 240); }
  // 20 pixels off the centre stays well inside either half, for the 96-wide cells and the 128-wide
  // ones alike.
  uint32_t RightOfCentre() { return Pixel(340, 240); }
};

TEST_F(BossDrawing, EachPoseShowsTheCellOfItsClock) {
  struct Case {
    int pose, frame, groupFrame, strikeTimer;
    // `stage` is the picture set expected to show, not a setting: 0 marks the poses that stage 1
    // left alone.
    int stage, cell;
  };
  // Run, Dash and Float count down through their cells as Boss.frame rises. Throw follows the
  // bullet group's frame and Swing the strike's timer, so Boss.frame stays at 7 there; Swing holds
  // its last cell, 3, from timer 15 to 40.
  const Case cases[] = {
      {kBossIdle, 0, 0, 0, 1, 0},   {kBossIdle, 20, 0, 0, 1, 1},  {kBossIdle, 59, 0, 0, 1, 0},
      {kBossRun, 0, 0, 0, 1, 5},    {kBossRun, 10, 0, 0, 1, 4},   {kBossRun, 59, 0, 0, 1, 0},
      {kBossDash, 0, 0, 0, 1, 3},   {kBossDash, 5, 0, 0, 1, 2},   {kBossDash, 19, 0, 0, 1, 0},
      {kBossJump, 33, 0, 0, 0, 0},  {kBossFloat, 0, 0, 0, 1, 3},  {kBossFloat, 39, 0, 0, 1, 0},
      {kBossThrow, 7, 0, 0, 0, 3},  {kBossThrow, 7, 11, 0, 0, 0}, {kBossThrow, 7, 15, 0, 0, 2},
      {kBossSwing, 7, 0, 0, 0, 0},  {kBossSwing, 7, 0, 4, 0, 1},  {kBossSwing, 7, 0, 15, 0, 3},
      {kBossSwing, 7, 0, 40, 0, 3}, {kBossCast, 8, 0, 0, 1, 0},   {kBossBeam, 8, 0, 0, 1, 0},
      {12, 20, 0, 0, 1, 1},  // unknown poses stand
      {-1, 0, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    Boss.pose = c.pose;
    Boss.frame = c.frame;
    BossBulletGroup.frame = c.groupFrame;
    BossStrike.timer = c.strikeTimer;
    Redraw();
    // An unknown pose is expected in Idle's colours; pose 12 itself would give a red part of 280,
    // too large for a byte.
    const int pose = c.pose >= 0 && c.pose < kBossPoses ? c.pose : kBossIdle;
    const std::string at = "pose " + std::to_string(c.pose) + " frame " + std::to_string(c.frame);
    EXPECT_EQ(LeftOfCentre(), CellColour(c.stage, pose, c.cell, false)) << at;
    EXPECT_EQ(RightOfCentre(), CellColour(c.stage, pose, c.cell, true)) << at;
  }
}

// A mirror and a half turn each swap the halves, so together they cancel: Float facing right at pi
// looks unswapped, while Beam, which ignores the angle, stays mirrored.
TEST_F(BossDrawing, FacingRightMirrorsAndOnlyTheMovingPosesSpin) {
  struct Case {
    int pose, facingRight;
    double angle;
    bool swapped;
  };
  for (const Case& c :
       {Case{kBossIdle, 1, 0, true}, Case{kBossIdle, 0, 0, false},
        Case{kBossIdle, 0, 3.14159263, true}, Case{kBossFloat, 1, 3.14159263, false},
        Case{kBossCast, 0, 3.14159263, false}, Case{kBossBeam, 1, 3.14159263, true}}) {
    Boss.pose = c.pose;
    Boss.frame = 0;
    Boss.facingRight = static_cast<uint8_t>(c.facingRight);
    Boss.angle = c.angle;
    Redraw();
    // At frame 0 Float shows its last cell and the other poses here their first.
    const int stage = 1, cell = c.pose == kBossFloat ? 3 : 0;
    EXPECT_EQ(LeftOfCentre(), CellColour(stage, c.pose, cell, c.swapped))
        << c.pose << " " << c.facingRight << " " << c.angle;
  }
}

TEST_F(BossDrawing, AHitBossBlinksAndADefeatedOneIsGone) {
  struct Case {
    int state, frame;
    bool shown;
  };
  for (const Case& c :
       {Case{kBossFighting, 2, true}, Case{kBossStunned, 2, false}, Case{kBossStunned, 3, true},
        Case{kBossRecovering, 4, false}, Case{kBossRecovering, 5, true},
        Case{kBossDefeated, 5, false}, Case{kBossNone, 5, false}}) {
    Boss.state = c.state;
    Boss.frame = c.frame;
    Boss.pose = kBossIdle;
    Redraw();
    // Nonzero means drawn, because a cell's red part is at least 40 and the cleared screen reads
    // 0.
    EXPECT_EQ(LeftOfCentre() != 0, c.shown) << c.state << " " << c.frame;
    // The status bar stays while there is a boss at all.
    EXPECT_EQ(Pixel(423, 41), c.state == kBossNone ? 0u : kFrame) << c.state;
  }
}

TEST_F(BossDrawing, TheGaugeHasOneSlicePerHitPoint) {
  struct Case {
    int hp, maxHp;
    // The values fit 424 + floor(153 * hp / maxHp): 7 of 1000 gives 1 column, ending at 425, and 6
    // gives none. Negative hit points or a maximum of 0 leave the gauge empty.
    int lastLit;  // the gauge's rightmost green column, or -1
  };
  for (const Case& c :
       {Case{1000, 1000, 577}, Case{500, 1000, 500}, Case{7, 1000, 425}, Case{6, 1000, -1},
        Case{0, 1000, -1}, Case{-40, 1000, -1}, Case{2, 2, 577}, Case{1, 2, 500}, Case{5, 0, -1}}) {
    Boss.hp = c.hp;
    Boss.maxHp = c.maxHp;
    Redraw();
    const std::string at = std::to_string(c.hp) + " of " + std::to_string(c.maxHp);
    EXPECT_EQ(Pixel(423, 50), kFrame) << at;
    if (c.lastLit >= 0) {
      EXPECT_EQ(Pixel(425, 50), kGauge) << at;
      EXPECT_EQ(Pixel(c.lastLit, 42), kGauge) << at;
      EXPECT_EQ(Pixel(c.lastLit, 57), kGauge) << at;
      EXPECT_EQ(Pixel(c.lastLit + 1, 50), kFrame) << at;
      // The gauge covers rows 42 to 57, the 16 rows of its picture, so row 58 shows the frame
      // again.
      EXPECT_EQ(Pixel(c.lastLit, 58), kFrame) << at;
    } else {
      EXPECT_EQ(Pixel(425, 50), kFrame) << at;
    }
  }
}

// 5000 of 1000 asks for 765 columns, far beyond the full gauge's last column, 577; the drawing is
// not capped there and must cope with running off the screen.
TEST_F(BossDrawing, MoreHitPointsThanTheGaugeHoldsRunOnToTheEdge) {
  Boss.hp = 5000;
  Boss.maxHp = 1000;
  Redraw();
  EXPECT_EQ(Pixel(600, 50), kGauge);
  EXPECT_EQ(Pixel(639, 50), kGauge);
}

}  // namespace
