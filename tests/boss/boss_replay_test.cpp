// The first boss fought by the program itself, headless, from a replay over
// the boss fixture: the stage fixture's eleven empty sections with a wall
// at the world's right end and the talks before and after the boss.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/trace_fields.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = PELUNE_TEST_FIXTURES;
const fs::path kReplays = kFixtures.parent_path() / "replays";

struct Frame {
  int scene;
  int bossState, hp, bossFrame, pattern;
  double bossX;
  int life, playerState;
  int bullets, groupState;
  int hitTimer;
  std::string sounds;
  std::vector<int> soundSlots;

  bool Played(int slot) const {
    return std::find(soundSlots.begin(), soundSlots.end(), slot) != soundSlots.end();
  }
};

std::vector<Frame> ReadTrace(const fs::path& file) {
  std::vector<Frame> frames;
  for (const std::string& line : ReadLines(file)) {
    Frame f;
    f.scene = static_cast<int>(TraceNumber(line, "scene"));
    f.bossState = static_cast<int>(TraceNumber(line, "state", "boss"));
    f.hp = static_cast<int>(TraceNumber(line, "hp", "boss"));
    f.bossFrame = static_cast<int>(TraceNumber(line, "frame", "boss"));
    f.pattern = static_cast<int>(TraceNumber(line, "pattern", "boss"));
    f.bossX = TraceNumber(line, "x", "boss");
    f.life = static_cast<int>(TraceNumber(line, "life", "player"));
    f.playerState = static_cast<int>(TraceNumber(line, "state", "player"));
    f.bullets = static_cast<int>(TraceNumber(line, "bossBullets"));
    f.groupState = static_cast<int>(TraceNumber(line, "bossGroupState"));
    f.hitTimer = static_cast<int>(TraceNumber(line, "hitTimer", "boss"));
    f.sounds = TraceText(line, "sounds", ']');
    for (double slot : TraceNumbers(line, "sounds")) f.soundSlots.push_back(static_cast<int>(slot));
    frames.push_back(f);
  }
  return frames;
}

TEST(BossReplay, TheFirstBossFightsTakesHitsAndHurtsThePlayer) {
  ScratchDir dir;
  fs::copy(kFixtures / "boss" / "dat", dir / "dat", fs::copy_options::recursive);
  const ProgramRun run =
      RunPelune({"--headless", "--seed", "1", "--frames", "3000", "--replay",
                 (kReplays / "boss1_fight.txt").string(), "--trace-state", "t.jsonl"},
                dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Frame> frames = ReadTrace(dir / "t.jsonl");
  ASSERT_EQ(frames.size(), 3000u);

  int fight = -1;
  for (int i = 0; i < 3000 && fight < 0; ++i) {
    if (frames[i].scene == 19) fight = i;
  }
  ASSERT_GT(fight, 0);
  // The talk leaves the boss as its set-up put it.
  const Frame& start = frames[fight];
  EXPECT_EQ(start.bossState, 2);
  EXPECT_EQ(start.hp, 1000);
  EXPECT_EQ(start.bossX, 20400);
  EXPECT_EQ(start.bossFrame, 0);
  EXPECT_EQ(start.pattern, 0);

  int firstHit = -1, hurt = -1, volley = -1;
  std::vector<int> ticks;
  bool recovered = false;
  for (int i = fight + 1; i < 3000; ++i) {
    const Frame& f = frames[i];
    const Frame& before = frames[i - 1];
    ASSERT_EQ(f.scene, 19) << i;
    ASSERT_EQ(f.bossFrame, before.bossFrame + 1) << i;
    // Backing off to the left for its first 60 frames.
    if (f.bossFrame <= 60) {
      ASSERT_LT(f.bossX, before.bossX) << i;
    }
    if (f.hp < before.hp) {
      if (firstHit < 0) {
        firstHit = i;
        // The Jab: its power of 1, its sound, and the stun.
        EXPECT_EQ(f.hp, 999);
        EXPECT_EQ(f.bossState, 3);
        EXPECT_TRUE(f.Played(14)) << f.sounds;
      } else {
        // The Hiken's fire: a point on every fifth frame of the boss.
        EXPECT_EQ(f.hp, before.hp - 1) << i;
        EXPECT_EQ(f.bossFrame % 5, 0) << i;
        EXPECT_TRUE(f.Played(7)) << i << " " << f.sounds;
        ticks.push_back(i);
      }
    }
    if (f.bossState == 2 && before.bossState == 4) recovered = true;
    if (volley < 0 && f.groupState == 1 && before.groupState == 0) {
      volley = i;
      EXPECT_EQ(f.bullets, 3);
      EXPECT_EQ(f.sounds, "[21]");
    }
    // A carrot hits her: ten points, the carrot gone, her cry.
    if (hurt < 0 && f.life < before.life) {
      hurt = i;
      EXPECT_EQ(f.life, before.life - 10);
      EXPECT_EQ(f.bullets, before.bullets - 1);
      EXPECT_EQ(f.playerState, 3);
      EXPECT_EQ(f.sounds, "[5]");
    }
  }
  ASSERT_GT(firstHit, fight);
  // The Hiken's fire stays on the boss for ten ticks, one every five frames.
  ASSERT_EQ(ticks.size(), 10u);
  for (size_t t = 1; t < ticks.size(); ++t) EXPECT_EQ(ticks[t], ticks[t - 1] + 5) << t;
  EXPECT_EQ(frames.back().hp, 1000 - 1 - 10);
  EXPECT_TRUE(recovered);

  // The stun, frame by frame. Each counted hit renews it (hitTimer 0 in the
  // hit's frame); the handler then runs with the timer one behind. The Jab's
  // light stun would end 61 frames on, but the Hiken renews it 55 frames
  // later, and the Geyser that follows the Hiken touches the boss only
  // before its fire counts: it takes the stun over as a launch, which ends
  // when the timer reaches 70, so the boss recovers 71 frames after the last
  // tick and fights again when the timer passes 90, 90 frames after that.
  const int lastHit = ticks.back();
  const int recovering = lastHit + 71;
  const int fighting = recovering + 90;
  ASSERT_LT(fighting, 3000);
  EXPECT_LT(ticks.front(), firstHit + 61) << "the Hiken renews the Jab's stun before it ends";
  for (int i = firstHit; i < recovering; ++i) EXPECT_EQ(frames[i].bossState, 3) << i;
  EXPECT_EQ(frames[recovering].hitTimer, 1);
  for (int i = recovering; i < fighting; ++i) EXPECT_EQ(frames[i].bossState, 4) << i;
  EXPECT_EQ(frames[fighting].bossState, 2);
  EXPECT_EQ(frames[fighting].hitTimer, 91);
  EXPECT_GT(volley, firstHit);
  EXPECT_GT(hurt, volley);
}

}  // namespace
