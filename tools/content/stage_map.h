// The side stages, built from our compact stage descriptions
// (tools/stages/stageN.txt, format in docs/stages.md). One description gives
// both the line file the game stands on and the tile file it draws, so the
// two cannot disagree, and the builder refuses a stage that breaks the rules
// the player's moves and the camera rely on.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace content {

constexpr int kStageColumns = 256;
constexpr int kStageRows = 18;  // the rows the game draws
constexpr int kTile = 80;
constexpr int kWorldWidth = kStageColumns * kTile;  // 20480
constexpr int kWorldHeight = kStageRows * kTile;    // 1440
constexpr int kSectionsPerStage = 11;
constexpr int kStageLineLimit = 254;

// What one jump of the player does, worked out from the movement numbers
// (jump speed 10, gravity 0.5 a frame, fall speed limit 12, walk 3 a frame,
// dash 9 a frame): a held jump rises 105 px in 20 frames, a second jump at the
// top another 105; the stages are designed inside these limits, with room to
// spare (docs/stages.md).
struct JumpLimits {
  int maxRise = 160;    // two rows: a double jump clears 210
  int maxGap = 160;     // two columns: a walking double jump carries 210
  int maxGapHigh = 80;  // one column where the far side is more than a row higher
  int highRise = 80;    // what counts as "more than a row"
};

struct StageLine {
  int x1, y1, x2, y2;
};

struct StageEnemy {
  int slot;
  int type;      // 0 drifter, 1 turret, 2 stalker, 3 hopper, 4 leaper
  int imageSet;  // the same number: each type has its own picture
  double x, y;
  int hitPoints;
  int width, height;
  int startFrame;
};

struct StageSection {
  int column = 0;  // left edge, in tile columns
  int columns = 0;
  int startY = 0;
  std::vector<StageEnemy> enemies;
};

struct StageMap {
  int number = 0;  // 1..4
  std::string title;
  int bossFloorY = 0;
  std::vector<StageLine> lines;
  std::array<std::string, kStageRows> tiles;  // 256 characters a row, "." empty
  std::vector<StageSection> sections;
};

// Builds a stage from its description; `name` prefixes every error, which is
// thrown as std::runtime_error("name:line: what is wrong").
StageMap BuildStageMap(const std::string& description, const std::string& name,
                       const JumpLimits& limits = JumpLimits{});

// The game's files for a built stage.
std::string StageLineFile(const StageMap& map);
std::string StageTileFile(const StageMap& map);
std::string StageSectionFile(const StageMap& map);
std::string StagePlacementFile(const StageMap& map, int section);

}  // namespace content
