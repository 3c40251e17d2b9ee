// Keyboard and joypad state, hot-plugged pads, and replayed input.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/keymap.h"
#include "platform/platform.h"
#include "platform/preferences.h"

namespace platform {

namespace keymap {
namespace {

// clang-format off
constexpr Entry kTable[] = {
  {SDL_SCANCODE_ESCAPE, 0x01},
  {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04}, {SDL_SCANCODE_4, 0x05},
  {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09},
  {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B},
  {SDL_SCANCODE_MINUS, 0x0C}, {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E},
  {SDL_SCANCODE_TAB, 0x0F},
  {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
  {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
  {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19},
  {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
  {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
  {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
  {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
  {SDL_SCANCODE_L, 0x26},
  {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29},
  {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B},
  {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F},
  {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32},
  {SDL_SCANCODE_COMMA, 0x33}, {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35},
  {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},
  {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_CAPSLOCK, 0x3A},
  {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E},
  {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42},
  {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
  {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
  {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49},
  {SDL_SCANCODE_KP_MINUS, 0x4A},
  {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
  {SDL_SCANCODE_KP_PLUS, 0x4E},
  {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51},
  {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
  {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
  {SDL_SCANCODE_F13, 0x64}, {SDL_SCANCODE_F14, 0x65}, {SDL_SCANCODE_F15, 0x66},
  // Japanese keyboard: kana, ro (backslash-underscore), henkan, muhenkan, yen.
  {SDL_SCANCODE_INTERNATIONAL2, 0x70}, {SDL_SCANCODE_INTERNATIONAL1, 0x73},
  {SDL_SCANCODE_INTERNATIONAL4, 0x79}, {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
  {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
  {SDL_SCANCODE_KP_EQUALS, 0x8D}, {SDL_SCANCODE_AUDIOPREV, 0x90}, {SDL_SCANCODE_AUDIONEXT, 0x99},
  {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
  {SDL_SCANCODE_MUTE, 0xA0}, {SDL_SCANCODE_CALCULATOR, 0xA1}, {SDL_SCANCODE_AUDIOPLAY, 0xA2},
  {SDL_SCANCODE_AUDIOSTOP, 0xA4}, {SDL_SCANCODE_VOLUMEDOWN, 0xAE}, {SDL_SCANCODE_VOLUMEUP, 0xB0},
  {SDL_SCANCODE_AC_HOME, 0xB2}, {SDL_SCANCODE_KP_COMMA, 0xB3}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
  {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_PAUSE, 0xC5},
  {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9},
  {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF},
  {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},
  {SDL_SCANCODE_DELETE, 0xD3},
  {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC}, {SDL_SCANCODE_APPLICATION, 0xDD},
  {SDL_SCANCODE_POWER, 0xDE}, {SDL_SCANCODE_SLEEP, 0xDF},
  {SDL_SCANCODE_AC_SEARCH, 0xE5}, {SDL_SCANCODE_AC_BOOKMARKS, 0xE6},
  {SDL_SCANCODE_AC_REFRESH, 0xE7}, {SDL_SCANCODE_AC_STOP, 0xE8}, {SDL_SCANCODE_AC_FORWARD, 0xE9},
  {SDL_SCANCODE_AC_BACK, 0xEA}, {SDL_SCANCODE_COMPUTER, 0xEB}, {SDL_SCANCODE_MAIL, 0xEC},
  {SDL_SCANCODE_MEDIASELECT, 0xED},
};
// clang-format on

constexpr int kTableSize = static_cast<int>(sizeof kTable / sizeof kTable[0]);

}  // namespace

// The array lives for the whole program, so callers may keep the pointer. ReadKeyboard and
// KeyNameOf walk it by index and rely on *count being its exact length.
const Entry* Table(int* count) {
  *count = kTableSize;
  return kTable;
}

// A plain scan, since the entries are not sorted by scancode. SDL_SCANCODE_UP gives 0xC8, for
// example. No entry uses code 0, which leaves 0 free to mean "none".
int DirectCodeFromScancode(int scancode) {
  for (const Entry& e : kTable) {
    if (e.scancode == scancode) return e.directCode;
  }
  return 0;
}

}  // namespace keymap

namespace {

// Stick travel below this share of full deflection counts as centred.
constexpr int kStickDeadZone = 32767 * 35 / 100;
// Triggers count as buttons once half pressed.
constexpr int kTriggerThreshold = 32767 / 2;

// While a pad is in g_pads exactly one of its two pointers is set, and ReadPad picks its way of
// reading by that. The id is SDL's instance id, which stays with the device while it is connected;
// a device index can shift as pads come and go.
struct Pad {
  SDL_JoystickID id = -1;
  SDL_GameController* controller = nullptr;
  SDL_Joystick* joystick = nullptr;  // only for pads SDL has no mapping for
  int tapped = 0;                    // the pad bits that went down during this frame's messages
};

// In the order they arrived: the first one is joypad 1.
std::vector<Pad> g_pads;
// The keys that went down during this frame's messages. The keyboard is
// read once a frame from SDL's key states, so a key pressed and released
// between two frames (a quick tap, a macro pad, a remote desktop) would
// never be seen: such a key counts as held for that one frame.
bool g_keyTapped[SDL_NUM_SCANCODES] = {};
// While this is on, ReadKeyboard and ReadPad answer from g_injected and leave the real devices out
// altogether.
bool g_injecting = false;
InjectedInput g_injected;
// A GUID as text. Empty means no preference, and ReadPad then takes the first pad.
std::string g_preferredPad;
// Pads without a mapping already named in the log, by GUID.
std::set<std::string> g_unmappedLogged;

// A GUID is written as 32 hex digits and a terminator, 33 bytes, so the buffer has room to spare.
std::string GuidText(SDL_JoystickGUID guid) {
  char text[64];
  SDL_JoystickGetGUIDString(guid, text, sizeof text);
  return text;
}

bool HasPad(SDL_JoystickID id) {
  return std::any_of(g_pads.begin(), g_pads.end(), [id](const Pad& p) { return p.id == id; });
}

// The index comes from the device-added event and is used only to open the pad; from then on the
// pad is known by its instance id.
void AddController(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // SDL counts how often a device is opened, so closing here gives back just this extra opening
  // and the pad already listed keeps working.
  if (HasPad(id)) {
    SDL_GameControllerClose(controller);
    return;
  }
  g_pads.push_back(Pad{id, controller, nullptr});
  WriteLog("pad connected: %s\n", SDL_GameControllerName(controller));
}

// SDL announces every device as a joystick, the mapped ones included, so this is reached for both
// kinds and keeps only those without a mapping.
void AddJoystick(int deviceIndex) {
  // Pads with a mapping arrive again as controllers; they are opened there.
  if (SDL_IsGameController(deviceIndex)) return;
  SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
  if (joystick == nullptr) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
  if (HasPad(id)) {
    SDL_JoystickClose(joystick);
    return;
  }
  g_pads.push_back(Pad{id, nullptr, joystick});
  WriteLog("joystick connected: %s\n", SDL_JoystickName(joystick));
  const std::string guid = GuidText(SDL_JoystickGetGUID(joystick));
  // insert reports true only for a GUID not yet in the set. The set is not emptied when input
  // stops, so plugging the same pad in again does not repeat the advice.
  if (g_unmappedLogged.insert(guid).second) {
    const char* name = SDL_JoystickName(joystick);
    WriteLog("no controller mapping for %s (%s): add one to gamecontrollerdb.txt\n", guid.c_str(),
             name != nullptr ? name : "unnamed");
  }
}

// Clearing the pointers makes a second call harmless. The entry itself stays in g_pads; taking it
// out is up to the caller.
void ClosePad(Pad& pad) {
  if (pad.controller != nullptr) SDL_GameControllerClose(pad.controller);
  if (pad.joystick != nullptr) SDL_JoystickClose(pad.joystick);
  pad.controller = nullptr;
  pad.joystick = nullptr;
}

// An unknown id does nothing, which matters because a mapped pad is reported as removed twice, as
// a controller and as a joystick. Erasing keeps the order of the rest, so when joypad 1 leaves,
// the next to have arrived takes its place.
void RemovePad(SDL_JoystickID id) {
  for (auto it = g_pads.begin(); it != g_pads.end(); ++it) {
    if (it->id == id) {
      ClosePad(*it);
      g_pads.erase(it);
      // The erase has made the iterator invalid, so the loop must not go on.
      return;
    }
  }
}

// Buttons 1..12 in the order a DirectInput pad of the XInput family
// reports them; the triggers come last as buttons 11 and 12.
constexpr SDL_GameControllerButton kButtons[10] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};
// The direction bits 0..3 as pad buttons.
constexpr SDL_GameControllerButton kDirections[4] = {
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
};

// Bit 0 is down, 1 left, 2 right and 3 up: down and left together give 1 | 2 = 3. Opposite
// directions are not cancelled, so a stick and a d-pad pushed apart can set both.
int DirectionBits(bool down, bool left, bool right, bool up) {
  return (down ? 1 : 0) | (left ? 2 : 0) | (right ? 4 : 0) | (up ? 8 : 0);
}

// Builds the layout the pad code shares: bits 0 to 3 for directions, 4 to 13 for buttons, 14 and
// 15 for triggers. The d-pad and the left stick are merged. SDL's y axis grows downwards, so a
// positive y is down. The dead zone comes to 11468: a y of 11468 is still centred, 11469 is down.
int ControllerBits(SDL_GameController* c) {
  int x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
  int y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
  auto held = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
  int bits = DirectionBits(held(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || y > kStickDeadZone,
                           held(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || x < -kStickDeadZone,
                           held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || x > kStickDeadZone,
                           held(SDL_CONTROLLER_BUTTON_DPAD_UP) || y < -kStickDeadZone);
  // The place in kButtons decides the bit: A at 0 sets bit 4 (16), the right stick's click at 9
  // sets bit 13 (8192). Reordering the array would change what every button means.
  for (int i = 0; i < 10; ++i) {
    if (held(kButtons[i])) bits |= 1 << (4 + i);
  }
  // SDL reports triggers as axes from 0 to 32767, so they count as pressed from 16384 on. They
  // send no button events, so they are seen here as held and never as taps.
  if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerThreshold) {
    bits |= 1 << 14;
  }
  if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerThreshold) {
    bits |= 1 << 15;
  }
  return bits;
}

// The pad bit of a controller button, 0 for buttons the game does not read.
int ControllerButtonBit(int button) {
  // The same arrays and shifts as in ControllerBits, so a tap and a held button set the same bit.
  for (int i = 0; i < 4; ++i)
    if (kDirections[i] == button) return 1 << i;
  for (int i = 0; i < 10; ++i)
    if (kButtons[i] == button) return 1 << (4 + i);
  return 0;
}

// SDL numbers the hat's flags in another order, so they are translated one by one. A diagonal is
// two flags at once: right (2) with up (1) becomes 4 | 8 = 12.
int HatBits(Uint8 hat) {
  return DirectionBits((hat & SDL_HAT_DOWN) != 0, (hat & SDL_HAT_LEFT) != 0,
                       (hat & SDL_HAT_RIGHT) != 0, (hat & SDL_HAT_UP) != 0);
}

// Bits add up over the frame's messages until BeginInputMessages clears them. An id not in the
// list is ignored, and 0 bits change nothing.
void NoteTap(SDL_JoystickID id, int bits) {
  for (Pad& pad : g_pads)
    if (pad.id == id) pad.tapped |= bits;
}

// The same layout as ControllerBits, from raw parts: the first hat, the first two axes and the
// buttons in the device's own order. A hat or axis the device lacks reads as centred, so SDL is
// not asked for one that does not exist.
int JoystickBits(SDL_Joystick* j) {
  Uint8 hat = SDL_JoystickNumHats(j) > 0 ? SDL_JoystickGetHat(j, 0) : SDL_HAT_CENTERED;
  int x = SDL_JoystickNumAxes(j) > 0 ? SDL_JoystickGetAxis(j, 0) : 0;
  int y = SDL_JoystickNumAxes(j) > 1 ? SDL_JoystickGetAxis(j, 1) : 0;
  int bits = DirectionBits((hat & SDL_HAT_DOWN) != 0 || y > kStickDeadZone,
                           (hat & SDL_HAT_LEFT) != 0 || x < -kStickDeadZone,
                           (hat & SDL_HAT_RIGHT) != 0 || x > kStickDeadZone,
                           (hat & SDL_HAT_UP) != 0 || y < -kStickDeadZone);
  // Twelve buttons fill bits 4 to 15; button 11 becomes bit 15 (32768). Any further ones are left
  // out, as HandleInputEvent does for taps.
  int buttons = std::min(SDL_JoystickNumButtons(j), 12);
  for (int i = 0; i < buttons; ++i) {
    if (SDL_JoystickGetButton(j, i) != 0) bits |= 1 << (4 + i);
  }
  return bits;
}

}  // namespace

namespace internal {

// No pad is opened here. SDL also sends device-added events for pads plugged in before it started,
// and HandleInputEvent opens them from those.
void StartInput() { g_pads.clear(); }

void StopInput() {
  // A Pad does not close its device when destroyed, so this has to come before the list is
  // emptied.
  for (Pad& pad : g_pads) ClosePad(pad);
  g_pads.clear();
}

// Without this a key tapped once would read as held for good. Run after the messages instead of
// before them, it would wipe the new taps before ReadKeyboard and ReadPad could see them.
void BeginInputMessages() {
  std::fill(std::begin(g_keyTapped), std::end(g_keyTapped), false);
  for (Pad& pad : g_pads) pad.tapped = 0;
}

// Only presses are noted. Releases need no case, because the state SDL keeps already shows them
// when the devices are read.
void HandleInputEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      // The scancode is used as an index into g_keyTapped, so it must lie within the array.
      if (event.key.keysym.scancode >= 0 && event.key.keysym.scancode < SDL_NUM_SCANCODES)
        g_keyTapped[event.key.keysym.scancode] = true;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      NoteTap(event.cbutton.which, ControllerButtonBit(event.cbutton.button));
      break;
    // Button 3 notes 1 << 7 = 128, the bit JoystickBits gives it while held.
    case SDL_JOYBUTTONDOWN:
      // Mapped pads report their buttons as controller buttons too.
      if (SDL_GameControllerFromInstanceID(event.jbutton.which) == nullptr &&
          event.jbutton.button < 12)
        NoteTap(event.jbutton.which, 1 << (4 + event.jbutton.button));
      break;
    // Only hat 0 counts, as in JoystickBits. A hat going back to the centre gives 0 bits and so
    // notes nothing.
    case SDL_JOYHATMOTION:
      if (SDL_GameControllerFromInstanceID(event.jhat.which) == nullptr && event.jhat.hat == 0)
        NoteTap(event.jhat.which, HatBits(event.jhat.value));
      break;
    // The field `which` differs between the events: on arrival it is a device index, on removal an
    // instance id. That is why adding and removing take different kinds of number.
    case SDL_CONTROLLERDEVICEADDED:
      AddController(event.cdevice.which);
      break;
    case SDL_JOYDEVICEADDED:
      AddJoystick(event.jdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      RemovePad(event.cdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      RemovePad(event.jdevice.which);
      break;
    default:
      break;
  }
}

bool InjectedCloseRequest() { return g_injecting && g_injected.closeRequest; }

bool InjectingInput() { return g_injecting; }

}  // namespace internal

// Fills all 256 bytes on every path, indexed by DirectInput code, with 1 for a key that is down
// when the devices are read. The result is always 0. Injected keys come before the running check,
// so a replay does not depend on it.
int ReadKeyboard(char keys[256]) {
  if (g_injecting) {
    std::memcpy(keys, g_injected.keys, 256);
    return 0;
  }
  std::memset(keys, 0, 256);
  if (!internal::core().running) return 0;
  // Without a window SDL keeps no key states; keys still arrive as messages
  // (the tests send them).
  int count = 0;
  // With no window, count stays 0 and state null. The test `scancode < count` then fails first, so
  // state is never read through and only the taps count.
  const Uint8* state = internal::core().window != nullptr ? SDL_GetKeyboardState(&count) : nullptr;
  int entries = 0;
  const keymap::Entry* table = keymap::Table(&entries);
  for (int i = 0; i < entries; ++i) {
    const int scancode = table[i].scancode;
    if ((scancode < count && state[scancode] != 0) || g_keyTapped[scancode])
      keys[table[i].directCode] = 1;
  }
  return 0;
}

// Reads a single pad, never a mix of several: the preferred one if it is connected, or else the
// first to arrive. With no pad it gives 0, as if nothing were pressed.
int ReadPad() {
  if (g_injecting) return g_injected.pad;
  if (g_pads.empty()) return 0;
  const Pad* chosen = &g_pads.front();
  if (!g_preferredPad.empty()) {
    for (const Pad& p : g_pads) {
      SDL_Joystick* j =
          p.controller != nullptr ? SDL_GameControllerGetJoystick(p.controller) : p.joystick;
      // Case is ignored, so a GUID written in capitals still matches SDL's lower-case text. Of two
      // connected pads with the same GUID, the earlier one wins.
      if (SDL_strcasecmp(GuidText(SDL_JoystickGetGUID(j)).c_str(), g_preferredPad.c_str()) == 0) {
        chosen = &p;
        break;
      }
    }
  }
  const Pad& pad = *chosen;
  const int held =
      pad.controller != nullptr ? ControllerBits(pad.controller) : JoystickBits(pad.joystick);
  // A button pressed and released between two frames has held at 0 but its tapped bit set, so it
  // still shows for this frame. Reading does not clear the taps, so a second call before the next
  // messages sees them too.
  return held | pad.tapped;
}

// The input is copied whole and stays in force, read after read, until the next call replaces it
// or StopInjectingInput ends it.
void InjectInput(const InjectedInput& input) {
  g_injected = input;
  g_injecting = true;
}

// Gives 0 for an empty or unknown name, and also for a key SDL knows but the table lacks. "Up"
// finds SDL_SCANCODE_UP and gives 0xC8.
int KeyCodeFromName(const std::string& name) {
  if (name.empty()) return 0;
  SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
  if (scancode == SDL_SCANCODE_UNKNOWN) {
    // Scancode names go by the key's position. The second try takes the name as what the key types
    // and finds its position in the current keyboard layout, so that result can change with the
    // layout.
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key != SDLK_UNKNOWN) scancode = SDL_GetScancodeFromKey(key);
  }
  return scancode == SDL_SCANCODE_UNKNOWN ? 0 : keymap::DirectCodeFromScancode(scancode);
}

// The way back from KeyCodeFromName: it returns the scancode names that function tries first. A
// code not in the table gives an empty string.
std::string KeyNameOf(int keyCode) {
  int entries = 0;
  const keymap::Entry* table = keymap::Table(&entries);
  for (int i = 0; i < entries; ++i)
    if (table[i].directCode == keyCode)
      return SDL_GetScancodeName(static_cast<SDL_Scancode>(table[i].scancode));
  return "";
}

// A slot is a bit number of ControllerBits: slot 5 is kButtons[1], the B button, and slot 14 the
// left trigger. Any number outside 0 to 15 leaves name null and gives an empty string.
std::string PadSlotName(int slot) {
  const char* name = nullptr;
  if (slot >= 0 && slot < 4) {
    name = SDL_GameControllerGetStringForButton(kDirections[slot]);
  } else if (slot >= 4 && slot < 14) {
    name = SDL_GameControllerGetStringForButton(kButtons[slot - 4]);
  } else if (slot == 14 || slot == 15) {
    name = SDL_GameControllerGetStringForAxis(slot == 14 ? SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                                         : SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  }
  return name != nullptr ? name : "";
}

int PadSlotFromName(const std::string& name) {
  // An empty name must stop here, or it would match any slot for which PadSlotName has no name.
  // Failure is -1 because 0 is a real slot, down.
  if (name.empty()) return -1;
  for (int slot = 0; slot < 16; ++slot)
    if (PadSlotName(slot) == name) return slot;
  return -1;
}

// The GUID is not checked against the connected pads. ReadPad looks for it at each read, so the
// choice takes effect at once and also holds for a pad plugged in later.
void SetPreferredPad(const std::string& guid) { g_preferredPad = guid == "default" ? "" : guid; }

// Emptying the stored input keeps old keys, pad bits or a close request from lingering after the
// replay; the next reads go to the real devices.
void StopInjectingInput() {
  g_injecting = false;
  g_injected = InjectedInput{};
}

}  // namespace platform
