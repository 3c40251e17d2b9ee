/*
 * Turns device state into press counters that grow by one for each frame a key or pad bit is down
 * and fall to zero when it is up. The keyboard must be stepped before the pad, because
 * StepPadCounts merges this frame's key counters into the pad slots. The bindings in use are a
 * copy, which SetDefaultKeyConfig installs from the player's tables.
 */
#include "shell/input.h"

#include <algorithm>

#include "platform/platform.h"

const int DefaultButtonKeys[kButtonCount] = {
    platform::kKeyDown, platform::kKeyLeft,      platform::kKeyRight,
    platform::kKeyUp,   platform::kKeyZ,         platform::kKeyLeftControl,
    platform::kKeyX,    platform::kKeyLeftShift, platform::kKeyEscape,
};
const int DefaultButtonSlots[kButtonCount] = {0, 1, 2, 3, 4, 5, 6, 7, 10};

int ButtonKeys[kButtonCount] = {
    platform::kKeyDown, platform::kKeyLeft,      platform::kKeyRight,
    platform::kKeyUp,   platform::kKeyZ,         platform::kKeyLeftControl,
    platform::kKeyX,    platform::kKeyLeftShift, platform::kKeyEscape,
};

namespace {

// SetPlayerBindings changes only the two player tables; ButtonKeys and KeyConfig follow at the
// next SetDefaultKeyConfig, which the reset scene calls.
int g_playerKeys[kButtonCount] = {
    platform::kKeyDown, platform::kKeyLeft,      platform::kKeyRight,
    platform::kKeyUp,   platform::kKeyZ,         platform::kKeyLeftControl,
    platform::kKeyX,    platform::kKeyLeftShift, platform::kKeyEscape,
};
int g_playerSlots[kButtonCount] = {0, 1, 2, 3, 4, 5, 6, 7, 10};

// The keyboard is merged into the pad counters in this order.
constexpr Button kMergeOrder[] = {ButtonLeft, ButtonUp,    ButtonRight, ButtonDown, ButtonAttack,
                                  ButtonJump, ButtonSpare, ButtonPause, ButtonSub};

}  // namespace

void StepKeyCounts(const char keys[256]) {
  // Only a state of exactly 1 counts as down.
  for (int k = 0; k < 256; ++k) KeyCount[k] = StepPressCounter(KeyCount[k], keys[k] == 1);
}

void StepPadCounts(int padBits) {
  for (int i = 0; i < kPadSlots; ++i) {
    PadCount[i] = StepPressCounter(PadCount[i], (padBits >> i) & 1);
  }
  for (Button b : kMergeOrder) {
    const int slot = KeyConfig[b];
    // A configuration outside the table merges nothing rather than writing
    // past the counters.
    if (slot < 0 || slot >= kPadSlots) continue;
    // The longer count wins, so a button can pass from key to pad without a new press: held 10
    // frames by key, it counts 11 with both down and 12 with the pad alone.
    PadCount[slot] = std::max(PadCount[slot], KeyCount[ButtonKeys[b]]);
  }
}

void ReadKeyboardCounts() {
  char keys[256] = {};
  platform::ReadKeyboard(keys);
  StepKeyCounts(keys);
}

void ReadPadCounts() { StepPadCounts(platform::ReadPad()); }

void SetDefaultKeyConfig() {
  std::copy(std::begin(g_playerSlots), std::end(g_playerSlots), KeyConfig);
  std::copy(std::begin(g_playerKeys), std::end(g_playerKeys), ButtonKeys);
}

void SetPlayerBindings(const int keys[kButtonCount], const int slots[kButtonCount]) {
  std::copy(keys, keys + kButtonCount, g_playerKeys);
  std::copy(slots, slots + kButtonCount, g_playerSlots);
}
