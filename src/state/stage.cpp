/*
 * Defines the globals behind the stage: tables the file readers fill, the section in play, the
 * camera, and the player position each contact query leaves behind.
 */
#include "state/stage.h"

#include "state/placements.h"

StageSegment StageSegments[kSegmentSlots];
int SegmentCount = 0;
WorldPoint LastPlayerPosition;

int TileGrid[kTileRows][kTileColumns];
Section SectionTable[kSectionRows];
EnemyPlacement EnemyPlacements[kPlacementRows];

int StageState = 0;
int SectionIndex = 0;
int LastSection = 0;
double SectionX = 0, SectionY = 0;
int SectionWidth = 0, SectionHeight = 0;
int SectionCleared = 0;
int SectionChangeFrame = 0;
double CameraX = 0, CameraY = 0;
int CameraOffsetX = 0, CameraOffsetY = 0;
int MapWidth = 0, MapHeight = 0;
