// Enemy steps not written yet: the scenes call these until they are.
#include "enemy/bullet.h"
#include "enemy/enemy.h"

void LoadEnemyImages() {}
void ClearEnemyTable() {
  for (Enemy& e : EnemyTable) e = Enemy{};
}
void ClearBulletGroupPool() {
  for (BulletGroup& g : BulletGroupPool) g = BulletGroup{};
}
void ClearBossBulletGroup() { BossBulletGroup = BulletGroup{}; }
void UpdateBulletGroups() {}
void UpdateBossAttacks() {}
