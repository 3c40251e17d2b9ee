/*
 * Checks what the side stage puts on the back buffer by drawing one-colour pictures and reading
 * single pixels back. The tests set the world's globals by hand and then call the stage's own
 * drawing code. Image handles are globals that ResetWorld leaves alone, so a test that sets one
 * puts it back to 0 before it ends.
 */
#include <gtest/gtest.h>

#include "stage/stage_world.h"

namespace {

using stage_test::Argb;

class StageDrawing : public stage_test::HeadlessWorldTest {};

TEST_F(StageDrawing, GoSignBlinksOnTheEightyFrameCycle) {
  EffectImages[kGoSignImage] = SolidImage("go.png", 20, 10, Argb(255, 0, 255, 0));
  SectionCleared = 1;
  SectionWidth = 20480;
  Player.x = 100;
  struct Case {
    int frame;
    bool shown;
  };
  // Shown while the frame within the cycle is below 50: 129 is 80 + 49 and shows, 130 is 80 + 50
  // and does not.
  for (const Case c : {Case{0, true}, Case{49, true}, Case{50, false}, Case{79, false},
                       Case{80, true}, Case{129, true}, Case{130, false}}) {
    platform::ClearScreen();
    SceneFrame = c.frame;
    CheckSectionExit();
    EXPECT_EQ(Pixel(214, 141), c.shown ? 0x00FF00u : 0u) << c.frame;
    EXPECT_EQ(Pixel(212, 141), 0u);
  }
  // Frame 0 would show the sign, so only the cleared flag can hide it here.
  SectionCleared = 0;
  SceneFrame = 0;
  platform::ClearScreen();
  CheckSectionExit();
  EXPECT_EQ(Pixel(214, 141), 0u);
  EffectImages[kGoSignImage] = 0;
}

TEST_F(StageDrawing, BackgroundScrollsSlowlyAndTilesFollowTheCamera) {
  StageBackground = SolidImage("back.png", 300, 200, Argb(255, 0, 0, 200));
  TileImages[0] = SolidImage("t0.png", 80, 80, Argb(255, 255, 0, 0));
  TileImages[15] = SolidImage("t15.png", 80, 80, Argb(255, 0, 255, 0));
  // Values outside the sixteen pictures draw nothing.
  TileGrid[1][2] = 0;
  TileGrid[1][3] = 16;
  TileGrid[1][4] = 15;
  TileGrid[2][2] = -66;
  CameraX = 110;  // background at trunc(110 / -11) = -10
  CameraY = 14;   // and trunc(14 / -7) = -2
  DrawStageBackground();
  // Drawn at (-10, -2), the 300 by 200 picture ends at column 289 and row 197.
  EXPECT_EQ(Pixel(289, 197), 0x0000C8u);
  EXPECT_EQ(Pixel(290, 100), 0u);
  EXPECT_EQ(Pixel(20, 198), 0u);
  // Tile (1, 2) at (160 - 110, 80 - 14) = (50, 66).
  EXPECT_EQ(Pixel(50, 66), 0xFF0000u);
  EXPECT_EQ(Pixel(129, 145), 0xFF0000u);
  EXPECT_EQ(Pixel(49, 66), 0x0000C8u);
  EXPECT_EQ(Pixel(150, 100), 0x0000C8u);  // tile 16
  EXPECT_EQ(Pixel(210, 100), 0x00FF00u);  // tile 15
  EXPECT_EQ(Pixel(60, 160), 0x0000C8u);   // tile -66
  for (int& t : TileImages) t = 0;
  StageBackground = 0;
}

TEST_F(StageDrawing, FractionalCameraTruncatesTowardZero) {
  TileImages[1] = SolidImage("t1.png", 80, 80, Argb(255, 255, 255, 255));
  TileGrid[0][0] = 1;
  CameraX = -0.5;  // 0 - (-0.5) = 0.5: drawn at 0
  CameraY = 0.9;   // 0 - 0.9 = -0.9: drawn at 0 too
  DrawStageBackground();
  EXPECT_EQ(Pixel(0, 0), 0xFFFFFFu);
  // Rounding down would put the tile's top at -1 and its last row at 78, leaving this pixel black.
  EXPECT_EQ(Pixel(79, 79), 0xFFFFFFu);
  EXPECT_EQ(Pixel(80, 79), 0u);
  TileImages[1] = 0;
}

TEST_F(StageDrawing, SceneAppliesTheBrightnessAndKeepsIt) {
  TileImages[0] = SolidImage("t0.png", 80, 80, Argb(255, 200, 200, 200));
  TileGrid[0][0] = 0;
  ScreenBrightness = -40;  // below zero draws black
  Player.state = kPlayerDead;
  DrawStageScene();
  EXPECT_EQ(Pixel(10, 10), 0u);
  platform::ClearScreen();
  ScreenBrightness = 128;
  DrawStageScene();
  const uint32_t p = Pixel(10, 10);
  // 200 * 128 / 255 is about 100.
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 100, 2);
  TileImages[0] = 0;
}

}  // namespace
