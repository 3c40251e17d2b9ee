// Enemy steps not written yet: the scenes call these until they are.
#include "enemy/bullet.h"
#include "enemy/enemy.h"

void UpdateBossAttacks() {}
void DrawBossBullets() {}
