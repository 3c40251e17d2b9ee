// Game-state snapshots: a stretch of play replayed from a snapshot gives the
// same trace, drawing changes nothing of the state, and every global of the
// game library is either in the snapshot or named as not state.
#include "shell/game_snapshot.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/replay.h"
#include "shell/state_trace.h"
#include "state/scene.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReplays = fs::path(PELUNE_TEST_FIXTURES).parent_path() / "replays";

// The game booted headless in a scratch folder over the default content,
// driven by a committed replay.
class ReplayedGame : public ::testing::Test {
 protected:
  void Start(const std::string& replay, int stage) {
    previous_ = fs::current_path();
    fs::create_directory_symlink(fs::path(PELUNE_CONTENT_DIR) / "dat", dir_ / "dat");
    fs::current_path(dir_.path());
    ReplayParse parsed = LoadReplay((kReplays / replay).string());
    ASSERT_TRUE(parsed.ok) << parsed.error;
    script_ = std::move(parsed.script);
    platform::SeedRandom(1);
    DirectStartStage = stage;
    platform::SelectBackend(platform::Backend::Headless);
    ASSERT_EQ(platform::InitPlatform(), 0);
    ASSERT_EQ(platform::SetDrawTargetBack(), 0);
  }
  void TearDown() override {
    platform::SetDrawingEnabled(true);
    platform::EndPlatform();
    if (!previous_.empty()) fs::current_path(previous_);
  }

  // Plays frames [frame_, until) with their replay input.
  void PlayTo(long long until, std::vector<std::string>* trace = nullptr) {
    for (; frame_ < until; ++frame_) {
      platform::InjectInput(script_.FrameInput(frame_));
      ASSERT_TRUE(AdvanceFrame()) << "the run ended at frame " << frame_;
      if (trace != nullptr) {
        trace->emplace_back();
        FormatStateLine(frame_, trace->back());
      }
    }
  }

  ScratchDir dir_;
  fs::path previous_;
  ReplayScript script_;
  long long frame_ = 0;
};

struct Stretch {
  const char* name;
  const char* replay;
  int stage;           // as `pelune --stage`, -1 for a new game
  long long at, span;  // the snapshot's frame and the frames played from it
};

// Shown by name in test lists (its bytes hold pointers that change per run).
void PrintTo(const Stretch& s, std::ostream* out) { *out << s.name; }

// Stretches of the golden whole-game replay: a talk, a crowded room, the
// bosses of stages 2 and 4 with their fire in flight, the shooting stage's
// thickest waves and its boss.
const Stretch kStretches[] = {
    {"BossTalk", "whole_game.txt", -1, 10590, 200},
    {"SaruneFight", "whole_game.txt", -1, 27000, 300},
    {"StageFourRoom", "whole_game.txt", -1, 60000, 300},
    {"StageFourBossFight", "whole_game.txt", -1, 68500, 300},
    {"ShooterWaves", "whole_game.txt", -1, 80400, 300},
    {"ShooterBossFight", "whole_game.txt", -1, 84500, 300},
};

class SnapshotReplay : public ReplayedGame, public ::testing::WithParamInterface<Stretch> {};

TEST_P(SnapshotReplay, PlaysTheSameFramesAgainAfterARestore) {
  const Stretch& s = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start(s.replay, s.stage));
  platform::SetDrawingEnabled(false);
  ASSERT_NO_FATAL_FAILURE(PlayTo(s.at));
  platform::SetDrawingEnabled(true);
  GameSnapshot snapshot;
  SaveGameState(snapshot);
  std::vector<std::string> first, second;
  ASSERT_NO_FATAL_FAILURE(PlayTo(s.at + s.span, &first));
  // The later state differs, or the stretch shows nothing.
  GameSnapshot later;
  SaveGameState(later);
  ASSERT_NE(
      std::vector<unsigned char>(later.bytes.begin(), later.bytes.begin() + later.used),
      std::vector<unsigned char>(snapshot.bytes.begin(), snapshot.bytes.begin() + snapshot.used));
  RestoreGameState(snapshot);
  frame_ = s.at;
  ASSERT_NO_FATAL_FAILURE(PlayTo(s.at + s.span, &second));
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i)
    ASSERT_EQ(first[i], second[i]) << "frame " << s.at + static_cast<long long>(i);
}

// Each frame of the stretch run twice from the same state, once drawn and
// once not: the state it leaves, the random generator's included, is the
// same byte for byte.
TEST_P(SnapshotReplay, DrawingChangesNothingOfTheState) {
  const Stretch& s = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start(s.replay, s.stage));
  platform::SetDrawingEnabled(false);
  ASSERT_NO_FATAL_FAILURE(PlayTo(s.at));
  GameSnapshot before, drawn, undrawn;
  for (long long f = s.at; f < s.at + s.span; ++f) {
    SaveGameState(before);
    platform::SetDrawingEnabled(true);
    ASSERT_NO_FATAL_FAILURE(PlayTo(f + 1));
    SaveGameState(drawn);
    RestoreGameState(before);
    frame_ = f;
    platform::SetDrawingEnabled(false);
    ASSERT_NO_FATAL_FAILURE(PlayTo(f + 1));
    SaveGameState(undrawn);
    ASSERT_EQ(drawn.used, undrawn.used) << "frame " << f;
    ASSERT_TRUE(
        std::equal(drawn.bytes.begin(), drawn.bytes.begin() + drawn.used, undrawn.bytes.begin()))
        << "frame " << f;
  }
}

// Under the sanitizers, reaching the later stretches costs minutes each; the
// whole-game tests already play all of it there, so only the first two run.
#ifdef PELUNE_SANITIZED
constexpr size_t kStretchesRun = 2;
#else
constexpr size_t kStretchesRun = std::size(kStretches);
#endif
INSTANTIATE_TEST_SUITE_P(Stretches, SnapshotReplay,
                         ::testing::ValuesIn(kStretches, kStretches + kStretchesRun),
                         [](const auto& info) { return std::string(info.param.name); });

// The globals of the objects `files` names (a shell word list) as the linker
// sees them: name and size of every object in a writable or initialised data
// section. By default, the whole game library.
std::map<std::string, size_t> LinkerGlobals(
    const std::string& files = "'" + std::string(PELUNE_GAME_LIBRARY) + "'") {
  std::map<std::string, size_t> globals;
  const std::string command = "nm -S -C --defined-only " + files + " 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return globals;
  std::array<char, 4096> line{};
  while (std::fgets(line.data(), line.size(), pipe.get()) != nullptr) {
    std::string text(line.data());
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // ADDRESS SIZE TYPE NAME
    const size_t a = text.find(' '), b = text.find(' ', a + 1), c = text.find(' ', b + 1);
    if (a == std::string::npos || b == std::string::npos || c == std::string::npos) continue;
    const std::string type = text.substr(b + 1, c - b - 1);
    if (type != "b" && type != "B" && type != "d" && type != "D") continue;
    std::string name = text.substr(c + 1);
    // The compiler's and the sanitizers' own: vtables, type data, guards.
    if (name.rfind("__", 0) == 0 || name.rfind("vtable for", 0) == 0 ||
        name.rfind("typeinfo", 0) == 0 || name.rfind("guard variable", 0) == 0 ||
        name.rfind(".L", 0) == 0 || name.find("asan") != std::string::npos ||
        name.find("ubsan") != std::string::npos)
      continue;
    const size_t abi = name.find("[abi:");
    if (abi != std::string::npos) name.erase(abi, name.find(']', abi) - abi + 1);
    // Constants are named kSomething; an unoptimised build keeps some of them
    // (a constexpr pointer, a path) as data of their own.
    const size_t scope = name.rfind("::");
    const std::string last = scope == std::string::npos ? name : name.substr(scope + 2);
    if (last.size() > 1 && last[0] == 'k' && std::isupper(static_cast<unsigned char>(last[1])))
      continue;
    globals[name] = std::stoul(text.substr(a + 1, b - a - 1), nullptr, 16);
  }
  return globals;
}

TEST(SnapshotCoverage, EveryGlobalOfTheGameIsInTheSnapshotOrNamedAsNotState) {
  const std::map<std::string, size_t> globals = LinkerGlobals();
  ASSERT_GT(globals.size(), 50u) << "nm gave no list";
  std::set<std::string> known;
  for (const StateBlockInfo& b : SnapshotBlocks()) {
    known.insert(b.name);
    const auto it = globals.find(b.name);
    ASSERT_NE(it, globals.end()) << b.name << " is in the snapshot but not in the library";
    EXPECT_EQ(it->second, b.size) << b.name;
  }
  for (const NotStateInfo& n : NotStateGlobals()) {
    EXPECT_TRUE(known.insert(n.name).second) << n.name << " is listed twice";
  }
  for (const auto& [name, size] : globals)
    EXPECT_TRUE(known.count(name)) << "global " << name << " (" << size
                                   << " bytes) is neither in the snapshot nor named as not "
                                      "state";
}

// The state layer (src/state/) is where the game's records live, and the
// snapshot copies exactly those: a record defined anywhere else, or one of
// the layer's that the snapshot leaves out, fails here.
TEST(SnapshotCoverage, TheSnapshotCopiesExactlyTheGlobalsOfTheStateLayer) {
  const std::map<std::string, size_t> state =
      LinkerGlobals("'" + std::string(PELUNE_GAME_OBJECTS) + "'/state/*.o");
  ASSERT_GT(state.size(), 20u) << "nm gave no list for the state layer's objects";
  std::set<std::string> blocks;
  for (const StateBlockInfo& b : SnapshotBlocks()) {
    blocks.insert(b.name);
    EXPECT_TRUE(state.count(b.name)) << b.name << " is in the snapshot but not in src/state/";
  }
  for (const auto& [name, size] : state)
    EXPECT_TRUE(blocks.count(name))
        << name << " (" << size << " bytes) is in src/state/ but not in the snapshot";
}

TEST(SnapshotCoverage, RestoringPutsTheRandomGeneratorBack) {
  platform::SeedRandom(7);
  GameSnapshot snapshot;
  SaveGameState(snapshot);
  std::vector<int> first, second;
  for (int i = 0; i < 8; ++i) first.push_back(platform::RandomUpTo(1000));
  RestoreGameState(snapshot);
  for (int i = 0; i < 8; ++i) second.push_back(platform::RandomUpTo(1000));
  EXPECT_EQ(first, second);
}

}  // namespace
