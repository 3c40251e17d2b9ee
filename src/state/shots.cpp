#include "shooter/shot.h"

Shot ShotTable[kShotSlots];

int FindFreeShot() {
  for (int i = 0; i < kShotSlots; ++i) {
    if (ShotTable[i].alive == 0) return i;
  }
  return -1;
}
