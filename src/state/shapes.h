// The shapes the side stages collide with: line segments and probe circles.
#pragma once

struct CollisionCircle {
  double x = 0, y = 0, radius = 0;
  int spare[2] = {};
};

struct StageSegment {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double angle = 0;  // atan2(y2 - y1, x2 - x1), fixed when the segment is made
  int spare[4] = {};
};

// Hit boxes: left, top, right, bottom in world pixels.
struct Box {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
