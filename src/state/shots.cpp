/*
 * Defines the shot table; every slot starts with alive 0.
 */
#include "state/shots.h"

Shot ShotTable[kShotSlots];
