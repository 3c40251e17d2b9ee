/*
 * Builds the fixed look of six characters as Style values: a palette plus the hair, ear, hat and
 * outfit choices that pick drawing branches in figure.cpp. A field that a function leaves
 * unassigned keeps its default from Style. Each call returns a new value, so a caller can recolour
 * its own copy, as the fairy in enemy_art.cpp does with ZephineStyle.
 */
#include "content/characters.h"

namespace content {

Style PeluneStyle() {
  Style s;
  s.pal.skin = Hex(0xffe3cf);
  s.pal.hair = Hex(0xf2642a);
  s.pal.hairDark = Hex(0xb23a1a);
  s.pal.eye = Hex(0xd9861c);
  s.pal.top = Hex(0xfff5e6);
  s.pal.topDark = Hex(0xe2c4a6);
  s.pal.bottom = Hex(0x34325f);
  s.pal.bottomDark = Hex(0x1e1c3e);
  s.pal.accent = Hex(0xe02a36);
  s.pal.legs = Hex(0x3a2c3c);
  s.pal.shoes = Hex(0x8e4e2c);
  s.pal.line = Hex(0x2c1518);
  s.pal.earInner = Hex(0xffb0b0);
  // DrawTorso also paints the rear part of the upper body with the sleeve colour, so a change here
  // recolours more than the arms.
  s.pal.sleeve = Hex(0xd8343c);
  s.hair = HairStyle::Ponytail;
  s.hat = HatStyle::Ribbon;
  return s;
}

Style PomiStyle() {
  Style s;
  s.pal.skin = Hex(0xffeadf);
  s.pal.hair = Hex(0xf7d2e2);
  s.pal.hairDark = Hex(0xd895b6);
  s.pal.eye = Hex(0xe2386e);
  s.pal.top = Hex(0xff8fbd);
  s.pal.topDark = Hex(0xd2628f);
  s.pal.bottom = Hex(0xff8fbd);
  s.pal.bottomDark = Hex(0xc8588a);
  s.pal.accent = Hex(0xff8a24);
  s.pal.legs = Hex(0xfff8f8);
  s.pal.shoes = Hex(0xc8406a);
  s.pal.line = Hex(0x3a1a2a);
  s.pal.earInner = Hex(0xff9cb8);
  s.pal.sleeve = Hex(0xffa8cc);
  s.hair = HairStyle::Bob;
  // The upright ears have no fur colour of their own: DrawBunnyEar fills them with pal.hair.
  s.ears = EarStyle::Bunny;
  return s;
}

Style SaruneStyle() {
  Style s;
  s.pal.skin = Hex(0xfde6dc);
  s.pal.hair = Hex(0xbdb6e6);
  s.pal.hairDark = Hex(0x7d72b4);
  s.pal.eye = Hex(0x22c6dc);
  s.pal.top = Hex(0x4c3c92);
  s.pal.topDark = Hex(0x2c2262);
  s.pal.bottom = Hex(0x2f2566);
  s.pal.bottomDark = Hex(0x1c1640);
  s.pal.accent = Hex(0x3fe2e0);
  s.pal.legs = Hex(0x2a2444);
  s.pal.shoes = Hex(0xe4e4f4);
  s.pal.line = Hex(0x1a1430);
  s.pal.earInner = Hex(0xffb6cc);
  // DrawLopEar fills with earFur instead of pal.hair, which lets these ears be paler than the
  // hair.
  s.pal.earFur = Hex(0xf6f2ff);
  s.pal.sleeve = Hex(0x2c2262);
  s.hair = HairStyle::Long;
  s.ears = EarStyle::Lop;
  return s;
}

Style OlvadeStyle() {
  Style s;
  s.pal.skin = Hex(0xffe6d8);
  s.pal.hair = Hex(0x5cc8b2);
  s.pal.hairDark = Hex(0x2c8a7a);
  s.pal.eye = Hex(0x8a48c8);
  s.pal.top = Hex(0xf8fbff);
  s.pal.topDark = Hex(0xb6c6d8);
  s.pal.bottom = Hex(0x78c4e6);
  s.pal.bottomDark = Hex(0x4a94b8);
  s.pal.accent = Hex(0xe03444);
  s.pal.legs = Hex(0xf2f2f6);
  s.pal.shoes = Hex(0x6a7a90);
  s.pal.line = Hex(0x1c2830);
  s.pal.earInner = Hex(0xffb0b0);
  s.pal.sleeve = Hex(0xf8fbff);
  s.hair = HairStyle::Bun;
  s.hat = HatStyle::NurseCap;
  // DrawTorso fills the coat with pal.top and creases it with pal.topDark, leaving the bottom
  // colours unread; any outfit but Skirt also brings long sleeves.
  s.outfit = OutfitStyle::Coat;
  // DrawFigure scales about a point 29 units below the hip, so the hip ends up 30.16 above that
  // point.
  s.scale = 1.04;
  return s;
}

Style YumeliStyle() {
  Style s;
  s.pal.skin = Hex(0xfff0e4);
  s.pal.hair = Hex(0xffd865);
  s.pal.hairDark = Hex(0xc4942e);
  s.pal.eye = Hex(0xa444ff);
  // Besides the upper body, this colours the cone of the witch hat, and topDark its brim.
  s.pal.top = Hex(0x2e2268);
  s.pal.topDark = Hex(0x18103e);
  s.pal.bottom = Hex(0x3c2c86);
  s.pal.bottomDark = Hex(0x221854);
  s.pal.accent = Hex(0xffcc40);
  s.pal.legs = Hex(0x2a2050);
  s.pal.shoes = Hex(0x5a3a22);
  s.pal.line = Hex(0x140c28);
  s.pal.earInner = Hex(0xffb0b0);
  s.pal.sleeve = Hex(0x2e2268);
  s.hair = HairStyle::Wavy;
  s.hat = HatStyle::WitchHat;
  s.outfit = OutfitStyle::Robe;
  return s;
}

Style ZephineStyle() {
  Style s;
  s.pal.skin = Hex(0xffe8da);
  s.pal.hair = Hex(0x36b276);
  s.pal.hairDark = Hex(0x1c7048);
  s.pal.eye = Hex(0xd0a020);
  s.pal.top = Hex(0xf4fff6);
  s.pal.topDark = Hex(0xb8d8c4);
  s.pal.bottom = Hex(0x2e8a5a);
  s.pal.bottomDark = Hex(0x1c5e3c);
  s.pal.accent = Hex(0xf0c040);
  s.pal.legs = Hex(0x2a3a30);
  s.pal.shoes = Hex(0x5a4030);
  s.pal.line = Hex(0x142418);
  s.pal.earInner = Hex(0xffb0b0);
  s.pal.sleeve = Hex(0x2e8a5a);
  s.hair = HairStyle::Short;
  return s;
}

}  // namespace content
