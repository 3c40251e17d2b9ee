// The side stages' parallax background and their 80 x 80 tiles.
//
// Slope tiles: each holds one straight floor line, earth below it and clear
// sky above. Gentle slopes rise one tile over two (two pieces, 26.57°),
// shallow slopes one tile over four (four pieces, 14.04°). A 45° piece would
// be useless: the collision treats a line as floor only when it is strictly
// flatter than 45°, and a one-over-one line is not.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/families.h"
#include "content/rng.h"

namespace content {

namespace {

constexpr int kTile = 80;

const Rgb kEarthTop = Hex(0x9a6a40), kEarthBottom = Hex(0x7a4e2e);
const Rgb kGrass = Hex(0x58b848), kGrassDark = Hex(0x347a2c), kGrassLight = Hex(0x9ae070);

// Earth that tiles seamlessly: pebbles wrap around the tile's edges, so any
// two tiles side by side or one above the other continue each other.
void Earth(cairo_t* cr) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kTile);
  cairo_pattern_add_color_stop_rgb(g, 0, kEarthTop.r, kEarthTop.g, kEarthTop.b);
  cairo_pattern_add_color_stop_rgb(g, 0.5, kEarthBottom.r, kEarthBottom.g, kEarthBottom.b);
  cairo_pattern_add_color_stop_rgb(g, 1, kEarthTop.r, kEarthTop.g, kEarthTop.b);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  Rng rng(5);
  for (int i = 0; i < 26; ++i) {
    Point p{rng.Range(0, kTile), rng.Range(0, kTile)};
    double rx = rng.Range(2, 6), ry = rx * rng.Range(0.5, 0.8);
    Rgb c = rng.Chance(0.5) ? Hex(0x6a4228) : Hex(0xb88a5a);
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        PathEllipse(cr, p + Point{dx * double(kTile), dy * double(kTile)}, rx, ry);
      }
    }
    SetColor(cr, WithAlpha(c, 0.8));
    cairo_fill(cr);
  }
  // Layers of rock in the earth, wavy lines that wrap at the tile's sides:
  // where a column ends at a pit they read as the strata of a cliff.
  for (int band = 0; band < 2; ++band) {
    double y0 = 24 + band * 40;
    cairo_move_to(cr, 0, y0);
    for (int x = 0; x <= kTile; x += 4) {
      cairo_line_to(cr, x, y0 + 2.5 * std::sin(2 * M_PI * x / kTile * (band + 1)));
    }
    SetColor(cr, Hex(0x4a2c18, 0.35));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
}

// Grass along the floor line from (0, y0) to (80, y1): a turf band under
// the line and blades above it.
void Turf(cairo_t* cr, double y0, double y1, bool blades) {
  auto lineY = [&](double x) { return y0 + (y1 - y0) * x / kTile; };
  cairo_move_to(cr, 0, y0);
  cairo_line_to(cr, kTile, y1);
  cairo_line_to(cr, kTile, y1 + 13);
  for (int x = kTile; x >= 0; x -= 8) cairo_line_to(cr, x, lineY(x) + 11 + ((x / 8) % 2) * 4);
  cairo_close_path(cr);
  SetColor(cr, kGrass);
  cairo_fill(cr);
  cairo_move_to(cr, 0, y0 + 2);
  cairo_line_to(cr, kTile, y1 + 2);
  SetColor(cr, kGrassLight);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  if (!blades) return;
  Rng rng(9);
  for (int i = 0; i < 18; ++i) {
    double x = 2 + i * 4.3 + rng.Range(-1, 1);
    double h = rng.Range(4, 8);
    cairo_move_to(cr, x - 1.5, lineY(x) + 1);
    cairo_line_to(cr, x + rng.Range(-2, 2), lineY(x) - h);
    cairo_line_to(cr, x + 1.5, lineY(x) + 1);
    cairo_close_path(cr);
    SetColor(cr, i % 3 ? kGrass : kGrassDark);
    cairo_fill(cr);
  }
}

// A tile whose floor line runs from (0, y0) to (80, y1), earth below.
std::unique_ptr<Canvas> SlopeTile(double y0, double y1) {
  auto c = std::make_unique<Canvas>(kTile, kTile);
  cairo_t* cr = c->cr();
  cairo_save(cr);
  cairo_move_to(cr, 0, y0);
  cairo_line_to(cr, kTile, y1);
  cairo_line_to(cr, kTile, kTile);
  cairo_line_to(cr, 0, kTile);
  cairo_close_path(cr);
  cairo_clip(cr);
  Earth(cr);
  cairo_restore(cr);
  Turf(cr, y0, y1, true);
  return c;
}

void Mountains(cairo_t* cr, double w, double base, double height, const Rgb& color, uint64_t seed,
               double step) {
  Rng rng(seed);
  cairo_move_to(cr, 0, base);
  for (double x = 0; x <= w + step; x += step) {
    cairo_line_to(cr, x + rng.Range(-step * 0.2, step * 0.2), base - rng.Range(0.4, 1.0) * height);
  }
  cairo_line_to(cr, w, base + 400);
  cairo_line_to(cr, 0, base + 400);
  cairo_close_path(cr);
  SetColor(cr, color);
  cairo_fill(cr);
}

void Cloud(cairo_t* cr, Point c, double s) {
  for (Point o :
       {Point{-1, 0.2}, Point{-0.4, -0.35}, Point{0.3, -0.25}, Point{0.9, 0.15}, Point{0, 0.3}}) {
    PathEllipse(cr, c + o * (30 * s), 26 * s, 18 * s);
    SetColor(cr, Hex(0xffffff, 0.85));
    cairo_fill(cr);
  }
}

void Tree(cairo_t* cr, Point foot, double h, const Rgb& leaf) {
  cairo_rectangle(cr, foot.x - h * 0.05, foot.y - h * 0.45, h * 0.1, h * 0.45);
  SetColor(cr, Darker(leaf, 0.5));
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    PathEllipse(cr, foot + Point{(i - 1) * h * 0.16, -h * (0.55 + 0.12 * (i % 2))}, h * 0.24,
                h * 0.28);
    SetColor(cr, i == 1 ? Lighter(leaf, 0.1) : leaf);
    cairo_fill(cr);
  }
}

}  // namespace

void WriteStageArt(Output& out) {
  // The background scrolls at 1/11 and 1/7 of the camera over a 20480 x
  // 1440 world, so it shows x 0..2444 and y 0..617 at most.
  {
    const int w = 2460, h = 640;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.30, 0.55, 0.92);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.62, 0.82, 0.98);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.95, 0.92, 0.80);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    Glow(cr, {520, 110}, 160, Hex(0xfff6c8, 0.7));
    Glow(cr, {520, 110}, 40, Hex(0xffffff, 1.0));
    Rng rng(3);
    for (int i = 0; i < 16; ++i)
      Cloud(cr, {rng.Range(0, w), rng.Range(40, 260)}, rng.Range(0.7, 1.6));
    Mountains(cr, w, 330, 170, Hex(0x8aa8d8), 13, 120);
    Mountains(cr, w, 362, 120, Hex(0x6a90b8), 17, 80);
    // A distant castle on one of the ridges.
    for (int i = 0; i < 4; ++i) {
      double x = 1500 + i * 26, top = 240.0 - (i % 2) * 30;
      cairo_rectangle(cr, x, top, 18, 140);
      PathPolygon(cr, {{x - 3, top}, {x + 9, top - 30}, {x + 21, top}});
    }
    SetColor(cr, Hex(0x5a7aa8));
    cairo_fill(cr);
    // Rolling hills and a line of trees on the far side of the ravine.
    Mountains(cr, w, 374, 36, Hex(0x6ab060), 19, 60);
    for (double x = 10; x < w; x += rng.Range(30, 70)) {
      Tree(cr, {x, 382 + rng.Range(-6, 4)}, rng.Range(40, 70), Hex(0x3a8a48));
    }
    // The ravine: the far cliff's grassy lip, then its rock face dropping
    // into the dark. Whatever shows through a pit is this drop, never a
    // floor.
    {
      Rng edge(23);
      std::vector<Point> lip;
      for (double x = -20; x <= w + 20; x += 24) lip.push_back({x, 386 + edge.Range(-4, 4)});
      auto face = [&](double dy) {
        cairo_move_to(cr, lip.front().x, lip.front().y + dy);
        for (const Point& p : lip) cairo_line_to(cr, p.x, p.y + dy);
        cairo_line_to(cr, w + 20, h + 10);
        cairo_line_to(cr, -20, h + 10);
        cairo_close_path(cr);
      };
      face(0);
      SetColor(cr, Hex(0x3f8a44));
      cairo_fill(cr);
      face(7);
      cairo_pattern_t* rock = cairo_pattern_create_linear(0, 384, 0, h);
      cairo_pattern_add_color_stop_rgb(rock, 0, 0.36, 0.30, 0.27);
      cairo_pattern_add_color_stop_rgb(rock, 0.2, 0.15, 0.12, 0.12);
      cairo_pattern_add_color_stop_rgb(rock, 0.45, 0.04, 0.035, 0.05);
      cairo_pattern_add_color_stop_rgb(rock, 1, 0.015, 0.015, 0.025);
      cairo_set_source(cr, rock);
      cairo_fill(cr);
      cairo_pattern_destroy(rock);
      // Strata and cracks in the rock, fading with the light.
      for (int i = 0; i < 90; ++i) {
        double x = edge.Range(0, w), y = edge.Range(396, 470);
        double fade = 1 - (y - 394) / 80;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + edge.Range(30, 90), y + edge.Range(-3, 3));
        SetColor(cr, Hex(0x0c0808, 0.5 * fade));
        cairo_set_line_width(cr, edge.Range(1, 2.5));
        cairo_stroke(cr);
      }
      for (int i = 0; i < 60; ++i) {
        double x = edge.Range(0, w), y = edge.Range(394, 430);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + edge.Range(-4, 4), y + edge.Range(15, 45));
        SetColor(cr, Hex(0x0a0606, 0.45));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
      }
      // A cold mist hanging in the drop.
      cairo_pattern_t* mist = cairo_pattern_create_linear(0, 420, 0, 480);
      cairo_pattern_add_color_stop_rgba(mist, 0, 0.45, 0.5, 0.6, 0);
      cairo_pattern_add_color_stop_rgba(mist, 0.5, 0.45, 0.5, 0.6, 0.12);
      cairo_pattern_add_color_stop_rgba(mist, 1, 0.45, 0.5, 0.6, 0);
      cairo_rectangle(cr, 0, 420, w, 60);
      cairo_set_source(cr, mist);
      cairo_fill(cr);
      cairo_pattern_destroy(mist);
    }
    out.Jpeg("dat/img/stage1/back.jpg", c, 90);
  }

  const std::string d = "dat/img/stage1/block/";
  {  // Ground with a grass top (surface on the tile's top edge) and plain earth.
    Canvas top(kTile, kTile);
    Earth(top.cr());
    Turf(top.cr(), 0, 0, false);
    out.Jpeg(d + "block01.jpg", top, 92);
    Canvas fill(kTile, kTile);
    Earth(fill.cr());
    out.Jpeg(d + "block02.jpg", fill, 92);
  }
  {  // Wall: stone masonry.
    Canvas c(kTile, kTile);
    cairo_t* cr = c.cr();
    SetColor(cr, Hex(0x5a5048));
    cairo_paint(cr);
    Rng rng(17);
    for (int row = 0; row < 4; ++row) {
      double off = row % 2 ? -20 : 0;
      for (int col = 0; col < 3; ++col) {
        double x = off + col * 40, y = row * 20;
        for (double wrap : {0.0, 80.0}) {
          PathRoundRect(cr, x + 1.5 + wrap, y + 1.5, 37, 17, 3);
          Rgb stone = Mix(Hex(0xb0a490), Hex(0x8e8270), rng.Unit());
          SetColor(cr, stone);
          cairo_fill(cr);
          cairo_move_to(cr, x + 3 + wrap, y + 4);
          cairo_line_to(cr, x + 36 + wrap, y + 4);
          SetColor(cr, Hex(0xffffff, 0.25));
          cairo_set_line_width(cr, 1.5);
          cairo_stroke(cr);
        }
      }
    }
    out.Png(d + "warakabe.png", c);
  }
  {  // Floating block: a grassy stone slab with a rounded underside.
    Canvas c(kTile, kTile);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    PathSmoothClosed(cr, {{0, 0}, {80, 0}, {80, 40}, {70, 66}, {40, 78}, {10, 66}, {0, 40}});
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, 80, 80);
    SetColor(cr, Hex(0x9a9080));
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
      PathEllipse(cr, {12.0 + i * 12, 40.0 + (i % 2) * 14}, 9, 6);
      SetColor(cr, Hex(0x847a6a));
      cairo_fill(cr);
    }
    cairo_restore(cr);
    PathSmoothClosed(cr, {{0, 0}, {80, 0}, {80, 40}, {70, 66}, {40, 78}, {10, 66}, {0, 40}});
    SetColor(cr, Hex(0x3a3028));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Turf(cr, 0, 0, false);
    for (double x : {14.0, 46.0, 66.0}) {
      Limb(cr, {{x, 12}, {x + 2, 30}, {x - 1, 44}}, 2, kGrassDark, kGrassDark, 0);
    }
    out.Png(d + "block_kuutyuu.png", c);
  }
  // Up-slopes (rising to the right) and down-slopes: (file, y at the left
  // edge, y at the right edge).
  struct Slope {
    const char* file;
    double y0, y1;
  };
  const Slope slopes[] = {
      {"nobori/nobori01.png", 80, 40},  // gentle, lower half
      {"nobori/nobori02.png", 40, 0},   // gentle, upper half
      {"nobori/nobori03.png", 80, 60},  // shallow, first quarter
      {"nobori/nobori04.png", 60, 40}, {"nobori/nobori05.png", 40, 20},
      {"nobori/nobori06.png", 20, 0},   // shallow, last quarter
      {"kudari/kudari01.png", 0, 40},   // gentle, upper half
      {"kudari/kudari02.png", 40, 80},  // gentle, lower half
      {"kudari/kudari03.png", 0, 20},   // shallow, first quarter
      {"kudari/kudari04.png", 20, 40}, {"kudari/kudari05.png", 40, 60},
      {"kudari/kudari06.png", 60, 80},  // shallow, last quarter
  };
  for (const Slope& s : slopes) out.Png(d + s.file, *SlopeTile(s.y0, s.y1));
}

}  // namespace content
