// The cast: one style per character, shared by the sprites and portraits so
// a character keeps the same colours everywhere.
#pragma once

#include "content/figure.h"

namespace content {

// The player: a fire-wielding girl with an orange ponytail and a red ribbon.
Style PeluneStyle();
// Stage 1 boss: a rabbit-eared girl in pink with carrots and a mallet.
Style PomiStyle();
// Stage 2 boss: long lop ears she flies with, lavender and indigo, cyan eyes.
Style SaruneStyle();
// Stage 3 boss: a nurse in a white coat with a mint bun.
Style OlvadeStyle();
// Stage 4 boss: a caster in a star-dotted robe and a witch hat, golden hair.
Style YumeliStyle();
// Only in dialogue: an emerald-haired elder in white and green.
Style ZephineStyle();

}  // namespace content
