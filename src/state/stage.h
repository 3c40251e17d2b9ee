// The side stage as loaded and as it stands: its lines, tile grid and
// sections, the section being played and the camera.
#pragma once

#include "state/shapes.h"

constexpr int kSegmentSlots = 256;
// The two slots after the loaded lines hold the section walls.
constexpr int kMaxLoadedSegments = kSegmentSlots - 2;

extern StageSegment StageSegments[kSegmentSlots];
extern int SegmentCount;

struct WorldPoint {
  double x = 0, y = 0;
};
// The player's position at the end of the last query, whoever asked.
extern WorldPoint LastPlayerPosition;

constexpr int kTileRows = 72;
constexpr int kTileColumns = 256;
constexpr int kTileSize = 80;
// Cells the tile file never reached; like every number outside 0..15 they
// draw nothing.
constexpr int kEmptyTile = -1;

extern int TileGrid[kTileRows][kTileColumns];

struct Section {
  double x = 0, y = 0;
  int width = 0, height = 0;
  int startY = 0;
};

constexpr int kSectionRows = 16;
extern Section SectionTable[kSectionRows];

// Where the play stands in the stage.
extern int StageState;  // 0 enter forwards, 1 enter backwards, 2 play, 3/4 leave, 5 last section
extern int SectionIndex;
extern int LastSection;
extern double SectionX, SectionY;
extern int SectionWidth, SectionHeight;
extern int SectionCleared;
extern int SectionChangeFrame;
extern double CameraX, CameraY;
extern int CameraOffsetX, CameraOffsetY;
extern int MapWidth, MapHeight;
