/*
 * Checks the stage's line geometry from the bottom up: whether a circle touches a segment, which
 * class an angle gives it, which side a point lies on and whether two segments meet, then the
 * query that reports the player's contacts. The query works on global tables and the global
 * Player, so its fixture resets the world before each test. A test then adds segments, places the
 * player, refreshes the collision circles and asks. y grows downward throughout, so a smaller y is
 * higher on the screen.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "math/trig.h"
#include "stage/stage_world.h"

namespace {

using stage_test::Circle;
using stage_test::Segment;

struct TouchCase {
  const char* name;
  CollisionCircle circle;
  StageSegment segment;
  bool touches;
};
// GoogleTest finds this overload by the argument's type and prints the case name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class CircleTouch : public ::testing::TestWithParam<TouchCase> {};

TEST_P(CircleTouch, MatchesTheProjectionAndDistanceRules) {
  const TouchCase& c = GetParam();
  EXPECT_EQ(CircleTouchesSegment(c.circle, c.segment), c.touches);
}

// Runs left to right, which makes it a floor, but the touch test ignores the class: a circle on
// either side counts.
const StageSegment kFloor = Segment(0, 50, 100, 50);

// Both limits are strict. The centre must project between the end points, not onto them, and its
// distance must be less than the radius: a centre at y 40 is 50 - 40 = 10 away, so radius 10
// misses. A segment of no length has no inside to project onto and is never touched, wherever it
// lies.
INSTANTIATE_TEST_SUITE_P(
    Cases, CircleTouch,
    ::testing::Values(
        TouchCase{"InsideTheRadius", Circle(50, 45, 10), kFloor, true},
        TouchCase{"BelowTheLineCountsToo", Circle(50, 55, 10), kFloor, true},
        TouchCase{"ExactlyAtTheRadius", Circle(50, 40, 10), kFloor, false},
        TouchCase{"ProjectsOntoTheStartPoint", Circle(0, 45, 10), kFloor, false},
        TouchCase{"ProjectsOntoTheEndPoint", Circle(100, 45, 10), kFloor, false},
        TouchCase{"JustInsideTheEnd", Circle(99.5, 45, 10), kFloor, true},
        TouchCase{"OverlapsTheEndFromOutside", Circle(103, 50, 10), kFloor, false},
        TouchCase{"RadiusZeroOnTheLine", Circle(50, 50, 0), kFloor, false},
        TouchCase{"ZeroLengthSegment", Circle(0, 0, 10), Segment(0, 0, 0, 0), false},
        TouchCase{"ZeroLengthAwayFromOrigin", Circle(300, 300, 10), Segment(300, 300, 300, 300),
                  false},
        TouchCase{"RightToLeftLine", Circle(50, 55, 10), Segment(100, 50, 0, 50), true},
        // 15 - 1e-7 from the line: closer than the radius in double
        // precision, but the squared distance rounds to 225 in single.
        TouchCase{"SinglePrecisionDistance", Circle(100, 100 - (15 - 1e-7), 15),
                  Segment(0, 100, 200, 100), false},
        TouchCase{"FiftyDegreeLine", Circle(52, 58, 10), Segment(0, 0, 100, 119.17535926), true}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected class for an angle in radians. All three flags false is a valid result: the classes
// leave gaps between them.
struct ClassCase {
  const char* name;
  double angle;
  bool floor, wall, ceiling;
};
void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

class SegmentClass : public ::testing::TestWithParam<ClassCase> {};

TEST_P(SegmentClass, DependsOnTheAngleAlone) {
  const ClassCase& c = GetParam();
  // The end points play no part in the class, so a segment built by hand needs its angle filled in
  // as well.
  StageSegment s;
  s.angle = c.angle;
  EXPECT_EQ(IsFloorSegment(s), c.floor);
  EXPECT_EQ(IsWallSegment(s), c.wall);
  EXPECT_EQ(IsCeilingSegment(s), c.ceiling);
}

constexpr double kDegree = 3.141592653589793 / 180;

// Floors lie around 0, walls around 90 and -90 degrees, ceilings around 180 and -180. Slopes of 50
// and 130 degrees fall between and belong to no class. The floor limit is 3.14159263 / 4 =
// 0.7853981575, so 0.78539816 is already past it although it is below the true 45 degrees.
INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentClass,
    ::testing::Values(ClassCase{"LeftToRight", 0, true, false, false},
                      ClassCase{"RisingFloor", trig::Atan2(-200, 400), true, false, false},
                      ClassCase{"FortyFour", 44 * kDegree, true, false, false},
                      // Between the true 45 degrees and the one written with
                      // pi = 3.14159263: no longer a floor.
                      ClassCase{"JustUnderTrueFortyFive", 0.78539816, false, false, false},
                      ClassCase{"Fifty", 50 * kDegree, false, false, false},
                      ClassCase{"SeventyOne", 71 * kDegree, false, true, false},
                      ClassCase{"TopToBottom", kDegree * 90, false, true, false},
                      ClassCase{"BottomToTop", -kDegree * 90, false, true, false},
                      ClassCase{"HundredThirty", 130 * kDegree, false, false, false},
                      ClassCase{"HundredSixtyOne", 161 * kDegree, false, false, true},
                      ClassCase{"RightToLeft", trig::Atan2(0, -1), false, false, true},
                      ClassCase{"RightToLeftFromBelow", -trig::Atan2(0, -1), false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Swapping a segment's ends swaps its sides, so the order of the points decides which side is
// open. A point on the line counts as the open side.
TEST(SideOfLine, IsTheLeftOfTheDirectionOfTravel) {
  EXPECT_TRUE(SideOfLine(Segment(0, 50, 100, 50), 50, 40));   // above a floor
  EXPECT_FALSE(SideOfLine(Segment(0, 50, 100, 50), 50, 60));  // below it
  EXPECT_TRUE(SideOfLine(Segment(0, 50, 100, 50), 50, 50));   // on it
  EXPECT_TRUE(SideOfLine(Segment(100, 50, 0, 50), 50, 60));   // below a ceiling
  EXPECT_TRUE(SideOfLine(Segment(50, 0, 50, 100), 60, 50));   // right of a downward wall
  EXPECT_FALSE(SideOfLine(Segment(50, 0, 50, 100), 40, 50));
}

// End points belong to both segments, and a segment of no length acts as a point. The query's
// sweep relies on this when the player has not moved.
TEST(SegmentsIntersect, IsClosed) {
  const StageSegment a = Segment(0, 0, 100, 0);
  EXPECT_TRUE(SegmentsIntersect(a, Segment(50, -10, 50, 10)));     // crossing
  EXPECT_FALSE(SegmentsIntersect(a, Segment(50, 1, 50, 10)));      // wholly above
  EXPECT_FALSE(SegmentsIntersect(a, Segment(150, -10, 150, 10)));  // past the end
  EXPECT_TRUE(SegmentsIntersect(a, Segment(100, 0, 100, 10)));     // touching an end
  EXPECT_TRUE(SegmentsIntersect(a, Segment(50, 0, 150, 0)));       // collinear overlap
  EXPECT_TRUE(SegmentsIntersect(a, Segment(20, 0, 20, 0)));        // a point on it
  EXPECT_FALSE(SegmentsIntersect(a, Segment(20, 1, 20, 1)));       // a point off it
}

class Query : public ::testing::Test {
 protected:
  void SetUp() override { stage_test::ResetWorld(); }

  // Asks with the player's own probes, all three outputs passed.
  bool Ask() {
    // The outputs start at an address the query cannot return, so a null afterwards proves that
    // the query cleared them.
    floor_ = wall_ = ceiling_ = &sentinel_;
    return QueryStageContacts(Player.feet, &floor_, &wall_, &ceiling_, Player.head, Player.body);
  }
  void PlaceFeetAt(double x, double footY) {
    Player.x = x;
    // The foot circles' centres lie 40 below the player's own, and only RefreshPlayerShape moves
    // the circles: changing Player.y alone would leave them where they were.
    Player.y = footY - 40;
    RefreshPlayerShape();
  }

  StageSegment sentinel_;
  const StageSegment* floor_ = nullptr;
  const StageSegment* wall_ = nullptr;
  const StageSegment* ceiling_ = nullptr;
};

TEST_F(Query, ReportsAFloorUnderTheFeetAndRemembersThePlayer) {
  const int i = stage_test::AddSegment(0, 1000, 2000, 1000);
  PlaceFeetAt(500, 990);
  EXPECT_TRUE(Ask());
  EXPECT_EQ(floor_, &StageSegments[i]);
  EXPECT_EQ(wall_, nullptr);
  EXPECT_EQ(ceiling_, nullptr);
  // The query stores the player's position as the start of the next query's sweep.
  EXPECT_EQ(LastPlayerPosition.x, Player.x);
  EXPECT_EQ(LastPlayerPosition.y, Player.y);
}

TEST_F(Query, RightToLeftLineIsACeilingNotAFloor) {
  const int i = stage_test::AddSegment(2000, 1000, 0, 1000);
  // The feet are 10 above the line, near enough for a floor in the test before, so only the
  // direction of the line can make this fail.
  PlaceFeetAt(500, 990);
  EXPECT_FALSE(Ask());
  EXPECT_EQ(floor_, nullptr);
  // The head under it, 5 pixels below the line.
  Player.y = 1025;
  RefreshPlayerShape();
  EXPECT_TRUE(Ask());
  EXPECT_EQ(ceiling_, &StageSegments[i]);
  EXPECT_EQ(floor_, nullptr);
}

TEST_F(Query, FiftyDegreeLineIsIgnored) {
  stage_test::AddSegment(400, 900, 500, 1019.17535926);
  PlaceFeetAt(450, 975);
  // Makes sure a probe really reaches the line; otherwise the query could return false for a plain
  // miss and the test would prove nothing about the class.
  ASSERT_TRUE(CircleTouchesSegment(Player.feet[0], StageSegments[0]) ||
              CircleTouchesSegment(Player.feet[1], StageSegments[0]) ||
              CircleTouchesSegment(Player.body, StageSegments[0]));
  EXPECT_FALSE(Ask());
}

// Table order decides, not distance: the walls at 510 and 490 are both 10 from the player's
// centre, and the one added first is reported.
TEST_F(Query, LowestSlotOfEachClassWins) {
  const int first = stage_test::AddSegment(0, 1000, 2000, 1000);
  stage_test::AddSegment(0, 1005, 2000, 1005);
  const int wall = stage_test::AddSegment(510, 0, 510, 2000);
  stage_test::AddSegment(490, 0, 490, 2000);
  PlaceFeetAt(500, 995);
  EXPECT_TRUE(Ask());
  EXPECT_EQ(floor_, &StageSegments[first]);
  EXPECT_EQ(wall_, &StageSegments[wall]);
}

TEST_F(Query, FootBelowAFloorNeedsTheSweepToLand) {
  const int i = stage_test::AddSegment(0, 1000, 2000, 1000);
  // Foot centres 5 below the line: touching, but from the solid side.
  PlaceFeetAt(500, 1005);
  LastPlayerPosition = {Player.x, Player.y};
  EXPECT_FALSE(Ask());  // no motion since the last query: no sweep
  // A fast fall from above the line to below it.
  Player.y = 1005;
  // The refresh puts the feet at 1045, too far below the line, so they are set back to 1005 by
  // hand. The sweep follows the player's centre instead, from 985 to 1005, and crosses the floor
  // at 1000.
  RefreshPlayerShape();
  Player.feet[0].y = Player.feet[1].y = 1005;
  LastPlayerPosition = {Player.x, 985};
  EXPECT_TRUE(Ask());
  EXPECT_EQ(floor_, &StageSegments[i]);
}

TEST_F(Query, ZeroLengthSweepRegistersOnlyOnTheLine) {
  stage_test::AddSegment(0, 1000, 2000, 1000);
  // These feet touch the floor from below in both calls, so the result depends on the player's
  // centre alone: at 1000 the sweep is a point on the line, at 1001 a point off it.
  CollisionCircle feet[2] = {Circle(500, 1005, 15), Circle(540, 1005, 15)};
  const CollisionCircle none;
  Player.x = 520;
  Player.y = 1000;  // the player's centre exactly on the line
  LastPlayerPosition = {520, 1000};
  const StageSegment* floor = nullptr;
  const StageSegment* wall = nullptr;
  // The ceiling output may be null when the caller has no use for it.
  EXPECT_TRUE(QueryStageContacts(feet, &floor, &wall, nullptr, none, none));
  Player.y = 1001;
  LastPlayerPosition = {520, 1001};
  EXPECT_FALSE(QueryStageContacts(feet, &floor, &wall, nullptr, none, none));
}

TEST_F(Query, ScansTheSectionWallsButNeverTouchesClearedOnes) {
  stage_test::AddSegment(0, 1000, 2000, 1000);
  StageSegment* walls = SectionWalls();
  // The section's two walls sit right after the loaded segments, outside SegmentCount, so the
  // query has to scan two slots more than the count.
  ASSERT_EQ(walls, &StageSegments[1]);
  walls[1] = Segment(520, 0, 520, 2000);
  PlaceFeetAt(500, 995);
  EXPECT_TRUE(Ask());
  EXPECT_EQ(wall_, &walls[1]);
  // Cleared walls are all zero; even a probe at the origin misses them.
  walls[0] = walls[1] = StageSegment{};
  const CollisionCircle atOrigin = Circle(0, 0, 50);
  const CollisionCircle feet[2] = {atOrigin, atOrigin};
  const StageSegment* floor = nullptr;
  const StageSegment* wall = nullptr;
  EXPECT_FALSE(QueryStageContacts(feet, &floor, &wall, nullptr, atOrigin, atOrigin));
}

TEST_F(Query, WallIsOnlyWrittenWithTheFloor) {
  stage_test::AddSegment(510, 0, 510, 2000);
  PlaceFeetAt(500, 995);
  wall_ = &sentinel_;
  // With a null floor output the wall output keeps its old value, yet the result is still true. A
  // caller that wants the wall must ask for the floor too.
  EXPECT_TRUE(QueryStageContacts(Player.feet, nullptr, &wall_, nullptr, Player.head, Player.body));
  EXPECT_EQ(wall_, &sentinel_);
}

TEST_F(Query, NeverScansPastTheTable) {
  // The count is above the table's size, so both SectionWalls and the query must limit it before
  // they index.
  SegmentCount = 400;  // a bad write elsewhere
  EXPECT_EQ(SectionWalls(), &StageSegments[kMaxLoadedSegments]);
  PlaceFeetAt(500, 995);
  EXPECT_FALSE(Ask());
}

}  // namespace
