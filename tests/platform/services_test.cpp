// The random generator, the log, sound, input and start-up.
#include <SDL.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/keymap.h"
#include "platform/loop_span.h"
#include "platform/platform.h"
#include "platform_fixture.h"

namespace {

using platform_test::HeadlessTest;
using platform_test::ScratchDirTest;

// ------------------------------------------------------------ random

std::vector<int> Draws(uint32_t seed, int n, int count) {
  // The generator's state is shared by all callers, so seeding here first makes the result depend
  // on the three arguments alone and not on what earlier tests drew.
  platform::SeedRandom(seed);
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(platform::RandomUpTo(n));
  return values;
}

// The pacer sleeps until a millisecond of the clock; waking early would let a
// frame go before its time.
TEST(Clock, SleepUntilNeverWakesBeforeTheMillisecond) {
  // The values up to 0 cover a target already past or just reached. Each round takes its target
  // from a fresh clock reading, so a late wake in one does not shift the next. Lateness itself is
  // not checked, since a busy machine may cause it.
  for (int ahead : {-5, 0, 1, 2, 5, 9}) {
    const int target = platform::NowMillis() + ahead;
    platform::SleepUntilMillis(target);
    EXPECT_GE(platform::NowMillis(), target) << ahead;
  }
}

TEST(Random, SameSeedSameSequence) {
  EXPECT_EQ(Draws(12345, 1000, 200), Draws(12345, 1000, 200));
  // Neighbouring seeds must count as different, down to the lowest bit, and 0 must not be turned
  // into 1.
  EXPECT_NE(Draws(12345, 1000, 200), Draws(12346, 1000, 200));
  EXPECT_NE(Draws(0, 1000, 200), Draws(1, 1000, 200));
}

TEST(Random, StaysInRangeAndReachesBothEnds) {
  for (int n : {1, 2, 7, 100, 10000}) {
    std::set<int> seen;
    // About 40 draws for each possible value, capped at 20000: n = 7 gives 320 draws and n = 100
    // gives 4040, but n = 10000 would need 400040 and is cut. With the fixed seed every run sees
    // the same draws.
    for (int v : Draws(99, n, 40 * (n + 1) > 20000 ? 20000 : 40 * (n + 1))) {
      ASSERT_GE(v, 0);
      ASSERT_LE(v, n);
      seen.insert(v);
    }
    EXPECT_EQ(*seen.begin(), 0) << n;
    // Up to 100 there are enough draws to expect every value from 0 to n. At n = 10000 there are
    // only about two draws per value, so gaps are normal and the highest one seen need only exceed
    // 9900.
    if (n <= 100) {
      EXPECT_EQ(static_cast<int>(seen.size()), n + 1) << n;
    } else {
      EXPECT_GT(*seen.rbegin(), n * 99 / 100) << n;
    }
  }
  // With INT_MAX, n + 1 does not fit in an int, and a range worked out that way could give
  // negative results. There is no upper check because no int is larger.
  for (int v : Draws(5, INT_MAX, 100)) EXPECT_GE(v, 0);
}

TEST(Random, RoughlyUniform) {
  // 60000 draws of 0..5: each value within 5 % of 10000.
  std::vector<int> counts(6, 0);
  for (int v : Draws(2024, 5, 60000)) ++counts[static_cast<size_t>(v)];
  // The allowance is wide for chance: the standard deviation of one count is about 91, so 500 is
  // more than five times that.
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);
}

TEST(Random, ZeroAndNegativeGiveZero) {
  platform::SeedRandom(7);
  EXPECT_EQ(platform::RandomUpTo(0), 0);
  EXPECT_EQ(platform::RandomUpTo(-5), 0);
  // INT_MIN has no positive counterpart in an int, so an implementation that negates its argument
  // would overflow here.
  EXPECT_EQ(platform::RandomUpTo(INT_MIN), 0);
}

// ------------------------------------------------------------ log

class LogTest : public ScratchDirTest {
 protected:
  // Reads the file afresh on every call, so a test sees what has reached the disk by then. The
  // newline that ends the last line adds no empty entry, and a file that cannot be opened gives no
  // lines.
  std::vector<std::string> LogLines() {
    std::istringstream in(ReadFile("Log.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(LogTest, AppendsFormattedLinesAsTheyCome) {
  platform::WriteLog("read error\n");
  platform::WriteLog("value %d of %s\n", 42, "x");
  // Flushed per line: visible while the file is still open.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"read error", "value 42 of x"}));
  // Far longer than an ordinary log line, so a fixed formatting buffer that cuts its text would
  // show. The size is asserted before the third line is indexed.
  std::string longText(3000, 'k');
  platform::WriteLog("%s\n", longText.c_str());
  ASSERT_EQ(LogLines().size(), 3u);
  EXPECT_EQ(LogLines()[2], longText);
}

TEST_F(LogTest, StartUpWritesTheLibraryVersionsFirst) {
  platform::SelectBackend(platform::Backend::Headless);
  ASSERT_EQ(platform::InitPlatform(), 0);
  platform::WriteLog("after start\n");
  platform::EndPlatform();
  std::vector<std::string> lines = LogLines();
  // Four version lines and the test's own make five. Start-up may write more between them, which
  // is why the last line is looked up from the back.
  ASSERT_GE(lines.size(), 5u);
  const char* libraries[] = {"SDL ", "SDL_image ", "SDL_mixer ", "SDL_ttf "};
  for (size_t i = 0; i < 4; ++i) {
    // Searching backwards from position 0 can only match at the start of the line, so this is a
    // prefix test. The space in "SDL " keeps a line for SDL_image from passing as the one for SDL.
    EXPECT_EQ(lines[i].rfind(libraries[i], 0), 0u) << lines[i];
    EXPECT_NE(lines[i].find_first_of("0123456789"), std::string::npos) << lines[i];
  }
  EXPECT_EQ(lines.back(), "after start");
}

// ------------------------------------------------------------ sound

// A 16-bit mono PCM WAV file of `frames` samples of a square wave.
std::string WaveFile(int frames, int rate) {
  std::string data;
  for (int i = 0; i < frames; ++i) {
    // The sign flips every 20 samples, so a full wave takes 40: about 551 Hz at a rate of 22050.
    int16_t s = (i / 20) % 2 == 0 ? 8000 : -8000;
    data.push_back(static_cast<char>(s & 0xFF));
    data.push_back(static_cast<char>((s >> 8) & 0xFF));
  }
  auto u32 = [](uint32_t v) {
    std::string out(4, '\0');
    // WAV numbers are stored lowest byte first on any machine, so the bytes are shifted out one by
    // one instead of copied from memory.
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
  };
  auto u16 = [](uint16_t v) {
    // The braces make a string of these two characters; with parentheses the first would be taken
    // as a repeat count.
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  };
  // In order: PCM format, one channel, sample rate, bytes per second, bytes per frame and bits per
  // sample. One mono 16-bit frame is 2 bytes, which gives both the doubled rate and the 2 after
  // it.
  std::string fmt = u16(1) + u16(1) + u32(static_cast<uint32_t>(rate)) +
                    u32(static_cast<uint32_t>(rate) * 2) + u16(2) + u16(16);
  std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" +
                     u32(static_cast<uint32_t>(data.size())) + data;
  // The RIFF size counts everything after itself. For 2205 frames the data is 4410 bytes and the
  // headers inside the body add 36, giving 4446.
  return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

class SoundTest : public HeadlessTest {};

TEST_F(SoundTest, LoadsReadableFilesAndRunsSilentWithoutADevice) {
  WriteFile("beep.wav", WaveFile(2205, 22050));
  WriteFile("text.wav", "this is not a sound file at all");
  // The rest of the test rests on this: with no device, loading and playing still report success,
  // yet a looping sound is not reported as playing.
  EXPECT_FALSE(platform::AudioAvailable());
  int sound = platform::LoadSound("beep.wav");
  ASSERT_GT(sound, 0);
  EXPECT_EQ(platform::SetSoundVolume(128, sound), 0);
  EXPECT_EQ(platform::SetSoundLoopPoint(10, sound), 0);
  EXPECT_EQ(platform::PlaySound(sound, platform::kPlayLoop), 0);
  EXPECT_EQ(platform::IsSoundPlaying(sound), 0);
  EXPECT_EQ(platform::StopSound(sound), 0);
  EXPECT_LT(platform::LoadSound("missing.wav"), 1);
  EXPECT_LT(platform::LoadSound("text.wav"), 1);
  EXPECT_EQ(platform::DeleteSound(sound), 0);
  // The handle just deleted is tried along with ones this test was never given, so a second delete
  // must fail like any unknown handle.
  for (int handle : {sound, 0, -1, 99}) {
    EXPECT_NE(platform::PlaySound(handle, platform::kPlayOnce), 0);
    EXPECT_EQ(platform::IsSoundPlaying(handle), 0);
    EXPECT_NE(platform::SetSoundVolume(10, handle), 0);
    EXPECT_NE(platform::DeleteSound(handle), 0);
  }
}

// Plays a looping cursor for `total` frames in spans of at most `chunk`
// and lists the frames in the order they would be heard.
std::vector<int64_t> Heard(platform::loop::Cursor cursor, int64_t total, int64_t chunk) {
  // The cursor is a copy, so the caller's stays where it was while TakeSpan moves this one on.
  std::vector<int64_t> frames;
  while (static_cast<int64_t>(frames.size()) < total) {
    int64_t want = std::min(chunk, total - static_cast<int64_t>(frames.size()));
    int64_t got = 0;
    // A span is a run of consecutive frames, so one that meets the end of the sound comes back
    // shorter than asked and the rest is requested again. With length 10, loop point 4 and chunk
    // 3, the fourth chunk is frame 9, then 4 and 5.
    while (got < want) {
      int64_t first = -1;
      int64_t count = platform::loop::TakeSpan(cursor, want - got, &first);
      // An empty span means no progress is possible; without this return the loop would never end.
      if (count <= 0) return frames;
      for (int64_t i = 0; i < count; ++i) frames.push_back(first + i);
      got += count;
    }
  }
  return frames;
}

TEST(LoopSpan, TheFrameAfterTheLastIsTheLoopPoint) {
  struct Case {
    int64_t length, loopStart, chunk;
  };
  // The cases cover a loop point in the middle, at the start and on the last frame, where frame 9
  // repeats for good. A chunk of 1000 exceeds the 30 frames wanted, so a single request has to
  // wrap several times.
  for (const Case& c : {Case{10, 4, 3}, Case{10, 0, 7}, Case{10, 9, 1}, Case{10, 4, 1000},
                        Case{44100, 13090, 1024}}) {
    std::vector<int64_t> heard =
        Heard(platform::loop::Cursor{c.length, c.loopStart, 0}, c.length * 3, c.chunk);
    ASSERT_EQ(static_cast<int64_t>(heard.size()), c.length * 3);
    for (size_t i = 1; i < heard.size(); ++i) {
      int64_t expected = heard[i - 1] + 1 == c.length ? c.loopStart : heard[i - 1] + 1;
      ASSERT_EQ(heard[i], expected) << "length " << c.length << " loop " << c.loopStart << " chunk "
                                    << c.chunk << " at " << i;
    }
    EXPECT_EQ(heard.front(), 0);
  }
}

TEST(LoopSpan, LoopPointFromMilliseconds) {
  using platform::loop::LoopStartFrame;
  // Milliseconds times rate divided by 1000: 1280 * 44100 / 1000 = 56448.
  EXPECT_EQ(LoopStartFrame(1280, 44100, 44100 * 60), 56448);
  EXPECT_EQ(LoopStartFrame(14250, 48000, 48000 * 60), 684000);
  EXPECT_EQ(LoopStartFrame(-1, 44100, 1000), 0);
  // A loop point at or past the end would never be reached: the start.
  EXPECT_EQ(LoopStartFrame(1000, 44100, 44100), 0);
  // The exact value is 44055.9; the fraction is dropped, not rounded, and the result is still
  // inside the sound.
  EXPECT_EQ(LoopStartFrame(999, 44100, 44100), 44055);
}

TEST(LoopSpan, EmptySoundGivesNothing) {
  // With no frames, going back to the loop point would never yield one, so the count has to be 0
  // for callers that loop until they are filled.
  platform::loop::Cursor cursor{0, 0, 0};
  int64_t first = -1;
  EXPECT_EQ(platform::loop::TakeSpan(cursor, 100, &first), 0);
}

// ------------------------------------------------------------ input

TEST(KeyMap, GameKeysHaveTheirDirectInputCodes) {
  // SDL scancodes are USB HID keyboard usages.
  struct Case {
    int usage;
    int code;
  };
  const Case cases[] = {
      {41, platform::kKeyEscape},
      {224, platform::kKeyLeftControl},
      {225, platform::kKeyLeftShift},
      {29, platform::kKeyZ},
      {27, platform::kKeyX},
      {82, platform::kKeyUp},
      {80, platform::kKeyLeft},
      {79, platform::kKeyRight},
      {81, platform::kKeyDown},
      {40, 0x1C},   // Enter
      {44, 0x39},   // Space
      {30, 0x02},   // 1
      {39, 0x0B},   // 0
      {20, 0x10},   // Q
      {4, 0x1E},    // A
      {229, 0x36},  // right Shift
      {228, 0x9D},  // right Ctrl
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::keymap::DirectCodeFromScancode(c.usage), c.code) << "usage " << c.usage;
  }
}

TEST(KeyMap, NoTwoKeysShareACode) {
  int count = 0;
  const platform::keymap::Entry* table = platform::keymap::Table(&count);
  std::set<int> codes;
  std::set<int> scancodes;
  for (int i = 0; i < count; ++i) {
    // An insert reports false for a value already present, so a duplicate fails in either
    // direction: two keys with one code, or one key listed twice.
    EXPECT_TRUE(codes.insert(table[i].directCode).second) << "code " << table[i].directCode;
    EXPECT_TRUE(scancodes.insert(table[i].scancode).second) << "scancode " << table[i].scancode;
    // Codes index the 256-entry array that ReadKeyboard fills, so one outside this range would
    // have no slot of its own.
    EXPECT_GT(table[i].directCode, 0);
    EXPECT_LT(table[i].directCode, 256);
  }
  EXPECT_GE(count, 100);
}

class InputTest : public HeadlessTest {
 protected:
  // This runs even after a failed assertion, so injected keys or a close request left standing by
  // one test cannot reach the next.
  void TearDown() override {
    platform::StopInjectingInput();
    HeadlessTest::TearDown();
  }
};

TEST_F(InputTest, InjectedInputReplacesTheDevices) {
  platform::InjectedInput input;
  input.keys[platform::kKeyZ] = 1;
  input.keys[platform::kKeyLeft] = 1;
  input.pad = 0x0015;
  platform::InjectInput(input);
  EXPECT_EQ(platform::ProcessMessages(), 0);
  char keys[256];
  platform::ReadKeyboard(keys);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(keys[i], (i == platform::kKeyZ || i == platform::kKeyLeft) ? 1 : 0) << i;
  }
  EXPECT_EQ(platform::ReadPad(), 0x0015);
  // The devices count again at once: the reads below find nothing held although no messages were
  // processed in between.
  platform::StopInjectingInput();
  platform::ReadKeyboard(keys);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(keys[i], 0) << i;
  EXPECT_EQ(platform::ReadPad(), 0);
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  return event;
}

// Each call reads the whole keyboard anew, so two calls in a row stand for two reads within one
// frame.
bool KeyDown(int key) {
  char keys[256];
  platform::ReadKeyboard(keys);
  return keys[key] == 1;
}

// A key pressed and released between two frames never shows in the key
// states the game reads once a frame; it counts as held for the one frame
// whose messages carried it, however often that frame reads the keyboard
// (a recording reads it too), and is up again the frame after.
TEST_F(InputTest, AKeyTappedBetweenTwoFramesIsHeldForOneFrame) {
  SDL_Event down = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Z);
  SDL_Event up = KeyEvent(SDL_KEYUP, SDL_SCANCODE_Z);
  // A pushed event only enters the queue and does not change SDL's own key state, so the tap can
  // be learnt from the messages alone.
  ASSERT_EQ(SDL_PushEvent(&down), 1);
  ASSERT_EQ(SDL_PushEvent(&up), 1);
  EXPECT_EQ(platform::ProcessMessages(), 0);
  EXPECT_TRUE(KeyDown(platform::kKeyZ));
  // The first read must not use the tap up; only the next ProcessMessages ends it.
  EXPECT_TRUE(KeyDown(platform::kKeyZ));
  EXPECT_FALSE(KeyDown(platform::kKeyX));
  EXPECT_EQ(platform::ProcessMessages(), 0);
  EXPECT_FALSE(KeyDown(platform::kKeyZ));
}

// The same for a pad button: pressed and released between two frames, it
// is held for one frame. The pad is SDL's virtual one.
TEST_F(InputTest, APadButtonTappedBetweenTwoFramesIsHeldForOneFrame) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  EXPECT_EQ(platform::ProcessMessages(), 0);  // the pad arrives
  ASSERT_NE(SDL_GameControllerNameForIndex(device), nullptr);
  // Attaching and detaching go by device index, but button events name the pad by its instance id,
  // so the index has to be translated for the events below.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
  EXPECT_EQ(platform::ReadPad(), 0);
  for (Uint8 button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_DPAD_LEFT}) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.which = id;
    event.cbutton.button = button;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event.type = SDL_CONTROLLERBUTTONUP;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  EXPECT_EQ(platform::ProcessMessages(), 0);
  // Both taps fall in the same frame and are combined: 16 for the A button and 2 for left, 18 in
  // all.
  EXPECT_EQ(platform::ReadPad(), (1 << 4) | 2);  // button 1 and left
  EXPECT_EQ(platform::ProcessMessages(), 0);
  EXPECT_EQ(platform::ReadPad(), 0);
  // The removal is also a message, so one more pass lets the layer take note of it before the
  // platform is shut down.
  SDL_JoystickDetachVirtual(device);
  EXPECT_EQ(platform::ProcessMessages(), 0);
}

TEST_F(InputTest, InjectedCloseEndsTheLoop) {
  platform::InjectedInput input;
  platform::InjectInput(input);
  // An injected input without the request must let the loop go on, so the failure below can only
  // come from closeRequest.
  EXPECT_EQ(platform::ProcessMessages(), 0);
  input.closeRequest = true;
  platform::InjectInput(input);
  EXPECT_NE(platform::ProcessMessages(), 0);
}

// ------------------------------------------------------------ start-up

class StartUpTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
      const char* value = std::getenv(name);
      // The value is copied because a later setenv may invalidate the pointer from getenv. The
      // flag keeps a variable that was unset apart from one set to nothing.
      saved_.push_back({name, value != nullptr ? value : "", value != nullptr});
    }
  }
  void TearDown() override {
    // Some tests have ended the platform already or never got it started, so EndPlatform has to
    // accept being called when nothing runs.
    platform::EndPlatform();
    platform::SelectBackend(platform::Backend::Window);
    for (const Saved& s : saved_) {
      if (s.present) {
        setenv(s.name.c_str(), s.value.c_str(), 1);
      } else {
        unsetenv(s.name.c_str());
      }
    }
    ScratchDirTest::TearDown();
  }
  struct Saved {
    std::string name;
    std::string value;
    bool present;
  };
  std::vector<Saved> saved_;
};

TEST_F(StartUpTest, WindowWithoutADisplayFailsCleanly) {
  struct Case {
    const char* display;  // null = unset
    const char* driver;
  };
  // No display at all, and displays SDL would "open" on drivers nobody sees.
  for (const Case& c :
       {Case{nullptr, nullptr}, Case{":98765", "offscreen"}, Case{":98765", "dummy"}}) {
    // Cleared in every round, as a Wayland session on the test machine would otherwise offer a
    // display. The other two variables are set or unset each time so that nothing carries over
    // from the case before.
    unsetenv("WAYLAND_DISPLAY");
    if (c.display != nullptr) {
      setenv("DISPLAY", c.display, 1);
    } else {
      unsetenv("DISPLAY");
    }
    if (c.driver != nullptr) {
      setenv("SDL_VIDEODRIVER", c.driver, 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
    platform::SelectBackend(platform::Backend::Window);
    EXPECT_EQ(platform::InitPlatform(), -1) << (c.driver ? c.driver : "no display");
    EXPECT_FALSE(platform::PlatformRunning());
    // After a failed start, message processing must report an end, or a loop that runs while it
    // returns 0 would spin without a window.
    EXPECT_NE(platform::ProcessMessages(), 0);
    EXPECT_NE(platform::ClearScreen(), 0);
    // The window backend without a display cannot ask either.
    EXPECT_EQ(platform::AskYesNo("Full screen?", "Screen"), 0);
  }
}

TEST_F(StartUpTest, HeadlessNeverBlocksOnMessageBoxes) {
  platform::SelectBackend(platform::Backend::Headless);
  ASSERT_EQ(platform::InitPlatform(), 0);
  EXPECT_EQ(platform::AskYesNo("Full screen?", "Screen"), 0);
  platform::ShowMessage("please end the game", "read error");
  platform::EndPlatform();
  std::string log = ReadFile("Log.txt");
  // The text is passed first and the title second, but the log line puts the title in front.
  EXPECT_NE(log.find("read error: please end the game"), std::string::npos) << log;
}

TEST_F(StartUpTest, RestartsCleanly) {
  platform::SelectBackend(platform::Backend::Headless);
  // State that EndPlatform leaves behind would only show at a later start, hence several rounds in
  // one process.
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(platform::InitPlatform(), 0);
    EXPECT_TRUE(platform::PlatformRunning());
    EXPECT_EQ(platform::ProcessMessages(), 0);
    EXPECT_EQ(platform::ClearScreen(), 0);
    EXPECT_EQ(platform::SetDrawTargetBack(), 0);
    EXPECT_EQ(platform::PresentFrame(), 0);
    EXPECT_EQ(platform::EndPlatform(), 0);
    EXPECT_FALSE(platform::PlatformRunning());
  }
}

}  // namespace
