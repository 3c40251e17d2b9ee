/*
 * Defines the sound requests and music state, all initially zero or empty.
 */
#include <cstring>

#include "shell/sound.h"

int SoundRequest[kSoundSlots] = {};
int BgmState = 0;
int BgmHandle = 0;
std::string LastMusicPath;

void ClearSoundRequests() { std::memset(SoundRequest, 0, sizeof(SoundRequest)); }
