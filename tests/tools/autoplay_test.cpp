// The side stages played through on the default content. The scripted
// player (tools/autoplay) takes each stage from its first section to the boss
// approach with the game's own code; the replays it wrote (tests/replays/
// stageN_autoplay.txt) play back in the program, headless, to the same point.
//
// A replay is the keys of one run: when the game's rules or the content
// change, it plays a different game. Write it again with
//   build/tools/pelune_autoplay build/content N tests/replays/stageN_autoplay.txt SEED
// adding --from-stage for the replays that start with --stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_program.h"
#include "support/trace_fields.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = PELUNE_CONTENT_DIR;
const fs::path kReplays = fs::path(PELUNE_TEST_FIXTURES).parent_path() / "replays";

// A folder whose dat/ is the default content's, so that the runs' logs land
// in the scratch folder and not in the build's content.
void UseDefaultContent(const ScratchDir& dir) {
  fs::create_directory_symlink(kContent / "dat", dir / "dat");
}

struct Replay {
  const char* file;
  unsigned seed;
  int stageIndex;  // the side stage whose boss approach it reaches
  bool direct;     // started with --stage, not from the title
};

// The first two from a new game, through the title and the first boss; the
// later two straight from their start. Every boss is played in the golden
// whole-game replay (tests/shell/whole_game_test.cpp).
const Replay kAutoplayReplays[] = {
    {"stage1_autoplay.txt", 1, 0, false},
    {"stage2_autoplay.txt", 1, 1, false},
    {"stage3_autoplay.txt", 1, 2, true},
    {"stage4_autoplay.txt", 1, 3, true},
};

// The frame the replay's own header names after `mark`.
long long HeaderFrame(const fs::path& replay,
                      const std::string& mark = "the approach begins at frame ") {
  std::ifstream in(replay);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = text.find(mark);
  return at == std::string::npos ? -1 : std::stoll(text.substr(at + mark.size()));
}

void PrintTo(const Replay& r, std::ostream* os) { *os << r.file; }

// Under the sanitizers a long play takes minutes; the plain build plays it.
// The first stage's replay (11,260 frames, drawn) stays: the drawing code's
// one long run under the sanitizers.
constexpr long long kSanitizedFrameLimit = 12000;
#ifdef PELUNE_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

class AutoplayReplay : public ::testing::TestWithParam<Replay> {};

TEST_P(AutoplayReplay, ReachesTheBossApproachThroughEverySection) {
  const Replay& r = GetParam();
  const long long approach = HeaderFrame(kReplays / r.file);
  ASSERT_GT(approach, 0) << "no approach frame in the replay's header";
  if (kSanitized && approach > kSanitizedFrameLimit)
    GTEST_SKIP() << "too long under the sanitizers";
  ScratchDir dir;
  UseDefaultContent(dir);
  std::vector<std::string> args = {"--headless",
                                   "--data",
                                   dir.path().string(),
                                   "--seed",
                                   std::to_string(r.seed),
                                   "--frames",
                                   std::to_string(approach + 40),
                                   "--replay",
                                   (kReplays / r.file).string(),
                                   "--trace-state",
                                   (dir / "t.jsonl").string()};
  if (r.direct) {
    args.push_back("--stage");
    args.push_back(std::to_string(r.stageIndex));
  }
  const ProgramRun run = RunPelune(args, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;

  // The stage's sections in order, then the approach in its last one with
  // the camera far enough on for the pan to the boss.
  std::vector<int> sections;
  long long reached = -1;
  for (const std::string& line : ReadLines(dir / "t.jsonl")) {
    if (TraceNumber(line, "stage") != r.stageIndex) continue;
    const int scene = static_cast<int>(TraceNumber(line, "scene"));
    if (scene == 7) {
      const int section = static_cast<int>(TraceNumber(line, "section"));
      if (sections.empty() || sections.back() != section) sections.push_back(section);
    }
    if (scene == 18) {
      reached = static_cast<long long>(TraceNumber(line, "f"));
      EXPECT_EQ(TraceNumber(line, "section"), 10);
      EXPECT_GE(TraceNumber(line, "x", "player"), 19880);
      EXPECT_GE(TraceNumbers(line, "camera").at(0), 19550);
      break;
    }
  }
  EXPECT_EQ(reached, approach);
  // Deaths restart a section, so a section may come twice in a row of the
  // list only through a restart; the order itself never goes back.
  ASSERT_FALSE(sections.empty());
  for (size_t i = 1; i < sections.size(); ++i) EXPECT_GT(sections[i], sections[i - 1]);
  EXPECT_EQ(sections.front(), 0);
  EXPECT_EQ(sections.back(), 10);
}

INSTANTIATE_TEST_SUITE_P(Stages, AutoplayReplay, ::testing::ValuesIn(kAutoplayReplays),
                         [](const ::testing::TestParamInfo<Replay>& info) {
                           return "Stage" + std::to_string(info.param.stageIndex + 1);
                         });

// The shooting stage from its start: the whole 12000-frame timeline of
// waves flown (deaths send it back to a checkpoint), the boss fought to its
// defeat with the stage's and the boss's music, then the talk after the
// boss, the two epilogues and the ending picture.
TEST(ShooterReplay, FliesEveryWaveBeatsTheBossAndReachesTheEnding) {
  const fs::path replay = kReplays / "shooter_autoplay.txt";
  const long long ending = HeaderFrame(replay, "the ending begins at frame ");
  ASSERT_GT(ending, 0) << "no frame in the replay's header";
  if (kSanitized) GTEST_SKIP() << "too long under the sanitizers";
  ScratchDir dir;
  UseDefaultContent(dir);
  const ProgramRun run =
      RunPelune({"--headless", "--data", dir.path().string(), "--seed", "1", "--stage", "4",
                 "--frames", std::to_string(ending + 40), "--replay", replay.string(),
                 "--trace-state", (dir / "t.jsonl").string()},
                dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;

  long long endingAt = -1;
  int lastPlayFrame = 0, mostEnemies = 0, bossHpLow = 1 << 30, bossHpHigh = 0;
  double bestScore = 0, mostShots = 0;
  bool stageMusic = false, bossMusic = false;
  std::vector<std::pair<int, int>> afterTheBoss;  // (scene, stage) as they change
  for (const std::string& line : ReadLines(dir / "t.jsonl")) {
    const int scene = static_cast<int>(TraceNumber(line, "scene"));
    const int stage = static_cast<int>(TraceNumber(line, "stage"));
    ASSERT_NE(scene, 25) << "game over";
    if (scene == 35) {
      // A restart from the boss plays one frame past 12000.
      const int at = static_cast<int>(TraceNumber(line, "sceneFrame"));
      if (at < 12000) lastPlayFrame = std::max(lastPlayFrame, at);
      mostEnemies = std::max(mostEnemies, TraceEntryCount(line, "enemies"));
      bestScore = std::max(bestScore, TraceNumber(line, "score", "player"));
      mostShots = std::max(mostShots, TraceNumber(line, "shots"));
      stageMusic |= line.find("\"music\":\"dat/bgm/stg_4.ogg\"") != std::string::npos;
    }
    if (scene == 39) {
      const int hp = static_cast<int>(TraceNumber(line, "hp", "boss"));
      bossHpLow = std::min(bossHpLow, hp);
      bossHpHigh = std::max(bossHpHigh, hp);
      bossMusic |= line.find("\"music\":\"dat/bgm/boss_4.ogg\"") != std::string::npos;
    }
    if (scene == 36 || !afterTheBoss.empty()) {
      if (afterTheBoss.empty() || afterTheBoss.back() != std::make_pair(scene, stage))
        afterTheBoss.emplace_back(scene, stage);
    }
    if (scene == 24) {
      endingAt = static_cast<long long>(TraceNumber(line, "f"));
      break;
    }
  }
  EXPECT_EQ(lastPlayFrame, 11999);
  EXPECT_GT(mostEnemies, 3);
  EXPECT_GT(mostShots, 5);
  EXPECT_GT(bestScore, 1000);
  EXPECT_GT(bossHpHigh, 0);
  EXPECT_LT(bossHpLow, 0);
  EXPECT_TRUE(stageMusic);
  EXPECT_TRUE(bossMusic);
  const std::vector<std::pair<int, int>> expected = {{36, 4}, {37, 4}, {42, 4}, {22, 4}, {40, 5},
                                                     {41, 5}, {23, 5}, {22, 5}, {16, 6}, {17, 6},
                                                     {23, 6}, {22, 6}, {24, 7}};
  EXPECT_EQ(afterTheBoss, expected);
  EXPECT_EQ(endingAt, ending);
}

// The scripted player itself, straight into each stage as --stage starts it: the
// stage can be played through with the moves the game has now.
class StagePlayThrough : public ::testing::TestWithParam<int> {};

TEST_P(StagePlayThrough, ScriptedPlayerReachesTheBossApproach) {
  const int stage = GetParam();
  if (kSanitized) GTEST_SKIP() << "too long under the sanitizers";
  ScratchDir dir;
  UseDefaultContent(dir);
  const std::string command = std::string("\"") + PELUNE_AUTOPLAY_TOOL + "\" \"" +
                              dir.path().string() + "\" " + std::to_string(stage) +
                              " unused.txt 1 --from-stage >\"" + (dir / "out.txt").string() +
                              "\" 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << dir.Read("out.txt");
}

INSTANTIATE_TEST_SUITE_P(Stages, StagePlayThrough, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Stage" + std::to_string(info.param);
                         });

// The whole game by the scripted player with its lookahead, from a new game
// to the title's end item, without a game over; and what it pressed plays
// the same game in the program.
TEST(WholeGamePlayThrough, ScriptedPlayerFinishesTheGameAndItsReplayPlaysBack) {
  if (kSanitized) GTEST_SKIP() << "too long under the sanitizers";
  ScratchDir dir;
  UseDefaultContent(dir);
  const std::string command = std::string("\"") + PELUNE_AUTOPLAY_TOOL + "\" \"" +
                              dir.path().string() + "\" 0 \"" + (dir / "whole.txt").string() +
                              "\" 1 >\"" + (dir / "out.txt").string() + "\" 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << dir.Read("out.txt");
  const std::string out = dir.Read("out.txt");
  EXPECT_NE(out.find("the game quit from the title after the ending"), std::string::npos) << out;
  const long long end = HeaderFrame(dir / "whole.txt", "(the run ends at frame ");
  ASSERT_GT(end, 0);
  const ProgramRun run =
      RunPelune({"--headless", "--logic-only", "--seed", "1", "--replay",
                 (dir / "whole.txt").string(), "--trace-state", (dir / "trace.jsonl").string()},
                dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> trace = ReadLines(dir / "trace.jsonl");
  EXPECT_EQ(static_cast<long long>(trace.size()), end);
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(TraceNumber(trace.back(), "scene"), 26);  // the end item: quit
}

}  // namespace
