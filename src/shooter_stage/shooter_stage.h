// The shooting stage's flow as its scenes call it: the schedule, the
// scrolling backdrop and the drawing of a frame.
#pragma once

// The schedule: kShooterScheduleColumns cells a row, read into the
// placement rows; rows past the file's own keep what was in them.
constexpr const char* kShooterSchedulePath = "dat/csv/stg_stage.csv";
constexpr int kShooterScheduleColumns = 15;
void ReadShooterSchedule();
void LoadShooterBackgrounds();
void SpawnScheduledEnemies();
void DrawShooterScene();

extern int ShooterBackImage;
extern int CloudImage;
extern int MoonImage;

// The back layer, the moon and the clouds, placed by the stage clock.
void DrawShooterBackground();
