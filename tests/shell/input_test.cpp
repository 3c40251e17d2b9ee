/*
 * Feeds made-up keyboard and pad states, one frame at a time, through the input counters and
 * checks the count each logical button then reads. A key or pad bit raises its run by one per
 * frame held, the two runs merge in a pad slot, and KeyConfig says which slot a button reads. All
 * of this lives in globals, so they are put back before each test and, inside table-driven tests,
 * before each case.
 */
#include "shell/input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// Restoring the key configuration matters as much as clearing the counters: one test below leaves
// a bad slot in it.
class InputCounters : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(KeyCount, 0, sizeof KeyCount);
    std::memset(PadCount, 0, sizeof PadCount);
    SetDefaultKeyConfig();
  }
  // One frame with the given keys down and pad bits set.
  void Frame(std::vector<int> keysDown, int pad = 0) {
    char keys[256] = {};
    for (int k : keysDown) keys[k] = 1;
    // Keys are stepped before the pad, and the tests read the merged count only after both.
    StepKeyCounts(keys);
    StepPadCounts(pad);
  }
};

TEST_F(InputCounters, HoldingCountsUpAndReleaseResets) {
  std::vector<int> seen;
  for (int f = 0; f < 3; ++f) {
    Frame({platform::kKeyZ});
    seen.push_back(ButtonCount(ButtonAttack));
  }
  Frame({});
  seen.push_back(ButtonCount(ButtonAttack));
  Frame({platform::kKeyZ});
  seen.push_back(ButtonCount(ButtonAttack));
  // A count of 1 marks the frame of a press. After the release the next press starts at 1 again,
  // not at 4.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1}));
}

TEST_F(InputCounters, OnlyAStateOfExactlyOneIsDown) {
  char keys[256] = {};
  // Set by hand because Frame only writes 1. A plain nonzero test in the counter would take this 2
  // for a held key.
  keys[platform::kKeyZ] = 2;
  StepKeyCounts(keys);
  EXPECT_EQ(KeyCount[platform::kKeyZ], 0);
}

// Each logical button reads its default slot and the key merged into it.
TEST_F(InputCounters, DefaultKeysReachTheirButtons) {
  struct Case {
    int key;
    Button button;
    int slot;
  };
  const Case cases[] = {
      {platform::kKeyDown, ButtonDown, 0},     {platform::kKeyLeft, ButtonLeft, 1},
      {platform::kKeyRight, ButtonRight, 2},   {platform::kKeyUp, ButtonUp, 3},
      {platform::kKeyZ, ButtonAttack, 4},      {platform::kKeyLeftControl, ButtonSub, 5},
      {platform::kKeyX, ButtonJump, 6},        {platform::kKeyLeftShift, ButtonSpare, 7},
      {platform::kKeyEscape, ButtonPause, 10},
  };
  for (const Case& c : cases) {
    SetUp();
    Frame({c.key});
    EXPECT_EQ(ButtonCount(c.button), 1) << c.slot;
    EXPECT_EQ(PadCount[c.slot], 1) << c.slot;
    // Also checks that a key reaches no other button, with the slot telling the cases apart.
    for (const Case& other : cases) {
      if (other.slot != c.slot) {
        EXPECT_EQ(ButtonCount(other.button), 0) << c.slot;
      }
    }
  }
}

// The keyboard merges into the pad counter with max(): the longer run wins.
TEST_F(InputCounters, KeyboardAndPadMergeByTheLongerRun) {
  struct Step {
    bool key, pad;
    int expected;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const int attackBit = 1 << 4;
  // In the fourth case the pad runs 1, 2, 0, 0 and the key 0, 1, 2, 3, so the larger is 1, 2, 2,
  // 3: the count pauses at 2 but never drops back to 1, which would read as a new press.
  const Case cases[] = {
      {"pad held, then Z too: no second press",
       {{false, true, 1}, {true, true, 2}, {true, true, 3}}},
      {"Z held, then pad too", {{true, false, 1}, {true, true, 2}}},
      {"release one of the two: the count runs on",
       {{true, true, 1}, {true, true, 2}, {false, true, 3}, {false, true, 4}}},
      {"pad released while Z held: key's run shows",
       {{false, true, 1}, {true, true, 2}, {true, false, 2}, {true, false, 3}}},
      {"both released", {{true, true, 1}, {false, false, 0}, {true, false, 1}}},
  };
  for (const Case& c : cases) {
    // The first case ends with both held at 3; without a reset the next would begin at 4.
    SetUp();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      Frame(s.key ? std::vector<int>{platform::kKeyZ} : std::vector<int>{}, s.pad ? attackBit : 0);
      EXPECT_EQ(ButtonCount(ButtonAttack), s.expected) << c.name << ", frame " << i;
    }
  }
}

TEST_F(InputCounters, PadBitsFollowTheirSlots) {
  // Bits 0 and 15 are the two ends of the table. Only bit 0 stays down for the second frame.
  Frame({}, (1 << 0) | (1 << 15));
  Frame({}, (1 << 0));
  EXPECT_EQ(PadCount[0], 2);
  EXPECT_EQ(PadCount[15], 0);
  EXPECT_EQ(PadCount[1], 0);
}

// Gives an empty string when there is no log.
std::string ReadLog() {
  std::ifstream log("Log.txt", std::ios::binary);
  std::stringstream text;
  text << log.rdbuf();
  return text.str();
}

TEST_F(InputCounters, SlotsOutsideTheTableAreLoggedAndRefused) {
  // The log starts afresh with a run's first line: write one before measuring.
  platform::WriteLog("input test\n");
  const size_t logBefore = ReadLog().size();
  // Valid slots are 0 to 15, so -1 and 16 are the nearest values outside.
  for (int slot : {-1, 16, 100}) EXPECT_EQ(CheckStatePad(slot), -1) << slot;
  EXPECT_EQ(CheckStatePad(0), 0);
  EXPECT_EQ(CheckStatePad(15), 0);
  // A bad configuration entry is refused on every read, and merging skips it.
  KeyConfig[ButtonAttack] = 99;
  Frame({platform::kKeyZ});
  EXPECT_EQ(ButtonCount(ButtonAttack), -1);
  const std::string added = ReadLog().substr(logBefore);
  const std::string message = "CheckStatePadに渡した値が不正です\n";
  size_t count = 0;
  for (size_t at = added.find(message); at != std::string::npos; at = added.find(message, at + 1))
    ++count;
  // Three refused slots above and one ButtonCount make four, so the merge in Frame must pass over
  // slot 99 without logging.
  EXPECT_EQ(count, 4u);
}

}  // namespace
