/*
 * Holds the one boss record that all the boss code shares.
 */
#include "boss/boss.h"

BossRecord Boss;
