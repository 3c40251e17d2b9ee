// Keyboard and joypad as press counters: 0 up, 1 pressed this frame, n held
// for n frames. Game code asks for logical buttons only.
#pragma once

constexpr int kPadSlots = 16;

extern int KeyCount[256];
extern int PadCount[kPadSlots];

enum Button : int {
  ButtonDown = 0,
  ButtonLeft,
  ButtonRight,
  ButtonUp,
  ButtonAttack,
  ButtonSub,
  ButtonJump,
  ButtonSpare,
  ButtonPause,
  kButtonCount,
};

// The pad slot each logical button reads.
extern int KeyConfig[kButtonCount];
// The keyboard key merged into each button's slot.
extern int ButtonKeys[kButtonCount];
// The game's own table of keys and pad slots.
extern const int DefaultButtonKeys[kButtonCount];
extern const int DefaultButtonSlots[kButtonCount];

void ReadKeyboardCounts();
void ReadPadCounts();
// The counter of a pad slot; a slot outside 0..15 is logged and gives -1.
int CheckStatePad(int slot);
// Installs the player's bindings (the game's own table unless the player
// chose others with SetPlayerBindings).
void SetDefaultKeyConfig();
// The keys and pad slots SetDefaultKeyConfig installs from now on.
void SetPlayerBindings(const int keys[kButtonCount], const int slots[kButtonCount]);

// CheckStatePad of the button's configured slot.
int ButtonCount(Button button);
inline bool ButtonPressed(Button button) { return ButtonCount(button) == 1; }
inline bool ButtonHeld(Button button) { return ButtonCount(button) > 0; }

// The counter step on its own: a key or bit that is down grows its counter,
// one that is up resets it.
inline int StepPressCounter(int counter, bool down) { return down ? counter + 1 : 0; }
// The counter arithmetic of one frame, apart from the devices (tests use it).
void StepKeyCounts(const char keys[256]);
void StepPadCounts(int padBits);
