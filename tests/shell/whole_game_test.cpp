// The whole game in one replay: boot, title, the four side stages and their
// bosses, the shooting stage and its boss, both epilogues, the ending, the
// title again and its end item. The replay (tests/replays/whole_game.txt)
// was played by the scripted player; the trace it gives is pinned by its
// hash, and the reference trace beside it names the first frame and field
// where a run departs from it.
//
// When a change of the game's behaviour is intended, remake all three with
// scripts/remake-golden.sh in the same commit and say why in its message.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/trace_fields.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReplays = fs::path(PELUNE_TEST_FIXTURES).parent_path() / "replays";
const fs::path kReplay = kReplays / "whole_game.txt";
constexpr long long kFrames = 87559;  // the frame of the end item ends the run

std::string Output(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 65536> buffer{};
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
    out.append(buffer.data(), n);
  return out;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// The top-level "key":value pieces of a trace line, in order.
std::vector<std::string> TopLevelFields(const std::string& line) {
  std::vector<std::string> fields;
  int depth = 0;
  bool inString = false;
  size_t start = 1;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inString) {
      if (c == '\\') ++i;
      if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') --depth;
    if ((c == ',' && depth == 1) || (c == '}' && depth == 0)) {
      fields.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

std::string Shortened(const std::string& s) {
  return s.size() <= 300 ? s : s.substr(0, 300) + "...";
}

// Where `trace` first departs from the reference: the frame, the field and
// both values.
std::string FirstDifference(const fs::path& trace) {
  const std::vector<std::string> reference = [&] {
    std::vector<std::string> lines;
    std::string text = Output("xz -dc '" + (kReplays / "whole_game.trace.xz").string() + "'");
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = text.find('\n', at);
      lines.push_back(text.substr(at, end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return lines;
  }();
  const std::vector<std::string> lines = ReadLines(trace);
  if (reference.empty()) return "the reference trace could not be read (is xz installed?)";
  for (size_t f = 0; f < lines.size() && f < reference.size(); ++f) {
    if (lines[f] == reference[f]) continue;
    const auto got = TopLevelFields(lines[f]), want = TopLevelFields(reference[f]);
    for (size_t k = 0; k < got.size() && k < want.size(); ++k) {
      if (got[k] != want[k])
        return "first difference at frame " + std::to_string(f) + ": " + Shortened(got[k]) +
               " where the reference has " + Shortened(want[k]);
    }
    return "first difference at frame " + std::to_string(f) + " (the fields themselves)";
  }
  return "the traces agree for " + std::to_string(std::min(lines.size(), reference.size())) +
         " frames; this run has " + std::to_string(lines.size()) + ", the reference " +
         std::to_string(reference.size());
}

// The scenes in the order they came, each run of one scene once.
std::vector<int> SceneSequence(const std::vector<std::string>& lines) {
  std::vector<int> scenes;
  for (const std::string& line : lines) {
    const int scene = static_cast<int>(TraceNumber(line, "scene"));
    if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
  }
  return scenes;
}

// The game as a player meets it: a side stage is its load (4), the map
// (10), its talk (11, 5), play (7), the boss approach (18), the boss talk
// (13), the fight (19), the defeat talk (14, 15) and the fade to the next
// stage (23, 22).
std::vector<int> ExpectedScenes() {
  std::vector<int> scenes = {1, 2, 3, 8, 9};  // boot, splash, title, opening
  for (int stage = 0; stage < 4; ++stage)
    scenes.insert(scenes.end(), {4, 10, 11, 5, 7, 18, 13, 19, 14, 15, 23, 22});
  // The shooting stage, its boss and talks, the epilogues and the ending,
  // then the title again and its end item.
  scenes.insert(scenes.end(), {1,  30, 31, 32, 33, 35, 38, 39, 36, 37, 42, 22, 40,
                               41, 23, 22, 16, 17, 23, 22, 24, 1,  2,  3,  26});
  return scenes;
}

class WholeGame : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory_symlink(fs::path(PELUNE_CONTENT_DIR) / "dat", dir_ / "dat");
  }

  // Plays the golden replay with these options and returns its trace.
  std::vector<std::string> Play(std::vector<std::string> options) {
    std::vector<std::string> args = {"--headless",
                                     "--seed",
                                     "1",
                                     "--replay",
                                     kReplay.string(),
                                     "--trace-state",
                                     (dir_ / "trace.jsonl").string()};
    args.insert(args.end(), options.begin(), options.end());
    const ProgramRun run = RunPelune(args, dir_.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ReadLines(dir_ / "trace.jsonl");
  }

  void ExpectTheGolden(const std::vector<std::string>& lines) {
    const std::string hash =
        Trimmed(Output("sha256sum < '" + (dir_ / "trace.jsonl").string() + "' | cut -d' ' -f1"));
    std::ifstream in(kReplays / "whole_game.sha256");
    std::string golden;
    in >> golden;
    ASSERT_EQ(hash.size(), 64u) << "sha256sum gave no hash";
    EXPECT_EQ(hash, golden) << FirstDifference(dir_ / "trace.jsonl");
    EXPECT_EQ(static_cast<long long>(lines.size()), kFrames)
        << FirstDifference(dir_ / "trace.jsonl");
  }

  ScratchDir dir_;
};

// Drawn as a player sees it, with no option beyond those the replay needs.
// Under the sanitizers the same run without drawing stands in (the same
// trace, a tenth of the time).
TEST_F(WholeGame, ReplayPlaysTheGameToTheEndAndMatchesTheGoldenTrace) {
#ifdef PELUNE_SANITIZED
  const std::vector<std::string> lines = Play({"--logic-only"});
#else
  const std::vector<std::string> lines = Play({});
#endif
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(SceneSequence(lines), ExpectedScenes());

  // Each boss fight (19 for the side stages, 39 for the shooting stage)
  // begins with the boss at full hit points and ends with it below zero.
  std::vector<std::pair<int, int>> fights;  // scene, stage
  for (size_t i = 0; i < lines.size(); ++i) {
    const int scene = static_cast<int>(TraceNumber(lines[i], "scene"));
    if (scene != 19 && scene != 39) continue;
    const int stage = static_cast<int>(TraceNumber(lines[i], "stage"));
    if (fights.empty() || fights.back() != std::make_pair(scene, stage)) {
      fights.emplace_back(scene, stage);
      EXPECT_EQ(TraceNumber(lines[i], "hp", "boss"), TraceNumber(lines[i], "maxHp", "boss"))
          << "frame " << i;
      EXPECT_GT(TraceNumber(lines[i], "maxHp", "boss"), 0) << "frame " << i;
    }
    const bool last = i + 1 == lines.size() || TraceNumber(lines[i + 1], "scene") != scene;
    if (last) {
      EXPECT_LT(TraceNumber(lines[i], "hp", "boss"), 0) << "fight ending at frame " << i;
    }
  }
  const std::vector<std::pair<int, int>> expectedFights = {
      {19, 0}, {19, 1}, {19, 2}, {19, 3}, {39, 4}};
  EXPECT_EQ(fights, expectedFights);

  // The scores the game ends with: the side stages' (kept until the reset
  // before the shooting stage) and the shooting stage's (until the
  // epilogue). Golden figures of this replay: remade with it.
  double sideScore = -1, shooterScore = -1;
  for (size_t i = 1; i < lines.size(); ++i) {
    const int scene = static_cast<int>(TraceNumber(lines[i], "scene"));
    const int stage = static_cast<int>(TraceNumber(lines[i], "stage"));
    if (scene == 1 && stage == 4 && sideScore < 0)
      sideScore = TraceNumber(lines[i - 1], "score", "player");
    if (scene == 40 && shooterScore < 0) shooterScore = TraceNumber(lines[i], "score", "player");
  }
  EXPECT_EQ(sideScore, 76729);
  EXPECT_EQ(shooterScore, 38260);
  ExpectTheGolden(lines);
}

// The logic alone, no drawing at all: the same trace.
TEST_F(WholeGame, LogicOnlyRunGivesTheSameTrace) { ExpectTheGolden(Play({"--logic-only"})); }

// A real window (under a virtual X server, sound through the dummy driver)
// plays the same game as the headless back buffer: the first stage and its
// boss fight, frame for frame.
TEST_F(WholeGame, WindowPlaysTheSameFramesAsHeadless) {
#ifdef PELUNE_SANITIZED
  GTEST_SKIP() << "the window is left to the normal build";
#endif
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  constexpr int kWindowFrames = 11000;
  const std::string command =
      "cd '" + dir_.path().string() + "' && SDL_AUDIODRIVER=dummy xvfb-run -a '" +
      std::string(PELUNE_BINARY) + "' --windowed --unpaced --seed 1 --frames " +
      std::to_string(kWindowFrames) + " --replay '" + kReplay.string() +
      "' --trace-state window.jsonl >window.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << dir_.Read("window.log");
  const std::vector<std::string> window = ReadLines(dir_ / "window.jsonl");
  ASSERT_EQ(window.size(), static_cast<size_t>(kWindowFrames));
  // Far enough to hold the first boss fight.
  EXPECT_EQ(TraceNumber(window.back(), "scene"), 19);
  const std::string reference = Output("xz -dc '" + (kReplays / "whole_game.trace.xz").string() +
                                       "' | head -n " + std::to_string(kWindowFrames));
  std::string joined;
  for (const std::string& line : window) joined += line + "\n";
  EXPECT_TRUE(joined == reference) << FirstDifference(dir_ / "window.jsonl");
}

}  // namespace
