// The shooting stage's schedule: the real one fills the table and grows
// harder past the checkpoint; a bad wave table is refused at its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "content/schedule.h"
#include "content/text_source.h"

namespace {

using content::BuildSchedule;

// Reads the real wave file for the tests that look at the finished table. The refusal test works
// instead on text from Covering and WithoutLine, so editing the real waves can't upset it. Both go
// through BuildSchedule, which returns its rows or throws std::runtime_error.
std::vector<content::ScheduleRow> RealSchedule() {
  return BuildSchedule(content::ReadSourceFile("stages/shooter.txt"), "shooter.txt");
}

TEST(ScheduleBuild, FillsEveryRowAndLeavesNoneToTheSideStages) {
  const auto rows = RealSchedule();
  ASSERT_EQ(rows.size(), 512u);
  int used = 0;
  for (const auto& r : rows) {
    if (r.startFrame < content::kScheduleFrames) {
      ++used;
      EXPECT_GT(r.width, 0);
      EXPECT_EQ(r.bulletImage, 0);
    } else {
      // Unused rows share this one start frame, which is not below kScheduleFrames, so the order
      // check further down also keeps them behind the used rows.
      EXPECT_EQ(r.startFrame, content::kUnusedStartFrame);
    }
  }
  EXPECT_GT(used, 100);
  // Rows are in the order they enter.
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].startFrame, rows[i].startFrame);
  const std::string file = content::ScheduleFile(rows);
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 514);
}

TEST(ScheduleBuild, UsesEveryPatternImageAndBullet) {
  std::set<int> patterns, sets, bullets;
  for (const auto& r : RealSchedule()) {
    // Unused rows are skipped, or their fields would count as patterns and image sets in use.
    if (r.startFrame >= content::kScheduleFrames) continue;
    patterns.insert(r.pattern);
    sets.insert(r.imageSet);
    if (r.bulletPattern) bullets.insert(r.bulletPattern);
    EXPECT_EQ(r.bulletPattern == 0, r.fireFrame == 0);
  }
  EXPECT_EQ(patterns.size(), 17u);
  EXPECT_EQ(sets, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(bullets, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

// Every pattern, set and bullet once, on lines 1..17.
std::string Covering() {
  std::string text;
  for (int p = 0; p < 17; ++p) {
    // Gives 0 for p 0, 8 and 16; those waves also get fire frame 0, since a wave needs both or
    // neither.
    const int bullet = p % 8;
    text += "wave " + std::to_string(100 + p * 10) + " " + std::to_string(p) + " " +
            std::to_string(p % 3) + " 1 0 600 200 0 0 3 " + (bullet ? "20 " : "0 ") +
            std::to_string(bullet) + "\n";
  }
  return text;
}

// Lines count from 1, and line n must exist and end in a newline. For n = 2 the loop steps past
// one newline and the second substr resumes after the next.
std::string WithoutLine(const std::string& text, int n) {
  size_t start = 0;
  for (int i = 1; i < n; ++i) start = text.find('\n', start) + 1;
  return text.substr(0, start) + text.substr(text.find('\n', start) + 1);
}

struct BadWaves {
  const char* name;
  std::string text;
  const char* error;
};

TEST(ScheduleBuild, BadWaveTablesAreRefused) {
  const std::string harder = "wave 6000 0 0 20 10 700 200 0 0 9 30 1\n";
  const BadWaves bad[] = {
      {"a pattern that does not exist", Covering() + "wave 6000 17 0 1 0 600 200 0 0 3 0 0\n",
       "shooter.txt:18: movement patterns are 0..16"},
      {"an entry past the screen's margin", Covering() + "wave 6000 0 0 3 0 700 500 0 50 3 0 0\n",
       "shooter.txt:18: enemy 2 would enter off the screen's margin"},
      {"a fire frame without a bullet", Covering() + "wave 6000 0 0 1 0 700 200 0 0 3 30 0\n",
       "shooter.txt:18: a wave that fires has both"},
      {"an entry after the boss comes", Covering() + "wave 11990 0 0 3 10 700 200 0 0 3 0 0\n",
       "shooter.txt:18: every enemy enters within frames 0..11999"},
      {"a pattern left out", WithoutLine(Covering(), 2) + harder,
       "shooter.txt:17: the waves use all 17 movement patterns"},
      {"an easier second half", Covering() + "wave 6000 0 0 1 0 700 200 0 0 1 0 0\n",
       "the waves after frame 6000 must be harder"},
      {"more enemies than the table holds", Covering() + "wave 6000 0 0 500 1 700 200 0 0 9 30 1\n",
       "shooter.txt:18: 517 enemies: the table holds 512"},
  };
  // The base text must build, or the cases below could be refused for some other reason.
  EXPECT_NO_THROW(BuildSchedule(Covering() + harder, "shooter.txt"));
  for (const BadWaves& b : bad) {
    SCOPED_TRACE(b.name);
    try {
      BuildSchedule(b.text, "shooter.txt");
      ADD_FAILURE() << "built";
    } catch (const std::runtime_error& e) {
      // Searched for anywhere in the message, as one expected text has no file and line in front.
      EXPECT_NE(std::string(e.what()).find(b.error), std::string::npos) << e.what();
    }
  }
}

}  // namespace
