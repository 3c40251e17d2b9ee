// Keyboard translation from SDL scancodes (the USB HID usage numbers) to the
// DirectInput key codes the game's key tables are written in. No SDL types
// here, so the table can be checked on its own.
#pragma once

namespace platform::keymap {

struct Entry {
  int scancode;    // SDL_Scancode, equal to the USB HID keyboard usage
  int directCode;  // DirectInput keyboard code (DIK_*)
};

// The whole table; *count receives its length.
const Entry* Table(int* count);

// 0 when the key has no DirectInput code.
int DirectCodeFromScancode(int scancode);

}  // namespace platform::keymap
