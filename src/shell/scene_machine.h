// The game's one sequencer: the scene number (state/scene.h) selects the
// work of each frame.
#pragma once

#include "state/scene.h"

// The work of the current scene for one frame. A scene that changes
// SceneNumber takes effect in the next frame.
void RunSceneWork();
