// What each side-stage enemy does by itself, and how it reels from each
// kind of hit. Each takes the enemy's EnemyTable slot.
#pragma once

using EnemyStep = void (*)(int enemy);

void ThinkDrifter(int enemy);
void ThinkTurret(int enemy);
void ThinkStalker(int enemy);
void ThinkHopper(int enemy);
void ThinkLeaper(int enemy);
// Indexed by EnemyType.
extern const EnemyStep EnemyBehaviours[5];

void KnockShort(int enemy);
void KnockStagger(int enemy);
void KnockLaunch(int enemy);
void KnockBlast(int enemy);
// Indexed by the AttackKind that hit last (hitKind).
extern const EnemyStep EnemyReactions[5];
