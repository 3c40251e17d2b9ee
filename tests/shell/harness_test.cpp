// The program driven from outside, as tools and people drive it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

// Text looked for anywhere in a trace line. The quotes and colon are part of each entry, so
// "state" is not satisfied by "bgmState" or "stageState", and a trailing bracket or brace also
// fixes that the value is a list or an object. Neither nesting nor order is checked: a key that
// stands in several objects passes if one of them has it.
const char* const kTraceKeys[] = {
    "\"f\":",
    "\"scene\":",
    "\"stage\":",
    "\"sceneFrame\":",
    "\"brightness\":",
    "\"bgmState\":",
    "\"music\":",
    "\"sounds\":[",
    "\"player\":{",
    "\"state\":",
    "\"pose\":",
    "\"x\":",
    "\"vx\":",
    "\"life\":",
    "\"maxLife\":",
    "\"lives\":",
    "\"score\":",
    "\"combo\":",
    "\"jumpCount\":",
    "\"comboStep\":",
    "\"facingRight\":",
    "\"stateTimer\":",
    "\"charge\":",
    "\"attack\":{",
    "\"active\":",
    "\"kind\":",
    "\"frame\":",
    "\"duration\":",
    "\"power\":",
    "\"camera\":[",
    "\"section\":",
    "\"stageState\":",
    "\"sectionCleared\":",
    "\"enemies\":[",
    "\"enemyBullets\":",
    "\"groups\":",
    "\"boss\":{",
    "\"hp\":",
    "\"maxHp\":",
    "\"pattern\":",
    "\"hitTimer\":",
    "\"bossBullets\":",
    "\"bossGroupState\":",
    "\"strike\":",
    "\"effects\":",
    "\"shots\":",
    "\"dialogue\":{",
    "\"line\":",
    "\"charPos\":",
    "\"shownLine\":",
};

TEST(Harness, HeadlessRunWritesATraceLineAndAPacerLinePerFrame) {
  ScratchDir dir;
  const ProgramRun run = RunPelune(
      {"--headless", "--frames", "300", "--seed", "7", "--trace-state", "t.jsonl"}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = ReadLines(dir / "t.jsonl");
  ASSERT_EQ(lines.size(), 300u);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Searching backwards from position 0 makes this a starts-with test. The comma ends the
    // number, so for frame 7 a line beginning {"f":70, does not pass.
    ASSERT_EQ(line.rfind("{\"f\":" + std::to_string(i) + ",", 0), 0u) << line;
    // A closing brace at the end shows the line was written whole and not cut off when the program
    // ended.
    ASSERT_EQ(line.back(), '}');
    for (const char* key : kTraceKeys) ASSERT_NE(line.find(key), std::string::npos) << key;
  }
  const auto pacer = ReadLines(dir / "txt.txt");
  ASSERT_EQ(pacer.size(), 300u);
  EXPECT_EQ(pacer[0], "0:0");
  // Only the number before the colon is fixed here: it has gone from 0 to 1 by frame 61. What
  // follows the colon is left open.
  EXPECT_EQ(pacer[61].rfind("1:", 0), 0u);
}

TEST(Harness, FrameTimesHaveALinePerFrameWithTheTracedScene) {
  // The drawn run and the logic-only run: both profile every frame, and only
  // the drawn one spends anything in drawing calls.
  struct Case {
    bool logicOnly;
    bool drawsSomething;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    ScratchDir dir;
    std::vector<std::string> args = {"--headless",    "--frames", "240",           "--seed", "3",
                                     "--trace-state", "t.jsonl",  "--frame-times", "ft.txt"};
    if (c.logicOnly) args.push_back("--logic-only");
    const ProgramRun run = RunPelune(args, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto trace = ReadLines(dir / "t.jsonl");
    const auto times = ReadLines(dir / "ft.txt");
    ASSERT_EQ(trace.size(), 240u);
    // One more than the frames, for the header. That is why the loop pairs times[i + 1] with
    // trace[i].
    ASSERT_EQ(times.size(), 241u);
    EXPECT_EQ(times[0], "frame scene update_us draw_us paced_us");
    long long drawn = 0;
    long long lastPaced = 0;
    for (size_t i = 0; i < trace.size(); ++i) {
      long long frame = -1, update = -1, draw = -1, paced = -1;
      int scene = -1;
      // All five fields must parse. A short line would otherwise leave some of them at -1 and give
      // misleading failures further down.
      ASSERT_EQ(std::sscanf(times[i + 1].c_str(), "%lld %d %lld %lld %lld", &frame, &scene, &update,
                            &draw, &paced),
                5)
          << times[i + 1];
      // The moments the pacer let the frames go: from 0, never backwards.
      EXPECT_GE(paced, lastPaced);
      if (i == 0) {
        EXPECT_EQ(paced, 0);
      }
      lastPaced = paced;
      EXPECT_EQ(frame, static_cast<long long>(i));
      EXPECT_GE(update, 0);
      EXPECT_GE(draw, 0);
      // Summed over the run because a single drawn frame may round down to 0 microseconds, so no
      // frame is required to show a drawing time of its own.
      drawn += draw;
      // The scene whose work the frame ran: the one the previous frame's
      // trace line left (a scene change takes effect in the next frame).
      const std::string sceneField = "\"scene\":" + std::to_string(scene) + ",";
      // Frame 0 has no earlier trace line to compare with, so its scene is checked against the
      // boot scene's number directly.
      if (i == 0) {
        EXPECT_EQ(scene, 0);
      } else {
        // The comma closing sceneField keeps scene 1 from matching a traced scene 10.
        EXPECT_NE(trace[i - 1].find(sceneField), std::string::npos) << i << " " << times[i + 1];
      }
    }
    // Both directions count: the drawn run needs a sum above 0, and the logic-only run needs
    // exactly 0.
    EXPECT_EQ(drawn > 0, c.drawsSomething) << drawn;
  }
}

TEST(Harness, DataFolderIsTheWorkingDirectory) {
  ScratchDir dir;
  // An empty dat/ is enough for these three frames, so the test needs no real content.
  std::filesystem::create_directories(dir / "content/dat");
  const ProgramRun run = RunPelune(
      {"--headless", "--frames", "3", "--data", "content", "--trace-state", "t.jsonl"}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The pacer and the log are opened by plain relative names, so finding them under content/ shows
  // that the run moved there.
  EXPECT_TRUE(std::filesystem::exists(dir / "content/txt.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir / "content/Log.txt"));
  // Files named on the command line stay where the program was started.
  EXPECT_EQ(ReadLines(dir / "t.jsonl").size(), 3u);
}

TEST(Harness, StageOptionStartsANewGameInThatStage) {
  ScratchDir dir;
  const ProgramRun run = RunPelune(
      {"--headless", "--frames", "3", "--stage", "3", "--trace-state", "t.jsonl"}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = ReadLines(dir / "t.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  // Boot, the reset straight to the stage's load, then the load itself.
  EXPECT_EQ(lines[1].rfind("{\"f\":1,\"scene\":4,\"stage\":3,", 0), 0u) << lines[1];
  // Comparing from the start of the line also fixes the field order f, scene, stage. The stage
  // number appears as it was given, 3 for --stage 3, with no shift by one.
  EXPECT_EQ(lines[2].rfind("{\"f\":2,\"scene\":10,\"stage\":3,", 0), 0u) << lines[2];
}

TEST(Harness, ScreenshotIsAPngOfTheBackBuffer) {
  ScratchDir dir;
  const ProgramRun run =
      RunPelune({"--headless", "--frames", "5", "--screenshot", "2:shot.png"}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string png = dir.Read("shot.png");
  // Must stop the test when it fails: the size reads below index up to byte 23.
  ASSERT_GT(png.size(), 24u);
  // Byte 0 of a PNG signature is not a letter; the name follows in bytes 1 to 3.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // IHDR width and height, big-endian at bytes 16..23.
  auto be32 = [&](size_t at) {
    // The casts matter where char is signed. 640 is stored as 00 00 02 80, and a signed 0x80 would
    // spread its sign over the higher bytes instead of giving 2 * 256 + 128.
    return (unsigned char)png[at] << 24 | (unsigned char)png[at + 1] << 16 |
           (unsigned char)png[at + 2] << 8 | (unsigned char)png[at + 3];
  };
  EXPECT_EQ(be32(16), 640u);
  EXPECT_EQ(be32(20), 480u);
}

TEST(Harness, CloseRequestInAReplayEndsTheRunCleanly) {
  ScratchDir dir;
  dir.Write("r.txt", "# close after a few frames\n10 CLOSE\n");
  const ProgramRun run =
      RunPelune({"--headless", "--replay", "r.txt", "--frames", "100", "--trace-state", "t.jsonl"},
                dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Frames 0 to 9 leave a line each, and the close at frame 10 ends the run before that frame is
  // traced. The limit of 100 is never reached.
  EXPECT_EQ(ReadLines(dir / "t.jsonl").size(), 10u);
}

TEST(Harness, RecordingWritesWhatTheReplayGave) {
  ScratchDir dir;
  // The two lines overlap at frame 4, so the recorder has to keep Z's run whole while other inputs
  // come and go inside it.
  dir.Write("r.txt", "3-5 Z\n4 X+PAD2\n");
  const ProgramRun run = RunPelune(
      {"--headless", "--replay", "r.txt", "--record", "o.txt", "--frames", "8"}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string recorded = dir.Read("o.txt");
  EXPECT_NE(recorded.find("\n3-5 Z\n"), std::string::npos) << recorded;
  // The recording gives each input a line of its own, so X+PAD2 comes back as two. The newlines on
  // both sides demand whole lines: "4 X+PAD2" would not match. Their order in the file is not
  // checked.
  EXPECT_NE(recorded.find("\n4 X\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("\n4 PAD2\n"), std::string::npos) << recorded;
}

TEST(Harness, BadCommandLinesExitWithStatusTwo) {
  ScratchDir dir;
  // The first line is valid and the second is not, so the expected "bad.txt:2:" also shows that
  // lines are counted from 1.
  dir.Write("bad.txt", "1 Z\nnonsense here\n");
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--no-such-option"}, "usage:"},
      {{"--frames", "ten"}, "usage:"},
      {{"--stage", "5"}, "usage:"},
      {{"--stage", "-1"}, "usage:"},
      {{"--headless", "--replay", "bad.txt"}, "bad.txt:2:"},
      {{"--headless", "--replay", "missing.txt"}, "missing.txt"},
      {{"--headless", "--data", "no/such/folder"}, "no/such/folder"},
  };
  // Each case must both exit with 2 and name its trouble on the error stream. Stages are tried
  // just below and above the accepted range; -1, the start value of DirectStartStage, cannot be
  // asked for by hand.
  for (const auto& c : cases) {
    const ProgramRun run = RunPelune(c.args, dir.path());
    EXPECT_EQ(run.exitCode, 2) << c.args[0];
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

TEST(Harness, HelpGoesToStandardOutput) {
  ScratchDir dir;
  const ProgramRun run = RunPelune({"--help"}, dir.path());
  EXPECT_EQ(run.exitCode, 0);
  // Help that was asked for goes to the output stream, unlike the usage text of a bad command
  // line, which the test above finds in the error stream.
  EXPECT_NE(run.out.find("--trace-state"), std::string::npos);
}

TEST(Harness, WithoutADisplayTheWindowedGameSaysSoAndFails) {
  ScratchDir dir;
  // The variables are named without a value to take them out of the program's environment.
  // SDL_VIDEODRIVER is among them because it could select a driver that needs no display.
  const ProgramRun run = RunPelune({"--windowed", "--frames", "1"}, dir.path(),
                                   {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("display"), std::string::npos) << run.err;
}

}  // namespace
