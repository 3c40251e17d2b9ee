/*
 * Checks that replay text turns into the input of single frames, that recorded input comes back
 * unchanged, and that program options are read or refused. Text goes through ParseReplay into a
 * script, and FrameInput then answers for one frame at a time. The round trip runs the other way
 * first: a ReplayRecorder is fed frame by frame, and its Text is parsed like a file written by
 * hand. Both parsers report failure through an ok flag and an error text, so the tests assert ok
 * before they use the result.
 */
#include "shell/replay.h"

#include <gtest/gtest.h>

#include "shell/command_line.h"

namespace {

TEST(ReplayScript, RulesCoverTheirFramesAndOverlap) {
  // Rules need not come in frame order. A lone number covers one frame, and a range includes both
  // of its ends: 200-319 still holds at 319 and is over at 320.
  const ReplayParse parsed = ParseReplay(
      "# a comment\n"
      "\n"
      "130 Z\n"
      "200-319 RIGHT   # hold right\n"
      "260 Z+X\n"
      "5 PAD3+PAD15\n"
      "9 CLOSE\n",
      "t");
  ASSERT_TRUE(parsed.ok) << parsed.error;
  const ReplayScript& s = parsed.script;
  EXPECT_EQ(s.FrameInput(130).keys[platform::kKeyZ], 1);
  EXPECT_EQ(s.FrameInput(129).keys[platform::kKeyZ], 0);
  EXPECT_EQ(s.FrameInput(131).keys[platform::kKeyZ], 0);
  EXPECT_EQ(s.FrameInput(200).keys[platform::kKeyRight], 1);
  EXPECT_EQ(s.FrameInput(319).keys[platform::kKeyRight], 1);
  EXPECT_EQ(s.FrameInput(320).keys[platform::kKeyRight], 0);
  // Frame 260 has its own rule and also lies inside 200-319. The two are merged, so RIGHT stays
  // down beside Z and X.
  const auto both = s.FrameInput(260);
  EXPECT_EQ(both.keys[platform::kKeyZ], 1);
  EXPECT_EQ(both.keys[platform::kKeyX], 1);
  EXPECT_EQ(both.keys[platform::kKeyRight], 1);
  // PADn sets bit n of the pad value: 8 for PAD3 plus 32768 for PAD15 gives 32776.
  EXPECT_EQ(s.FrameInput(5).pad, (1 << 3) | (1 << 15));
  EXPECT_TRUE(s.FrameInput(9).closeRequest);
  EXPECT_FALSE(s.FrameInput(8).closeRequest);
}

TEST(ReplayScript, MalformedLinesNameTheLine) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"1 Z\nZ 10\n", "t:2:"}, {"10-5 Z\n", "t:1:"}, {"10 Q\n", "t:1:"},
      {"10\n", "t:1:"},        {"10 Z X\n", "t:1:"}, {"-3 Z\n", "t:1:"},
      {"1-2-3 Z\n", "t:1:"},   {"1 Z+\n", "t:1:"},   {"1 z\n", "t:1:"},
  };
  for (const auto& c : cases) {
    const ReplayParse parsed = ParseReplay(c.text, "t");
    EXPECT_FALSE(parsed.ok) << c.text;
    // The search may match only at position 0, so this is a prefix test: source name, then a line
    // number counted from 1.
    EXPECT_EQ(parsed.error.rfind(c.expected, 0), 0u) << c.text << " -> " << parsed.error;
  }
}

TEST(ReplayScript, RecordingReplaysToTheSameInput) {
  // A made-up run of device states.
  auto state = [](long long f, char keys[256], int& pad, bool& close) {
    // Z has a lone frame and a run of four, both inside the longer run of RIGHT, so runs of
    // different keys overlap.
    keys[platform::kKeyZ] = (f == 3 || (f >= 10 && f < 14)) ? 1 : 0;
    keys[platform::kKeyRight] = (f >= 2 && f <= 30) ? 1 : 0;
    keys[platform::kKeyEscape] = f == 40 ? 1 : 0;
    pad = (f >= 5 && f < 8) ? (1 << 4) | (1 << 12) : 0;
    close = f == 41;
  };
  ReplayRecorder recorder;
  for (long long f = 0; f <= 41; ++f) {
    char keys[256] = {};
    int pad = 0;
    bool close = false;
    state(f, keys, pad, close);
    recorder.Record(f, keys, pad, close);
  }
  const ReplayParse parsed = ParseReplay(recorder.Text(), "rec");
  ASSERT_TRUE(parsed.ok) << parsed.error;
  for (long long f = 0; f <= 45; ++f) {
    char keys[256] = {};
    int pad = 0;
    bool close = false;
    // Frames 42 to 45 lie past the recording and expect no input, which catches a key or close
    // request that sticks.
    if (f <= 41) state(f, keys, pad, close);
    const auto in = parsed.script.FrameInput(f);
    for (int k : {platform::kKeyZ, platform::kKeyRight, platform::kKeyEscape})
      EXPECT_EQ(in.keys[k], keys[k]) << "frame " << f << " key " << k;
    EXPECT_EQ(in.pad, pad) << f;
    EXPECT_EQ(in.closeRequest, close) << f;
  }
  // One line per unbroken run of one input.
  EXPECT_NE(recorder.Text().find("\n2-30 RIGHT\n"), std::string::npos) << recorder.Text();
  EXPECT_NE(recorder.Text().find("\n3 Z\n"), std::string::npos);
}

TEST(CommandLine, OptionsAndTheirErrors) {
  const char* good[] = {"pelune",       "--headless", "--frames",     "300",           "--seed",
                        "42",           "--data",     "somewhere",    "--trace-state", "t.jsonl",
                        "--screenshot", "12:a.png",   "--screenshot", "0:b:c.png",     "--replay",
                        "r.txt",        "--record",   "o.txt",        "--windowed"};
  const ParseResult r = ParseCommandLine(sizeof good / sizeof *good, good);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_TRUE(r.options.unpaced);
  EXPECT_EQ(r.options.frames, 300);
  EXPECT_EQ(*r.options.seed, 42u);
  EXPECT_EQ(r.options.dataDir, "somewhere");
  ASSERT_EQ(r.options.screenshots.size(), 2u);
  EXPECT_EQ(r.options.screenshots[1].first, 0);
  // Only the first colon splits the argument: "0:b:c.png" is frame 0 and file "b:c.png".
  EXPECT_EQ(r.options.screenshots[1].second, "b:c.png");
  EXPECT_EQ(r.options.screen, RunOptions::Screen::Windowed);

  const std::vector<std::vector<const char*>> bad = {
      {"pelune", "--bogus"},
      {"pelune", "--frames"},
      {"pelune", "--frames", "x"},
      {"pelune", "--frames", "-1"},
      {"pelune", "--seed", "1.5"},
      {"pelune", "--screenshot", "12"},
      {"pelune", "--screenshot", "a:b.png"},
      {"pelune", "--screenshot", "3:"},
      {"pelune", "--data"},
  };
  for (const auto& args : bad) {
    const ParseResult b = ParseCommandLine(static_cast<int>(args.size()), args.data());
    EXPECT_FALSE(b.ok) << args.back();
  }
}

}  // namespace
