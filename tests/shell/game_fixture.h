// The game's globals back at their start values, over a fresh headless
// platform in a scratch working folder; and a sound device that writes
// down what it is asked.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogue/dialogue.h"
#include "platform/platform_fixture.h"
#include "screens/screens.h"
#include "shell/input.h"
#include "shell/scene_machine.h"
#include "shell/sound.h"
#include "state/scene.h"

namespace game_test {

// Every call as one word, for comparing whole sequences.
class RecordingSoundDevice : public SoundDevice {
 public:
  std::string log;
  bool playing[256] = {};
  int nextHandle = 100;
  bool loadsFail = false;

  int Load(const char* path) override {
    Note(std::string("load:") + path);
    return loadsFail ? -1 : nextHandle++;
  }
  void SetVolume(int volume, int sound) override {
    Note("vol" + std::to_string(volume) + "@" + std::to_string(sound));
  }
  void Play(int sound, int playType) override {
    Note((playType == platform::kPlayLoop ? "loop@" : "play@") + std::to_string(sound));
  }
  void Stop(int sound) override { Note("stop@" + std::to_string(sound)); }
  bool IsPlaying(int sound) override { return sound >= 0 && sound < 256 && playing[sound]; }
  void Delete(int sound) override { Note("del@" + std::to_string(sound)); }
  void SetLoopPoint(int ms, int sound) override {
    Note("looppoint" + std::to_string(ms) + "@" + std::to_string(sound));
  }

 private:
  void Note(const std::string& word) {
    if (!log.empty()) log += ' ';
    log += word;
  }
};

// Puts a recorder in place of the platform's sound for one test.
class SoundRecorderScope {
 public:
  SoundRecorderScope() { UseSoundDevice(&device); }
  ~SoundRecorderScope() { UseSoundDevice(nullptr); }
  RecordingSoundDevice device;
};

inline void ResetGameGlobals() {
  SceneNumber = SceneBoot;
  StageIndex = 0;
  SceneFrame = 0;
  ScreenBrightness = 255;
  DirectStartStage = -1;
  BgmState = kBgmNone;
  BgmHandle = 0;
  LastMusicPath.clear();
  ClearSoundRequests();
  FadeTimer = 0;
  TitleCursor = 0;
  PauseTalkCursor = 0;
  PausePlayCursor = 0;
  PauseCapture = 0;
  LineIndex = 0;
  CharPos = 0;
  ShownLine = 0;
  std::memset(PageText, 0, sizeof PageText);
  std::memset(Portraits, 0, sizeof Portraits);
  std::memset(DialogueLines, 0, sizeof DialogueLines);
  DialogueLines[0].text[0] = 'X';
  std::memset(KeyCount, 0, sizeof KeyCount);
  std::memset(PadCount, 0, sizeof PadCount);
  SetDefaultKeyConfig();
}

// A fresh headless platform and the game's globals at their start.
class GameTest : public platform_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ResetGameGlobals();
  }

  // This frame's counters: every button up but the ones given, which read
  // as pressed this frame (count 1) or held for `count` frames.
  static void Buttons(std::initializer_list<Button> pressed, int count = 1) {
    std::memset(PadCount, 0, sizeof PadCount);
    for (Button b : pressed) PadCount[KeyConfig[b]] = count;
  }

  std::string LogText() { return ReadFile("Log.txt"); }
};

}  // namespace game_test
