// The per-stage set-ups, the stage play step and the drawing of a stage frame.
#pragma once

using StageOperation = void (*)();

// Indexed by StageIndex 0..3.
extern const StageOperation LoadStageAssets[4];
extern const StageOperation ReadStageMap[4];
extern const StageOperation RestartStage[4];

// The last loaded stage's background picture.
extern int StageBackground;

// The work of the stage play scene for one frame.
void UpdateStage();
void DrawStageScene();
void CheckSectionCleared();
void CheckSectionExit();
