// The shooting stage: a night flight toward the moon. Background layers, the
// flying player (facing right: the stage never mirrors the ship), her shots
// (facing left: they are always drawn mirrored) and the flying boss.
#include <cmath>
#include <memory>
#include <string>

#include "content/characters.h"
#include "content/families.h"
#include "content/rng.h"
#include "content/sheet.h"

namespace content {

namespace {

// Draws `draw` three times, shifted by -w, 0 and +w, so a layer that is
// laid out in tiles w wide has no seam.
void Wrapped(cairo_t* cr, double w, const std::function<void()>& draw) {
  for (double dx : {-w, 0.0, w}) {
    cairo_save(cr);
    cairo_translate(cr, dx, 0);
    draw();
    cairo_restore(cr);
  }
}

void CloudPuff(cairo_t* cr, Point c, double s, const Rgb& color) {
  for (Point o : {Point{-1.2, 0.25}, Point{-0.5, -0.3}, Point{0.3, -0.35}, Point{1.0, 0.0},
                  Point{1.6, 0.3}, Point{0.2, 0.35}}) {
    PathEllipse(cr, c + o * (28 * s), 30 * s, 18 * s);
  }
  SetColor(cr, color);
  cairo_fill(cr);
}

Pose FlyPose(int cell, double tilt) {
  double ph = 2 * M_PI * cell / 4.0;
  Pose p;
  p.hip = {52, 50};
  p.turn = -1.05 + tilt;
  p.lean = 0.0;
  p.headTilt = -0.35;
  p.armFront = {0.5, 1.5};
  p.armBack = {2.9, 0.2};
  p.back = Held::Fist;
  p.front = Held::Fist;
  p.legFront = {-0.1 + 0.12 * std::sin(ph), -0.3};
  p.legBack = {-0.3 - 0.12 * std::sin(ph), -0.6};
  p.hairSwing = -1.0 + 0.1 * std::sin(ph);
  p.skirtSwing = -0.9;
  p.eyes = Eyes::Angry;
  p.mouth = Mouth::Grit;
  return p;
}

// One ship cell: drawn facing left with a jet of fire from the boots, then
// mirrored so she flies to the right.
void ShipCell(cairo_t* cr, int cell, double tilt) {
  Canvas tmp(96, 96);
  Pose p = FlyPose(cell, tilt);
  cairo_t* t = tmp.cr();
  cairo_save(t);
  cairo_translate(t, p.hip.x, p.hip.y);
  cairo_rotate(t, p.turn);
  cairo_translate(t, -p.hip.x, -p.hip.y);
  Point feet = Lerp(AnklePoint(p, true), AnklePoint(p, false), 0.5);
  double flicker = 1 + 0.15 * std::sin(cell * 2.1);
  DrawFlame(t, feet + Point{0, 2}, {0, 1}, 26 * flicker, 14, 0.95);
  cairo_restore(t);
  DrawFigure(t, PeluneStyle(), p);
  cairo_save(cr);
  cairo_translate(cr, 96, 0);
  cairo_scale(cr, -1, 1);
  cairo_set_source_surface(cr, tmp.surface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

Pose BossFly(int cell, double tilt) {
  double ph = 2 * M_PI * cell / 4.0;
  Pose p;
  p.hip = {50, 62};
  p.turn = tilt;
  p.lean = -0.15;
  p.armFront = {1.2 + 0.15 * std::sin(ph), 0.4};
  p.armBack = {-0.9, 0.5};
  p.front = Held::Wand;
  p.frontAngle = -0.3;
  p.legFront = {0.5, -0.9};
  p.legBack = {0.2, -1.1};
  p.hairSwing = -0.5 + 0.25 * std::sin(ph);
  p.skirtSwing = -0.6 + 0.3 * std::sin(ph + 1);
  p.mouth = Mouth::Grin;
  return p;
}

void MagicCircle(cairo_t* cr, Point c, double r, double spin) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_scale(cr, 1, 0.35);
  cairo_rotate(cr, spin);
  Glow(cr, {0, 0}, r * 1.2, Hex(0xb080ff, 0.5));
  SetColor(cr, Hex(0xe8d0ff, 0.9));
  cairo_set_line_width(cr, 1.6);
  PathCircle(cr, {0, 0}, r);
  cairo_stroke(cr);
  PathCircle(cr, {0, 0}, r * 0.7);
  cairo_stroke(cr);
  std::vector<Point> star;
  for (int i = 0; i < 5; ++i) {
    double a = i * 4 * M_PI / 5;
    star.push_back({std::cos(a) * r * 0.7, std::sin(a) * r * 0.7});
  }
  PathPolygon(cr, star);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

void WriteShooterArt(Output& out) {
  const std::string b = "dat/img/stg/back/";
  {  // Back layer: the night sky over a sea of cloud, 700 px tiles.
    Canvas c(700, 480);
    cairo_t* cr = c.cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 480);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.04, 0.03, 0.16);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.16, 0.10, 0.36);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.42, 0.24, 0.46);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    Rng rng(101);
    Wrapped(cr, 700, [&] {
      Rng stars(7);
      for (int i = 0; i < 160; ++i) {
        Point p{stars.Range(0, 700), stars.Range(0, 340)};
        double r = stars.Range(0.5, 1.6);
        PathCircle(cr, p, r);
        SetColor(cr, Hex(0xffffff, stars.Range(0.4, 1.0)));
        cairo_fill(cr);
        if (r > 1.4) Glow(cr, p, 5, Hex(0xc0d0ff, 0.5));
      }
      Rng floor(8);
      for (int i = 0; i < 14; ++i) {
        CloudPuff(cr, {floor.Range(0, 700), 430 + floor.Range(-10, 20)}, floor.Range(1.0, 1.8),
                  Hex(0x5a3a78));
      }
      for (int i = 0; i < 14; ++i) {
        CloudPuff(cr, {floor.Range(0, 700), 465 + floor.Range(-5, 15)}, floor.Range(1.0, 1.6),
                  Hex(0x7a4a88));
      }
    });
    (void)rng;
    out.Png(b + "shoot_back.png", c);
  }
  {  // Fast clouds in front, 700 px tiles, mostly clear.
    Canvas c(700, 480);
    cairo_t* cr = c.cr();
    Wrapped(cr, 700, [&] {
      Rng rng(13);
      for (int i = 0; i < 5; ++i) {
        double y = i % 2 ? rng.Range(380, 450) : rng.Range(20, 90);
        CloudPuff(cr, {rng.Range(0, 700), y}, rng.Range(0.8, 1.4), Hex(0xb8a0d8, 0.45));
      }
    });
    out.Png(b + "kumo2.png", c);
  }
  {  // The moon layer slides 1280 px left over the stage; at 1920 wide it
     // never runs out, and the moon itself rises into view for the boss.
    Canvas c(1920, 480);
    cairo_t* cr = c.cr();
    Rng rng(21);
    for (int i = 0; i < 5; ++i) {
      double x = 200 + i * 330 + rng.Range(-60, 60), y = rng.Range(300, 380);
      PathSmoothClosed(cr, {{x - 60, y},
                            {x - 20, y - 18},
                            {x + 40, y - 14},
                            {x + 70, y},
                            {x + 20, y + 40},
                            {x - 10, y + 60},
                            {x - 30, y + 30}});
      SetColor(cr, Hex(0x2a1a48, 0.9));
      cairo_fill(cr);
    }
    Point m{1500, 170};
    Glow(cr, m, 230, Hex(0xfff0c0, 0.45));
    PathCircle(cr, m, 110);
    cairo_pattern_t* g = cairo_pattern_create_radial(m.x - 40, m.y - 40, 10, m.x, m.y, 110);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.99, 0.9);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.84, 0.6);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (int i = 0; i < 9; ++i) {
      double a = rng.Range(0, 2 * M_PI), r = rng.Range(0, 80);
      PathCircle(cr, m + Point{std::cos(a) * r, std::sin(a) * r}, rng.Range(6, 18));
      SetColor(cr, Hex(0xc8b080, 0.45));
      cairo_fill(cr);
    }
    out.Png(b + "tsuki.png", c);
  }

  const std::string ch = "dat/img/stg/char/";
  out.Png(ch + "pelu_fly.png",
          *MakeSheet(4, 96, 96, [](cairo_t* cr, int i) { ShipCell(cr, i, 0); }));
  out.Png(ch + "pelu_fly_ue.png",
          *MakeSheet(4, 96, 96, [](cairo_t* cr, int i) { ShipCell(cr, i, -0.35); }));
  out.Png(ch + "pelu_fly_sita.png",
          *MakeSheet(4, 96, 96, [](cairo_t* cr, int i) { ShipCell(cr, i, 0.35); }));
  {  // Small shot: a slim fire bolt pointing left, small and not too
     // bright, since a hundred of them fly at once in front of the ship.
    Canvas c(28, 16);
    DrawFlame(c.cr(), {21, 8}, {-1, 0}, 15, 6, 0.7);
    out.Png(ch + "ch_bullet0.png", c);
    // Big shot: a fireball with its tail to the right.
    Canvas big(96, 88);
    cairo_t* cr = big.cr();
    Glow(cr, {40, 44}, 44, Hex(0xff5a10, 0.8));
    DrawFlame(cr, {44, 44}, {1, 0}, 50, 52, 0.9);
    Glow(cr, {38, 44}, 30, Hex(0xffb030, 0.95));
    Glow(cr, {38, 44}, 16, Hex(0xffffe0, 1.0));
    out.Png(ch + "ch_bullet1.png", big);
  }
  {
    const Style s = YumeliStyle();
    const std::string d = "dat/img/stg/boss/yumeli2/";
    out.Png(d + "yumeli_usirotobi.png", *MakeSheet(4, 96, 96, [&](cairo_t* cr, int i) {
              MagicCircle(cr, {52, 90}, 26, i * M_PI / 8);
              DrawFigure(cr, s, BossFly(i, 0));
            }));
    out.Png(d + "yumeli_jouge.png", *MakeSheet(4, 96, 96, [&](cairo_t* cr, int i) {
              Pose p = BossFly(i, 0.3);
              p.hairSwing = -1.0 + 0.2 * std::sin(i * M_PI / 2);
              p.skirtSwing = -1.0;
              p.armBack = {2.4, 0.3};
              p.eyes = Eyes::Angry;
              for (int k = 0; k < 3; ++k) {
                double y = 10 + ((k * 30 + i * 8) % 80);
                cairo_move_to(cr, 80 + k * 5, y);
                cairo_line_to(cr, 80 + k * 5, y + 14);
              }
              SetColor(cr, Hex(0xffffff, 0.7));
              cairo_set_line_width(cr, 1.5);
              cairo_stroke(cr);
              DrawFigure(cr, s, p);
            }));
  }
}

}  // namespace content
