// The solid world of a side stage: line segments, and the one contact query
// that the player, the enemies and the bosses ask.
#pragma once

#include "state/stage.h"

// The left and right wall of the current section: slots SegmentCount and
// SegmentCount + 1.
StageSegment* SectionWalls();

// The angle constants are written with pi = 3.14159263, as the level data
// was made against them.
constexpr double kPi = 3.14159263;
constexpr double kHalfPi = 1.570796315;
constexpr double kQuarterPi = 0.7853981575;
constexpr double kTwentyDegrees = 0.3490658477777778;

bool IsFloorSegment(const StageSegment& s);
bool IsWallSegment(const StageSegment& s);
bool IsCeilingSegment(const StageSegment& s);

// True when the circle's centre projects strictly between the end points and
// lies closer to the line than its radius.
bool CircleTouchesSegment(const CollisionCircle& c, const StageSegment& s);
// The cross value: (px - x1)(y2 - y1) - (py - y1)(x2 - x1).
double CrossValue(const StageSegment& s, double px, double py);
// True on the left of the direction of travel (above a floor drawn left to
// right, below a ceiling drawn right to left).
bool SideOfLine(const StageSegment& s, double px, double py);
// Closed test: touching and collinear segments intersect.
bool SegmentsIntersect(const StageSegment& a, const StageSegment& b);

// Tests the feet, head and body circles against every segment and the two
// walls. Each output that is passed receives the lowest slot of its class
// that registered, or null; the wall output is written only together with
// the floor output. Returns whether anything registered.
bool QueryStageContacts(const CollisionCircle (&feet)[2], const StageSegment** floor,
                        const StageSegment** wall, const StageSegment** ceiling,
                        CollisionCircle head, CollisionCircle body);

// y of the segment's line at x: y1 + tan(angle)(x - x1).
double LineHeightAt(const StageSegment& s, double x);
