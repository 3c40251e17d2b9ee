/*
 * Draws images and boxes through the platform API on the headless backend, then reads back single
 * pixels and compares them with values worked out by hand. Most tests write a small PNG, load it
 * to get a handle, draw with that handle and probe the screen just inside and just outside the
 * expected edges. Blend mode, brightness and filter are global settings that stay in force for
 * later draws, so the order of the setting calls matters within a test. The groups run from
 * cutting cells and blending through geometry to bad handles, screen copies and calls made after
 * shutdown.
 */
#include <cmath>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform_fixture.h"

namespace {

using platform_test::Argb;
using platform_test::Blue;
using platform_test::Green;
using platform_test::HeadlessTest;
using platform_test::NearColor;
using platform_test::Red;

// Angles are in radians; this is a quarter turn, and four of them make a full one.
constexpr double kHalfPi = 1.5707963267948966;

// Adds nothing of its own; it gives the tests their suite name and serves as the base of the
// blending and geometry fixtures.
class DrawingTest : public HeadlessTest {};

// ------------------------------------------------------------ image cells

TEST_F(DrawingTest, CellsAreCutRowByRow) {
  // Three cells across, two down, 5 x 4 each; cell i is filled with (i*40, 255-i*40, 7)
  // and its top-left pixel is white so a misplaced cut shows.
  const int cellW = 5;
  const int cellH = 4;
  // Three cells of 5 across and two of 4 down make 15 x 8 pixels.
  std::vector<uint32_t> pixels(15 * 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 15; ++x) {
      // Cells are numbered along the row first. Pixel (7, 5) lies in row 5 / 4 = 1 and column 7 /
      // 5 = 1, so it belongs to cell 1 * 3 + 1 = 4, filled with (160, 95, 7).
      int cell = (y / cellH) * 3 + x / cellW;
      bool corner = x % cellW == 0 && y % cellH == 0;
      pixels[static_cast<size_t>(y) * 15 + x] =
          corner ? Argb(255, 255, 255, 255) : Argb(255, cell * 40, 255 - cell * 40, 7);
    }
  }
  ASSERT_EQ(platform::SavePixelsAsPng("sheet.png", 15, 8, pixels.data()), 0);
  int cells[5];
  // Five cells are asked for out of a grid of six, so a count below the grid's size has to be
  // accepted.
  ASSERT_EQ(platform::LoadImageCells("sheet.png", 5, 3, 2, cellW, cellH, cells), 0);
  for (int i = 0; i < 5; ++i) {
    ASSERT_GT(cells[i], 0);
    int w = 0;
    int h = 0;
    ASSERT_EQ(platform::GetImageSize(cells[i], &w, &h), 0);
    EXPECT_EQ(w, cellW);
    EXPECT_EQ(h, cellH);
    // Cells 5 wide drawn 10 apart leave a black gap of 5, which the width check below relies on.
    platform::DrawImage(i * 10, 0, cells[i], 1);
  }
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(NearColor(Pixel(i * 10, 0), 255, 255, 255, 0)) << "cell " << i;
    // Offset (4, 3) is the cell's last pixel. Together with the white corner at (0, 0) it pins
    // both ends of the cut.
    EXPECT_TRUE(NearColor(Pixel(i * 10 + 4, 3), i * 40, 255 - i * 40, 7, 0)) << "cell " << i;
    // Each cell is exactly cellW wide.
    EXPECT_TRUE(NearColor(Pixel(i * 10 + 5, 1), 0, 0, 0, 0)) << "cell " << i;
  }
}

TEST_F(DrawingTest, CellLayoutThatDoesNotFitFailsWhole) {
  std::vector<uint32_t> pixels(10 * 10, Argb(255, 1, 2, 3));
  ASSERT_EQ(platform::SavePixelsAsPng("small.png", 10, 10, pixels.data()), 0);
  struct Case {
    const char* path;
    int count, cellsX, cellsY, cellW, cellH;
  };
  // On a 10 x 10 picture, 2 cells of 6 need 12 columns and 3 cells of 4 need 12 rows; a 2 x 2 grid
  // holds 4 cells, not 5.
  const Case cases[] = {
      {"small.png", 4, 2, 2, 6, 5},   // too wide
      {"small.png", 3, 1, 3, 10, 4},  // too tall
      {"small.png", 5, 2, 2, 5, 5},   // more cells than the grid has
      {"missing.png", 1, 1, 1, 5, 5},
  };
  for (const Case& c : cases) {
    // Filled with 7 beforehand, so a -1 found afterwards must have been written by the call. Five
    // slots are enough for the largest count in the table.
    int out[5] = {7, 7, 7, 7, 7};
    EXPECT_EQ(platform::LoadImageCells(c.path, c.count, c.cellsX, c.cellsY, c.cellW, c.cellH, out),
              -1)
        << c.path << " " << c.count;
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(out[i], -1);
  }
}

// ------------------------------------------------------------ blending

struct BlendCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits, as
  // GoogleTest demands.
  const char* name;
  int mode;
  // Strength of the blend, where 255 is full; the cases show that 999 acts like 255.
  int param;
  int r, g, b;  // brightness
  uint32_t source;
  // 1 makes the picture's own alpha count, 0 ignores it.
  int transparent;
  int wantR, wantG, wantB;  // over a (100, 60, 20) background
};

// Joins the drawing fixture's screen helpers with GetParam, so the one test body below runs once
// for each BlendCase.
class BlendModes : public DrawingTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendModes, MixesWithTheBackground) {
  const BlendCase& c = GetParam();
  int image = SolidImage("src.png", 8, 8, c.source);
  ASSERT_GT(image, 0);
  // The ground is filled before blend mode and brightness are set, so neither can change it.
  FillScreen(100, 60, 20);
  platform::SetBlendMode(c.mode, c.param);
  platform::SetDrawBrightness(c.r, c.g, c.b);
  // The same draw through each way of drawing an image must agree.
  platform::DrawImage(10, 10, image, c.transparent);
  platform::DrawImageF(30.0f, 10.0f, image, c.transparent);
  // Rotated draws are placed by their centre. An 8 x 8 picture centred at (54, 14) has its
  // top-left corner at (50, 10), in line with the draws before it.
  platform::DrawImageRotated(54.0, 14.0, 1.0, 0.0, image, c.transparent);
  platform::DrawImagePart(70, 10, 0, 0, 8, 8, image, c.transparent);
  platform::DrawImageQuad(90, 10, 98, 10, 98, 18, 90, 18, image, c.transparent);
  // Turned, mirrored or scaled draws take another road to the screen; they
  // must mix the same way: a full turn, a mirror, twice the size, and a
  // quarter turn with the bilinear filter.
  platform::DrawImageRotated(114.0, 14.0, 1.0, 4 * kHalfPi, image, c.transparent);
  platform::DrawImageRotated(134.0, 14.0, 1.0, 0.0, image, c.transparent, 1);
  // At twice the size the picture is 16 wide, so centre 156 puts its left edge at 148, the value
  // listed in the loop below.
  platform::DrawImageRotated(156.0, 14.0, 2.0, 0.0, image, c.transparent);
  platform::SetDrawFilter(1);
  platform::DrawImageRotated(174.0, 14.0, 1.0, kHalfPi, image, c.transparent);
  platform::SetDrawFilter(0);
  // The left edges of the nine draws. The probe 4 to the right, on row 14, falls well inside each
  // of them, away from edges that the filter could soften.
  for (int x : {10, 30, 50, 70, 90, 110, 130, 148, 170}) {
    EXPECT_TRUE(NearColor(Pixel(x + 4, 14), c.wantR, c.wantG, c.wantB)) << "at x " << x;
  }
  // Around the image the background is untouched.
  EXPECT_TRUE(NearColor(Pixel(9, 14), 100, 60, 20, 0));
}

// Two alphas multiply: a picture alpha of 128 under a blend of 128 gives about 0.25, so red is 100
// + (200 - 100) * 0.25 = 125. Brightness acts before the blend: 200 at brightness 128 becomes 100,
// and mixing that half and half with the background's 100 leaves 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlendModes,
    ::testing::Values(BlendCase{"NoneOpaque", platform::kBlendNone, 255, 255, 255, 255,
                                Argb(255, 200, 100, 50), 1, 200, 100, 50},
                      // Half alpha: 200*128/255 + 100*127/255 and so on.
                      BlendCase{"Alpha128", platform::kBlendAlpha, 128, 255, 255, 255,
                                Argb(255, 200, 100, 50), 1, 150, 80, 35},
                      BlendCase{"AlphaParamClamped", platform::kBlendAlpha, 999, 255, 255, 255,
                                Argb(255, 200, 100, 50), 1, 200, 100, 50},
                      BlendCase{"AlphaZeroDrawsNothing", platform::kBlendAlpha, 0, 255, 255, 255,
                                Argb(255, 200, 100, 50), 1, 100, 60, 20},
                      // Additive, half strength: background + 200*128/255 (clamped).
                      BlendCase{"Add128", platform::kBlendAdd, 128, 255, 255, 255,
                                Argb(255, 200, 100, 50), 1, 200, 110, 45},
                      BlendCase{"AddFullClamps", platform::kBlendAdd, 255, 255, 255, 255,
                                Argb(255, 200, 220, 50), 1, 255, 255, 70},
                      BlendCase{"Brightness", platform::kBlendNone, 255, 128, 255, 0,
                                Argb(255, 200, 100, 50), 1, 100, 100, 0},
                      BlendCase{"NegativeBrightnessIsBlack", platform::kBlendNone, 255, -40, -1,
                                -255, Argb(255, 200, 100, 50), 1, 0, 0, 0},
                      BlendCase{"BrightnessUnderAlpha", platform::kBlendAlpha, 128, 128, 128, 128,
                                Argb(255, 200, 100, 50), 1, 100, 55, 22},
                      // A see-through picture: its alpha counts only when asked for.
                      BlendCase{"HalfAlphaImageTransparent", platform::kBlendNone, 255, 255, 255,
                                255, Argb(128, 200, 100, 50), 1, 150, 80, 35},
                      BlendCase{"HalfAlphaImageOpaque", platform::kBlendNone, 255, 255, 255, 255,
                                Argb(128, 200, 100, 50), 0, 200, 100, 50},
                      BlendCase{"ClearImageTransparent", platform::kBlendNone, 255, 255, 255, 255,
                                Argb(0, 200, 100, 50), 1, 100, 60, 20},
                      // Opaque under a blend mode: the blend param still applies, the
                      // picture's own alpha does not.
                      BlendCase{"HalfAlphaImageOpaqueUnderAlpha", platform::kBlendAlpha, 128, 255,
                                255, 255, Argb(128, 200, 100, 50), 0, 150, 80, 35},
                      BlendCase{"HalfAlphaImageTransparentUnderAlpha", platform::kBlendAlpha, 128,
                                255, 255, 255, Argb(128, 200, 100, 50), 1, 125, 70, 27},
                      BlendCase{"ClearImageOpaqueUnderAdd", platform::kBlendAdd, 255, 255, 255, 255,
                                Argb(0, 100, 100, 100), 0, 200, 160, 120}),
    [](const ::testing::TestParamInfo<BlendCase>& info) { return info.param.name; });

TEST_F(DrawingTest, BoxesFollowBlendAndBrightness) {
  FillScreen(100, 60, 20);
  platform::SetBlendMode(platform::kBlendAlpha, 128);
  platform::DrawBox(10, 10, 20, 20, platform::PackColor(200, 100, 50), 1);
  // Full-strength adding: (100, 60, 20) plus (20, 20, 20) gives (120, 80, 40).
  platform::SetBlendMode(platform::kBlendAdd, 255);
  platform::DrawBox(30, 10, 40, 20, platform::PackColor(20, 20, 20), 1);
  // Blending is switched off again so that the third box shows brightness alone: 200 * 128 / 255
  // is about 100.
  platform::SetBlendMode(platform::kBlendNone, 255);
  platform::SetDrawBrightness(128, 128, 128);
  platform::DrawBox(50, 10, 60, 20, platform::PackColor(200, 100, 50), 1);
  EXPECT_TRUE(NearColor(Pixel(15, 15), 150, 80, 35));
  EXPECT_TRUE(NearColor(Pixel(35, 15), 120, 80, 40));
  EXPECT_TRUE(NearColor(Pixel(55, 15), 100, 50, 25));
}

TEST_F(DrawingTest, BoxEdgesAreRightAndBottomExclusive) {
  const unsigned white = platform::PackColor(255, 255, 255);
  // The last argument chooses a filled box (1) or an outline (0).
  platform::DrawBox(10, 10, 20, 15, white, 1);
  platform::DrawBox(30, 10, 40, 15, white, 0);
  struct Probe {
    int x, y;
    bool lit;
  };
  // The filled box covers x 10..19 and y 10..14, so (19, 14) is lit while (20, 14) and (19, 15)
  // are not. The outline has the same extent 20 further right, but its inner pixels, such as (35,
  // 12), stay dark.
  const Probe probes[] = {
      {10, 10, true},  {19, 14, true},  {20, 14, false}, {19, 15, false}, {9, 10, false},
      {30, 10, true},  {39, 10, true},  {39, 14, true},  {30, 14, true},  {35, 12, false},
      {40, 12, false}, {35, 15, false}, {31, 11, false},
  };
  const std::vector<uint32_t>& screen = Screen();
  for (const Probe& p : probes) {
    bool lit = Red(screen[static_cast<size_t>(p.y) * platform::kScreenWidth + p.x]) == 255;
    EXPECT_EQ(lit, p.lit) << p.x << "," << p.y;
  }
}

TEST_F(DrawingTest, TranslucentOutlineCornersAreBlendedOnce) {
  // Half strength makes double drawing visible: white over black gives 128 once, but about 192
  // where two edges of the outline both cover a corner.
  platform::SetBlendMode(platform::kBlendAlpha, 128);
  platform::DrawBox(10, 10, 20, 20, platform::PackColor(255, 255, 255), 0);
  // A corner is compared with the middle of an edge, which is certain to be covered by one side
  // only.
  EXPECT_EQ(Pixel(10, 10), Pixel(15, 10));
  EXPECT_EQ(Pixel(19, 19), Pixel(19, 15));
}

// ------------------------------------------------------------ geometry

class GeometryTest : public DrawingTest {
 protected:
  // 8 x 4: red left half, blue right half.
  int Halves() {
    // The two halves differ in colour, so a mirror, a turn or a shifted cut shows up in which
    // colour lands where.
    return MakeImage("halves.png", 8, 4, [](int x, int) {
      return x < 4 ? Argb(255, 255, 0, 0) : Argb(255, 0, 0, 255);
    });
  }
  // The tolerance is 0 in these three helpers, so a pixel that is blended even slightly counts as
  // neither red, blue nor black.
  bool IsRed(int x, int y) { return NearColor(Pixel(x, y), 255, 0, 0, 0); }
  bool IsBlue(int x, int y) { return NearColor(Pixel(x, y), 0, 0, 255, 0); }
  bool IsBlack(int x, int y) { return NearColor(Pixel(x, y), 0, 0, 0, 0); }
};

TEST_F(GeometryTest, MirrorSwapsLeftAndRight) {
  int image = Halves();
  // An 8 x 4 picture centred at (104, 102) covers x 100..107 and y 100..103, so the probes at 100
  // and 107 hit its outermost columns.
  platform::DrawImageRotated(104.0, 102.0, 1.0, 0.0, image, 1, 0);
  platform::DrawImageRotated(204.0, 102.0, 1.0, 0.0, image, 1, 1);
  EXPECT_TRUE(IsRed(100, 101));
  EXPECT_TRUE(IsBlue(107, 101));
  EXPECT_TRUE(IsBlue(200, 101));
  EXPECT_TRUE(IsRed(207, 101));
}

TEST_F(GeometryTest, QuarterTurnIsClockwise) {
  int image = Halves();
  // Centred at (100, 100): turned clockwise the left half goes to the top,
  // and the picture stands 4 wide and 8 tall.
  platform::DrawImageRotated(100.0, 100.0, 1.0, kHalfPi, image, 1);
  // The turned picture covers x 98..101 and y 96..103, red in rows 96..99 and blue in 100..103.
  // The black probes at x 96 and 103 would be covered if it had not been turned.
  EXPECT_TRUE(IsRed(99, 97));
  EXPECT_TRUE(IsBlue(99, 102));
  EXPECT_TRUE(IsBlack(96, 100));
  EXPECT_TRUE(IsBlack(103, 100));
  EXPECT_TRUE(IsBlack(99, 91));
  EXPECT_TRUE(IsBlack(99, 108));
}

TEST_F(GeometryTest, TurnedPictureKeepsItsAreaAndCentre) {
  int image = SolidImage("solid.png", 20, 10, Argb(255, 255, 255, 255));
  ASSERT_GT(image, 0);
  struct Case {
    double angle, scale;
    int mirror;
  };
  // The cases mix positive and negative angles, scales from 0.5 to 3 and both mirror settings, as
  // the area and the centre must not depend on any of these.
  const Case cases[] = {{0.3, 1.0, 0},  {1.0, 1.5, 1}, {2.5, 1.0, 0},
                        {-0.7, 2.0, 1}, {3.1, 0.5, 0}, {kHalfPi / 2, 3.0, 0}};
  for (const Case& c : cases) {
    ASSERT_EQ(platform::ClearScreen(), 0);
    platform::DrawImageRotated(300.0, 200.0, c.scale, c.angle, image, 1, c.mirror);
    const std::vector<uint32_t>& screen = Screen();
    double lit = 0, sumX = 0, sumY = 0;
    for (int y = 0; y < platform::kScreenHeight; ++y) {
      for (int x = 0; x < platform::kScreenWidth; ++x) {
        // The picture is white on black, so red alone decides; a partly covered edge pixel counts
        // when it is at least half bright.
        if (Red(screen[static_cast<size_t>(y) * platform::kScreenWidth + x]) < 128) continue;
        lit += 1;
        // The half moves from a pixel's corner to its centre. Without it the mean position would
        // come out half a pixel too small.
        sumX += x + 0.5;
        sumY += y + 0.5;
      }
    }
    const double area = 20 * 10 * c.scale * c.scale;
    // Area grows with the square of the scale: at 1.5 it is 200 * 2.25 = 450 pixels, with 40
    // allowed for ragged edges. The constant 4 keeps the limit workable for the smallest case, 50
    // pixels.
    EXPECT_NEAR(lit, area, area * 0.08 + 4) << c.angle << " x" << c.scale;
    // The sums are divided by this count next, so the test has to stop here if nothing was drawn.
    ASSERT_GT(lit, 0);
    EXPECT_NEAR(sumX / lit, 300.0, 0.75) << c.angle << " x" << c.scale;
    EXPECT_NEAR(sumY / lit, 200.0, 0.75) << c.angle << " x" << c.scale;
  }
}

TEST_F(GeometryTest, ScaleGrowsAroundTheCentre) {
  int image = Halves();
  // Doubled, the picture is 16 x 8 and covers x 92..107 and y 96..103, with the colours meeting at
  // x 100. The black probes lie one pixel outside that on each side.
  platform::DrawImageRotated(100.0, 100.0, 2.0, 0.0, image, 1);
  EXPECT_TRUE(IsRed(93, 97));
  EXPECT_TRUE(IsBlue(106, 102));
  EXPECT_TRUE(IsBlack(91, 100));
  EXPECT_TRUE(IsBlack(108, 100));
  EXPECT_TRUE(IsBlack(100, 95));
  EXPECT_TRUE(IsBlack(100, 104));
}

TEST_F(GeometryTest, PartDrawsOnlyTheChosenRectangle) {
  int image = Halves();
  // Columns 2..5 of row 1..2: two red columns then two blue ones.
  platform::DrawImagePart(50, 50, 2, 1, 4, 2, image, 1);
  EXPECT_TRUE(IsRed(50, 50));
  EXPECT_TRUE(IsRed(51, 51));
  EXPECT_TRUE(IsBlue(52, 50));
  EXPECT_TRUE(IsBlue(53, 51));
  EXPECT_TRUE(IsBlack(54, 50));
  EXPECT_TRUE(IsBlack(50, 52));
  // A part reaching past the picture draws only what exists, in place.
  platform::DrawImagePart(80, 80, 6, -1, 4, 3, image, 1);
  // Source columns 6..9 and rows -1..1 are asked for, but only columns 6..7 and rows 0..1 exist.
  // They land at x 80..81 and y 81..82; the missing row leaves its place empty instead of pulling
  // the rest up.
  EXPECT_TRUE(IsBlack(80, 80));
  EXPECT_TRUE(IsBlue(80, 81));
  EXPECT_TRUE(IsBlue(81, 82));
  EXPECT_TRUE(IsBlack(82, 81));
}

TEST_F(GeometryTest, QuadStretchesCornersInOrder) {
  int image = Halves();
  // Twice the size, upright.
  platform::DrawImageQuad(100, 100, 116, 100, 116, 108, 100, 108, image, 1);
  // The corners are given as top-left, top-right, bottom-right, bottom-left. The 8 columns are
  // spread over 16 pixels, so red fills x 100..107 and blue x 108..115.
  EXPECT_TRUE(IsRed(101, 101));
  EXPECT_TRUE(IsRed(106, 106));
  EXPECT_TRUE(IsBlue(109, 101));
  EXPECT_TRUE(IsBlue(114, 106));
  EXPECT_TRUE(IsBlack(117, 104));
  // Top-left and top-right exchanged (and the bottom pair): mirrored.
  platform::DrawImageQuad(216, 100, 200, 100, 200, 108, 216, 108, image, 1);
  EXPECT_TRUE(IsBlue(201, 104));
  EXPECT_TRUE(IsRed(214, 104));
}

TEST_F(GeometryTest, PartlyVisibleDrawsAreNotCulled) {
  int image = Halves();
  platform::DrawImage(-6, -2, image, 1);  // only the blue columns 4..7 show, at x 0..1
  EXPECT_TRUE(IsBlue(0, 0));
  EXPECT_TRUE(IsBlue(1, 1));
  platform::DrawImageRotated(639.0, 300.0, 1.0, 0.0, image, 1);  // left half shows
  EXPECT_TRUE(IsRed(636, 300));
  platform::DrawImageRotated(300.0, 481.0, 1.0, kHalfPi, image, 1);  // top shows
  // Standing 8 tall around y 481, the turned picture spans rows 477..484 with its red half on top,
  // so row 478 is red and still on the screen.
  EXPECT_TRUE(IsRed(299, 478));
  platform::DrawImageQuad(-8, 400, 8, 400, 8, 408, -8, 408, image, 1);
  // The quad is 16 wide from x -8, two pixels to a column; x 3 is 11 pixels in and shows column 5,
  // a blue one.
  EXPECT_TRUE(IsBlue(3, 404));
  platform::DrawBox(630, 470, 700, 500, platform::PackColor(0, 255, 0), 1);
  EXPECT_TRUE(NearColor(Pixel(639, 479), 0, 255, 0, 0));
}

TEST_F(GeometryTest, DrawsWhollyOffScreenLeaveNoTrace) {
  int image = Halves();
  // The first two draws only touch the screen's edge: x 640 is one past the last column, and a
  // picture 8 wide at -8 ends at -1.
  platform::DrawImage(640, 0, image, 1);
  platform::DrawImage(-8, 0, image, 1);
  platform::DrawImageF(0.0f, 480.0f, image, 1);
  // Half the picture's diagonal is about 4.5, so at any angle it stays left of and above -5.
  platform::DrawImageRotated(-10.0, -10.0, 1.0, 1.0, image, 1, 1);
  platform::DrawImageQuad(700, 0, 710, 0, 710, 10, 700, 10, image, 1);
  platform::DrawBox(-20, -20, 0, 0, platform::PackColor(255, 255, 255), 1);
  for (uint32_t p : Screen()) ASSERT_EQ(p & 0xFFFFFFu, 0u);
}

TEST_F(GeometryTest, BilinearFilterBlendsNeighbours) {
  int checker = MakeImage("checker.png", 2, 2, [](int x, int y) {
    return (x + y) % 2 == 0 ? Argb(255, 255, 255, 255) : Argb(255, 0, 0, 0);
  });
  // Counts the different red values in the 32 x 32 square at the given left edge; red stands for
  // grey because the picture is only black and white.
  auto distinctGreys = [&](int left) {
    std::vector<bool> seen(256, false);
    for (int y = 100; y < 132; ++y) {
      for (int x = left; x < left + 32; ++x) seen[static_cast<size_t>(Red(Pixel(x, y)))] = true;
    }
    int count = 0;
    for (bool s : seen) count += s ? 1 : 0;
    return count;
  };
  platform::SetDrawFilter(0);
  // Scaled by 16, the 2 x 2 picture is 32 wide, and centre 116 puts its left edge at 100, where
  // distinctGreys starts. The second draw is the same, 100 further right.
  platform::DrawImageRotated(116.0, 116.0, 16.0, 0.0, checker, 1);
  platform::SetDrawFilter(1);
  platform::DrawImageRotated(216.0, 116.0, 16.0, 0.0, checker, 1);
  // Without the filter each screen pixel takes one source pixel, so only black and white occur.
  // The filter has to add steps in between.
  EXPECT_EQ(distinctGreys(100), 2);
  EXPECT_GT(distinctGreys(200), 8);
}

// ------------------------------------------------------------ handles

TEST_F(DrawingTest, FailedHandlesDrawNothing) {
  int image = SolidImage("white.png", 4, 4, Argb(255, 255, 255, 255));
  ASSERT_GT(image, 0);
  // The handle was valid once and is stale from here on; the loop below checks that it is refused
  // like the ones that never existed.
  ASSERT_EQ(platform::DeleteImage(image), 0);
  const int missing = platform::LoadImage("missing.png");
  EXPECT_LT(missing, 1);
  for (int handle : {missing, 0, -1, 12345, image}) {
    EXPECT_NE(platform::DrawImage(0, 0, handle, 1), 0);
    EXPECT_NE(platform::DrawImageF(0.0f, 0.0f, handle, 1), 0);
    EXPECT_NE(platform::DrawImageRotated(10.0, 10.0, 1.0, 0.5, handle, 1, 1), 0);
    EXPECT_NE(platform::DrawImagePart(0, 0, 0, 0, 4, 4, handle, 1), 0);
    EXPECT_NE(platform::DrawImageQuad(0, 0, 4, 0, 4, 4, 0, 4, handle, 1), 0);
    EXPECT_NE(platform::CaptureScreen(0, 0, 4, 4, handle), 0);
    // An odd starting value shows that a failing call leaves the output alone. The height pointer
    // is null, which must not matter either.
    int w = -7;
    EXPECT_NE(platform::GetImageSize(handle, &w, nullptr), 0);
    EXPECT_EQ(w, -7);
    EXPECT_NE(platform::DeleteImage(handle), 0);
  }
  for (uint32_t p : Screen()) ASSERT_EQ(p & 0xFFFFFFu, 0u);
}

TEST_F(DrawingTest, CellsOutliveTheirSiblings) {
  std::vector<uint32_t> pixels(8 * 4, Argb(255, 0, 255, 0));
  ASSERT_EQ(platform::SavePixelsAsPng("two.png", 8, 4, pixels.data()), 0);
  int cells[2];
  ASSERT_EQ(platform::LoadImageCells("two.png", 2, 2, 1, 4, 4, cells), 0);
  // Both cells come from one sheet, so giving one back must not take away pixels the other still
  // needs.
  ASSERT_EQ(platform::DeleteImage(cells[0]), 0);
  // Another load may take the freed slot; the remaining cell still draws.
  SolidImage("other.png", 4, 4, Argb(255, 255, 0, 0));
  EXPECT_EQ(platform::DrawImage(0, 0, cells[1], 1), 0);
  EXPECT_TRUE(NearColor(Pixel(1, 1), 0, 255, 0, 0));
}

// ------------------------------------------------------------ copies

TEST_F(DrawingTest, CaptureCopiesTheBackBuffer) {
  platform::DrawBox(100, 100, 108, 104, platform::PackColor(10, 20, 30), 1);
  platform::DrawBox(108, 100, 116, 104, platform::PackColor(200, 150, 100), 1);
  int copy = platform::MakeDrawableImage(16, 4, false);
  ASSERT_GT(copy, 0);
  // Right and bottom are exclusive, so the captured area is 16 x 4, the size of the image made for
  // it.
  ASSERT_EQ(platform::CaptureScreen(100, 100, 116, 104, copy), 0);
  // With the source boxes wiped, the colours found at x 300 can only come from the copy.
  platform::ClearScreen();
  platform::DrawImage(300, 200, copy, 1);
  EXPECT_TRUE(NearColor(Pixel(300, 200), 10, 20, 30, 0));
  EXPECT_TRUE(NearColor(Pixel(307, 203), 10, 20, 30, 0));
  EXPECT_TRUE(NearColor(Pixel(308, 200), 200, 150, 100, 0));
  EXPECT_TRUE(NearColor(Pixel(315, 203), 200, 150, 100, 0));
  EXPECT_TRUE(NearColor(Pixel(316, 200), 0, 0, 0, 0));
}

TEST_F(DrawingTest, CaptureOfAnAlphaImageDrawsOpaqueToo) {
  // A captured screen is opaque everywhere, so either flag shows it all.
  platform::DrawBox(0, 0, 4, 4, platform::PackColor(50, 60, 70), 1);
  int copy = platform::MakeDrawableImage(4, 4, true);
  ASSERT_EQ(platform::CaptureScreen(0, 0, 4, 4, copy), 0);
  platform::ClearScreen();
  // Alpha blending at full strength makes the alpha of the copy decide what shows: had the capture
  // left it at 0, the draw with flag 1 would leave the ground black.
  platform::SetBlendMode(platform::kBlendAlpha, 255);
  platform::DrawImage(10, 10, copy, 0);
  platform::DrawImage(20, 10, copy, 1);
  EXPECT_TRUE(NearColor(Pixel(11, 11), 50, 60, 70, 0));
  EXPECT_TRUE(NearColor(Pixel(21, 11), 50, 60, 70, 0));
}

TEST_F(DrawingTest, ScreenshotRoundTrips) {
  platform::DrawBox(0, 0, 320, 480, platform::PackColor(255, 0, 128), 1);
  // A nearly black box in the far corner checks that the file reaches the last row and column and
  // keeps even small colour values exactly.
  platform::DrawBox(600, 470, 640, 480, platform::PackColor(1, 2, 3), 1);
  ASSERT_EQ(platform::SaveScreenshot("shot.png"), 0);
  int shot = platform::LoadImage("shot.png");
  ASSERT_GT(shot, 0);
  int w = 0;
  int h = 0;
  platform::GetImageSize(shot, &w, &h);
  EXPECT_EQ(w, platform::kScreenWidth);
  EXPECT_EQ(h, platform::kScreenHeight);
  // Taken by value, as the screen is cleared and redrawn before the comparison.
  std::vector<uint32_t> before = Screen();
  platform::ClearScreen();
  platform::DrawImage(0, 0, shot, 1);
  EXPECT_EQ(Screen(), before);
}

TEST_F(DrawingTest, NothingWorksWhenNotRunning) {
  // Loaded while the platform is running, so the handle is a good one and the draw below can fail
  // only because of the shutdown.
  int image = SolidImage("white.png", 4, 4, Argb(255, 255, 255, 255));
  platform::EndPlatform();
  EXPECT_NE(platform::ClearScreen(), 0);
  EXPECT_NE(platform::ProcessMessages(), 0);
  EXPECT_NE(platform::DrawImage(0, 0, image, 1), 0);
  EXPECT_NE(platform::DrawBox(0, 0, 4, 4, 0xFFFFFF, 1), 0);
  uint32_t pixel = 0;
  EXPECT_FALSE(platform::ReadBackBuffer(&pixel));
  // The file itself exists, written by SolidImage above, so this failure too comes from the
  // platform being stopped.
  EXPECT_LT(platform::LoadImage("white.png"), 1);
  EXPECT_EQ(platform::EndPlatform(), 0);  // twice is fine
}

}  // namespace
