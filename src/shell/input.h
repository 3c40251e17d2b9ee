// Reading the keyboard and the joypad into the button counters, and the
// key bindings.
#pragma once

#include "state/buttons.h"

// The keyboard key merged into each button's slot.
extern int ButtonKeys[kButtonCount];
// The game's own table of keys and pad slots.
extern const int DefaultButtonKeys[kButtonCount];
extern const int DefaultButtonSlots[kButtonCount];

void ReadKeyboardCounts();
void ReadPadCounts();
// Installs the player's bindings (the game's own table unless the player
// chose others with SetPlayerBindings).
void SetDefaultKeyConfig();
// The keys and pad slots SetDefaultKeyConfig installs from now on.
void SetPlayerBindings(const int keys[kButtonCount], const int slots[kButtonCount]);

// The counter step on its own: a key or bit that is down grows its counter,
// one that is up resets it.
inline int StepPressCounter(int counter, bool down) { return down ? counter + 1 : 0; }
// The counter arithmetic of one frame, apart from the devices (tests use it).
void StepKeyCounts(const char keys[256]);
void StepPadCounts(int padBits);
