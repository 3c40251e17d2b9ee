// Where a section's enemies appear (side stages) or when the shooting stage's
// enemies enter (its schedule fills the same rows).
#pragma once

struct EnemyPlacement {
  double x = 0, y = 0;
  double width = 0, height = 0;
  int imageSet = 0;
  int slot = 0;
  int type = 0;
  int hitPoints = 0;
  int startFrame = 0;
  // Filled and read by the shooting stage only.
  double vx = 0, vy = 0;
  int fireFrame = 0;
  int bulletPattern = 0;
  int bulletImage = 0;
  int spare[2] = {};
};

constexpr int kPlacementRows = 512;
extern EnemyPlacement EnemyPlacements[kPlacementRows];
