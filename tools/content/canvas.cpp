/*
 * Provides the drawing tools of the picture generator on top of cairo and Pango: colours, small
 * point arithmetic, an owned image surface, path builders, and painters for shapes, glows and
 * text. The Path functions only add to the context's current path, and a later fill or stroke such
 * as FillStroke paints it and leaves the path empty. Limb, Glow and the text functions build and
 * paint their own paths, and restore the context's settings afterwards. Coordinates are in pixels
 * with y growing downwards, and angles are in radians.
 */
#include "content/canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace content {

// Takes 0xRRGGBB and ignores higher bits, so opacity comes only from alpha. 0xff7ab8 gives about
// 1.0, 0.478, 0.722.
Rgb Hex(uint32_t rgb, double alpha) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range overshoot. Alpha is
// blended too, which is why Lighter and Darker hand in c's own alpha to keep it unchanged.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Rgb Lighter(const Rgb& c, double t) { return Mix(c, Rgb{1, 1, 1, c.a}, t); }
Rgb Darker(const Rgb& c, double t) { return Mix(c, Rgb{0, 0, 0, c.a}, t); }
Rgb WithAlpha(const Rgb& c, double alpha) { return {c.r, c.g, c.b, alpha}; }

void SetColor(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

Point Lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
// Unit vector for a limb hanging at this angle: 0 points down the screen and pi/2 points left, the
// way the bosses face. It equals Rotate({0, 1}, angle).
Point Down(double angle) { return {-std::sin(angle), std::cos(angle)}; }
Point Rotate(Point p, double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  // Cairo reports a failed surface through its status, not a null pointer, so it has to be asked.
  // The context is made from surface_, which must therefore be declared before cr_ in the class.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot make a drawing surface");
  }
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::Paste(const Canvas& other, double x, double y, double alpha) {
  cairo_save(cr_);
  cairo_set_source_surface(cr_, other.surface(), x, y);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
}

void Canvas::PasteMirrored(const Canvas& other, double x, double y) {
  cairo_save(cr_);
  // Moves the origin to the right edge and flips x, so source column u lands at x + width - u.
  // With x = 10 and a width of 96, the source's left edge lands at 106 and its right edge at 10.
  cairo_translate(cr_, x + other.width(), y);
  cairo_scale(cr_, -1, 1);
  cairo_set_source_surface(cr_, other.surface(), 0, 0);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void Canvas::Clear() {
  cairo_save(cr_);
  // This operator wipes to transparent whatever the source colour is. The surrounding save and
  // restore bring back the previous operator; without them, later drawing would erase too.
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void PathCircle(cairo_t* cr, Point c, double r) {
  // Without a new sub-path, cairo would join the current point to the start of the arc with a
  // line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
  cairo_close_path(cr);
}

void PathEllipse(cairo_t* cr, Point c, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, angle);
  // Neither radius may be 0: cairo cannot invert such a scale and puts the context into an error
  // state.
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  // Restores before anything is stroked: the path keeps its squashed shape, but the pen is no
  // longer scaled, so outlines have an even width.
  cairo_restore(cr);
}

void PathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius so that opposite corners cannot overlap: a box 8 wide and 4 high with r = 5
  // gets 2.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void PathPolygon(cairo_t* cr, const std::vector<Point>& pts) {
  if (pts.empty()) return;
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  cairo_close_path(cr);
}

namespace {
void CatmullSegment(cairo_t* cr, Point p0, Point p1, Point p2, Point p3) {
  // Turns one Catmull-Rom span from p1 to p2 into a Bezier curve; the current point must already
  // be p1. For x values 0, 6, 12, 18 the control points are at 8 and 10.
  Point c1 = p1 + (p2 - p0) * (1.0 / 6.0);
  Point c2 = p2 - (p3 - p1) * (1.0 / 6.0);
  cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
}
}  // namespace

void PathSmoothClosed(cairo_t* cr, const std::vector<Point>& pts) {
  size_t n = pts.size();
  if (n < 3) {
    PathPolygon(cr, pts);
    return;
  }
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 0; i < n; ++i) {
    // Neighbours wrap round the list. Adding n before subtracting 1 keeps the unsigned index from
    // going below zero at i = 0; with four points the first span uses 3, 0, 1, 2.
    CatmullSegment(cr, pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]);
  }
  cairo_close_path(cr);
}

void PathSmoothOpen(cairo_t* cr, const std::vector<Point>& pts) {
  size_t n = pts.size();
  if (n < 2) return;
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 0; i + 1 < n; ++i) {
    // The ends have no outer neighbour, so the end point stands in for it. With just two points
    // this gives a straight line.
    Point p0 = i == 0 ? pts[0] : pts[i - 1];
    Point p3 = i + 2 < n ? pts[i + 2] : pts[n - 1];
    CatmullSegment(cr, p0, pts[i], pts[i + 1], p3);
  }
}

void FillStroke(cairo_t* cr, const Rgb& fill, const Rgb& line, double width) {
  SetColor(cr, fill);
  cairo_fill_preserve(cr);
  if (width > 0) {
    SetColor(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  } else {
    // The fill kept the path for the stroke. With no stroke it must be dropped here, or it would
    // become part of the next shape.
    cairo_new_path(cr);
  }
}

void Limb(cairo_t* cr, const std::vector<Point>& pts, double width, const Rgb& fill,
          const Rgb& line, double outline) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  auto path = [&] {
    // Needs at least one point. It does not clear the current path first, so anything left there
    // would be stroked along with the limb.
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  };
  // The outline is a wider line laid underneath, of which only the rim stays visible: width 8 with
  // outline 1.1 is stroked at 10.2 first.
  if (outline > 0) {
    path();
    SetColor(cr, line);
    cairo_set_line_width(cr, width + 2 * outline);
    cairo_stroke(cr);
  }
  path();
  SetColor(cr, fill);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Glow(cairo_t* cr, Point c, double r, const Rgb& inner, double falloff) {
  cairo_pattern_t* p = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, r);
  const int steps = 8;
  for (int i = 0; i <= steps; ++i) {
    double t = double(i) / steps;
    // Cairo blends linearly between stops, so nine of them approximate the curve. With falloff 1,
    // halfway out has a quarter of the inner alpha; the rim reaches 0, so no edge shows.
    double a = inner.a * std::pow(1 - t, 1 + falloff);
    cairo_pattern_add_color_stop_rgba(p, t, inner.r, inner.g, inner.b, a);
  }
  cairo_save(cr);
  cairo_set_source(cr, p);
  cairo_new_path(cr);
  PathCircle(cr, c, r);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(p);
}

namespace {

PangoLayout* MakeLayout(cairo_t* cr, const std::string& utf8, const TextStyle& style) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  // Fixed rendering options, so the pictures do not depend on the desktop's.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  cairo_font_options_destroy(options);
  // The layout must be told that its context's options changed, or it may keep using earlier
  // results. The caller owns the returned layout and must unref it.
  pango_layout_context_changed(layout);

  PangoFontDescription* desc = pango_font_description_from_string(style.family.c_str());
  // An absolute size is in device units, not points, so the text size does not depend on a screen
  // resolution.
  pango_font_description_set_absolute_size(desc, style.size * PANGO_SCALE);
  pango_font_description_set_weight(desc, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(desc, style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  if (style.letterSpacing != 0) {
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs,
                           pango_attr_letter_spacing_new(int(style.letterSpacing * PANGO_SCALE)));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_text(layout, utf8.c_str(), -1);
  return layout;
}

void RenderLayout(cairo_t* cr, PangoLayout* layout, const TextStyle& style, double x, double y,
                  const PangoRectangle& ink) {
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, x, y);
  pango_cairo_layout_path(cr, layout);
  if (style.outlineWidth > 0) {
    SetColor(cr, style.outline);
    // The stroke is centred on the letter edge and the fill then covers its inner half, so the
    // width is doubled: 1.6 is stroked at 3.2 and 1.6 remains outside.
    cairo_set_line_width(cr, style.outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  if (style.gradient) {
    // The gradient spans the visible ink, not the line height, so even short letters get both end
    // colours. Pango's units are divided by PANGO_SCALE to get pixels.
    double top = y + ink.y / double(PANGO_SCALE);
    double bottom = top + ink.height / double(PANGO_SCALE);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgba(p, 0, style.fill.r, style.fill.g, style.fill.b, style.fill.a);
    cairo_pattern_add_color_stop_rgba(p, 1, style.fillBottom.r, style.fillBottom.g,
                                      style.fillBottom.b, style.fillBottom.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  } else {
    SetColor(cr, style.fill);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace

Point MeasureText(const std::string& utf8, const TextStyle& style) {
  // A layout needs a context, so a 1 x 1 surface supplies one; nothing is drawn on it. The result
  // is the ink size and does not include the outline.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(s);
  PangoLayout* layout = MakeLayout(cr, utf8, style);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return {ink.width / double(PANGO_SCALE), ink.height / double(PANGO_SCALE)};
}

void DrawTextCentered(cairo_t* cr, const std::string& utf8, const TextStyle& style, double cx,
                      double cy) {
  PangoLayout* layout = MakeLayout(cr, utf8, style);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  // Centres the visible ink, not the advance box. If the ink starts 2 px in and is 20 px wide, cx
  // = 185 gives x = 173, and the ink covers 175 to 195.
  double x = cx - (ink.x + ink.width / 2.0) / PANGO_SCALE;
  double y = cy - (ink.y + ink.height / 2.0) / PANGO_SCALE;
  RenderLayout(cr, layout, style, x, y, ink);
  g_object_unref(layout);
}

void DrawTextAt(cairo_t* cr, const std::string& utf8, const TextStyle& style, double x, double y) {
  PangoLayout* layout = MakeLayout(cr, utf8, style);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  // Subtracting the ink offset puts the top left corner of the visible letters at x, y; an outline
  // extends beyond it.
  RenderLayout(cr, layout, style, x - ink.x / double(PANGO_SCALE), y - ink.y / double(PANGO_SCALE),
               ink);
  g_object_unref(layout);
}

}  // namespace content
