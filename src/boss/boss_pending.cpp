// Boss steps not written yet: the fight scenes call these until they are.
#include "boss/boss.h"

void ClearBoss() { Boss = BossRecord{}; }

namespace {
void NoBoss() {}
}  // namespace

void (*const SetUpBoss[4])() = {NoBoss, NoBoss, NoBoss, NoBoss};
void UpdateBoss() {}
void DrawBoss() {}
void LoadBossImages(int) {}
