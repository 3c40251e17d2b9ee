// The player's settings: what a missing file, a good file and a bad one
// give; what writing keeps; the pause on focus loss; screenshot names.
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/preferences.h"
#include "screens/screens.h"
#include "shell/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// Parses settings from memory, so a test can reach ReadSettings without a file on disk.
platform::IniFile Ini(const std::string& text) {
  platform::IniFile f;
  f.Parse(text);
  return f;
}

// Compares field by field so that a failure names the field. A field added to Settings has to be
// added here too, or the tests that rely on this helper will not notice when it differs.
void ExpectSameSettings(const Settings& a, const Settings& b) {
  EXPECT_EQ(a.version, b.version);
  EXPECT_EQ(a.fullscreen, b.fullscreen);
  EXPECT_EQ(a.integerScaling, b.integerScaling);
  EXPECT_EQ(a.windowScale, b.windowScale);
  EXPECT_EQ(a.soundVolume, b.soundVolume);
  EXPECT_EQ(a.musicVolume, b.musicVolume);
  EXPECT_EQ(a.pauseOnFocusLoss, b.pauseOnFocusLoss);
  EXPECT_TRUE(std::equal(a.keys, a.keys + kButtonCount, b.keys));
  EXPECT_TRUE(std::equal(a.padSlots, a.padSlots + kButtonCount, b.padSlots));
  EXPECT_EQ(a.screenshotKey, b.screenshotKey);
  EXPECT_EQ(a.pad, b.pad);
}

class SettingsTest : public game_test::GameTest {};

TEST_F(SettingsTest, NoFileGivesTheGamesOwnBehaviour) {
  // The log may already hold text at this point, so it is compared with its earlier state and not
  // with an empty one.
  const std::string logBefore = LogText();
  SettingsFile file;
  file.Load((dir_ / "pelune.ini").string());
  EXPECT_FALSE(file.exists);
  ExpectSameSettings(file.values, DefaultSettings());
  EXPECT_FALSE(file.values.fullscreen) << "the start-up question is asked";
  EXPECT_EQ(file.values.soundVolume, 100);
  EXPECT_EQ(file.values.musicVolume, 100);
  EXPECT_EQ(file.values.screenshotKey, platform::KeyCodeFromName("F12"));
  EXPECT_EQ(LogText(), logBefore) << "nothing to complain about";
  EXPECT_FALSE(fs::exists(dir_ / "pelune.ini")) << "reading writes nothing";

  // Installed as the player's bindings, they are the key configuration the
  // game always had.
  const int keysBefore[kButtonCount] = {ButtonKeys[0], ButtonKeys[1], ButtonKeys[2],
                                        ButtonKeys[3], ButtonKeys[4], ButtonKeys[5],
                                        ButtonKeys[6], ButtonKeys[7], ButtonKeys[8]};
  // SetPlayerBindings comes first and SetDefaultKeyConfig second: the tables ButtonKeys and
  // KeyConfig are looked at only after both calls.
  SetPlayerBindings(file.values.keys, file.values.padSlots);
  SetDefaultKeyConfig();
  EXPECT_TRUE(std::equal(KeyConfig, KeyConfig + kButtonCount, DefaultButtonSlots));
  EXPECT_TRUE(std::equal(ButtonKeys, ButtonKeys + kButtonCount, keysBefore));
}

TEST_F(SettingsTest, EachKeyIsReadFromItsSection) {
  // The text names only some buttons, so the checks below cover both what is read and what keeps
  // its default. Attack appears in two sections with different values, which shows that the
  // keyboard and the gamepad are kept apart. The null argument means that no list of problems is
  // wanted.
  const Settings s = ReadSettings(Ini("version = 1\n[video]\nfullscreen = false\n"
                                      "integer_scaling = true\nwindow_scale = 3\n"
                                      "[audio]\nsfx_volume = 0\nmusic_volume = 40\n"
                                      "[game]\npause_on_focus_loss = false\n"
                                      "[keyboard]\nattack = J\npause = Return\nscreenshot = F9\n"
                                      "[gamepad]\njump = a\nattack = righttrigger\n"
                                      "pad = 030000005e0400008e02000014010000\n"),
                                  nullptr);
  EXPECT_EQ(s.fullscreen, false);
  EXPECT_TRUE(s.integerScaling);
  EXPECT_EQ(s.windowScale, 3);
  EXPECT_EQ(s.soundVolume, 0);
  EXPECT_EQ(s.musicVolume, 40);
  EXPECT_FALSE(s.pauseOnFocusLoss);
  EXPECT_EQ(s.keys[ButtonAttack], platform::KeyCodeFromName("J"));
  EXPECT_EQ(s.keys[ButtonPause], platform::KeyCodeFromName("Return"));
  // Jump is set for the gamepad only, so its keyboard key must still be the default.
  EXPECT_EQ(s.keys[ButtonJump], DefaultButtonKeys[ButtonJump]);
  EXPECT_EQ(s.screenshotKey, platform::KeyCodeFromName("F9"));
  EXPECT_EQ(s.padSlots[ButtonJump], platform::PadSlotFromName("a"));
  EXPECT_EQ(s.padSlots[ButtonAttack], platform::PadSlotFromName("righttrigger"));
  EXPECT_EQ(s.padSlots[ButtonSub], DefaultButtonSlots[ButtonSub]);
  EXPECT_EQ(s.pad, "030000005e0400008e02000014010000");
}

// Each case spoils one value and carries a check for that one field. The lambdas capture nothing,
// which is what lets them be stored as plain function pointers.
TEST_F(SettingsTest, ABadValueFallsBackToItsDefaultWithOneProblem) {
  const Settings defaults = DefaultSettings();
  struct Case {
    const char* text;
    bool (*unchanged)(const Settings&, const Settings&);
  };
  // The volumes lie just outside 0 to 100, at 101 and -1. The scale "2x" has to be refused as a
  // whole, not read as 2 with the rest dropped.
  const Case cases[] = {
      {"[video]\nfullscreen = maybe",
       [](const Settings& s, const Settings& d) { return s.fullscreen == d.fullscreen; }},
      {"[video]\nwindow_scale = 0",
       [](const Settings& s, const Settings& d) { return s.windowScale == d.windowScale; }},
      {"[video]\nwindow_scale = 2x",
       [](const Settings& s, const Settings& d) { return s.windowScale == d.windowScale; }},
      {"[audio]\nsfx_volume = 101",
       [](const Settings& s, const Settings& d) { return s.soundVolume == d.soundVolume; }},
      {"[audio]\nmusic_volume = -1",
       [](const Settings& s, const Settings& d) { return s.musicVolume == d.musicVolume; }},
      {"[game]\npause_on_focus_loss = sometimes",
       [](const Settings& s, const Settings& d) {
         return s.pauseOnFocusLoss == d.pauseOnFocusLoss;
       }},
      {"[keyboard]\nattack = Hyper Key",
       [](const Settings& s, const Settings& d) {
         return s.keys[ButtonAttack] == d.keys[ButtonAttack];
       }},
      {"[gamepad]\njump = button9",
       [](const Settings& s, const Settings& d) {
         return s.padSlots[ButtonJump] == d.padSlots[ButtonJump];
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> problems;
    const Settings s = ReadSettings(Ini(c.text), &problems);
    EXPECT_TRUE(c.unchanged(s, defaults));
    ASSERT_EQ(problems.size(), 1u);
    // The problem must quote the setting as written. The part after the first line break is taken
    // from the case, so "[audio]\nsfx_volume = 101" looks for "sfx_volume = 101".
    EXPECT_NE(problems[0].find(std::string(c.text).substr(std::string(c.text).find('\n') + 1)),
              std::string::npos)
        << problems[0];
  }
  // Through the file, each problem is one log line.
  std::ofstream(dir_ / "pelune.ini") << "[audio]\nsfx_volume = loud\nmusic_volume = 50\n";
  const std::string logBefore = LogText();
  SettingsFile file;
  file.Load((dir_ / "pelune.ini").string());
  // A bad value costs only itself: the good one on the next line is still taken.
  EXPECT_EQ(file.values.musicVolume, 50);
  // The old log must be a prefix of the new one. Only then does cutting off its length leave
  // exactly what Load added, so this is asserted before the cut.
  ASSERT_EQ(LogText().rfind(logBefore, 0), 0u);
  const std::string log = LogText().substr(logBefore.size());
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("sfx_volume = loud"), std::string::npos) << log;
}

// Store changes one value in place. Comments, the unknown key and the unknown section keep their
// text and order, and a missing version line is added after the leading comment, ahead of the
// first section.
TEST_F(SettingsTest, WritingKeepsCommentsAndUnknownKeys) {
  const std::string before =
      "# my settings\n[video]\n; chosen by Alt+Enter\nfullscreen = true\nshader = crt\n"
      "[mods]\nturbo = yes\n";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load reads it.
  std::ofstream(dir_ / "pelune.ini") << before;
  SettingsFile file;
  file.Load((dir_ / "pelune.ini").string());
  ASSERT_TRUE(file.Store("video", "fullscreen", "false"));
  const std::string after = ReadFile("pelune.ini");
  EXPECT_EQ(after,
            "# my settings\nversion = 1\n[video]\n; chosen by Alt+Enter\nfullscreen = false\n"
            "shader = crt\n[mods]\nturbo = yes\n");
  EXPECT_FALSE(fs::exists(dir_ / "pelune.ini.tmp"));
  // A second object reads the file afresh, so the check sees what reached the disk and not what
  // the first object holds in memory.
  SettingsFile again;
  again.Load((dir_ / "pelune.ini").string());
  EXPECT_EQ(again.values.fullscreen, false);
}

// The known keys of a newer file are still used, but Store must return false and leave the text
// exactly as it was, so settings this version does not know cannot be lost.
TEST_F(SettingsTest, AFileOfANewerVersionIsReadButNeverWritten) {
  const std::string newer = "version = 7\n[video]\nfullscreen = true\n[future]\nthing = 1\n";
  std::ofstream(dir_ / "pelune.ini") << newer;
  SettingsFile file;
  file.Load((dir_ / "pelune.ini").string());
  EXPECT_EQ(file.values.version, 7);
  EXPECT_EQ(file.values.fullscreen, true);
  EXPECT_FALSE(file.Store("video", "fullscreen", "false"));
  EXPECT_EQ(ReadFile("pelune.ini"), newer);
}

// Writes the default bindings by name and reads them back. This ties KeyNameOf and PadSlotName to
// the names that ReadSettings accepts, for each button on both devices.
TEST_F(SettingsTest, KeyNamesWrittenBySdlReadBackAsTheSameBindings) {
  std::string text = "[keyboard]\n";
  for (int b = 0; b < kButtonCount; ++b)
    text += std::string(kButtonNames[b]) + " = " + platform::KeyNameOf(DefaultButtonKeys[b]) + "\n";
  text += "[gamepad]\n";
  for (int b = 0; b < kButtonCount; ++b)
    text +=
        std::string(kButtonNames[b]) + " = " + platform::PadSlotName(DefaultButtonSlots[b]) + "\n";
  std::vector<std::string> problems;
  const Settings s = ReadSettings(Ini(text), &problems);
  // This check carries the test. A name that could not be read would fall back to its default,
  // which is the very value compared below, so only the problem list would show it. The message is
  // evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  ExpectSameSettings(s, DefaultSettings());
}

TEST_F(SettingsTest, BindingsApplyToPlayedRunsButNotToScriptedOnes) {
  for (bool scripted : {false, true}) {
    SCOPED_TRACE(scripted ? "scripted" : "played");
    // PlayerSettings() gives access to settings shared by the whole program, so what is assigned
    // here outlasts the test until it is put back at the end.
    PlayerSettings().values =
        ReadSettings(Ini("[keyboard]\nattack = J\n[gamepad]\nattack = y\n"), nullptr);
    // Starts each pass from the default bindings. The played pass runs first and installs J, and
    // without this the scripted pass could find J still in place.
    SetPlayerBindings(DefaultButtonKeys, DefaultButtonSlots);
    ApplyPlayerSettings(true, scripted);
    SetDefaultKeyConfig();
    EXPECT_EQ(ButtonKeys[ButtonAttack],
              scripted ? DefaultButtonKeys[ButtonAttack] : platform::KeyCodeFromName("J"));
    EXPECT_EQ(KeyConfig[ButtonAttack],
              scripted ? DefaultButtonSlots[ButtonAttack] : platform::PadSlotFromName("y"));
    // The other buttons keep the game's own table either way.
    EXPECT_EQ(ButtonKeys[ButtonJump], DefaultButtonKeys[ButtonJump]);
    EXPECT_EQ(KeyConfig[ButtonPause], DefaultButtonSlots[ButtonPause]);
  }
  // Puts the shared settings, both binding tables and the pause flag back, so tests that run later
  // in the same process do not inherit J and y.
  PlayerSettings().values = DefaultSettings();
  SetPlayerBindings(DefaultButtonKeys, DefaultButtonSlots);
  SetDefaultKeyConfig();
  PauseOnFocusLoss = false;
}

// A rebound key drives the logical button through the usual counters.
TEST_F(SettingsTest, AReboundKeyPressesItsButton) {
  const int j = platform::KeyCodeFromName("J");
  // The code is used as an index into the key array below, so a name that was not found must stop
  // the test here.
  ASSERT_GT(j, 0);
  int keys[kButtonCount];
  std::copy(DefaultButtonKeys, DefaultButtonKeys + kButtonCount, keys);
  keys[ButtonAttack] = j;
  SetPlayerBindings(keys, DefaultButtonSlots);
  SetDefaultKeyConfig();
  char down[256] = {};
  down[j] = 1;
  // One step with J down makes it a new press. The pad is stepped with no buttons, so the press
  // can only come from the keyboard.
  StepKeyCounts(down);
  StepPadCounts(0);
  EXPECT_TRUE(ButtonPressed(ButtonAttack));
  char z[256] = {};
  z[DefaultButtonKeys[ButtonAttack]] = 1;
  // J is up in these two steps while the default attack key is down. The second step takes that
  // key beyond its first frame, where it would count as held if it were still bound.
  StepKeyCounts(z);
  StepKeyCounts(z);
  StepPadCounts(0);
  EXPECT_FALSE(ButtonHeld(ButtonAttack)) << "the old key no longer attacks";
  SetPlayerBindings(DefaultButtonKeys, DefaultButtonSlots);
  SetDefaultKeyConfig();
}

// ------------------------------------------------------ focus loss

TEST_F(SettingsTest, FocusLossPausesOnlyTheFourPausableScenes) {
  const std::pair<int, int> pausing[] = {{SceneStagePlay, ScenePauseStage},
                                         {SceneStageTalk, ScenePauseTalk},
                                         {SceneBossFight, ScenePauseBoss},
                                         {SceneShooterPlay, ScenePauseShooter}};
  // Walks through every scene number below kSceneCount, so pause screens and unused numbers are
  // covered too. A scene not in the table must stay where it is.
  for (int scene = 0; scene < kSceneCount; ++scene) {
    SCOPED_TRACE(scene);
    // With no button down, a change of scene can only come from the focus argument.
    Buttons({});
    SceneNumber = scene;
    CheckPauseWithFocus(true);
    int expected = scene;
    for (const auto& [from, to] : pausing)
      if (from == scene) expected = to;
    EXPECT_EQ(SceneNumber, expected);
  }
}

TEST_F(SettingsTest, FocusLossPausesAsThePauseKeyDoes) {
  // The same scene and the same captured frame as a press of the pause key.
  SceneNumber = SceneStagePlay;
  Buttons({ButtonPause});
  CheckPauseWithFocus(false);
  const int byKey = SceneNumber;
  const int capture = PauseCapture;
  // A positive capture is required here, because otherwise the comparison below could pass with
  // two zeros.
  ASSERT_GT(capture, 0);
  SceneNumber = SceneStagePlay;
  Buttons({});
  CheckPauseWithFocus(true);
  EXPECT_EQ(SceneNumber, byKey);
  // The second pause has to arrive at the same capture number as the first, not at a new one.
  EXPECT_EQ(PauseCapture, capture);
  // Losing the focus again while paused does not resume.
  CheckPauseWithFocus(true);
  EXPECT_EQ(SceneNumber, byKey);
}

TEST_F(SettingsTest, FocusLossIsIgnoredWhenTheRunDoesNotPauseForIt) {
  struct Case {
    bool window, scripted, setting, pauses;
  };
  // The first row meets all three conditions: a window, no script and the setting switched on.
  // Each later row changes just one of them, and that alone must be enough to keep the run from
  // pausing.
  const Case cases[] = {{true, false, true, true},
                        {false, false, true, false},
                        {true, true, true, false},
                        {true, false, false, false}};
  for (const Case& c : cases) {
    PlayerSettings().values = DefaultSettings();
    PlayerSettings().values.pauseOnFocusLoss = c.setting;
    ApplyPlayerSettings(c.window, c.scripted);
    EXPECT_EQ(PauseOnFocusLoss, c.pauses) << c.window << c.scripted << c.setting;
  }
  PlayerSettings().values = DefaultSettings();
  PauseOnFocusLoss = false;
}

// ------------------------------------------------------ screenshots

TEST_F(SettingsTest, ScreenshotNamesCarryTheTimeAndNeverOverwrite) {
  const long long moment = 1700000000;
  std::tm local{};
  const std::time_t t = moment;
  // The expected stamp is built in local time, as the file names are, so the test holds in
  // whatever time zone it runs.
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = (dir_ / (std::string("pelune-") + stamp)).string();
  std::vector<std::string> names;
  // Each name is created as a file before the next is asked for. The number depends on what is
  // already in the folder, so without the file the same name would come back three times. The
  // first has no number, and the next two end in -2 and -3.
  for (int i = 0; i < 3; ++i) {
    names.push_back(ScreenshotPath(dir_.string(), moment));
    std::ofstream(names.back()) << "png";
  }
  EXPECT_EQ(names, (std::vector<std::string>{base + ".png", base + "-2.png", base + "-3.png"}));
  // One second later the stamp itself differs, so the count does not go on to -4.
  EXPECT_NE(ScreenshotPath(dir_.string(), moment + 1), base + "-4.png");
}

TEST_F(SettingsTest, TheScreenshotKeySavesTheFrameIntoTheUserFolderAndLogsIt) {
  // The folder does not exist yet. It must stay absent while no shot is taken and appear with the
  // first one.
  ScreenshotFolder = (dir_ / "user/screenshots").string();
  // Reads the key from the shared settings, which is one reason the other tests here put the
  // defaults back.
  const int key = PlayerSettings().values.screenshotKey;
  KeyCount[key] = 2;  // held from the frame before: nothing
  RunUserFrameWork();
  EXPECT_FALSE(fs::exists(ScreenshotFolder));
  for (int shot = 1; shot <= 2; ++shot) {
    // A count of 1 means the key went down in this frame. Setting it again in each pass stands for
    // two separate presses without a release between them.
    KeyCount[key] = 1;
    RunUserFrameWork();
  }
  KeyCount[key] = 0;
  std::vector<fs::path> shots;
  // The order of directory entries is unspecified, so the checks below treat both files alike.
  for (const auto& entry : fs::directory_iterator(ScreenshotFolder)) shots.push_back(entry.path());
  // Cleared after the folder has been listed but before the assertion, which leaves the test at
  // once on failure and would skip any cleanup placed after it.
  ScreenshotFolder.clear();
  ASSERT_EQ(shots.size(), 2u) << "a second shot in the same second gets a name of its own";
  const std::string log = LogText();
  for (const fs::path& shot : shots) {
    EXPECT_EQ(shot.extension(), ".png");
    EXPECT_GT(fs::file_size(shot), 0u);
    // The log must give the full path of each shot, not just its file name.
    EXPECT_NE(log.find(shot.string()), std::string::npos) << log;
  }
}

}  // namespace
