// Sound effects by request flag, and the music's state machine.
#pragma once

#include <string>

constexpr int kSoundSlots = 32;

// Set entry n to 1 to play effect slot n once after this frame's scene work.
extern int SoundRequest[kSoundSlots];
extern int BgmState;
extern int BgmHandle;
// The path last passed to the music loader, empty before the first load.
extern std::string LastMusicPath;

void ClearSoundRequests();
