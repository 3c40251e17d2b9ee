// The per-stage set-ups, the stage play step and the drawing of a stage frame.
#pragma once

using StageOperation = void (*)();

// Indexed by StageIndex 0..3.
extern const StageOperation LoadStageAssets[4];
extern const StageOperation ReadStageMap[4];
extern const StageOperation RestartStage[4];

// The last loaded stage's background picture.
extern int StageBackground;
constexpr int kTileImages = 16;
extern int TileImages[kTileImages];

// Where the camera stops following the player on the boss's side of the
// last section.
constexpr double kBossApproachX = 19880;

// The work of the stage play scene for one frame.
void UpdateStage();
// Sets up the section SectionIndex names, entered from its left or its
// right side.
void EnterSectionForward();
void EnterSectionBackward();
// Opens the walls once every enemy slot is free.
void CheckSectionCleared();
// The GO sign of a cleared section, and the change of section when the
// player walks out of it.
void CheckSectionExit();

void DrawStageScene();
void DrawStageBackground();
