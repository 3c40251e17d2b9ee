// Closing the window in every kind of scene: the golden whole-game replay
// (and, for what it never does, a pause or a death) with a close request
// added at a frame of that scene. The run ends at that frame with exit
// status 0, and the last frame it traced is in the scene under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/trace_fields.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReplays = fs::path(PELUNE_TEST_FIXTURES).parent_path() / "replays";

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The rules of a replay script cut short before frame `end`: nothing the
// script does later (a press that would answer a pause menu) comes.
std::string Before(const std::string& script, long long end) {
  std::istringstream in(script);
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    const std::string frames = line.substr(0, space);
    const size_t dash = frames.find('-');
    const long long first = std::stoll(frames.substr(0, dash));
    long long last = dash == std::string::npos ? first : std::stoll(frames.substr(dash + 1));
    if (first >= end) continue;
    last = std::min(last, end - 1);
    out += std::to_string(first) + "-" + std::to_string(last) + line.substr(space) + "\n";
  }
  return out;
}

// The scene of each frame of the golden replay, from its reference trace.
// grep picks the one field out of the 90 MB of lines: parsing them all here
// took most of a minute per case under the sanitizers.
const std::vector<int>& GoldenScenes() {
  static const std::vector<int> scenes = [] {
    std::vector<int> out;
    const std::string command =
        "xz -dc '" + (kReplays / "whole_game.trace.xz").string() + "' | grep -o '\"scene\":[0-9]*'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 64> field{};
    while (std::fgets(field.data(), field.size(), pipe.get()) != nullptr) {
      const char* colon = std::strchr(field.data(), ':');
      if (colon != nullptr) out.push_back(std::atoi(colon + 1));
    }
    return out;
  }();
  return scenes;
}

// The scene of each frame of another replay, from one run of it.
const std::vector<int>& ScenesOf(const std::string& replay, int stage) {
  static std::map<std::string, std::vector<int>> runs;
  std::vector<int>& scenes = runs[replay];
  if (!scenes.empty()) return scenes;
  ScratchDir dir;
  const ProgramRun run =
      RunPelune({"--headless", "--logic-only", "--seed", "1", "--data", PELUNE_CONTENT_DIR,
                 "--stage", std::to_string(stage), "--replay", (kReplays / replay).string(),
                 "--trace-state", (dir / "t.jsonl").string(), "--frames", "40000"},
                dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const std::string& line : ReadLines(dir / "t.jsonl"))
    scenes.push_back(static_cast<int>(TraceNumber(line, "scene")));
  return scenes;
}

struct CloseCase {
  const char* name;
  int scene;          // the scene the golden replay is in when the input comes
  int into;           // frames into its first stretch long enough (else the longest one's end)
  const char* press;  // an input at that frame ("" for none)
  int after;          // frames from then to the close
  int closedIn;       // the scene of the last traced frame
  // Another replay than the golden one, and the stage it starts in.
  const char* replay = nullptr;
  int stage = -1;
};

std::ostream& operator<<(std::ostream& out, const CloseCase& c) { return out << c.name; }

class WindowClose : public testing::TestWithParam<CloseCase> {};

TEST_P(WindowClose, EndsAtTheNextFrameWithStatusZero) {
  const CloseCase& c = GetParam();
  const std::vector<int>& scenes =
      c.replay == nullptr ? GoldenScenes() : ScenesOf(c.replay, c.stage);
  ASSERT_GT(scenes.size(), 1000u) << "the replay's scenes did not read";
  // The first stretch of the scene long enough to hold the case, or else the
  // end of the longest one.
  long long frame = -1, longestEnd = -1;
  size_t longest = 0;
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (scenes[i] != c.scene || (i > 0 && scenes[i - 1] == c.scene)) continue;
    size_t last = i;
    while (last + 1 < scenes.size() && scenes[last + 1] == c.scene) ++last;
    if (last - i > static_cast<size_t>(c.into + c.after + 2)) {
      frame = static_cast<long long>(i) + c.into;
      break;
    }
    if (last - i + 1 > longest) {
      longest = last - i + 1;
      longestEnd = static_cast<long long>(last);
    }
  }
  if (frame < 0) frame = longestEnd;
  ASSERT_GE(frame, 0) << "the golden replay never reaches scene " << c.scene;
  // The trace line of frame F shows the scene that frame left, so the input
  // at F meets the scene of line F - 1.
  const long long press = frame + 1;
  const long long close = press + c.after;
#ifdef PELUNE_SANITIZED
  // The late scenes take minutes to reach under the sanitizers; the normal
  // build closes in every one.
  if (close > 20000) GTEST_SKIP() << "left to the normal build";
#endif

  ScratchDir dir;
  const std::string script = c.replay == nullptr ? "whole_game.txt" : c.replay;
  std::string replay = Before(ReadText(kReplays / script), press);
  if (*c.press != '\0') replay += std::to_string(press) + " " + c.press + "\n";
  replay += std::to_string(close) + " CLOSE\n";
  dir.Write("r.txt", replay);
  std::vector<std::string> args = {"--headless", "--logic-only", "--seed",
                                   "1",          "--data",       PELUNE_CONTENT_DIR};
  if (c.stage >= 0) args.insert(args.end(), {"--stage", std::to_string(c.stage)});
  args.insert(args.end(),
              {"--replay", (dir / "r.txt").string(), "--frames", std::to_string(close + 100),
               "--trace-state", (dir / "t.jsonl").string()});
  const ProgramRun run = RunPelune(args, dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = ReadLines(dir / "t.jsonl");
  ASSERT_EQ(static_cast<long long>(lines.size()), close);
  EXPECT_EQ(TraceNumber(lines.back(), "scene"), c.closedIn);
}

// Pauses come from Esc during play; the golden replay never pauses (and its
// presses after the Esc are left out, so that none answers the menu).
const CloseCase kCases[] = {
    {"Splash", 2, 30, "", 0, 2},
    {"Title", 3, 30, "", 0, 3},
    {"OpeningTalk", 9, 40, "", 0, 9},
    {"StageLoad", 4, 0, "", 0, 4},
    {"StageTalk", 11, 40, "", 0, 11},
    {"StagePlay", 7, 300, "", 0, 7},
    {"BossApproach", 18, 10, "", 0, 18},
    {"BossTalk", 13, 40, "", 0, 13},
    {"BossFight", 19, 200, "", 0, 19},
    {"BossDefeatTalk", 15, 40, "", 0, 15},
    {"NextStage", 22, 0, "", 0, 22},
    {"FadeOut", 23, 100, "", 0, 23},
    {"ShooterTalk", 33, 40, "", 0, 33},
    {"ShooterPlay", 35, 600, "", 0, 35},
    {"ShooterBossFight", 39, 200, "", 0, 39},
    {"ShooterDefeatTalk", 37, 40, "", 0, 37},
    {"EpilogueOneTalk", 41, 40, "", 0, 41},
    {"ShooterFadeOut", 42, 100, "", 0, 42},
    {"EpilogueTwoTalk", 17, 40, "", 0, 17},
    {"Ending", 24, 200, "", 0, 24},
    {"PauseInPlay", 7, 300, "ESC", 5, 28},
    {"PauseInTalk", 11, 40, "ESC", 5, 27},
    {"PauseInBossFight", 19, 200, "ESC", 5, 29},
    {"PauseInShooter", 35, 600, "ESC", 5, 43},
    // The golden replay never dies: a play of the second stage that loses
    // its boss fight four times.
    {"Restart", 6, 0, "", 0, 6, "stage2_boss_deaths.txt", 1},
    {"GameOver", 25, 100, "", 0, 25, "stage2_boss_deaths.txt", 1},
};

INSTANTIATE_TEST_SUITE_P(Scenes, WindowClose, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CloseCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
