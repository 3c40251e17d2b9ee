/*
 * Finds which stage lines the feet, head and body circles touch and sorts them by slope into
 * floor, wall and ceiling. A query walks the loaded lines and then the two wall slots, takes the
 * circle test first, and lets the slope and side tests decide what registers. LastPlayerPosition
 * carries over from one query to the next, so a result also depends on the query before. Pointers
 * handed out lead into StageSegments and show whatever that table holds later.
 */
#include "world/collision.h"

#include <algorithm>
#include <cmath>

#include "math/trig.h"
#include "state/player.h"

namespace {

// Slots a query scans: the loaded lines and the two walls, never past the
// table whatever SegmentCount holds.
int ScannedSlots() { return std::clamp(SegmentCount, 0, kMaxLoadedSegments) + 2; }

}  // namespace

StageSegment* SectionWalls() {
  return &StageSegments[std::clamp(SegmentCount, 0, kMaxLoadedSegments)];
}

bool IsFloorSegment(const StageSegment& s) { return std::fabs(s.angle) < kQuarterPi; }

// Takes lines from 70 to 110 degrees, drawn up or down; those between 45 and 70 degrees belong to
// no class and never register.
bool IsWallSegment(const StageSegment& s) {
  return std::fabs(kHalfPi - std::fabs(s.angle)) < kTwentyDegrees;
}

bool IsCeilingSegment(const StageSegment& s) { return kPi - std::fabs(s.angle) < kTwentyDegrees; }

bool CircleTouchesSegment(const CollisionCircle& c, const StageSegment& s) {
  const double dx = c.x - s.x1, dy = c.y - s.y1;
  const double vx = s.x2 - s.x1, vy = s.y2 - s.y1;
  // The products are kept in single precision, as the contacts were always
  // worked out; it moves a contact by a last bit at most.
  const float dot = static_cast<float>(dx * vx + dy * vy);
  // A zero-length line gives dot 0 and leaves here, before the division by length.
  if (dot <= 0) return false;
  const float len2 = static_cast<float>(vx * vx + vy * vy);
  if (len2 <= dot) return false;
  const double length = std::sqrt(vx * vx + vy * vy);
  const double ux = vx / length, uy = vy / length;
  const float t = static_cast<float>(dx * ux + dy * uy);
  const double footX = s.x1 + t * ux, footY = s.y1 + t * uy;
  const double ex = c.x - footX, ey = c.y - footY;
  const float dist2 = static_cast<float>(ex * ex + ey * ey);
  return dist2 < c.radius * c.radius;
}

double CrossValue(const StageSegment& s, double px, double py) {
  return (px - s.x1) * (s.y2 - s.y1) - (py - s.y1) * (s.x2 - s.x1);
}

// y grows downwards: for a floor from (0, 100) to (100, 100) a foot at (50, 90) gives 1000 and
// passes, one at (50, 110) gives -1000.
bool SideOfLine(const StageSegment& s, double px, double py) { return CrossValue(s, px, py) >= 0; }

bool SegmentsIntersect(const StageSegment& A, const StageSegment& B) {
  const double a = A.x1, b = A.y1, c = A.x2, d = A.y2;
  const double e = B.x1, f = B.y1, g = B.x2, h = B.y2;
  // Positive when both ends of B lie on one side of A; p2 asks the same of A's ends against B.
  const double p1 =
      ((c - a) * (h - b) - (d - b) * (g - a)) * ((c - a) * (f - b) - (d - b) * (e - a));
  if (p1 > 0) return false;
  const double p2 =
      ((d - f) * (g - e) - (h - f) * (c - e)) * ((b - f) * (g - e) - (h - f) * (a - e));
  return p2 <= 0;
}

bool QueryStageContacts(const CollisionCircle (&feet)[2], const StageSegment** floorOut,
                        const StageSegment** wallOut, const StageSegment** ceilingOut,
                        CollisionCircle head, CollisionCircle body) {
  bool result = false;
  const StageSegment* floor = nullptr;
  const StageSegment* wall = nullptr;
  const StageSegment* ceiling = nullptr;
  StageSegment sweep;
  // The sweep is the player's own move since the last query, whichever circles are passed.
  sweep.x1 = LastPlayerPosition.x;
  sweep.y1 = LastPlayerPosition.y;
  sweep.x2 = Player.x;
  sweep.y2 = Player.y;

  const auto registerWall = [&](const StageSegment& s) {
    result = true;
    // The first one stays, so a loaded line wins over the section walls in the slots after it.
    if (wall == nullptr) wall = &s;
  };
  const auto registerFloor = [&](const StageSegment& s) {
    result = true;
    if (floor == nullptr) floor = &s;
  };

  const int slots = ScannedSlots();
  for (int i = 0; i < slots; ++i) {
    const StageSegment& s = StageSegments[i];
    for (const CollisionCircle& foot : feet) {
      if (!CircleTouchesSegment(foot, s)) continue;
      if (IsWallSegment(s)) registerWall(s);
      // The sweep lets a fast fall that already passed the line still land.
      if (IsFloorSegment(s) && (SideOfLine(s, foot.x, foot.y) || SegmentsIntersect(s, sweep))) {
        registerFloor(s);
      }
    }
    if (CircleTouchesSegment(head, s)) {
      if (IsWallSegment(s)) registerWall(s);
      if (IsCeilingSegment(s) && SideOfLine(s, head.x, head.y)) {
        result = true;
        if (ceiling == nullptr) ceiling = &s;
      }
    }
    if (CircleTouchesSegment(body, s)) {
      if (IsWallSegment(s)) registerWall(s);
      if (IsFloorSegment(s) && SideOfLine(s, body.x, body.y)) registerFloor(s);
    }
  }
  // Stored once the sweep has taken the old value; a second query without a move has a sweep of no
  // length.
  LastPlayerPosition = {Player.x, Player.y};
  if (floorOut != nullptr) {
    *floorOut = floor;
    if (wallOut != nullptr) *wallOut = wall;
  }
  if (ceilingOut != nullptr) *ceilingOut = ceiling;
  return result;
}

double LineHeightAt(const StageSegment& s, double x) {
  return s.y1 + trig::Tan(s.angle) * (x - s.x1);
}
