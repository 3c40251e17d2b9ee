// The shooting stage's enemies and its boss, in the shared enemy table and
// boss record.
#pragma once

// The movement patterns by an enemy's type.
constexpr int kShooterMovePatterns = 17;
// The enemy image sets the shooting stage draws.
constexpr int kShooterImageSets = 3;

// Moves, boxes, hits and finishes the shooting-stage enemies: the steps
// below, in this order.
void UpdateShooterEnemies();
// The enemy steps of a frame of stage play, in this order.
void MoveShooterEnemies();
void UpdateShooterEnemyBoxes();
void HitShooterEnemies();
void FinishShooterEnemies();
void DrawShooterEnemies();

// The lowest Free slot of the enemy table, or -1 when all are taken.
int FindFreeEnemySlot();

void LoadShooterBossImages();
void SetUpShooterBoss();
void UpdateShooterBoss();

// Boss poses in the shared record's pose field.
enum ShooterBossPose : int {
  kShooterBossGlide = 1,
  kShooterBossRise = 13,
  kShooterBossDive = 14,
};

constexpr int kShooterBossCells = 4;
extern int ShooterBossGlideCells[kShooterBossCells];
extern int ShooterBossRiseDiveCells[kShooterBossCells];

// The boss's attack patterns, by its pattern field; each reads the boss's
// frame against its own cycle.
constexpr int kShooterBossPatterns = 3;
void PatternShooterA();
void PatternShooterB();
void PatternShooterC();

// Shots that touch the boss while it fights.
void HitShooterBoss();
// The bursts after the defeat and the move on to the closing talk.
void RunShooterBossDefeat();
void DrawShooterBoss();
