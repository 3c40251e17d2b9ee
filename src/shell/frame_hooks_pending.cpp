// Placeholders until the sound and pause screens are written.
#include "shell/frame_hooks.h"

void UpdateBgm() {}
void PlayRequestedSounds() {}
void CheckPause() {}
