// The steps of a frame that follow the scene work.
#pragma once

// The music state machine and the requested sound effects.
void UpdateBgm();
void PlayRequestedSounds();
// Enters or leaves the pause scenes.
void CheckPause();
