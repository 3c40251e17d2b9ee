#include "player/player.h"
#include "player/player_attack.h"

PlayerRecord Player;
PlayerAttackRecord PlayerAttack;
