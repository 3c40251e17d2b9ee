// What a game-state snapshot costs: saving and restoring the whole state at
// frames of the golden whole-game replay where the tables are full (a boss
// fight with its fire in flight, the shooting stage's thickest waves). The
// scripted player takes and restores one for every plan it weighs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/game_snapshot.h"
#include "shell/replay.h"
#include "state/scene.h"

namespace {

namespace fs = std::filesystem;

// The game played headless without drawing up to `frame` (kept between
// benchmarks: the replay only goes forward).
bool PlayTo(long long frame) {
  static bool started = false;
  static long long at = 0;
  static ReplayScript script;
  if (!started) {
    fs::current_path(PELUNE_CONTENT_DIR);
    ReplayParse parsed = LoadReplay(PELUNE_REPLAYS "/whole_game.txt");
    if (!parsed.ok) return false;
    script = std::move(parsed.script);
    platform::SeedRandom(1);
    platform::SelectBackend(platform::Backend::Headless);
    if (platform::InitPlatform() != 0 || platform::SetDrawTargetBack() != 0) return false;
    platform::SetDrawingEnabled(false);
    started = true;
  }
  for (; at < frame; ++at) {
    platform::InjectInput(script.FrameInput(at));
    if (!AdvanceFrame()) return false;
  }
  return at == frame;
}

void BM_SaveGameState(benchmark::State& state) {
  if (!PlayTo(state.range(0))) return state.SkipWithError("the replay did not get there");
  GameSnapshot snapshot;
  for (auto _ : state) {
    SaveGameState(snapshot);
    benchmark::DoNotOptimize(snapshot.bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(snapshot.used);
}

void BM_RestoreGameState(benchmark::State& state) {
  if (!PlayTo(state.range(0))) return state.SkipWithError("the replay did not get there");
  GameSnapshot snapshot;
  SaveGameState(snapshot);
  for (auto _ : state) {
    RestoreGameState(snapshot);
    benchmark::ClobberMemory();
  }
}

// 27000: the second boss's fight; 68500: the fourth boss's; 80400: the
// shooting stage's busiest waves.
// (Registered frame by frame: the benchmarks run in this order.)
BENCHMARK(BM_SaveGameState)->Arg(27000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestoreGameState)->Arg(27000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveGameState)->Arg(68500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestoreGameState)->Arg(68500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveGameState)->Arg(80400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestoreGameState)->Arg(80400)->Unit(benchmark::kMicrosecond);

}  // namespace
