// The heroine as a ship: the player record flown on a fixed screen, and its
// shots.
#pragma once

#include "state/scene.h"
#include "state/shots.h"

// Ship poses, in the player record's pose field next to the side stages'
// (the hurt pose is the side stages' kPoseHurt).
enum ShipPose : int {
  kShipFlyLevel = 1,
  kShipFlyUp = 13,
  kShipFlyDown = 14,
};

constexpr int kShipCells = 4;
extern int ShipFlyCells[kShipCells];
extern int ShipDownCells[kShipCells];
extern int ShipUpCells[kShipCells];
// By shot kind.
constexpr int kShotImages = 2;
extern int ShotImages[kShotImages];

// Where a restart after a death in stage play resumes once the clock has
// passed it; one during the boss fight resumes at kShooterBossEntry.
constexpr int kShipCheckpoint = 6000;

void LoadShipImages();
// The ship at its start, keeping only the lives the side stages left; the
// stage's start also puts the camera at the origin, which the restart finds
// there already.
void ResetShip();
void RestartShip();
void UpdateShip();
void UpdateShipShots();

// The lowest shot slot that is not flying, or -1 when all of them are.
int FindFreeShot();

// The steps of UpdateShip.
// Eight-way flight from the direction buttons, with a glide on release.
void ReadShipInput();
// Stops the speed that would carry the ship's centre further off screen.
void BoundShip();
void MoveShip();
// Every hazard that touches a ship that can be hurt takes its toll.
void CheckShipDamage();
// The burst, the fade and the scene change after a death.
void RunShipDeath();

// The steps of UpdateShipShots.
void FireShots();
void MoveShots();
void UpdateShotBoxes();

void DrawShip();
void DrawShipShots();
