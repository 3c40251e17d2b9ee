// The ship's shots in the shooting stage.
#pragma once

#include <cstdint>

enum ShotKind : int { kSmallShot = 0, kBigShot = 1 };

// A default-made Shot has alive 0 but kind kSmallShot, so kind alone does not tell whether a slot
// is in use.
struct Shot {
  int alive = 0;
  int spare = 0;
  int kind = 0;
  int power = 0;
  uint8_t facingRight = 0;
  double angle = 0;
  double x = 0, y = 0;
  double vx = 0, vy = 0;
  double left = 0, top = 0, right = 0, bottom = 0;
  double width = 0, height = 0;
};

constexpr int kShotSlots = 256;
extern Shot ShotTable[kShotSlots];
