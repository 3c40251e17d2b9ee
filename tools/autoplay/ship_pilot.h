// The scripted player's ship in the shooting stage: fires a fan every other
// frame and, each frame, picks the move (one of nine, held on paper for a
// short while) that keeps the ship's box clear of the enemies, the bullets
// and the boss as they are flying now, with a little preference for staying
// near the left edge at the height of something to shoot.
#pragma once

#include <vector>

namespace autoplay {

struct ShipKeys {
  bool up = false, down = false, left = false, right = false, attack = false;
};

class ShipPilot {
 public:
  ShipKeys Fly(long long frame);

 private:
  struct Threat {
    double x1, y1, x2, y2;  // box now
    double vx, vy;          // per frame
  };
  struct Seen {
    bool alive = false;
    double x = 0, y = 0;
  };

  void GatherThreats();
  double Cost(int dx, int dy) const;

  std::vector<Threat> threats_;
  // Where each enemy and boss bullet was in the previous frame: their
  // speeds are measured, not taken from their patterns.
  std::vector<Seen> enemiesSeen_, bossBulletsSeen_;
  Seen bossSeen_;
  double targetY_ = 240;
};

}  // namespace autoplay
