#include "effects/effect.h"

Effect EffectPool[kEffectSlots];
