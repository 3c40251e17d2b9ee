// The one boss record, shared by the side-stage bosses and the flying boss.
#pragma once

#include <cstdint>

#include "stage/collision_types.h"

enum BossState : int {
  kBossNone = 0,
  kBossDefeated = 1,
  kBossFighting = 2,
  kBossStunned = 3,
  kBossRecovering = 4,
};

enum BossPose : int {
  kBossIdle = 0,
  kBossRun = 1,
  kBossDash = 2,
  kBossJump = 3,
  kBossFloat = 4,
  kBossThrow = 5,
  kBossSwing = 6,
  kBossCast = 7,
  kBossBeam = 8,
  kBossPoses = 9,
};

// The attack patterns of the side-stage bosses: two per stage, the second
// taking over below half hit points.
enum BossPattern : int {
  kPatternPomiA = 0,
  kPatternPomiB = 1,
  kPatternSaruneA = 2,
  kPatternSaruneB = 3,
  kPatternOlvadeA = 4,
  kPatternOlvadeB = 5,
  kPatternYumeliA = 6,
  kPatternYumeliB = 7,
  kBossPatterns = 8,
};

struct BossRecord {
  int state = 0;
  double x = 0, y = 0;
  double vx = 0, vy = 0;
  double left = 0, top = 0, right = 0, bottom = 0;
  double width = 0, height = 0;
  CollisionCircle feet[2];
  CollisionCircle extraProbes[2];
  uint8_t facingRight = 0;
  uint8_t floating = 0;
  int pattern = 0;
  int hp = 0;
  int maxHp = 0;
  int frame = 0;
  int jumpPending = 0;
  int hitTimer = 0;
  int hitKind = 0;
  double angle = 0;
  double jumpSpeed = 0;
  int pose = 0;
};

extern BossRecord Boss;

void ClearBoss();
// Puts the stage's boss at its start; indexed by StageIndex 0..3.
extern void (*const SetUpBoss[4])();
void SetUpPomi();
void SetUpSarune();
void SetUpOlvade();
void SetUpYumeli();

// One frame of the side-stage fight: MoveBoss, UpdateBossBoxes,
// CheckBossHit, the defeat test, RunBossDefeat, SelectBossPhase.
void UpdateBoss();
// The pattern or stun handler, then the stage's floor, walls and gravity,
// the clocks and the motion.
void MoveBoss();
// The body box and foot circles from the position.
void UpdateBossBoxes();
// The player's attack against the body, by the attack's hit rule.
void CheckBossHit();
// A fighting or recovering boss below 0 hit points is defeated.
void CheckBossDefeat();
// The bursts and sounds after a defeat and, after 300 frames, the talk.
void RunBossDefeat();
// The same sequence ending in `nextScene`; the flying boss shares it.
void RunBossDefeatSequence(int nextScene);
// Below half hit points, the stage's second pattern.
void SelectBossPhase();

// The attack patterns by BossPattern; a pattern reads the boss's frame
// modulo its own cycle.
using BossAction = void (*)();
extern const BossAction BossPatterns[kBossPatterns];
void PatternPomiA();
void PatternPomiB();
void PatternSaruneA();
void PatternSaruneB();
void PatternOlvadeA();
void PatternOlvadeB();
void PatternYumeliA();
void PatternYumeliB();

// What a stunned boss does, by the AttackKind of the hit (Jab, Huck,
// Hiken, Geyser, JumpAttack).
constexpr int kBossStunHandlers = 5;
extern const BossAction BossStunHandlers[kBossStunHandlers];
void StunLight();
void StunStagger();
void StunLaunch();
void StunBlast();

// True when the player stands right of the boss; a tie counts as left.
bool PlayerIsRightOfBoss();
// Runs at `speed` toward the player, facing her.
void FaceAndRun(double speed);

// The boss with its status bar; nothing while there is no boss.
void DrawBoss();
// The frame and hit-point gauge at the top right; nothing while there is no
// boss. The flying boss draws it too.
void DrawBossStatus();

// The pictures of the stage's boss by pose. A pose the stage's boss never
// takes keeps whatever an earlier stage put there.
constexpr int kBossIdleCells = 2;
constexpr int kBossRunCells = 6;
constexpr int kBossDashCells = 4;
constexpr int kBossFloatCells = 4;
constexpr int kBossThrowCells = 4;
constexpr int kBossSwingCells = 4;
extern int BossIdleCells[kBossIdleCells];
extern int BossRunCells[kBossRunCells];
extern int BossDashCells[kBossDashCells];
extern int BossJumpImage;
extern int BossFloatCells[kBossFloatCells];
extern int BossThrowCells[kBossThrowCells];
extern int BossSwingCells[kBossSwingCells];
extern int BossCastImage;
extern int BossBeamImage;
extern int BossStatusImage;
extern int BossGaugeImage;

// The pictures of the stage's boss, its status bar and its bullets; part of
// the stage's asset set. stageIndex is 0..3; other values load nothing.
void LoadBossImages(int stageIndex);
