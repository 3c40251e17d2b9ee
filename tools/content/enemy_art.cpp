// The side-stage enemies (96 x 96 cells, facing left) and their bullet.
#include <cmath>
#include <string>

#include "content/characters.h"
#include "content/families.h"
#include "content/rng.h"
#include "content/sheet.h"

namespace content {

namespace {

// Shared outline colour of the enemy parts drawn here. The fairy's body is the exception:
// DrawFigure outlines it with the line colour of its style.
const Rgb kInk = Hex(0x1e1424);

// All sizes are fractions of r, and a negative lookX turns the gaze left, the way the enemies
// face. The iris has radius 0.58r, so it stays inside the white up to a lookX of about 0.4 either
// way, the largest value used here.
void Eye(cairo_t* cr, Point c, double r, const Rgb& iris, double lookX = -0.3) {
  PathCircle(cr, c, r);
  FillStroke(cr, Hex(0xffffff), kInk, 1.1);
  PathCircle(cr, c + Point{lookX * r, 0.1 * r}, r * 0.58);
  SetColor(cr, iris);
  cairo_fill(cr);
  PathCircle(cr, c + Point{lookX * r, 0.1 * r}, r * 0.3);
  SetColor(cr, kInk);
  cairo_fill(cr);
  PathCircle(cr, c + Point{(lookX - 0.25) * r, -0.3 * r}, r * 0.2);
  SetColor(cr, Hex(0xffffff));
  cairo_fill(cr);
}

// A bat wing hinged at `root`, opened by `open` (0 folded .. 1 spread).
void BatWing(cairo_t* cr, Point root, double side, double open, const Rgb& skin) {
  // Screen y grows downward, so a negative angle points up: the wing lies at -0.3 rad when folded
  // and stands at -1.4, almost upright, when spread. The value is not clamped; Dobrin's near wing
  // reaches about -0.15 in its third cell and folds slightly further.
  double a = -0.3 - open * 1.1;
  // Gives a point in polar form around the hinge. Only the x term carries side, so -1 would mirror
  // the wing left to right without changing its height.
  auto P = [&](double r, double da) {
    return root + Point{side * r * std::cos(a + da), r * std::sin(a + da)};
  };
  PathPolygon(cr, {root, P(22, -0.25), P(26, 0.15), P(18, 0.35), P(20, 0.65), P(10, 0.75)});
  FillStroke(cr, skin, kInk, 1.1);
  // Both ribs go into one path and one stroke, so the half-transparent ink does not double up
  // where they meet at the hinge.
  cairo_move_to(cr, root.x, root.y);
  cairo_line_to(cr, P(26, 0.15).x, P(26, 0.15).y);
  cairo_move_to(cr, root.x, root.y);
  cairo_line_to(cr, P(20, 0.65).x, P(20, 0.65).y);
  SetColor(cr, WithAlpha(kInk, 0.5));
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// Drifter: a round purple imp that paddles the air with bat wings.
void Dobrin(cairo_t* cr, int cell) {
  // Four cells cover one full turn: 0, a quarter, a half, three quarters. A fifth would equal the
  // first, so the animation loops without a jump. The bob is then 0, 3, 0, -3 pixels.
  double ph = 2 * M_PI * cell / 4.0;
  double bob = 3 * std::sin(ph);
  Point c{48, 48 + bob};
  Rgb body = Hex(0x8a4ad8), wing = Hex(0x5a2a9a);
  // The far wing goes down before the body, which hides its hinge; the near wing is drawn at the
  // very end with a 0.4 rad phase lead, so the two do not beat in lockstep.
  BatWing(cr, c + Point{10, -4}, 1, 0.5 + 0.5 * std::cos(ph), Darker(wing, 0.15));
  // Horns and tail.
  Limb(cr, {c + Point{14, 12}, c + Point{24, 16}, c + Point{28, 10}}, 2.5, body, kInk, 1.0);
  PathPolygon(cr, {c + Point{28, 10}, c + Point{33, 6}, c + Point{31, 13}});
  FillStroke(cr, Hex(0xff5a8a), kInk, 1.0);
  for (double s : {-1.0, 1.0}) {
    PathPolygon(
        cr, {c + Point{-6 + s * 7, -15}, c + Point{-4 + s * 10, -25}, c + Point{-1 + s * 7, -14}});
    FillStroke(cr, Hex(0xffe6a0), kInk, 1.0);
  }
  PathEllipse(cr, c, 19, 17.5);
  cairo_pattern_t* g = cairo_pattern_create_radial(c.x - 7, c.y - 7, 2, c.x, c.y, 20);
  Rgb hi = Lighter(body, 0.35), lo = Darker(body, 0.3);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so ours can be dropped here. The path
  // survives the preserving fill and is inked next.
  cairo_pattern_destroy(g);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  // Belly, one big eye, a fanged grin.
  PathEllipse(cr, c + Point{-3, 6}, 10, 8);
  SetColor(cr, Hex(0xd6b0ff, 0.7));
  cairo_fill(cr);
  Eye(cr, c + Point{-6, -4}, 7.5, Hex(0xffc020), -0.35);
  cairo_move_to(cr, c.x - 13, c.y + 7);
  cairo_curve_to(cr, c.x - 9, c.y + 12, c.x - 2, c.y + 12, c.x + 1, c.y + 8);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  PathPolygon(cr, {c + Point{-10, 9.4}, c + Point{-8.5, 13}, c + Point{-7.5, 10}});
  FillStroke(cr, Hex(0xffffff), kInk, 0.6);
  BatWing(cr, c + Point{-2, -2}, 1, 0.4 + 0.6 * std::cos(ph + 0.4), wing);
}

// Turret: a floating lantern-jelly with a glowing core that spits bullets.
void Kelsoa(cairo_t* cr, int cell) {
  double ph = 2 * M_PI * cell / 4.0;
  Point c{48, 40 + 1.5 * std::sin(ph)};
  Rgb shell = Hex(0x2fb8a8), shellDark = Hex(0x1a6a70);
  // Tentacles.
  for (int i = 0; i < 5; ++i) {
    double x = -12 + i * 6;
    // Each tentacle lags its neighbour by 0.9 rad, which makes a ripple run across the five. The
    // third point swings the opposite way at half strength, giving an S-shaped bend.
    double w = std::sin(ph + i * 0.9) * 4;
    Limb(cr,
         {c + Point{x, 10}, c + Point{x + w, 22}, c + Point{x - w * 0.5, 34}, c + Point{x + w, 44}},
         2.6 - i % 2 * 0.6, Hex(0x7ae8d0), kInk, 0.9);
  }
  // Bell.
  PathSmoothClosed(cr,
                   {c + Point{-20, 12}, c + Point{-21, -4}, c + Point{-12, -17}, c + Point{0, -20},
                    c + Point{12, -17}, c + Point{21, -4}, c + Point{20, 12}, c + Point{0, 15}});
  // Both ends have the same x, so the colour depends on height alone, light at the crown and
  // shell-coloured at the rim.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, c.y - 20, 0, c.y + 15);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.95, 0.88);
  cairo_pattern_add_color_stop_rgb(g, 1, shell.r, shell.g, shell.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  // Bands and the muzzle ring facing forward.
  for (double y : {-6.0, 4.0}) {
    cairo_move_to(cr, c.x - 20, c.y + y);
    cairo_curve_to(cr, c.x - 8, c.y + y + 4, c.x + 8, c.y + y + 4, c.x + 20, c.y + y);
  }
  SetColor(cr, shellDark);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // Runs 1.0, 0.6, 0.2, 0.6 over the cells, so the glow radius goes 18, 12.4, 6.8, 12.4. The
  // muzzle is painted over its middle afterwards.
  double pulse = 0.6 + 0.4 * std::cos(ph);
  Glow(cr, c + Point{-14, 0}, 14 * pulse + 4, Hex(0xff5adc, 0.8));
  PathEllipse(cr, c + Point{-18, 0}, 4.5, 7);
  FillStroke(cr, Hex(0x3a1040), kInk, 1.2);
  PathEllipse(cr, c + Point{-18, 0}, 2.2, 4);
  SetColor(cr, Hex(0xffb0f0));
  cairo_fill(cr);
  Eye(cr, c + Point{-3, -8}, 5, Hex(0xff4a8a), -0.4);
  // Spikes on the crown.
  for (int i = 0; i < 3; ++i) {
    Point b = c + Point{-6.0 + i * 6, -19};
    PathPolygon(cr, {b + Point{-2.5, 1}, b + Point{0, -7}, b + Point{2.5, 1}});
    FillStroke(cr, Hex(0xfff0a0), kInk, 0.9);
  }
}

// Stalker: a small fairy with fluttering wings.
void Yousei(cairo_t* cr, int cell) {
  double ph = 2 * M_PI * cell / 4.0;
  double flap = std::cos(ph);
  Point hip{52, 60 + 2 * std::sin(ph)};
  auto wing = [&](double side, double spread, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, hip.x + 4, hip.y - 20);
    // The translation comes first, so the wing narrows toward its joint and not toward the cell's
    // corner. Spread values of 1, 0.5, 0, 0.5 give widths of 1, 0.675, 0.35, 0.675.
    cairo_scale(cr, 0.35 + 0.65 * spread, 1);
    for (int w = 0; w < 2; ++w) {
      double a = (w == 0 ? -0.9 : 0.2) * side;
      PathEllipse(cr, {std::sin(-a) * 0 + 12 * std::cos(a), 12 * std::sin(a) - (w == 0 ? 6 : -2)},
                  w == 0 ? 14 : 10, w == 0 ? 8 : 6, a);
      SetColor(cr, Hex(0xc8f6ff, alpha));
      cairo_fill_preserve(cr);
      SetColor(cr, Hex(0x2a8aa8, 0.9));
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  };
  // One wing goes under the figure and the other, after DrawFigure, over it, which places the body
  // between them.
  wing(1, 0.5 + 0.5 * flap, 0.55);
  // Only this copy is recoloured. Skin, line colour, topDark and hair style are still Zephine's,
  // so changing those there changes the fairy too.
  Style s = ZephineStyle();
  s.pal.hair = Hex(0x7ee07a);
  s.pal.hairDark = Hex(0x3a9a40);
  s.pal.top = Hex(0xffe27a);
  s.pal.sleeve = Hex(0xffe27a);
  s.pal.bottom = Hex(0xff9ad0);
  s.pal.bottomDark = Hex(0xd0609a);
  s.pal.accent = Hex(0x40c8ff);
  s.pal.legs = Hex(0xffe8da);
  s.pal.shoes = Hex(0x40a860);
  s.pal.eye = Hex(0x2a9ad8);
  // DrawFigure shrinks toward the point 29 below the hip, so a hip given at y 60 is drawn near y
  // 71, while the wings use the unscaled hip.
  s.scale = 0.62;
  Pose p;
  p.hip = hip;
  p.lean = 0.15;
  p.armFront = {1.2 + 0.2 * flap, 0.6};
  p.armBack = {-0.4, 0.6};
  p.legFront = {0.3, -0.8};
  p.legBack = {0.0, -1.0};
  p.mouth = Mouth::Grin;
  p.eyes = Eyes::Open;
  p.hairSwing = 0.3;
  p.skirtSwing = 0.3;
  DrawFigure(cr, s, p);
  wing(-1, 0.5 + 0.5 * flap, 0.45);
  // Sparkle dust under her.
  for (int i = 0; i < 3; ++i) {
    // The specks drift 1.5 pixels left per cell and drop 3 pixels in odd cells.
    Point d{60.0 + i * 6 - cell * 1.5, 84.0 - i * 5 + (cell % 2) * 3};
    Glow(cr, d, 3.5, Hex(0xfff6a0, 0.9));
  }
}

void Fur(cairo_t* cr, Point c, double rx, double ry, const Rgb& color, uint64_t seed) {
  // The tufts come from the seed alone. Kedama passes the same one each time, so the fur does not
  // flicker between cells; an extra draw from rng in the loop would move every later tuft.
  Rng rng(seed);
  PathEllipse(cr, c, rx, ry);
  SetColor(cr, color);
  cairo_fill(cr);
  for (int i = 0; i < 70; ++i) {
    double a = rng.Range(0, 2 * M_PI);
    double r = rng.Range(0.85, 1.05);
    Point base = c + Point{std::cos(a) * rx * r * 0.9, std::sin(a) * ry * r * 0.9};
    Point tip = c + Point{std::cos(a) * rx * (r + 0.18), std::sin(a) * ry * (r + 0.18)};
    Limb(cr, {base, tip}, 2.2, color, kInk, 0.7);
  }
  // Covers the inner ends and outlines of the tufts. Their tips lie at 1.03 to 1.23 times the
  // radii, outside this 0.98 ellipse, so only the tips show.
  PathEllipse(cr, c, rx * 0.98, ry * 0.98);
  SetColor(cr, color);
  cairo_fill(cr);
  PathEllipse(cr, c + Point{-rx * 0.25, -ry * 0.3}, rx * 0.55, ry * 0.4);
  SetColor(cr, WithAlpha(Lighter(color, 0.5), 0.6));
  cairo_fill(cr);
}

// Hopper: a fuzzball on two little feet.
void Kedama(cairo_t* cr, double squash, double lift, bool tucked) {
  Point c{48, 66 - lift};
  // Positive squash widens and flattens, negative stretches: 0.6 gives radii of about 23.6 and
  // 20.4, -0.5 gives 20.7 and 23.3.
  double rx = 22 * (1 + squash * 0.12), ry = 22 * (1 - squash * 0.12);
  Rgb fur = Hex(0xf2e6c8);
  // Standing feet stay at y 90 whatever the lift, so the body rises off them. They are drawn
  // before the fur, which overlaps their tops.
  if (!tucked) {
    for (double x : {-9.0, 7.0}) {
      PathEllipse(cr, {c.x + x, 90}, 6, 3.2);
      FillStroke(cr, Hex(0xff9a5a), kInk, 1.0);
    }
  }
  // A flattened body sinks a little and a stretched one rises. The face below uses the same
  // offset, so it stays in place on the fur.
  Fur(cr, c + Point{0, (1 - ry / 22) * 10}, rx, ry, fur, 77);
  Point f = c + Point{-6, (1 - ry / 22) * 10};
  Eye(cr, f + Point{-6, -3}, 4.3, Hex(0x5a3a2a), -0.4);
  Eye(cr, f + Point{4, -3}, 4.3, Hex(0x5a3a2a), -0.4);
  PathEllipse(cr, f + Point{-1, 5}, 2.4, 1.8);
  FillStroke(cr, Hex(0xa02a3a), kInk, 0.8);
  PathEllipse(cr, f + Point{-10, 3}, 2.5, 1.3);
  SetColor(cr, Hex(0xff8aa0, 0.55));
  cairo_fill(cr);
  // In the air the feet follow the underside of the body instead of the ground line, and are
  // painted over the fur.
  if (tucked) {
    for (double x : {-8.0, 6.0}) {
      PathEllipse(cr, {c.x + x, c.y + ry - 2}, 5, 3);
      FillStroke(cr, Hex(0xff9a5a), kInk, 1.0);
    }
  }
}

// Leaper: a horned frog that crouches, then springs.
void Zunarabi(cairo_t* cr, bool leaping) {
  Rgb skin = Hex(0x5ac84a), dark = Hex(0x2e7a2a), belly = Hex(0xf0f0a0);
  cairo_save(cr);
  // A positive angle turns clockwise on screen, which lifts the nose of a frog facing left. The
  // shifts around it make (48, 56) the pivot.
  if (leaping) {
    cairo_translate(cr, 48, 56);
    cairo_rotate(cr, 0.45);
    cairo_translate(cr, -48, -56);
  }
  // Reference height for nearly every part below. At 70 the crouching hind foot and front foot
  // both reach down to y 93.5 before their outlines.
  double y = leaping ? 52 : 70;
  // Hind leg.
  if (leaping) {
    Limb(cr, {{60, y + 4}, {74, y + 10}, {86, y + 14}}, 7, dark, kInk, 1.1);
    PathEllipse(cr, {89, y + 15}, 5, 3);
    FillStroke(cr, dark, kInk, 1.0);
  } else {
    Limb(cr, {{60, y + 2}, {72, y - 6}, {66, y + 18}}, 8, dark, kInk, 1.1);
    PathEllipse(cr, {62, y + 20}, 8, 3.5);
    FillStroke(cr, dark, kInk, 1.0);
  }
  // Body.
  PathSmoothClosed(cr, {{30, y + 4},
                        {34, y - 12},
                        {50, y - 18},
                        {66, y - 10},
                        {70, y + 6},
                        {56, y + 16},
                        {38, y + 14}});
  FillStroke(cr, skin, kInk, 1.3);
  PathSmoothClosed(cr, {{32, y + 6}, {44, y + 2}, {60, y + 8}, {54, y + 15}, {38, y + 13}});
  SetColor(cr, belly);
  cairo_fill(cr);
  for (Point sp : {Point{54, y - 10}, Point{62, y - 4}, Point{46, y - 14}}) {
    PathCircle(cr, sp, 2.2);
    SetColor(cr, dark);
    cairo_fill(cr);
  }
  // Horns and eyes.
  PathPolygon(cr, {{40, y - 14}, {46, y - 28}, {47, y - 14}});
  FillStroke(cr, Hex(0xffe6a0), kInk, 1.0);
  PathPolygon(cr, {{48, y - 15}, {58, y - 27}, {56, y - 13}});
  FillStroke(cr, Hex(0xffe6a0), kInk, 1.0);
  Eye(cr, {38, y - 10}, 5.5, Hex(0xff4020), -0.4);
  cairo_move_to(cr, 28, y + 3);
  cairo_line_to(cr, 42, y + 4);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  // Front leg.
  if (leaping) {
    Limb(cr, {{38, y + 10}, {28, y + 16}, {22, y + 18}}, 5, skin, kInk, 1.0);
  } else {
    Limb(cr, {{40, y + 8}, {36, y + 16}, {32, y + 21}}, 5, skin, kInk, 1.0);
  }
  cairo_restore(cr);
}

}  // namespace

void WriteEnemyArt(Output& out) {
  const std::string d = "dat/img/enemy/";
  // Dobrin, Kelsoa and Yousei divide the cell number by 4 to get their phase, so this count must
  // change together with them.
  out.Png(d + "dobrin.png", *MakeSheet(4, 96, 96, Dobrin));
  out.Png(d + "kelsoa.png", *MakeSheet(4, 96, 96, Kelsoa));
  out.Png(d + "yousei.png", *MakeSheet(4, 96, 96, Yousei));
  out.Png(d + "kedama.png", *MakeSheet(4, 96, 96, [](cairo_t* cr, int i) {
            // Indexed by cell, so both tables need one entry per cell of the sheet: rest,
            // squashed, rising, then stretched and 4 pixels up.
            const double squash[4] = {0.0, 0.6, 0.0, -0.5};
            const double lift[4] = {0, 0, 1, 4};
            Kedama(cr, squash[i], lift[i], false);
          }));
  Canvas jump(96, 96);
  Kedama(jump.cr(), -0.9, 16, true);
  out.Png(d + "kedama_jump.png", jump);
  out.Png(d + "zunarabi.png",
          *MakeSheet(2, 96, 96, [](cairo_t* cr, int i) { Zunarabi(cr, i == 1); }));

  // The bullet, 24 px for both the small and the big bullet boxes: a
  // saturated magenta core in a dark rim. Magenta is the colour of danger:
  // nothing the heroine throws is ever that colour, and the dark rim keeps
  // it apart from light skies and clouds while the core reads on the dark.
  Canvas bullet(24, 24);
  // With radius 7.5 the dark rim reaches 9 and the halo 12, which is exactly the distance from the
  // centre to the edge of the image.
  DrawOrb(bullet.cr(), {12, 12}, 7.5, Hex(0xf018b8));
  out.Png(d + "enemy_bullet.png", bullet);
}

}  // namespace content
