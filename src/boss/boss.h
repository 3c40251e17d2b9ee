// The side-stage bosses: set-up, patterns, stun, defeat and drawing; the
// flying boss shares the defeat and the status bar.
#pragma once

#include "state/boss.h"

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
