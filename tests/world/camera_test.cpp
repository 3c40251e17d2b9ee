// The side stage's camera follows the player only away from the section's
// edges.
#include "world/camera.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "stage/stage_world.h"

namespace {

// One section and player position, with the camera expected after a single FollowCamera call.
struct CameraCase {
  const char* name;
  double sectionX, sectionY;
  int width, height;
  double px, py;
  double cameraX, cameraY;  // from a camera at (-1, -1)
};
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class Camera : public ::testing::TestWithParam<CameraCase> {};

TEST_P(Camera, FollowsOnlyAwayFromTheSectionEdges) {
  const CameraCase& c = GetParam();
  stage_test::ResetWorld();
  SectionX = c.sectionX;
  SectionY = c.sectionY;
  SectionWidth = c.width;
  SectionHeight = c.height;
  Player.x = c.px;
  Player.y = c.py;
  // No case moves the camera to -1, so an axis left alone can be told from one set to 0, the top
  // of these sections.
  CameraX = CameraY = -1;
  FollowCamera();
  EXPECT_EQ(CameraX, c.cameraX);
  EXPECT_EQ(CameraY, c.cameraY);
}

// The camera sits 320 left of and 240 above the player: 2000 - 320 = 1680. In x it follows from
// 1000 + 320 = 1320 to 3000 - 320 = 2680, both included. A width of 639 leaves the empty range
// 1320 to 1319.
INSTANTIATE_TEST_SUITE_P(
    Cases, Camera,
    ::testing::Values(CameraCase{"Middle", 1000, 0, 2000, 1440, 2000, 700, 1680, 460},
                      CameraCase{"LeftEdgeExactly", 1000, 0, 2000, 1440, 1320, 240, 1000, 0},
                      CameraCase{"RightEdgeExactly", 1000, 0, 2000, 1440, 2680, 1200, 2360, 960},
                      CameraCase{"NearTheLeftEdge", 1000, 0, 2000, 1440, 1319.5, 239.5, -1, -1},
                      CameraCase{"PastTheRightEdge", 1000, 0, 2000, 1440, 2680.5, 1200.5, -1, -1},
                      CameraCase{"NarrowSectionNeverMoves", 1000, 0, 639, 479, 1320, 240, -1, -1},
                      CameraCase{"ScreenSizedSection", 1000, 0, 640, 480, 1320, 240, 1000, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
