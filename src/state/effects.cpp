/*
 * Defines the effect pool; every slot starts with active 0.
 */
#include "state/effects.h"

Effect EffectPool[kEffectSlots];
