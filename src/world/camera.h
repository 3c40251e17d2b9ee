// The side stage's camera: where the screen's top left stands in the world.
#pragma once

// Keeps the player at the camera offsets while she is far enough from the
// section's edges.
void FollowCamera();
