// Thin helpers over cairo and pango for the content generator: colours,
// surfaces that clean up after themselves, a few path shapes and text.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct Rgb {
  double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB.
Rgb Hex(uint32_t rgb, double alpha = 1.0);
Rgb Mix(const Rgb& a, const Rgb& b, double t);
Rgb Lighter(const Rgb& c, double t);  // toward white
Rgb Darker(const Rgb& c, double t);   // toward black
Rgb WithAlpha(const Rgb& c, double alpha);

void SetColor(cairo_t* cr, const Rgb& c);

struct Point {
  double x = 0, y = 0;
};
inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, double s) { return {a.x * s, a.y * s}; }
Point Lerp(Point a, Point b, double t);
// Unit vector at `angle` measured from straight down, positive toward -x (the
// way every character faces), so a limb angle reads as "swung forward".
Point Down(double angle);
Point Rotate(Point p, double angle);

// An ARGB32 image surface with its cairo context.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Draws another canvas with its top-left at (x, y).
  void Paste(const Canvas& other, double x, double y, double alpha = 1.0);
  // The same, mirrored left to right within its own width.
  void PasteMirrored(const Canvas& other, double x, double y);
  void Clear();

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Path shapes (they only build the path).
void PathCircle(cairo_t* cr, Point c, double r);
void PathEllipse(cairo_t* cr, Point c, double rx, double ry, double angle = 0);
void PathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void PathPolygon(cairo_t* cr, const std::vector<Point>& pts);
// A closed smooth curve through the points (Catmull-Rom turned into Béziers).
void PathSmoothClosed(cairo_t* cr, const std::vector<Point>& pts);
// An open smooth curve through the points.
void PathSmoothOpen(cairo_t* cr, const std::vector<Point>& pts);

// Fills the current path with `fill`, then strokes it with `line` of the
// given width; the path is consumed.
void FillStroke(cairo_t* cr, const Rgb& fill, const Rgb& line, double width);
// Strokes a polyline with round caps: first in the outline colour one
// `outline` wider on each side, then in the fill colour. Reads as a limb.
void Limb(cairo_t* cr, const std::vector<Point>& pts, double width, const Rgb& fill,
          const Rgb& line, double outline);

// A radial glow: `inner` at the centre fading to transparent at radius r.
void Glow(cairo_t* cr, Point c, double r, const Rgb& inner, double falloff = 1.0);

struct TextStyle {
  std::string family = "IPAGothic";
  double size = 20;  // pixels
  bool bold = false;
  bool italic = false;
  Rgb fill = Hex(0xffffff);
  Rgb outline = Hex(0x000000, 0);
  double outlineWidth = 0;
  // A vertical gradient from `fill` at the top to this at the bottom when set.
  bool gradient = false;
  Rgb fillBottom;
  double letterSpacing = 0;  // pixels
};

// Size of the ink box of the text.
Point MeasureText(const std::string& utf8, const TextStyle& style);
// Draws the text with its ink box centred at (cx, cy).
void DrawTextCentered(cairo_t* cr, const std::string& utf8, const TextStyle& style, double cx,
                      double cy);
// Draws the text with the top-left of its ink box at (x, y).
void DrawTextAt(cairo_t* cr, const std::string& utf8, const TextStyle& style, double x, double y);

}  // namespace content
