// The enemy table shared by the side stages and the shooting stage.
#pragma once

#include <cstdint>

#include "stage/collision_types.h"

enum EnemyState : int { kEnemyFree = 0, kEnemyActive = 2, kEnemyHurt = 3, kEnemyRecovering = 4 };

enum EnemyType : int {
  kDrifter = 0,
  kTurret = 1,
  kStalker = 2,
  kHopper = 3,
  kLeaper = 4,
  kEnemyTypes = 5,
};

struct Enemy {
  int state = 0;
  double homeX = 0, homeY = 0;
  double x = 0, y = 0;
  double vx = 0, vy = 0;
  Box box;
  double width = 0, height = 0;
  CollisionCircle feet[2];
  CollisionCircle head, body;
  uint8_t mirror = 0;
  uint8_t floating = 0;
  int type = 0;
  int hp = 0;
  int cell = 0;
  int startHp = 0;
  int counter = 0;
  int imageSet = 0;
  int deathTimer = 0;
  int bulletPattern = 0;
  int bulletImage = 0;
  int fireFrame = 0;
  int jumpPending = 0;
  int hitKind = 0;
  double jumpSpeed = 0;
  double angle = 0;
};

constexpr int kEnemySlots = 512;
extern Enemy EnemyTable[kEnemySlots];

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
