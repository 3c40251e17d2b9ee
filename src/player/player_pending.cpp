// Player steps not written yet: the scenes call these until they are.
#include "player/player.h"
#include "player/player_attack.h"
#include "player/player_draw.h"

void ResetPlayer() { Player = PlayerRecord{}; }
void UpdatePlayer() {}
void UpdatePlayerAttack() {}
void LoadPlayerImages() {}
void DrawPlayer() {}
void DrawStatus() {}
void DrawCombo() {}
