// The chibi rig every character sprite is drawn with: a style (palette, hair,
// ears, clothes) and a pose (hip, lean, limb angles, face), drawn facing left
// at the size of a 96 x 96 cell. Limb angles are measured from straight down,
// positive swinging forward (toward -x).
#pragma once

#include <cairo.h>

#include "content/canvas.h"

namespace content {

struct Palette {
  Rgb skin, hair, hairDark, eye;
  Rgb top, topDark, bottom, bottomDark, accent;
  Rgb legs, shoes, line;
  Rgb earInner, earFur;
  Rgb sleeve;  // upper arms and the jacket over the top's back half
};

enum class HairStyle { Ponytail, Bob, Long, Bun, Wavy, Short };
enum class EarStyle { None, Bunny, Lop };
enum class HatStyle { None, Ribbon, NurseCap, WitchHat };
enum class OutfitStyle { Skirt, Coat, Robe };

struct Style {
  Palette pal;
  HairStyle hair = HairStyle::Bob;
  EarStyle ears = EarStyle::None;
  HatStyle hat = HatStyle::None;
  OutfitStyle outfit = OutfitStyle::Skirt;
  double scale = 1.0;
};

struct Arm {
  double up = 0.15;   // shoulder angle
  double low = 0.35;  // elbow bend, added to `up` for the forearm
};
struct Leg {
  double up = 0;
  double low = 0;  // knee bend (negative folds the shin backward)
};

enum class Eyes { Open, Closed, Angry, Hurt, Wide, Half };
enum class Mouth { Small, Open, Smile, Grit, Shout, Grin };
enum class Held { None, Fist, Mallet, Carrot, Syringe, Potion, Orb, Flame, BigFlame, Wand };

struct Pose {
  Point hip{48, 64};
  double lean = 0;      // torso tilt, positive forward
  double headTilt = 0;  // extra tilt of the head
  double turn = 0;      // whole-figure rotation about the hip (flying, spins)
  Arm armFront, armBack{0.05, 0.3};
  Leg legFront{0.08, -0.05}, legBack{-0.08, -0.05};
  double hairSwing = 0;   // back hair lifted backward/upward (wind, jumps)
  double skirtSwing = 0;  // hem pushed backward
  double earSwing = 0;    // ears rotated backward (positive) or spread (lop ears)
  Eyes eyes = Eyes::Open;
  Mouth mouth = Mouth::Small;
  Held front = Held::None;
  double frontAngle = 0;  // prop rotation relative to the forearm
  Held back = Held::None;
  double backAngle = 0;
  int orbColor = 0;  // which of the five orb colours a held orb has
  bool blush = false;
};

void DrawFigure(cairo_t* cr, const Style& style, const Pose& pose);

// The lowest point of the boots (before the figure's turn and scale), so
// poses can be settled onto the floor line.
double FootBottom(const Pose& pose);
// Where the front or back ankle is (before the turn and scale).
Point AnklePoint(const Pose& pose, bool front);
// Moves the hip up or down so that the lower boot touches y = floor.
Pose Grounded(Pose pose, double floor);

// A tapered ribbon through the points, from width w0 to w1 (filled with
// `fill`, outlined with `line`).
void TaperedShape(cairo_t* cr, const std::vector<Point>& pts, double w0, double w1, const Rgb& fill,
                  const Rgb& line, double outline);

// A flame tongue rising from `base` along `dir` (unit vector), `len` long and
// `width` wide, in the player's fire colours.
void DrawFlame(cairo_t* cr, Point base, Point dir, double len, double width, double alpha = 1.0);

// The five orb colours of the fourth boss.
Rgb OrbColor(int i);
void DrawOrb(cairo_t* cr, Point c, double r, const Rgb& color);

}  // namespace content
