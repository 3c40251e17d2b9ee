// The short-lived additive images: their pictures, spawns, rules and
// drawing.
#pragma once

#include "state/effects.h"

// Index 15 is the GO sign of a cleared section, not an effect.
constexpr int kEffectImages = 16;
constexpr int kGoSignImage = 15;
extern int EffectImages[kEffectImages];
// The four 32 x 32 cells of the sparkle.
constexpr int kSparkleCells = 4;
extern int SparkleImages[kSparkleCells];

void LoadEffectImages();
// The lowest free slot, or -1 when the pool is full.
int FindFreeEffect();
// A uniform value in [-x, x] in 10001 steps.
double RandomSpread(double x);

// Moves, ages and fades every effect by the rule of its kind.
void UpdateEffects();
// Every active effect of one kind, in slot order, additively.
void DrawEffects(int kind);
// The kinds in the order each kind of stage layers them: cores under their
// outer images; 13 and 14 belong to the shooting stage, and no spawn makes
// kind 18.
constexpr int kSideStageEffectLayers[] = {0, 1, 2, 3, 5, 4, 8, 7, 6, 11, 10, 9, 12, 15, 16, 17, 18};
constexpr int kShooterEffectLayers[] = {0, 1, 2, 3, 5, 4, 8, 7, 6, 13, 14, 17};

// The spawns. Each takes the lowest free slots; with none free it makes
// nothing.
// Ten fragments and a flash at the enemy in that EnemyTable slot.
void SpawnEnemyBurst(int enemy);
// Twelve orbs flying out in a ring.
void SpawnRingBurst(double x, double y);
// A spark of effect image 0 or 1 on the enemy in that slot.
void SpawnEnemyHitSpark(int enemy, int imageIndex);
void SpawnPlayerHitSpark();
void SpawnBossHitSpark(int imageIndex);
// The fire of the Hiken and the Geyser, on the player's facing side.
void SpawnHikenEffect();
void SpawnGeyserEffect();
// Embers about the attack of that kind, on every third attack frame.
void SpawnAttackSparks(int attackKind);
void SpawnBossBeamEffect();
// An afterimage of a thrown bullet, in the bullet's picture.
void SpawnThrownImage(double x, double y, int image);
// The particles and glow of the ship's charge shot.
void SpawnChargeEffects();
void SpawnPotionEffect();
void SpawnSparkle(double x, double y);
