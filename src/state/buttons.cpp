/*
 * Turns a logical button into its pad slot's press counter; until KeyConfig is filled, every
 * button reads slot 0.
 */
#include "state/buttons.h"

#include "platform/platform.h"

int KeyCount[256] = {};
int PadCount[kPadSlots] = {};
int KeyConfig[kButtonCount] = {};

int CheckStatePad(int slot) {
  if (slot >= 0 && slot < kPadSlots) return PadCount[slot];
  platform::WriteLog("CheckStatePadに渡した値が不正です\n");
  return -1;
}

int ButtonCount(Button button) { return CheckStatePad(KeyConfig[button]); }
