/*
 * Moves each camera axis on its own; near a section edge that axis keeps its last value.
 */
#include "world/camera.h"

#include "state/player.h"
#include "state/stage.h"

void FollowCamera() {
  const double px = Player.x, py = Player.y;
  if (SectionX + 320.0 <= px && px <= SectionX + SectionWidth - 320.0) {
    CameraX = px - CameraOffsetX;
  }
  if (SectionY + 240.0 <= py && py <= SectionY + SectionHeight - 240.0) {
    CameraY = py - CameraOffsetY;
  }
}
