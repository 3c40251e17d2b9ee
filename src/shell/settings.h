// The player's settings, pelune.ini in the user folder. Without the file
// every value is the game's own behaviour.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "shell/input.h"

// The version of the file's layout this build writes; a file with a higher
// one is read as far as it is understood and never written over.
constexpr int kSettingsVersion = 1;

struct Settings {
  int version = kSettingsVersion;
  // [video]
  std::optional<bool> fullscreen;  // absent: the start-up question
  bool integerScaling = false;
  int windowScale = 1;
  // [audio], percent of the game's own volumes
  int soundVolume = 100;
  int musicVolume = 100;
  // [game]
  bool pauseOnFocusLoss = true;
  // [keyboard]: DirectInput key codes
  int keys[kButtonCount] = {};
  int screenshotKey = 0;
  // [gamepad]: pad slots (the bits of ReadPad) and the pad to read
  int padSlots[kButtonCount] = {};
  std::string pad = "default";
};

// The logical buttons' names in the file, in Button order.
extern const char* const kButtonNames[kButtonCount];

// Today's behaviour: the key table and pad slots of the game's own key
// configuration, F12 for screenshots.
Settings DefaultSettings();
// Reads what `file` sets over the defaults; each value that does not read
// falls back to its default and adds one line to `problems`.
Settings ReadSettings(const platform::IniFile& file, std::vector<std::string>* problems);

// The settings file of this run.
struct SettingsFile {
  std::string path;  // empty: no user folder, nothing is written
  platform::IniFile ini;
  Settings values = DefaultSettings();
  bool exists = false;

  // Loads `path`, logging each problem once.
  void Load(const std::string& filePath);
  // Sets one value and writes the file (not when it is of a newer version).
  bool Store(const std::string& section, const std::string& key, const std::string& value);
};

SettingsFile& PlayerSettings();

// The screenshot file for a moment: FOLDER/pelune-YYYYMMDD-HHMMSS.png, or
// with -2, -3 ... when a file of that name exists already.
std::string ScreenshotPath(const std::string& folder, long long unixSeconds);

// Per frame, after the frame is drawn: the screenshot key, and the screen
// mode the player chose with Alt+Enter, which is remembered in the file.
void RunUserFrameWork();
// Where F12 screenshots go (the user folder's screenshots/); empty: none.
extern std::string ScreenshotFolder;

// Hands the loaded settings to the platform and the input. Key and pad
// bindings are left at the game's own table when the input is scripted
// (--replay, --record), so that scripts always mean the same keys; pausing
// on focus loss needs a window and unscripted input.
void ApplyPlayerSettings(bool window, bool scriptedInput);
