// The shooting stage's steps, as its scenes call them.
#pragma once

void LoadShipImages();
// The schedule: kShooterScheduleColumns cells a row, read into the
// placement rows; rows past the file's own keep what was in them.
constexpr const char* kShooterSchedulePath = "dat/csv/stg_stage.csv";
constexpr int kShooterScheduleColumns = 15;
void ReadShooterSchedule();
void LoadShooterBackgrounds();
void LoadShooterBossImages();
// The ship at its start, keeping only the lives the side stages left; the
// stage's start also puts the camera at the origin, which the restart finds
// there already.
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
