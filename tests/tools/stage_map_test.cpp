// The stage builder: what the four stages draw is what they stand on, every
// line belongs to a class the game knows, and a description that breaks a
// rule of the player's moves or the camera is refused at the line at fault.
#include "content/stage_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/text_source.h"
#include "math/trig.h"
#include "world/collision.h"

namespace {

using content::BuildStageMap;
using content::StageMap;

StageSegment ToSegment(const content::StageLine& l) {
  StageSegment s;
  s.x1 = l.x1;
  s.y1 = l.y1;
  s.x2 = l.x2;
  s.y2 = l.y2;
  s.angle = trig::Atan2(s.y2 - s.y1, s.x2 - s.x1);
  return s;
}

StageMap RealStage(int n) {
  const std::string source = "stages/stage" + std::to_string(n) + ".txt";
  return BuildStageMap(content::ReadSourceFile(source), source);
}

// The floor line each tile draws, as the tiles were painted (y at the
// tile's left and right edge, from its top); none for fill and empty cells.
std::optional<std::pair<int, int>> DrawnSurface(char tile) {
  static const std::map<char, std::pair<int, int>> kSurfaces = {
      {'A', {0, 0}},   {'I', {0, 0}},   {'J', {0, 0}},   {'E', {80, 40}}, {'K', {40, 0}},
      {'C', {80, 60}}, {'D', {60, 40}}, {'L', {40, 20}}, {'M', {20, 0}},  {'N', {0, 40}},
      {'H', {40, 80}}, {'F', {0, 20}},  {'G', {20, 40}}, {'O', {40, 60}}, {'P', {60, 80}},
  };
  auto it = kSurfaces.find(tile);
  if (it == kSurfaces.end()) return std::nullopt;
  return it->second;
}

TEST(StageMap, WhatIsDrawnIsWhatIsStoodOn) {
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE("stage " + std::to_string(n));
    const StageMap map = RealStage(n);
    std::vector<StageSegment> floors;
    for (const auto& l : map.lines) {
      StageSegment s = ToSegment(l);
      if (IsFloorSegment(s)) floors.push_back(s);
    }
    for (int c = 0; c < content::kStageColumns; ++c) {
      for (double dx : {20.0, 60.0}) {
        const double x = c * 80 + dx;
        // Surfaces drawn in this column: a surface tile with open air above.
        std::set<long> drawn;
        for (int r = 0; r < content::kStageRows; ++r) {
          const char t = map.tiles[size_t(r)][size_t(c)];
          const char above = r > 0 ? map.tiles[size_t(r - 1)][size_t(c)] : '.';
          // The top of the world (the arena's gate reaches it) is no floor.
          if (t == '.' || above != '.' || r == 0) continue;
          auto surface = DrawnSurface(t);
          ASSERT_TRUE(surface) << "a " << t << " tile with nothing over it at row " << r
                               << ", column " << c;
          drawn.insert(
              std::lround(r * 80 + surface->first + (surface->second - surface->first) * dx / 80));
        }
        std::set<long> stood;
        for (const StageSegment& s : floors) {
          if (x > s.x1 && x < s.x2) stood.insert(std::lround(LineHeightAt(s, x)));
        }
        // The boss's ground lies a few pixels into the grass band of its
        // tiles, where the boss's set-up stands it.
        ASSERT_EQ(drawn.size(), stood.size()) << "column " << c << " at x " << x;
        auto d = drawn.begin();
        for (long y : stood) {
          EXPECT_TRUE(y == *d || (x >= 18800 && y > *d && y - *d <= 10))
              << "column " << c << ": drawn at " << *d << ", stood on at " << y;
          ++d;
        }
      }
    }
  }
}

TEST(StageMap, EveryLineIsAFloorAWallOrACeiling) {
  for (int n = 1; n <= 4; ++n) {
    const StageMap map = RealStage(n);
    EXPECT_LE(map.lines.size(), 254u);
    for (const auto& l : map.lines) {
      const StageSegment s = ToSegment(l);
      EXPECT_TRUE(IsFloorSegment(s) || IsWallSegment(s) || IsCeilingSegment(s))
          << "stage " << n << ": " << l.x1 << ", " << l.y1 << ", " << l.x2 << ", " << l.y2;
    }
  }
}

TEST(StageMap, StagesGrowHarder) {
  // More enemies and more hit points from stage to stage; the last section
  // of each is empty.
  int previousCount = 0, previousHp = 0;
  for (int n = 1; n <= 4; ++n) {
    const StageMap map = RealStage(n);
    int count = 0, hp = 0;
    std::set<int> types;
    for (const auto& s : map.sections) {
      for (const auto& e : s.enemies) {
        ++count;
        hp += e.hitPoints;
        types.insert(e.type);
        EXPECT_EQ(e.type, e.imageSet);
      }
    }
    EXPECT_TRUE(map.sections.back().enemies.empty());
    EXPECT_EQ(types.size(), 5u) << "stage " << n << " uses every enemy type";
    EXPECT_GT(count, previousCount) << "stage " << n;
    EXPECT_GT(hp, previousHp) << "stage " << n;
    previousCount = count;
    previousHp = hp;
  }
}

// A valid stage: eleven flat sections of 23 columns at row 12 with one
// hopper each, and the boss's sunk ground; `sections` replaces the text of
// a section (its "section" line included).
std::string Stage(const std::map<int, std::string>& sections = {},
                  const std::string& boss = "967") {
  std::string text = "stage 1\nboss " + boss + "\nground 12\n";
  for (int k = 0; k < 10; ++k) {
    auto it = sections.find(k);
    text += it != sections.end() ? it->second : "section\nflat 23\nhopper 10 hp=3\n";
  }
  auto last = sections.find(10);
  text += last != sections.end() ? last->second : "section\nflat 5\nflat 21 sink=7\ngate 1\n";
  return text;
}

// The line of the description marked "<--".
int MarkedLine(const std::string& text) {
  int line = 1;
  for (size_t i = 0; i < text.find("<--"); ++i) line += text[i] == '\n';
  return line;
}

struct BadStage {
  const char* name;
  std::string description;
  const char* error;  // what the message says; the line is the one marked "<--"
};

std::vector<BadStage> BadStages() {
  std::string manyLines = "section\n";
  for (int i = 0; i < 11; ++i) manyLines += "step 11\nflat 1\nstep 12\nflat 1\n";
  manyLines += "flat 1\nhopper 10 hp=3\n";
  std::map<int, std::string> many;
  for (int k = 0; k < 10; ++k) many[k] = manyLines;
  return {
      {"a pit three columns wide",
       Stage({{3, "section # <--\nflat 8\npit 3\nflat 12\nhopper 15 hp=3\n"}}),
       "section 3: the way out cannot be reached with the player's jumps"},
      {"a step three rows high",
       Stage({{3, "section # <--\nflat 8\nstep 9\nflat 4\nstep 12\nflat 11\nhopper 15 hp=3\n"}}),
       "section 3: the way out cannot be reached"},
      {"a pillar three rows high",
       Stage({{3, "section # <--\nflat 23\npillar 10 9\nhopper 15 hp=3\n"}}),
       "section 3: the way out cannot be reached"},
      {"a hollow too deep to climb out of",
       Stage({{3, "section # <--\nflat 8\nstep 15\nflat 2\nstep 12\nflat 13\nhopper 16 hp=3\n"}}),
       "section 3: a dead end at x 6160..6320"},
      {"a gap two columns wide up a two-row ledge",
       Stage({{3, "section # <--\nflat 8\npit 2 10\nflat 13\nhopper 15 hp=3\n"}}),
       "section 3: the way out cannot be reached"},
      {"a block with no room under it",
       Stage({{3, "section\nflat 23\nblock 10 11 2 # <--\nhopper 15 hp=3\n"}}),
       "a block needs a clear row between it and the ground"},
      {"a slope at a section boundary",
       Stage({{3, "section # <--\nrise gentle\nflat 21\nhopper 15 hp=3\n"},
              {4, "section\nflat 23\nhopper 10 hp=3\n"}}),
       "the ground is flat for 5 columns on both sides of a section boundary"},
      {"an enemy at the entry", Stage({{3, "section\nflat 23\nhopper 5 hp=3 # <--\n"}}),
       "an enemy stands between 240 px past the entry"},
      {"an enemy over a pit",
       Stage({{3, "section\nflat 8\npit 2\nflat 13\ndrifter 8 hp=3 # <--\n"}}),
       "an enemy stands over the ground, not a pit"},
      {"an enemy without hit points", Stage({{3, "section\nflat 23\nhopper 10 # <--\n"}}),
       "an enemy needs its hit points"},
      {"a section without enemies", Stage({{3, "section # <--\nflat 23\n"}}),
       "every section but the last has enemies"},
      {"an enemy in the last section",
       Stage({{10, "section\nflat 5\nflat 21 sink=7\ngate 1\nhopper 10 hp=3 # <--\n"}}),
       "the last section has no enemies"},
      {"ten sections", Stage({{0, "section\nflat 46\nhopper 10 hp=3\n"}, {1, ""}}) + "# <--",
       "a stage has 11 sections, not 10"},
      {"a boss floor at the wrong height", Stage({}, "960 # <--"),
       "the floor under x 20400 is not at the boss's y 960"},
      {"a start below its floor",
       Stage({{3, "section start=1100 # <--\nflat 23\nhopper 10 hp=3\n"}}),
       "start=1100 is not just above a floor"},
      {"a last section open behind the player",
       Stage({{10, "section # <--\nflat 5\nflat 21 sink=7\n"}}),
       "the last section closes behind the player with one gate"},
      {"a gate past the entry", Stage({{10, "section\nflat 5\nflat 21 sink=7\ngate 3 # <--\n"}}),
       "the gate stands in the last section, left of where the player enters"},
      {"an unknown command", Stage({{3, "section\nflat 23\njump 3 # <--\n"}}),
       "unknown command \"jump\""},
      {"more lines than the game holds", Stage(many) + "# <--", "446 lines: the game holds 254"},
  };
}

TEST(StageMap, BrokenDescriptionsAreRefusedAtTheirLine) {
  for (const BadStage& bad : BadStages()) {
    SCOPED_TRACE(bad.name);
    const std::string expected =
        "test.txt:" + std::to_string(MarkedLine(bad.description)) + ": " + bad.error;
    try {
      BuildStageMap(bad.description, "test.txt");
      ADD_FAILURE() << "built";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << e.what();
    }
  }
}

TEST(StageMap, JumpsWithinTheLimitsAreAccepted) {
  // The largest of each: a two-column pit, a two-row step, a two-row pillar,
  // a gap of a column up two rows, a block two rows up.
  const std::string ok = Stage({
      {1, "section\nflat 8\npit 2\nflat 13\nhopper 15 hp=3\n"},
      {2, "section\nflat 8\nstep 10\nflat 4\nstep 12\nflat 11\nhopper 15 hp=3\n"},
      {3, "section\nflat 23\npillar 10 10\nhopper 15 hp=3\n"},
      {4, "section\nflat 8\npit 1 10\nflat 4\nstep 12\nflat 10\nhopper 15 hp=3\n"},
      {5, "section\nflat 8\npit 4\nflat 11\nblock 9 11 2\nhopper 15 hp=3\n"},
  });
  EXPECT_NO_THROW(BuildStageMap(ok, "ok.txt"));
}

TEST(StageMap, FilesHoldWhatTheGameReads) {
  const StageMap map = BuildStageMap(Stage(), "flat.txt");
  // Every section: its left edge, the full height, its width, and a start
  // 48 above the row-12 floor.
  const std::string sections = content::StageSectionFile(map);
  EXPECT_NE(sections.find("\n0,0,1840,1440,912\n1840,0,1840,1440,912\n"), std::string::npos);
  // One hopper, 84 high, settling onto the floor at 960 from just above it;
  // the columns in the order the placement reader takes them.
  EXPECT_NE(content::StagePlacementFile(map, 3).find("\n0,3,3,6360,916,3,84,48,0\n"),
            std::string::npos);
  const std::string last = content::StagePlacementFile(map, 10);
  EXPECT_EQ(std::count(last.begin(), last.end(), '\n'), 2)
      << "the last section's file holds its two header lines only";
  const std::string tiles = content::StageTileFile(map);
  EXPECT_EQ(tiles.size(), 18u * 257u);
  EXPECT_EQ(tiles.substr(12 * 257, 3), "AAA");
  EXPECT_EQ(tiles.substr(13 * 257, 3), "BBB");
}

}  // namespace
