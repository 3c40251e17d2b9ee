/*
 * Turns the parsed text of pelune.ini into Settings, writes single changes back to it, and does
 * the per-frame work around screenshots and the screen mode. ReadSettings starts from
 * DefaultSettings and lets each key that parses overwrite its own field, so a bad value costs only
 * that key. SettingsFile::Load has to run before ApplyPlayerSettings, since until then the one
 * shared SettingsFile holds plain defaults. Store changes the ini text and the file but not
 * `values`, so a stored choice reaches Settings at the next Load.
 */
#include "shell/settings.h"

#include <charconv>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/folders.h"
#include "platform/platform.h"
#include "platform/preferences.h"
#include "screens/screens.h"

// The position is the button number and the text is the key looked up in both [keyboard] and
// [gamepad], so renaming an entry orphans that line in players' existing files.
const char* const kButtonNames[kButtonCount] = {"down", "left", "right", "up",   "attack",
                                                "sub",  "jump", "spare", "pause"};

std::string ScreenshotFolder;

namespace {

constexpr int kF12 = 0x58;

// Writes `out` only on success, which is what lets a failed read keep the default already stored
// there.
bool ReadInt(const std::string& text, int low, int high, int& out) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be the number: "80%" stops at '%', leaving ptr short of end, and a number
  // too large for int comes back as an error in ec.
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) return false;
  out = value;
  return true;
}

// The match is exact, so "True" is refused, and `out` is then left as it was.
bool ReadBool(const std::string& text, bool& out) {
  if (text == "true" || text == "yes" || text == "on" || text == "1") {
    out = true;
  } else if (text == "false" || text == "no" || text == "off" || text == "0") {
    out = false;
  } else {
    return false;
  }
  return true;
}

// Reads one key when present; a value that does not read leaves the default.
template <typename Reader>
void ReadKey(const platform::IniFile& file, const char* section, const std::string& key,
             const char* expected, std::vector<std::string>* problems, Reader read) {
  const auto value = file.Get(section, key);
  // A missing key is normal and goes unreported. For a present one, `read` stores the value itself
  // and its result only decides whether a problem is added.
  if (!value || read(*value)) return;
  if (problems)
    problems->push_back("pelune.ini: [" + std::string(section) + "] " + key + " = " + *value +
                        " is not " + expected + "; the default is used");
}

}  // namespace

Settings DefaultSettings() {
  Settings s;
  // The game's own key configuration, as SetDefaultKeyConfig always made it.
  for (int b = 0; b < kButtonCount; ++b) {
    s.keys[b] = DefaultButtonKeys[b];
    s.padSlots[b] = DefaultButtonSlots[b];
  }
  s.screenshotKey = kF12;
  return s;
}

Settings ReadSettings(const platform::IniFile& file, std::vector<std::string>* problems) {
  Settings s = DefaultSettings();
  // The upper bound lies far above kSettingsVersion on purpose: a newer version must be accepted
  // here, because falling back to the default would let Store overwrite that file.
  ReadKey(file, "", "version", "a version number", problems,
          [&](const std::string& v) { return ReadInt(v, 1, 1 << 30, s.version); });
  ReadKey(file, "video", "fullscreen", "true or false", problems, [&](const std::string& v) {
    // Goes through a local because `fullscreen` is optional: a value that does not read leaves it
    // absent rather than false.
    bool on = false;
    if (!ReadBool(v, on)) return false;
    s.fullscreen = on;
    return true;
  });
  ReadKey(file, "video", "integer_scaling", "true or false", problems,
          [&](const std::string& v) { return ReadBool(v, s.integerScaling); });
  ReadKey(file, "video", "window_scale", "1..8", problems,
          [&](const std::string& v) { return ReadInt(v, 1, 8, s.windowScale); });
  ReadKey(file, "audio", "sfx_volume", "0..100", problems,
          [&](const std::string& v) { return ReadInt(v, 0, 100, s.soundVolume); });
  ReadKey(file, "audio", "music_volume", "0..100", problems,
          [&](const std::string& v) { return ReadInt(v, 0, 100, s.musicVolume); });
  ReadKey(file, "game", "pause_on_focus_loss", "true or false", problems,
          [&](const std::string& v) { return ReadBool(v, s.pauseOnFocusLoss); });
  // Builds a reader that stores into one field of `s` by reference, so it may only be used while
  // this call runs. Code 0 counts as an unknown name.
  auto keyReader = [](int& out) {
    return [&out](const std::string& v) {
      const int code = platform::KeyCodeFromName(v);
      if (code == 0) return false;
      out = code;
      return true;
    };
  };
  for (int b = 0; b < kButtonCount; ++b) {
    ReadKey(file, "keyboard", kButtonNames[b], "a key name", problems, keyReader(s.keys[b]));
    ReadKey(file, "gamepad", kButtonNames[b], "a pad button name", problems,
            [&s, b](const std::string& v) {
              // Slot 0 is a valid slot, so failure is a negative number here, unlike the key codes
              // above.
              const int slot = platform::PadSlotFromName(v);
              if (slot < 0) return false;
              s.padSlots[b] = slot;
              return true;
            });
  }
  ReadKey(file, "keyboard", "screenshot", "a key name", problems, keyReader(s.screenshotKey));
  ReadKey(file, "gamepad", "pad", "default or a pad GUID", problems, [&](const std::string& v) {
    if (v.empty()) return false;
    s.pad = v;
    return true;
  });
  return s;
}

void SettingsFile::Load(const std::string& filePath) {
  path = filePath;
  std::string text;
  exists = !path.empty() && platform::ReadWholeFile(path, text);
  // A missing or unreadable file is parsed as empty text, which leaves the defaults standing.
  ini.Parse(exists ? text : "");
  std::vector<std::string> problems;
  values = ReadSettings(ini, &problems);
  for (const std::string& p : problems) platform::WriteLog("%s\n", p.c_str());
}

bool SettingsFile::Store(const std::string& section, const std::string& key,
                         const std::string& value) {
  // The version compared is the one Load read, so a newer file stays untouched for the whole run.
  if (path.empty() || values.version > kSettingsVersion) return false;
  // Stamps the layout version into a file that has none; a version already there is kept.
  if (!ini.Get("", "version")) ini.Set("", "version", std::to_string(kSettingsVersion));
  ini.Set(section, key, value);
  // After a failed write the change stays in `ini`, so the next successful Store writes it too.
  exists = platform::WriteFileAtomically(path, ini.Text());
  if (!exists) platform::WriteLog("cannot write %s\n", path.c_str());
  return exists;
}

SettingsFile& PlayerSettings() {
  static SettingsFile file;
  return file;
}

std::string ScreenshotPath(const std::string& folder, long long unixSeconds) {
  const std::tm local = platform::LocalTime(unixSeconds);
  // Eight digits, a dash and six digits make 15 characters plus the terminator, well within 32.
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::filesystem::path dir = platform::PathFromUtf8(folder);
  std::string name = std::string("pelune-") + stamp;
  std::error_code error;
  // A second picture in the same second gets "-2", a third "-3". If the check itself fails,
  // exists() returns false and the loop ends with the current name.
  for (int n = 2; std::filesystem::exists(dir / (name + ".png"), error); ++n)
    name = std::string("pelune-") + stamp + "-" + std::to_string(n);
  return platform::Utf8FromPath(dir / (name + ".png"));
}

void RunUserFrameWork() {
  SettingsFile& settings = PlayerSettings();
  const int key = settings.values.screenshotKey;
  // The range check comes before KeyCount[key], keeping the index within 1..255.
  if (!ScreenshotFolder.empty() && key > 0 && key < 256 && KeyCount[key] == 1) {
    std::error_code error;
    std::filesystem::create_directories(platform::PathFromUtf8(ScreenshotFolder), error);
    const std::string path = ScreenshotPath(ScreenshotFolder, std::time(nullptr));
    if (platform::SaveScreenshot(path.c_str()) == 0) {
      platform::WriteLog("screenshot: %s\n", path.c_str());
    } else {
      platform::WriteLog("cannot save the screenshot %s\n", path.c_str());
    }
  }
  // The file stores the opposite sense: a change to windowed is written as fullscreen = false.
  bool windowed = false;
  if (platform::TakeScreenModeChange(&windowed))
    settings.Store("video", "fullscreen", windowed ? "false" : "true");
}

void ApplyPlayerSettings(bool window, bool scriptedInput) {
  const Settings& s = PlayerSettings().values;
  platform::SetIntegerScaling(s.integerScaling);
  platform::SetWindowScale(s.windowScale);
  platform::SetVolumeScale(s.soundVolume, s.musicVolume);
  if (!scriptedInput) {
    SetPlayerBindings(s.keys, s.padSlots);
    platform::SetPreferredPad(s.pad);
  }
  PauseOnFocusLoss = window && !scriptedInput && s.pauseOnFocusLoss;
}
