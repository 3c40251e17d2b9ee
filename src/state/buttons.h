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
// The counter of a pad slot; a slot outside 0..15 is logged and gives -1.
int CheckStatePad(int slot);

// CheckStatePad of the button's configured slot.
int ButtonCount(Button button);
inline bool ButtonPressed(Button button) { return ButtonCount(button) == 1; }
inline bool ButtonHeld(Button button) { return ButtonCount(button) > 0; }
