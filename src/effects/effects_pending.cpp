// Effect steps not written yet.
#include "effects/effect.h"

void LoadEffectImages() {}
void UpdateEffects() {}
