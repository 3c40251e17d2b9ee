// The program run headless through replays over a small content folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/trace_fields.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = PELUNE_TEST_FIXTURES;
const fs::path kReplays = kFixtures.parent_path() / "replays";

// The few trace values these runs look at.
struct TraceFrame {
  int scene = -1, bgmState = -1, line = -1;
  std::string music, sounds;
};

std::vector<TraceFrame> ReadTrace(const fs::path& file) {
  std::vector<TraceFrame> frames;
  for (const std::string& line : ReadLines(file)) {
    TraceFrame f;
    f.scene = static_cast<int>(TraceNumber(line, "scene"));
    f.bgmState = static_cast<int>(TraceNumber(line, "bgmState"));
    f.line = static_cast<int>(TraceNumber(line, "line"));
    f.music = TraceText(line, "music", ',');
    f.music.pop_back();
    f.sounds = TraceText(line, "sounds", ']');
    frames.push_back(f);
  }
  return frames;
}

// The scenes in the order they came, each once per visit, with the music
// state and path of the visit's first frame.
struct Visit {
  int scene, bgmState;
  std::string music;
  bool operator==(const Visit&) const = default;
};

std::vector<Visit> Visits(const std::vector<TraceFrame>& frames) {
  std::vector<Visit> visits;
  for (const TraceFrame& f : frames)
    if (visits.empty() || visits.back().scene != f.scene)
      visits.push_back({f.scene, f.bgmState, f.music});
  return visits;
}

void PrintTo(const Visit& v, std::ostream* os) {
  *os << "{" << v.scene << ", " << v.bgmState << ", " << v.music << "}";
}

class OpeningReplay : public ::testing::Test {
 protected:
  // A scratch folder holding a copy of the fixture's content.
  void UseContent(const std::string& fixture, const std::vector<std::string>& drop = {}) {
    fs::copy(kFixtures / "shell" / fixture / "dat", dir_ / "dat", fs::copy_options::recursive);
    for (const std::string& name : drop) fs::remove(dir_ / "dat" / name);
  }

  ProgramRun Run(const std::string& replay, int frames) {
    return RunPelune({"--headless", "--seed", "1", "--frames", std::to_string(frames), "--replay",
                      (kReplays / replay).string(), "--trace-state", "t.jsonl"},
                     dir_.path());
  }

  std::vector<TraceFrame> Trace() { return ReadTrace(dir_ / "t.jsonl"); }

  ScratchDir dir_;
};

const std::string kTitle = "\"dat/bgm/ttl_0.ogg\"";
const std::string kStage = "\"dat/bgm/stg_0.ogg\"";

TEST_F(OpeningReplay, FromTheSplashIntoTheFirstStage) {
  UseContent("opening");
  const ProgramRun run = Run("opening_to_stage.txt", 100);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto frames = Trace();
  ASSERT_EQ(frames.size(), 100u);
  const std::vector<Visit> want = {
      {1, 0, "null"}, {2, 1, kTitle},  {3, 2, kTitle},  {8, 2, kTitle}, {9, 2, kTitle},
      {4, 2, kTitle}, {10, 2, kTitle}, {11, 2, kTitle}, {5, 3, kStage}, {7, 4, kStage},
  };
  EXPECT_EQ(Visits(frames), want);
  // The title's confirm sound, in the frame that left the title.
  EXPECT_EQ(frames[40].scene, 8);
  EXPECT_EQ(frames[40].sounds, "[11]");
  // The talk before the stage shows its second record before it ends.
  int lastLine = 0;
  for (const TraceFrame& f : frames)
    if (f.scene == 11) lastLine = std::max(lastLine, f.line);
  EXPECT_EQ(lastLine, 1);
  EXPECT_EQ(frames.back().scene, 7);
}

TEST_F(OpeningReplay, PauseBackToTheTitleAndQuit) {
  UseContent("opening");
  const ProgramRun run = Run("pause_to_title_and_quit.txt", 1000);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto frames = Trace();
  // The quit frame itself writes no line.
  ASSERT_EQ(frames.size(), 181u);
  const std::vector<Visit> want = {
      {1, 0, "null"},  {2, 1, kTitle},  {3, 2, kTitle},  {8, 2, kTitle}, {9, 2, kTitle},
      {4, 2, kTitle},  {10, 2, kTitle}, {11, 2, kTitle}, {5, 3, kStage}, {7, 4, kStage},
      {28, 4, kStage}, {1, 0, kStage},  {2, 1, kTitle},  {3, 2, kTitle}, {26, 2, kTitle},
  };
  EXPECT_EQ(Visits(frames), want);
  EXPECT_EQ(frames[170].sounds, "[12]");
  EXPECT_EQ(frames[180].sounds, "[11]");
}

// Without pictures, sounds, music or scripts the game still runs its course:
// a script that was never loaded ends at once.
TEST_F(OpeningReplay, MissingContentPlaysOn) {
  const ProgramRun run = Run("opening_to_stage.txt", 100);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto visits = Visits(Trace());
  std::vector<int> scenes;
  for (const Visit& v : visits) scenes.push_back(v.scene);
  EXPECT_EQ(scenes, (std::vector<int>{1, 2, 3, 8, 9, 4, 10, 11, 5, 7}));
  EXPECT_NE(dir_.Read("Log.txt").find("read error\n"), std::string::npos);
}

// A missing script leaves the table as it was: the talk before the stage
// plays the opening again.
TEST_F(OpeningReplay, AMissingScriptReplaysWhatTheTableHolds) {
  UseContent("opening", {"csv/0_1.csv"});
  const ProgramRun run = Run("opening_to_stage.txt", 100);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  int lastLine = 0;
  for (const TraceFrame& f : Trace())
    if (f.scene == 11) lastLine = std::max(lastLine, f.line);
  EXPECT_EQ(lastLine, 2);
  EXPECT_NE(dir_.Read("Log.txt").find("read error\n"), std::string::npos);
}

}  // namespace
