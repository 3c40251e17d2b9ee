/*
 * Defines the one boss record, which starts zeroed and so in state kBossNone.
 */
#include "state/boss.h"

BossRecord Boss;
