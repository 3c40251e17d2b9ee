// The shooting stage's steps, as its scenes call them.
#pragma once

void LoadShipImages();
void ReadShooterSchedule();
void LoadShooterBackgrounds();
void LoadShooterBossImages();
// The ship's start values; the restart form keeps what a restart keeps.
void ResetShip();
void RestartShip();
void UpdateShip();
void UpdateShipShots();
void SpawnScheduledEnemies();
// Moves, boxes, hits and finishes the shooting-stage enemies.
void UpdateShooterEnemies();
void SetUpShooterBoss();
void UpdateShooterBoss();
void DrawShooterScene();
