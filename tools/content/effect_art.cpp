// The effect images. They are drawn additively, so each is light on a
// transparent ground: whatever is dark adds nothing.
#include <cmath>
#include <string>

#include "content/families.h"
#include "content/figure.h"
#include "content/rng.h"
#include "content/sheet.h"

namespace content {

namespace {

void Star(cairo_t* cr, Point c, int points, double inner, double outer, double rot,
          const Rgb& color) {
  std::vector<Point> pts;
  for (int i = 0; i < points * 2; ++i) {
    double r = i % 2 ? inner : outer;
    double a = rot + i * M_PI / points;
    pts.push_back(c + Point{std::cos(a) * r, std::sin(a) * r});
  }
  PathPolygon(cr, pts);
  SetColor(cr, color);
  cairo_fill(cr);
}

// Colours of additive fire. They carry no blue and less green than red, so
// however many of them pile up the sum saturates red first, then turns
// orange and yellow in the middle, and never reaches white.
const uint32_t kFireDeep = 0x6a0c00, kFireRed = 0xa82400, kFireOrange = 0xc85800,
               kFireYellow = 0xb88a00;

// A tongue of additive fire: nested flame shapes from a deep red rim to an
// amber heart.
void AdditiveFlame(cairo_t* cr, Point base, Point dir, double len, double width, double alpha) {
  double l = std::hypot(dir.x, dir.y);
  if (l < 1e-9) return;
  dir = dir * (1.0 / l);
  Point perp{-dir.y, dir.x};
  const std::pair<double, uint32_t> layers[] = {
      {1.0, kFireDeep}, {0.75, kFireRed}, {0.5, kFireOrange}, {0.28, kFireYellow}};
  for (const auto& [scale, color] : layers) {
    double L = len * scale, W = width * scale;
    Point b = base + dir * (len - L) * 0.15;
    PathSmoothClosed(cr,
                     {b - perp * W * 0.5, b + dir * L * 0.35 - perp * W * 0.45,
                      b + dir * L * 0.7 - perp * W * 0.15, b + dir * L + perp * W * 0.1,
                      b + dir * L * 0.6 + perp * W * 0.4, b + perp * W * 0.5, b - dir * W * 0.4});
    SetColor(cr, Hex(color, alpha));
    cairo_fill(cr);
  }
}

// A band of fire along x, fading at both ends: a deep red body around an
// orange heart with a thin amber line.
void FireBand(cairo_t* cr, double w, double h, uint64_t seed) {
  Rng rng(seed);
  double cy = h / 2;
  const uint32_t layerColors[3] = {kFireDeep, kFireRed, kFireOrange};
  for (int layer = 0; layer < 3; ++layer) {
    double thick = h * (0.45 - layer * 0.12);
    for (int i = 0; i < 60; ++i) {
      double x = rng.Range(w * 0.04, w * 0.96);
      double t = std::sin(M_PI * x / w);  // thin at the ends
      double r = thick * (0.5 + 0.5 * t) * rng.Range(0.7, 1.1);
      Glow(cr, {x, cy + rng.Range(-0.15, 0.15) * h * t}, r,
           Hex(layerColors[layer], 0.35 + 0.1 * layer));
    }
  }
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
  Rgb heart = Hex(kFireYellow);
  cairo_pattern_add_color_stop_rgba(g, 0, heart.r, heart.g, heart.b, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.2, heart.r, heart.g, heart.b, 0.6);
  cairo_pattern_add_color_stop_rgba(g, 0.8, heart.r, heart.g, heart.b, 0.6);
  cairo_pattern_add_color_stop_rgba(g, 1, heart.r, heart.g, heart.b, 0);
  PathEllipse(cr, {w / 2, cy}, w * 0.45, h * 0.06);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

}  // namespace

void WriteEffectArt(Output& out) {
  const std::string d = "dat/img/eff/";
  {  // Hit spark: a small star whose bright core (about 48 px) fades out
     // well inside the cell, so a pile of them still lets the target show.
    Canvas c(128, 128);
    Glow(c.cr(), {64, 64}, 44, Hex(0x803800, 0.12));
    Star(c.cr(), {64, 64}, 8, 4, 34, 0.2, Hex(0x805020, 0.2));
    Star(c.cr(), {64, 64}, 4, 3, 24, 0.0, Hex(0xa08860, 0.28));
    Glow(c.cr(), {64, 64}, 24, Hex(0xd0b080, 0.45));
    Glow(c.cr(), {64, 64}, 8, Hex(0xe0d0b0, 0.5));
    out.Png(d + "damage_eff.png", c);
  }
  {  // Burst fragment: a ball of fire.
    Canvas c(64, 64);
    Rng rng(11);
    for (int i = 0; i < 9; ++i) {
      Point p{32 + rng.Range(-10, 10), 32 + rng.Range(-10, 10)};
      Glow(c.cr(), p, rng.Range(12, 20), Hex(kFireRed, 0.45));
    }
    Glow(c.cr(), {32, 32}, 16, Hex(kFireOrange, 0.7));
    Glow(c.cr(), {32, 32}, 7, Hex(kFireYellow, 0.8));
    out.Png(d + "baku_eff.png", c);
  }
  {  // The Hiken beam: symmetric, since it is never mirrored.
    Canvas c(600, 120);
    FireBand(c.cr(), 600, 120, 21);
    out.Png(d + "hiken_eff2.png", c);
  }
  {  // Ember.
    Canvas c(32, 32);
    Glow(c.cr(), {16, 16}, 15, Hex(kFireRed, 0.8));
    Glow(c.cr(), {16, 16}, 5, Hex(kFireYellow, 0.9));
    out.Png(d + "hinoko_eff.png", c);
  }
  {  // The Geyser column: fire rising from the ground line at its bottom.
    Canvas c(200, 600);
    cairo_t* cr = c.cr();
    Rng rng(31);
    for (int i = 0; i < 140; ++i) {
      double y = rng.Range(40, 590);
      double t = (y - 40) / 550.0;  // 0 at the top, 1 at the bottom
      double x = 100 + rng.Range(-30, 30) * (0.4 + 0.6 * t);
      double r = rng.Range(25, 45) * (0.45 + 0.55 * t);
      Glow(cr, {x, y}, r, WithAlpha(Mix(Hex(kFireDeep), Hex(kFireRed), t), 0.22));
    }
    for (int i = 0; i < 50; ++i) {
      double y = rng.Range(120, 590);
      double t = (y - 40) / 550.0;
      Glow(cr, {100 + rng.Range(-12, 12), y}, rng.Range(14, 24) * (0.5 + 0.5 * t),
           Hex(kFireOrange, 0.25));
    }
    for (int i = 0; i < 6; ++i) {
      AdditiveFlame(cr, {100 + rng.Range(-40, 40), 120 + rng.Range(-20, 60)},
                    {rng.Range(-0.2, 0.2), -1}, rng.Range(50, 110), rng.Range(20, 34), 0.6);
    }
    out.Png(d + "pg_eff.png", c);
  }
  {  // Ring orb.
    Canvas c(64, 64);
    Glow(c.cr(), {32, 32}, 31, Hex(0xffd0f0, 0.6));
    PathCircle(c.cr(), {32, 32}, 17);
    SetColor(c.cr(), Hex(0xffffff, 0.8));
    cairo_set_line_width(c.cr(), 3);
    cairo_stroke(c.cr());
    Glow(c.cr(), {32, 32}, 12, Hex(0xffffff, 1.0));
    out.Png(d + "hikari_eff.png", c);
  }
  {  // Boss beam: it leaves from the right end (the boss), aimed left.
    Canvas c(600, 80);
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 600, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.2, 0.9, 1.0, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.25, 0.2, 0.9, 1.0, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.5, 1.0, 1.0, 0.9);
    PathPolygon(cr, {{0, 34}, {560, 14}, {600, 40}, {560, 66}, {0, 46}});
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_pattern_t* core = cairo_pattern_create_linear(0, 0, 600, 0);
    cairo_pattern_add_color_stop_rgba(core, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(core, 0.3, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(core, 1, 1, 1, 1, 1);
    PathPolygon(cr, {{0, 39}, {570, 33}, {600, 40}, {570, 47}, {0, 41}});
    cairo_set_source(cr, core);
    cairo_fill(cr);
    cairo_pattern_destroy(core);
    Glow(cr, {580, 40}, 40, Hex(0x80ffff, 0.9));
    out.Png(d + "optic_eff.png", c);
  }
  {  // Beam spinner at the boss.
    Canvas c(128, 128);
    Glow(c.cr(), {64, 64}, 62, Hex(0x40e0ff, 0.6));
    Star(c.cr(), {64, 64}, 6, 8, 60, 0, Hex(0xb0ffff, 0.8));
    PathCircle(c.cr(), {64, 64}, 30);
    SetColor(c.cr(), Hex(0xffffff, 0.9));
    cairo_set_line_width(c.cr(), 4);
    cairo_stroke(c.cr());
    Glow(c.cr(), {64, 64}, 16, Hex(0xffffff, 1.0));
    out.Png(d + "optic_eff2.png", c);
  }
  {  // Charge particle and charge glow.
    Canvas c(24, 24);
    Glow(c.cr(), {12, 12}, 12, Hex(0x60c0ff, 0.9));
    Glow(c.cr(), {12, 12}, 4, Hex(0xffffff, 1.0));
    out.Png(d + "tame_eff1.png", c);
    Canvas g(128, 128);
    Glow(g.cr(), {64, 64}, 64, Hex(0x80d0ff, 0.8), 0.4);
    Star(g.cr(), {64, 64}, 4, 6, 56, M_PI / 4, Hex(0xffffff, 0.5));
    out.Png(d + "tame_eff2.png", g);
  }
  {  // The potion: a pink mist with a flask in it, and one drop.
    Canvas c(256, 256);
    cairo_t* cr = c.cr();
    Rng rng(41);
    for (int i = 0; i < 18; ++i) {
      Glow(cr, {128 + rng.Range(-60, 60), 128 + rng.Range(-50, 50)}, rng.Range(40, 70),
           Hex(0xff60c0, 0.3));
    }
    PathCircle(cr, {128, 140}, 46);
    SetColor(cr, Hex(0xffd0f0, 0.9));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_rectangle(cr, 114, 64, 28, 34);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
      PathCircle(cr, {128 + rng.Range(-30, 30), 150 + rng.Range(-25, 20)}, rng.Range(4, 9));
      SetColor(cr, Hex(0xffffff, 0.7));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
    out.Png(d + "kusuri1.png", c);
    Canvas drop(24, 24);
    Glow(drop.cr(), {12, 13}, 11, Hex(0xff70d0, 0.8));
    PathSmoothClosed(drop.cr(), {{12, 4}, {16, 12}, {12, 17}, {8, 12}});
    SetColor(drop.cr(), Hex(0xffe0f6));
    cairo_fill(drop.cr());
    out.Png(d + "kusuri3.png", drop);
  }
  {  // The GO sign, drawn at (213, 140): 214 wide, so it sits mid-screen.
    Canvas c(214, 110);
    cairo_t* cr = c.cr();
    TextStyle t;
    t.size = 86;
    t.bold = true;
    t.italic = true;
    t.fill = Hex(0xfffbe0);
    t.gradient = true;
    t.fillBottom = Hex(0xff7a18);
    t.outline = Hex(0x3a0c06);
    t.outlineWidth = 5;
    DrawTextCentered(cr, "GO", t, 84, 55);
    PathPolygon(cr, {{158, 34}, {184, 34}, {184, 18}, {210, 55}, {184, 92}, {184, 76}, {158, 76}});
    FillStroke(cr, Hex(0xffb030), Hex(0x3a0c06), 4);
    out.Png(d + "go.png", c);
  }
  // Sparkle: four twinkles of 32 x 32.
  out.Png(d + "hikari.png", *MakeSheet(4, 32, 32, [](cairo_t* cr, int i) {
            Glow(cr, {16, 16}, 12 - i, Hex(0xfff0a0, 0.7));
            Star(cr, {16, 16}, 4, 2.0, 15 - i * 2, i * M_PI / 8, Hex(0xffffff, 0.95));
          }));
}

}  // namespace content
