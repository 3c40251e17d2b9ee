// What the player's settings change in the platform layer: names of keys
// and pad buttons, the pad to read, scaling, volumes, controller mappings,
// and the window events the game reacts to. Nothing here changes anything
// until it is called.
#pragma once

#include <string>

namespace platform {

// A key by SDL's name for it ("Z", "Left Ctrl", "Escape", "F12"): the
// DirectInput code of the keyboard table, 0 for a name SDL does not know
// or a key the table has not.
int KeyCodeFromName(const std::string& name);
// SDL's name of the key with that DirectInput code; empty when none.
std::string KeyNameOf(int keyCode);

// The bits of ReadPad named by SDL's game-controller names: "dpdown",
// "dpleft", "dpright", "dpup", then "a", "b", "x", "y", "leftshoulder",
// "rightshoulder", "back", "start", "leftstick", "rightstick",
// "lefttrigger", "righttrigger" for bits 4 to 15. -1 for another name.
int PadSlotFromName(const std::string& name);
std::string PadSlotName(int slot);

// ReadPad reads the pad with this GUID when one is connected; empty or
// "default": the first pad, as always.
void SetPreferredPad(const std::string& guid);
// Before InitPlatform: mappings loaded after SDL's own when the window
// backend starts (a missing file is fine).
void SetControllerMappingFile(const std::string& path);

// Whole-number scaling of the 640 x 480 frame in the window (off: the
// frame fills the window).
void SetIntegerScaling(bool on);
// Before InitPlatform: the window opens at scale times 640 x 480.
void SetWindowScale(int scale);
// 0..100 percent of the game's own volumes, for sound effects (WAVE) and
// music (Ogg Vorbis).
void SetVolumeScale(int soundPercent, int musicPercent);

// True once after the window lost the keyboard focus (window backend only).
bool TakeFocusLoss();
// True once after the player switched between window and full screen with
// Alt+Enter; *windowed receives the new mode.
bool TakeScreenModeChange(bool* windowed);

}  // namespace platform
