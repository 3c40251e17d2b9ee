/*
 * Storage for the shot slots that firing fills and hit tests scan.
 */
#include "shooter/shot.h"

Shot ShotTable[kShotSlots];
