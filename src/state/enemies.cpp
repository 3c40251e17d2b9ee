#include "enemy/bullet.h"
#include "enemy/enemy.h"

Enemy EnemyTable[kEnemySlots];
BulletGroup BulletGroupPool[kBulletGroups];
BulletGroup BossBulletGroup;
BossStrikeRecord BossStrike;
