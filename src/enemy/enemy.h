// The side-stage enemies: their pictures, spawning, hits, motion and drawing.
#pragma once

#include "state/enemies.h"

// The enemies' pictures: five sets of 96 x 96 cells. Set 3 adds its jump
// picture as cell 4; set 4 has only two cells.
constexpr int kEnemyImageSets = 5;
constexpr int kEnemyCellsMax = 5;
constexpr int kEnemyCellCounts[kEnemyImageSets] = {4, 4, 4, 5, 2};
extern int EnemyImages[kEnemyImageSets][kEnemyCellsMax];

// The foot circles reach down to the bottom of the body box.
constexpr double kEnemyFootRadius = 15;

// The image sets and the enemy bullet picture, once at start-up.
void LoadEnemyImages();
void ClearEnemyTable();
// Fills the free slots named by the section's placement rows.
void SpawnSectionEnemies();
// The per-frame steps of a section in play, in this order.
void HitEnemies();
void UpdateEnemies();
void TickEnemies();
void MoveEnemyBoxes();
void FinishDefeatedEnemies();
void DrawEnemies();
