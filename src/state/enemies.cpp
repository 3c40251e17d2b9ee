/*
 * Defines the enemy, bullet and strike storage, zeroed so that slots start free and groups idle.
 */
#include "state/enemies.h"

#include "state/bullets.h"

Enemy EnemyTable[kEnemySlots];
BulletGroup BulletGroupPool[kBulletGroups];
BulletGroup BossBulletGroup;
BossStrikeRecord BossStrike;
