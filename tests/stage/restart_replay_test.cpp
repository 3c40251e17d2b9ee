// Nothing fired before a death outlives it: side-stage plays by the scripted
// player that die with shots in flight, replayed over the default content.
// After each such restart no boss shot, bullet group or strike of the boss is
// left, the enemies' bullets are off the screen (their groups still taken),
// and the heroine loses nothing until something new is fired at her.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/trace_fields.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReplays = fs::path(PELUNE_TEST_FIXTURES).parent_path() / "replays";

struct Frame {
  int scene;
  int life, maxLife;
  double x;
  int bossBullets, bossGroupState, strike;
  int enemyBullets, groups;
};

std::vector<Frame> Play(const std::string& replay, int stage, int frames) {
  ScratchDir dir;
  const ProgramRun run =
      RunPelune({"--headless", "--logic-only", "--seed", "1", "--stage", std::to_string(stage),
                 "--frames", std::to_string(frames), "--data", PELUNE_CONTENT_DIR, "--replay",
                 (kReplays / replay).string(), "--trace-state", (dir / "t.jsonl").string()},
                dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<Frame> out;
  for (const std::string& line : ReadLines(dir / "t.jsonl")) {
    Frame f;
    f.scene = static_cast<int>(TraceNumber(line, "scene"));
    f.life = static_cast<int>(TraceNumber(line, "life", "player"));
    f.maxLife = static_cast<int>(TraceNumber(line, "maxLife", "player"));
    f.x = TraceNumber(line, "x", "player");
    f.bossBullets = static_cast<int>(TraceNumber(line, "bossBullets"));
    f.bossGroupState = static_cast<int>(TraceNumber(line, "bossGroupState"));
    f.strike = static_cast<int>(TraceNumber(line, "strike"));
    f.enemyBullets = static_cast<int>(TraceNumber(line, "enemyBullets"));
    f.groups = static_cast<int>(TraceNumber(line, "groups"));
    out.push_back(f);
  }
  return out;
}

constexpr int kRestartScene = 6;

// The frames where a restart begins.
std::vector<size_t> Deaths(const std::vector<Frame>& frames) {
  std::vector<size_t> deaths;
  for (size_t i = 1; i < frames.size(); ++i)
    if (frames[i].scene == kRestartScene && frames[i - 1].scene != kRestartScene)
      deaths.push_back(i);
  return deaths;
}

bool Quiet(const Frame& f) { return f.enemyBullets == 0 && f.bossGroupState == 0 && f.strike == 0; }

// Two restarts after deaths in the second boss's fight with its volley in flight;
// back at the arena's start she walks through where the shots hung, to the
// boss and its talk, until the boss fires anew.
TEST(RestartReplay, TheBossVolleyDiesWithTheHeroine) {
  const std::vector<Frame> frames = Play("stage2_boss_deaths.txt", 1, 31216);
  ASSERT_EQ(frames.size(), 31216u);
  int withVolley = 0;
  for (size_t death : Deaths(frames)) {
    const Frame& before = frames[death - 1];
    if (before.bossBullets == 0) continue;
    ++withVolley;
    ASSERT_EQ(before.bossGroupState, 1) << death;
    size_t play = death;
    while (play < frames.size() && frames[play].scene == kRestartScene) ++play;
    size_t end = play;
    bool back = false, passed = false;
    for (; end < frames.size() && Quiet(frames[end]); ++end) {
      const Frame& f = frames[end];
      ASSERT_NE(f.scene, kRestartScene) << end;
      EXPECT_EQ(f.bossBullets, 0) << end;
      EXPECT_EQ(f.life, f.maxLife) << end;
      if (f.x < before.x - 100) back = true;
      if (back && f.x >= before.x) passed = true;
    }
    EXPECT_TRUE(passed) << "the walk back after the death at " << death
                        << " never reached where she died";
    EXPECT_GT(end - play, 60u) << death;
  }
  EXPECT_EQ(withVolley, 2);
  // The last fight, lost with a volley in flight too, ends the game.
  EXPECT_EQ(frames.back().scene, 25);
}

// A death in stage play with two enemy bullets in flight: the restart takes
// them off the screen and leaves the bullet groups taken; the first frames
// back cost her nothing (before the mend the two bullets hit her two frames
// after she was back, and then an enemy at the place she died, where her hurt
// box stayed for a frame).
TEST(RestartReplay, EnemyBulletsLeaveTheScreenAtARestart) {
  const std::vector<Frame> frames = Play("stage4_deaths.txt", 3, 24000);
  const std::vector<size_t> deaths = Deaths(frames);
  ASSERT_FALSE(deaths.empty());
  const size_t death = deaths.front();
  const Frame& before = frames[death - 1];
  ASSERT_GT(before.enemyBullets, 0);
  size_t play = death;
  while (play < frames.size() && frames[play].scene == kRestartScene) ++play;
  ASSERT_LT(play + 60, frames.size());
  EXPECT_EQ(frames[play].enemyBullets, 0);
  EXPECT_EQ(frames[play].groups, before.groups);
  EXPECT_EQ(frames[play].bossBullets, 0);
  for (size_t i = play; i < play + 60; ++i) EXPECT_EQ(frames[i].life, frames[i].maxLife) << i;
}

}  // namespace
