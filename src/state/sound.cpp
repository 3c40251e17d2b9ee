/*
 * Defines the sound state: no requests, no music, and loop points at 0.
 */
#include "state/sound.h"

int SoundRequest[kSoundSlots] = {};
int BgmState = kBgmNone;
int BgmHandle = 0;
std::string LastMusicPath;

int TitleLoopPoint = 0;
int StageLoopPoint = 0;
int BossLoopPoint = 0;
