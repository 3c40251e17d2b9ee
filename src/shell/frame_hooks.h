// The steps of a frame that follow the scene work.
#pragma once

// The music state machine and the requested sound effects.
void UpdateBgm();
void PlayRequestedSounds();
// Enters or leaves the pause scenes.
void CheckPause();
// The same with the window's focus lost in this frame given (CheckPause
// takes it from the platform when PauseOnFocusLoss is on).
void CheckPauseWithFocus(bool focusLost);
// Off unless the run has a window, no replay and the setting on.
extern bool PauseOnFocusLoss;
