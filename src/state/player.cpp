/*
 * Defines the player and attack records; Player starts as kPlayerDead with no life.
 */
#include "state/player.h"

PlayerRecord Player;
PlayerAttackRecord PlayerAttack;
double PlayerHitFromX = 0;
