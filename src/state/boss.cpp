#include "boss/boss.h"

BossRecord Boss;

void ClearBoss() { Boss = BossRecord{}; }
