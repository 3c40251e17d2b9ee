// Dialogue portraits: a frontal bust per character and expression, 260 x 280
// on a clear ground, in the same palettes as the sprites.
#include <cmath>
#include <string>
#include <vector>

#include "content/characters.h"
#include "content/families.h"

namespace content {

namespace {

// The parts below are placed with absolute coordinates for this size and mirrored about x = 130,
// half the width. Changing kW or kH therefore crops or extends the canvas and does not rescale the
// drawing.
constexpr int kW = 260, kH = 280;
constexpr double kLine = 2.2;
// Used with kHeadR for the hair cap behind a ponytail. The face, eyes and hair write 130 and their
// own heights directly, so moving this point does not move the head.
const Point kHead{130, 138};
constexpr double kHeadR = 60;

// Happy, Closed and Shut are bare strokes that EyeShape finishes early. The rest go through the
// full eyeball, where Wide shrinks the iris, Blank replaces it with a dot, Teary adds water, and
// Half and Narrow lower a lid. Wink is resolved per side into Happy or Normal.
enum class PEyes { Normal, Happy, Wide, Half, Narrow, Closed, Wink, Blank, Teary, Shut };
enum class Brows { Neutral, Raised, Angry, Worried, Flat, Skeptic };
enum class PMouth {
  Line,
  Smile,
  Grin,
  Laugh,
  Frown,
  Wavy,
  O,
  Shout,
  Tsk,
  Cat,
  Smirk,
  Teeth,
  Tongue,
  Sigh
};

// The defaults give a neutral face without marks. X fills the first three fields and With switches
// on the extras, so a new field with a harmless default leaves the existing portraits as they are.
struct Expression {
  PEyes eyes = PEyes::Normal;
  Brows brows = Brows::Neutral;
  PMouth mouth = PMouth::Line;
  // Sideways gaze, positive toward the right of the image for both eyes, so they stay parallel.
  // EyeShape multiplies it by 4: -0.6 moves the iris 2.4 units left. Eyes drawn without an iris
  // ignore it.
  double lookX = 0;
  // Independent switches that may be combined. Face reads blush, bigBlush, pale, gloom and tired;
  // Extras reads the others. The gloom flag is also read by EyeShape, to tint the lids. Where two
  // compete, bigBlush beats blush and stream beats tears.
  bool blush = false, bigBlush = false, sweat = false, tears = false, stream = false, pale = false,
       vein = false, gloom = false, sparkle = false, question = false, steam = false, tired = false;
};

// What makes a character's face their own: the cut of the fringe, the cut
// of the eyes, the face's width and chin, the brows' weight, and a mark or
// two. Expressions change eyes, brows and mouth within these.
enum class Bangs { Spiky, Puffy, Blunt, Swept, Curtain, Tousled };
// Eye turns the cut into scale and slant. EyeShape adds what scaling cannot give: iris size for
// Round and Calm, a slit pupil for Cat, a hood for Sleepy, and a lower lash line for Calm and
// Gentle.
enum class EyeCut { Sharp, Round, Sleepy, Gentle, Cat, Calm };

// WritePortraitArt fills this by position, so the order of the fields matters. A field inserted in
// the middle would shift the values after it, and the three neighbouring bools would swap without
// a compile error.
struct Look {
  Bangs bangs = Bangs::Spiky;
  EyeCut eye = EyeCut::Sharp;
  double cheek = 1;  // face width, 1 = the base oval
  // Applied by FacePath to points below y = 126 alone, so the forehead keeps its height under the
  // fringe. Accessories uses it too, to move the mole along with the lower face.
  double chin = 1;   // how far the lower face reaches, 1 = the base
  // Stroke width of the brows in pixels, passed straight to cairo by Brow.
  double brow = 3.6;
  bool cowlick = false, glasses = false, mole = false;
};

// ------------------------------------------------------------------ parts

void BackHair(cairo_t* cr, const Style& s) {
  const Palette& p = s.pal;
  // This layer goes down before Body and Face, so what remains visible is the rim around them. The
  // shapes can therefore be plain closed blobs that run on under the head.
  switch (s.hair) {
    case HairStyle::Ponytail:
      // The tail sweeps out to the right behind the head.
      TaperedShape(cr, {{165, 80}, {205, 70}, {232, 100}, {240, 150}, {228, 205}, {210, 240}}, 44,
                   8, p.hair, p.line, kLine);
      // The cap comes after the tail so that it covers the tail's inner edge, and the hair seems
      // to start behind the head. Its radius of 66 spans x from 64 to 196.
      PathCircle(cr, kHead, kHeadR + 6);
      FillStroke(cr, p.hair, p.line, kLine);
      break;
    case HairStyle::Bob:
      PathSmoothClosed(cr, {{60, 140},
                            {66, 90},
                            {100, 66},
                            {160, 66},
                            {194, 90},
                            {200, 140},
                            {196, 200},
                            {170, 212},
                            {90, 212},
                            {64, 200}});
      FillStroke(cr, p.hair, p.line, kLine);
      break;
    case HairStyle::Long:
      // The lower points sit on y = 280, the canvas edge, so the hair runs out of the picture.
      // Body is painted next and hides what falls inside the shoulders.
      PathSmoothClosed(cr, {{62, 140},
                            {66, 88},
                            {100, 64},
                            {160, 64},
                            {194, 88},
                            {198, 140},
                            {204, 230},
                            {210, 280},
                            {50, 280},
                            {56, 230}});
      FillStroke(cr, p.hair, p.line, kLine);
      break;
    case HairStyle::Wavy:
      // The waves come from side points that step out and in on the way down, on the right 200,
      // 214, 204, 222. The left side mirrors them about x = 130, so edit the points in pairs.
      PathSmoothClosed(cr, {{60, 140},
                            {64, 86},
                            {100, 62},
                            {160, 62},
                            {196, 86},
                            {200, 140},
                            {214, 180},
                            {204, 215},
                            {222, 250},
                            {214, 280},
                            {46, 280},
                            {38, 250},
                            {56, 215},
                            {46, 180}});
      FillStroke(cr, p.hair, p.line, kLine);
      break;
    case HairStyle::Bun:
      // The bun is drawn before the head's hair so that its lower part is covered and just the
      // top, from y = 48, stands clear.
      PathCircle(cr, {168, 72}, 24);
      FillStroke(cr, p.hair, p.line, kLine);
      PathSmoothClosed(cr, {{64, 140},
                            {70, 90},
                            {100, 68},
                            {160, 68},
                            {190, 90},
                            {196, 140},
                            {190, 185},
                            {70, 185}});
      FillStroke(cr, p.hair, p.line, kLine);
      break;
    case HairStyle::Short:
      PathSmoothClosed(cr, {{64, 140},
                            {68, 88},
                            {100, 66},
                            {160, 66},
                            {192, 88},
                            {196, 140},
                            {190, 176},
                            {70, 176}});
      FillStroke(cr, p.hair, p.line, kLine);
      break;
  }
}

// Portrait calls this twice, because the two kinds of ear sit at different depths. The pass with
// front false draws Bunny ears, whose roots BackHair then covers; the pass with front true lays
// Lop ears over the finished fringe. A style that matches neither test draws nothing.
void Ears(cairo_t* cr, const Style& s, bool front) {
  const Palette& p = s.pal;
  if (s.ears == EarStyle::Bunny && !front) {
    for (double side : {-1.0, 1.0}) {
      Point c{130 + side * 26, 38};
      // The tilt changes sign with the side, so the ears mirror each other. The inner ear reuses
      // the same angle to stay aligned with the outer one.
      double a = side * 0.18;
      PathEllipse(cr, c, 16, 40, a);
      FillStroke(cr, p.hair, p.line, kLine);
      PathEllipse(cr, c + Point{0, 4}, 8, 30, a);
      SetColor(cr, p.earInner);
      cairo_fill(cr);
    }
  }
  if (s.ears == EarStyle::Lop && front) {
    for (double side : {-1.0, 1.0}) {
      // The ear's root. The other points are offsets from it, with x multiplied by side, so the
      // pair hangs symmetrically from y = 88 to y = 248.
      Point r{130 + side * 40, 88};
      TaperedShape(cr,
                   {r, r + Point{side * 22, 14}, r + Point{side * 32, 60},
                    r + Point{side * 30, 120}, r + Point{side * 22, 160}},
                   30, 24, p.earFur, p.line, kLine);
      // The inner ear is a wide translucent stroke instead of a filled shape. Saving the state
      // keeps its width of 10 and its colour from reaching the parts drawn afterwards.
      cairo_save(cr);
      SetColor(cr, WithAlpha(p.earInner, 0.85));
      cairo_set_line_width(cr, 10);
      PathSmoothOpen(
          cr, {r + Point{side * 24, 30}, r + Point{side * 30, 70}, r + Point{side * 27, 130}});
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  }
}

// Painted back to front: neck, shoulders over the neck's foot, then the outfit's front. Face
// follows and covers the top of the neck. The shoulder outline runs to y = 290, ten below the
// canvas, so its closing edge does not show as a line.
void Body(cairo_t* cr, const Style& s) {
  const Palette& p = s.pal;
  // Neck.
  cairo_rectangle(cr, 116, 180, 28, 40);
  // Slightly darker than the face, so that the chin stands out against the neck.
  FillStroke(cr, Darker(p.skin, 0.06), p.line, kLine);
  // Shoulders and chest.
  PathSmoothClosed(cr, {{40, 290},
                        {48, 240},
                        {80, 214},
                        {116, 208},
                        {144, 208},
                        {180, 214},
                        {212, 240},
                        {220, 290}});
  // With a Skirt the shoulders belong to the jacket and take the sleeve colour, since the top
  // colour is needed for the blouse panel. The other outfits use the top colour here.
  FillStroke(cr, s.outfit == OutfitStyle::Skirt ? p.sleeve : p.top, p.line, kLine);
  switch (s.outfit) {
    case OutfitStyle::Skirt:
      // A blouse showing between the jacket's fronts, and a bow.
      PathPolygon(cr, {{104, 210}, {156, 210}, {146, 290}, {114, 290}});
      FillStroke(cr, p.top, p.line, kLine);
      // The two loops are triangles that meet at (130, 226). The round knot is drawn after them to
      // hide the join.
      PathPolygon(cr, {{130, 226}, {100, 212}, {96, 240}});
      FillStroke(cr, p.accent, p.line, kLine);
      PathPolygon(cr, {{130, 226}, {160, 212}, {164, 240}});
      FillStroke(cr, p.accent, p.line, kLine);
      PathCircle(cr, {130, 228}, 7);
      FillStroke(cr, Lighter(p.accent, 0.2), p.line, kLine);
      break;
    case OutfitStyle::Coat:
      // The inner V goes first because the two lapels overlap its sides. They meet lower down, at
      // (130, 262), against the V's tip at y = 250.
      PathPolygon(cr, {{112, 210}, {130, 250}, {148, 210}});
      FillStroke(cr, p.bottom, p.line, kLine);
      PathPolygon(cr, {{100, 212}, {130, 262}, {112, 290}, {86, 224}});
      FillStroke(cr, p.top, p.line, kLine);
      PathPolygon(cr, {{160, 212}, {130, 262}, {148, 290}, {174, 224}});
      FillStroke(cr, p.top, p.line, kLine);
      cairo_rectangle(cr, 176, 246, 14, 14);
      SetColor(cr, p.accent);
      cairo_fill(cr);
      break;
    case OutfitStyle::Robe:
      // A V-shaped band: three points along the upper edge, then the same three 12 lower in
      // reverse order. Keeping that reversal stops the polygon from crossing itself.
      PathPolygon(cr, {{100, 210}, {130, 244}, {160, 210}, {160, 222}, {130, 256}, {100, 222}});
      FillStroke(cr, p.accent, p.line, kLine);
      PathCircle(cr, {130, 262}, 9);
      FillStroke(cr, OrbColor(4), p.line, kLine);
      for (Point st : {Point{70, 262}, Point{196, 256}, Point{88, 244}}) {
        PathCircle(cr, st, 2.5);
        SetColor(cr, Hex(0xfff0a0));
        cairo_fill(cr);
      }
      break;
  }
}

// The face's outline, widened or narrowed and its chin lengthened per look.
void FacePath(cairo_t* cr, const Look& k) {
  // Ten points clockwise from the left temple, symmetric about x = 130. Both scalings below are
  // measured from fixed lines, x = 130 and y = 126, so the symmetry holds for any look.
  const Point base[] = {{72, 126},  {80, 88},   {130, 76},  {180, 88},  {188, 126},
                        {180, 168}, {156, 192}, {130, 200}, {104, 192}, {80, 168}};
  std::vector<Point> pts;
  for (Point q : base) {
    // Widens about the middle line: with cheek 1.08 the right edge goes from 188 to 130 + 58 *
    // 1.08 = 192.64, and the left edge moves out by the same amount.
    double x = 130 + (q.x - 130) * k.cheek;
    // Stretches downward from the temples: the chin at 200 becomes 189.64 with chin 0.86 and
    // 208.88 with 1.12. Eyes, nose and mouth have fixed places elsewhere and do not follow.
    double y = q.y > 126 ? 126 + (q.y - 126) * k.chin : q.y;
    pts.push_back({x, y});
  }
  PathSmoothClosed(cr, pts);
}

// Lays down skin, then the pale and gloom tints, then blush, tired lines and nose, so the later
// marks are not dulled by the tints. Eyes, brows and mouth come after this call and stay untinted
// too, except for the lids, which EyeShape darkens itself.
void Face(cairo_t* cr, const Style& s, const Look& k, const Expression& e) {
  const Palette& p = s.pal;
  FacePath(cr, k);
  FillStroke(cr, p.skin, p.line, kLine);
  if (e.pale) {
    // The outline is traced again to serve as the clip, because cairo_paint below would otherwise
    // colour the whole canvas. The save and restore pair is what removes the clip afterwards.
    cairo_save(cr);
    FacePath(cr, k);
    cairo_clip(cr);
    // Fades from 0.55 opacity at y = 80 to nothing at y = 150. Cairo extends the end colours of a
    // gradient by default, so the face below 150 stays clear.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 80, 0, 150);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.35, 0.45, 0.85, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.35, 0.45, 0.85, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context took its own reference in cairo_set_source, so this releases the reference held
    // here and does not leak the gradient.
    cairo_pattern_destroy(g);
    SetColor(cr, Hex(0x3a4aa0, 0.8));
    cairo_set_line_width(cr, 2);
    // Six vertical lines at x = 98 to 163 in steps of 13, ending in turn at y = 110 and 116. They
    // gather in one path and are stroked once, still inside the clip.
    for (int i = 0; i < 6; ++i) {
      double x = 98 + i * 13;
      cairo_move_to(cr, x, 88);
      cairo_line_to(cr, x, 110 + (i % 2) * 6);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  // Same method as pale, but darker and reaching down to y = 170. It comes second, so when both
  // flags are set the gloom lies over the blue.
  if (e.gloom) {
    cairo_save(cr);
    FacePath(cr, k);
    cairo_clip(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 80, 0, 170);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.15, 0.1, 0.25, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.15, 0.1, 0.25, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
  }
  if (e.blush || e.bigBlush) {
    double w = e.bigBlush ? 26 : 15, h = e.bigBlush ? 12 : 7;
    for (double side : {-1.0, 1.0}) {
      PathEllipse(cr, {130 + side * 34, 168}, w, h);
      SetColor(cr, Hex(0xff6a8a, e.bigBlush ? 0.6 : 0.45));
      cairo_fill(cr);
      // The plain blush ends here; the slanted hatching belongs to the big one.
      if (!e.bigBlush) continue;
      SetColor(cr, Hex(0xe0405a, 0.8));
      cairo_set_line_width(cr, 1.5);
      for (int i = 0; i < 3; ++i) {
        // The x offsets do not depend on side beyond the cheek's centre, so the strokes lean the
        // same way on both cheeks instead of mirroring.
        cairo_move_to(cr, 130 + side * 34 - 10 + i * 8, 172);
        cairo_line_to(cr, 130 + side * 34 - 6 + i * 8, 163);
      }
      cairo_stroke(cr);
    }
  }
  if (e.tired) {
    for (double side : {-1.0, 1.0}) {
      // A shallow arc under the eye. Its ends are at y = 162, just below the unscaled eye's lower
      // edge at 159.5, so the two lines do not merge.
      cairo_move_to(cr, 130 + side * 26 - 12, 162);
      cairo_curve_to(cr, 130 + side * 26 - 4, 167, 130 + side * 26 + 4, 167, 130 + side * 26 + 12,
                     162);
      SetColor(cr, Hex(0x6a5a8a, 0.6));
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
    }
  }
  // Nose.
  cairo_move_to(cr, 131, 160);
  cairo_line_to(cr, 128, 164);
  SetColor(cr, Darker(p.skin, 0.35));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

// One eye as its cut draws it, before the cut's size and slant are applied.
void EyeShape(cairo_t* cr, const Style& s, const Look& k, const Expression& e, double side) {
  const Palette& p = s.pal;
  // Must be the same point as the pivot in Eye. If the two differ, scaling and slanting would also
  // shift the eye out of place.
  Point c{130 + side * 27, 142};
  PEyes kind = e.eyes;
  // The eye on the left of the image closes and the other stays open. From here on the code tests
  // kind, not e.eyes, so that the two sides can differ.
  if (kind == PEyes::Wink) kind = side < 0 ? PEyes::Happy : PEyes::Normal;
  // Upper lash line. The ends lie at y + 2, and lift raises the control points to arch it. For y =
  // 125 the peak is 122.5 with no lift and 119.5 with a lift of 4, since a cubic reaches three
  // quarters of the way to level control points.
  auto lash = [&](double y, double lift) {
    cairo_move_to(cr, c.x - 15, y + 2);
    cairo_curve_to(cr, c.x - 8, y - 4 - lift, c.x + 8, y - 4 - lift, c.x + 15, y + 2);
    SetColor(cr, p.line);
    cairo_set_line_width(cr, 3.4);
    cairo_stroke(cr);
    // The flick at the outer corner.
    cairo_move_to(cr, c.x + side * 15, y + 2);
    cairo_line_to(cr, c.x + side * 19, y - 1);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
  };
  // The stroke-only eyes return from inside the switch, so they get no white, lid, outline or
  // lash. They also leave before the cairo_save below, which keeps saves and restores paired.
  switch (kind) {
    case PEyes::Happy:
      cairo_move_to(cr, c.x - 14, c.y + 4);
      cairo_curve_to(cr, c.x - 8, c.y - 10, c.x + 8, c.y - 10, c.x + 14, c.y + 4);
      SetColor(cr, p.line);
      cairo_set_line_width(cr, 3.4);
      cairo_stroke(cr);
      return;
    case PEyes::Closed:
      cairo_move_to(cr, c.x - 14, c.y);
      cairo_curve_to(cr, c.x - 8, c.y + 7, c.x + 8, c.y + 7, c.x + 14, c.y);
      SetColor(cr, p.line);
      cairo_set_line_width(cr, 3.2);
      cairo_stroke(cr);
      return;
    case PEyes::Shut:
      cairo_move_to(cr, c.x - side * 13, c.y - 9);
      cairo_line_to(cr, c.x + side * 10, c.y);
      cairo_line_to(cr, c.x - side * 13, c.y + 9);
      SetColor(cr, p.line);
      cairo_set_line_width(cr, 3.4);
      cairo_stroke(cr);
      return;
    default:
      break;
  }
  // White of the eye.
  PathEllipse(cr, c, 14.5, 17.5);
  SetColor(cr, Hex(0xffffff));
  cairo_fill(cr);
  // From here to the matching restore, iris, lights, tear water and lid are clipped to the white
  // of the eye, so they may be drawn larger than the opening.
  cairo_save(cr);
  PathEllipse(cr, c, 14.5, 17.5);
  cairo_clip(cr);
  if (kind != PEyes::Blank) {
    // Wide is tested before the cut, so a startled eye has the same small iris of 7.5 in every
    // character. The cuts decide the size for the other kinds.
    double irisR = kind == PEyes::Wide      ? 7.5
                   : k.eye == EyeCut::Round ? 12.5
                   : k.eye == EyeCut::Calm  ? 10
                                            : 11.5;
    // The iris normally sits 3 below the centre. At radius 11.5 it is 14.95 tall each way and
    // reaches y = 159.95, so the clip trims its foot and it seems to rest on the lower rim. The
    // Wide iris is nearly centred, leaving white all round.
    Point ic = c + Point{e.lookX * 4, kind == PEyes::Wide ? 1.0 : 3.0};
    PathEllipse(cr, ic, irisR, irisR * 1.3);
    // The gradient runs over exactly the iris's height, dark above and light below, and is built
    // from ic so that it keeps to the iris.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, ic.y - irisR * 1.3, 0, ic.y + irisR * 1.3);
    Rgb top = Darker(p.eye, 0.45), bottom = Lighter(p.eye, 0.35);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // With radius 11.5 the cat pupil is a slit of half-axes about 1.8 by 9.8; the ordinary one is
    // about 5.2 by 6.9.
    if (k.eye == EyeCut::Cat) {
      PathEllipse(cr, ic, irisR * 0.16, irisR * 0.85);
    } else {
      PathEllipse(cr, ic, irisR * 0.45, irisR * 0.6);
    }
    SetColor(cr, Darker(p.eye, 0.7));
    cairo_fill(cr);
    if (k.eye == EyeCut::Round) {
      // A second, large catch-light: a wide-eyed, shiny look.
      PathCircle(cr, ic + Point{irisR * 0.35, -irisR * 0.6}, irisR * 0.22);
      SetColor(cr, Hex(0xffffff));
      cairo_fill(cr);
    }
    // The offset is not multiplied by side: both eyes carry the light at the upper left, as if lit
    // by one source.
    PathCircle(cr, ic + Point{-irisR * 0.4, -irisR * 0.55}, irisR * 0.33);
    SetColor(cr, Hex(0xffffff));
    cairo_fill(cr);
    // Reuses the white set for the light above, so a colour change put between the two would tint
    // this one as well.
    PathCircle(cr, ic + Point{irisR * 0.4, irisR * 0.5}, irisR * 0.15);
    cairo_fill(cr);
    // Translucent water over the lower part of the eye, drawn after the iris so that the iris
    // shows through it, and one more light near the middle.
    if (kind == PEyes::Teary) {
      PathEllipse(cr, c + Point{0, 12}, 14, 5);
      SetColor(cr, Hex(0xa0d8ff, 0.7));
      cairo_fill(cr);
      PathCircle(cr, ic + Point{irisR * 0.2, -irisR * 0.1}, irisR * 0.25);
      SetColor(cr, Hex(0xffffff, 0.9));
      cairo_fill(cr);
    }
  } else {
    // The blank stare: a dot at a fixed place, with no iris and therefore no gaze direction.
    PathCircle(cr, c + Point{0, 2}, 2.5);
    SetColor(cr, p.line);
    cairo_fill(cr);
  }
  // Lids that cover part of the eye; sleepy eyes are always half hooded.
  const bool hooded = k.eye == EyeCut::Sleepy &&
                      (kind == PEyes::Normal || kind == PEyes::Teary || kind == PEyes::Blank);
  // hooded holds just for Normal, Teary and Blank, so it cannot clash with Half or Narrow. A
  // sleepy-cut eye told to be Half or Narrow takes the ordinary lid heights below.
  const bool lidded = kind == PEyes::Half || kind == PEyes::Narrow || hooded;
  // Lid heights at the nose side and the outer side, larger meaning more closed. Half is level at
  // c.y - 2. Narrow runs from c.y + 2 inside to c.y - 10 outside, which gives the glare. The hood
  // stays high, at -8 and -6. Both values go unused when lidded is false.
  const double lidInner = hooded ? c.y - 8 : kind == PEyes::Half ? c.y - 2 : c.y + 2;
  const double lidOuter = hooded ? c.y - 6 : kind == PEyes::Half ? c.y - 2 : c.y - 10;
  if (lidded) {
    double inner = lidInner;
    double outer = lidOuter;
    // A skin-coloured patch reaching past the eye at the top and both sides. The clip trims it to
    // the eye, and its lower edge is the lid.
    cairo_move_to(cr, c.x - side * 20, c.y - 30);
    cairo_line_to(cr, c.x + side * 20, c.y - 30);
    cairo_line_to(cr, c.x + side * 20, outer);
    cairo_line_to(cr, c.x - side * 20, inner);
    cairo_close_path(cr);
    // Face tinted the skin for gloom before the eyes were drawn, so a lid in plain skin would
    // stand out as a bright patch. The mix imitates that tint.
    SetColor(cr, e.gloom ? Mix(p.skin, Hex(0x261a40), 0.55) : p.skin);
    cairo_fill(cr);
  }
  // The clip has to end before the outline and lashes, because it would cut off the part of them
  // that lies outside the white.
  cairo_restore(cr);
  PathEllipse(cr, c, 14.5, 17.5);
  SetColor(cr, WithAlpha(p.line, 0.5));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // The lid's edge replaces the upper lash; drawing both would leave a second line floating above
  // the lowered lid.
  if (lidded) {
    double inner = lidInner;
    double outer = lidOuter;
    cairo_move_to(cr, c.x - side * 15, inner);
    cairo_line_to(cr, c.x + side * 15, outer);
    SetColor(cr, p.line);
    cairo_set_line_width(cr, 3.4);
    cairo_stroke(cr);
  } else {
    lash(c.y - 17, kind == PEyes::Wide ? 4 : 0);
  }
  if (k.eye == EyeCut::Calm || k.eye == EyeCut::Gentle) {
    // A soft lower lash line.
    cairo_move_to(cr, c.x - 9, c.y + 17);
    cairo_curve_to(cr, c.x - 3, c.y + 19, c.x + 3, c.y + 19, c.x + side * 12, c.y + 15);
    SetColor(cr, WithAlpha(p.line, 0.6));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
}

// One eye in its character's cut: size and slant (outer corner up or down).
void Eye(cairo_t* cr, const Style& s, const Look& k, const Expression& e, double side) {
  // slant is in radians, positive with the outer corner up. Six cuts exist and each sets the three
  // values itself, so these initial ones serve as a fallback.
  double sx = 1, sy = 1, slant = 0.08;
  switch (k.eye) {
    case EyeCut::Sharp:
      sx = 0.97, sy = 0.94, slant = 0.14;
      break;
    case EyeCut::Round:
      sx = 1.1, sy = 1.1, slant = 0;
      break;
    case EyeCut::Sleepy:
      sx = 1.05, sy = 0.82, slant = -0.04;
      break;
    case EyeCut::Gentle:
      sx = 1.0, sy = 0.92, slant = -0.16;
      break;
    case EyeCut::Cat:
      sx = 0.98, sy = 0.86, slant = 0.28;
      break;
    case EyeCut::Calm:
      sx = 0.88, sy = 0.82, slant = 0.02;
      break;
  }
  // Together these calls scale about the eye's centre, then rotate, then put the eye back.
  // Rotating last keeps the eye from being sheared.
  const Point c{130 + side * 27, 142};
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  // Cairo's positive angle turns clockwise on a y-down canvas, hence the minus sign for the right
  // side. A slant of 0.28 lifts a corner 15 units out by about 4.
  cairo_rotate(cr, -side * slant);
  // The strokes inside EyeShape are scaled as well: a level 3.4 lash comes out about 2.8 thick for
  // the Sleepy cut's 0.82.
  cairo_scale(cr, sx, sy);
  cairo_translate(cr, -c.x, -c.y);
  EyeShape(cr, s, k, e, side);
  cairo_restore(cr);
}

// Draws from the nose side outward, with x mirrored by side. Offsets grow downward: Angry puts the
// inner end at 119 and the outer at 107, while Worried puts them at 104 and 116. FrontHair comes
// later and may cover part of the brow.
void Brow(cairo_t* cr, const Style& s, const Look& k, const Expression& e, double side) {
  double x = 130 + side * 27, y = 112;
  double inner = 0, outer = 0;  // vertical offsets of the inner and outer ends
  switch (e.brows) {
    case Brows::Neutral:
      break;
    case Brows::Raised:
      inner = outer = -8;
      break;
    case Brows::Angry:
      inner = 7;
      outer = -5;
      break;
    case Brows::Worried:
      inner = -8;
      outer = 4;
      break;
    case Brows::Flat:
      inner = outer = 4;
      break;
    case Brows::Skeptic:
      // The one uneven pair: the brow on the left of the image goes up by 9 while the other is
      // pressed down at its inner end.
      if (side < 0) {
        inner = outer = -9;
      } else {
        inner = 5;
        outer = -1;
      }
      break;
  }
  cairo_move_to(cr, x - side * 12, y + inner);
  cairo_curve_to(cr, x - side * 4, y + inner - 3, x + side * 4, y + outer - 3, x + side * 13,
                 y + outer);
  SetColor(cr, s.pal.hairDark);
  cairo_set_line_width(cr, k.brow);
  cairo_stroke(cr);
}

// Works from a fixed anchor and takes no Look, so the mouth is the same size and in the same place
// for every character.
void Mouth(cairo_t* cr, const Style& s, const Expression& e) {
  const Rgb line = s.pal.line, inside = Hex(0x9a2a3a), tongue = Hex(0xff8a9a);
  const Point m{130, 180};
  // The default for mouths that are a bare line. Cases using FillStroke pass their own width.
  cairo_set_line_width(cr, 2.4);
  switch (e.mouth) {
    case PMouth::Line:
      cairo_move_to(cr, m.x - 8, m.y);
      cairo_line_to(cr, m.x + 8, m.y);
      SetColor(cr, line);
      cairo_stroke(cr);
      break;
    case PMouth::Smile:
      cairo_move_to(cr, m.x - 11, m.y - 3);
      cairo_curve_to(cr, m.x - 5, m.y + 5, m.x + 5, m.y + 5, m.x + 11, m.y - 3);
      SetColor(cr, line);
      cairo_stroke(cr);
      break;
    case PMouth::Grin:
    case PMouth::Laugh: {
      // One shape in two sizes, with a flat upper lip at y = 176. The curve's control points lie
      // at m.y + h, but a cubic goes just three quarters of the way: the laugh bottoms out at 194,
      // not 200, and the grin at 188.
      double h = e.mouth == PMouth::Laugh ? 20 : 12;
      double w = e.mouth == PMouth::Laugh ? 18 : 14;
      cairo_move_to(cr, m.x - w, m.y - 4);
      cairo_line_to(cr, m.x + w, m.y - 4);
      cairo_curve_to(cr, m.x + w * 0.7, m.y + h, m.x - w * 0.7, m.y + h, m.x - w, m.y - 4);
      cairo_close_path(cr);
      FillStroke(cr, inside, line, 2.2);
      PathEllipse(cr, {m.x, m.y + h * 0.55}, w * 0.5, h * 0.25);
      SetColor(cr, tongue);
      cairo_fill(cr);
      // The teeth are inset by 3 on both sides, which keeps the strip's corners off the side
      // outline. For the laugh that leaves a strip 30 wide.
      cairo_rectangle(cr, m.x - w + 3, m.y - 4, 2 * w - 6, 3.5);
      SetColor(cr, Hex(0xffffff));
      cairo_fill(cr);
      break;
    }
    case PMouth::Frown:
      cairo_move_to(cr, m.x - 10, m.y + 4);
      cairo_curve_to(cr, m.x - 4, m.y - 4, m.x + 4, m.y - 4, m.x + 10, m.y + 4);
      SetColor(cr, line);
      cairo_stroke(cr);
      break;
    case PMouth::Wavy:
      cairo_move_to(cr, m.x - 14, m.y);
      // Six steps of 4.7 run from -14 to about +14, with the first peak upward. Changing the
      // number of steps means changing 4.7 too, or the mouth drifts off centre.
      for (int i = 1; i <= 6; ++i)
        cairo_line_to(cr, m.x - 14 + i * 4.7, m.y + (i % 2 ? -3.5 : 3.5));
      SetColor(cr, line);
      cairo_stroke(cr);
      break;
    case PMouth::O:
      PathEllipse(cr, m + Point{0, 3}, 7, 9);
      FillStroke(cr, inside, line, 2.2);
      break;
    case PMouth::Shout:
      PathSmoothClosed(cr, {m + Point{-18, -6}, m + Point{18, -6}, m + Point{12, 16},
                            m + Point{0, 20}, m + Point{-12, 16}});
      FillStroke(cr, inside, line, 2.2);
      PathEllipse(cr, m + Point{0, 12}, 9, 5);
      SetColor(cr, tongue);
      cairo_fill(cr);
      break;
    case PMouth::Tsk:
      cairo_move_to(cr, m.x - 6, m.y + 2);
      cairo_line_to(cr, m.x + 12, m.y - 3);
      SetColor(cr, line);
      cairo_stroke(cr);
      PathEllipse(cr, m + Point{10, -1}, 3.5, 2.5, -0.3);
      FillStroke(cr, inside, line, 1.4);
      break;
    case PMouth::Cat:
      cairo_move_to(cr, m.x - 12, m.y - 3);
      // Two matching curves that meet at the middle, (130, 179), where the change of direction
      // makes the cusp.
      cairo_curve_to(cr, m.x - 10, m.y + 5, m.x - 2, m.y + 5, m.x, m.y - 1);
      cairo_curve_to(cr, m.x + 2, m.y + 5, m.x + 10, m.y + 5, m.x + 12, m.y - 3);
      SetColor(cr, line);
      cairo_stroke(cr);
      break;
    case PMouth::Smirk:
      cairo_move_to(cr, m.x - 9, m.y + 1);
      cairo_curve_to(cr, m.x - 2, m.y + 3, m.x + 6, m.y + 1, m.x + 12, m.y - 6);
      SetColor(cr, line);
      cairo_stroke(cr);
      break;
    case PMouth::Teeth:
      PathRoundRect(cr, m.x - 14, m.y - 5, 28, 11, 4);
      FillStroke(cr, Hex(0xffffff), line, 2.2);
      // One path holds the bite line and five uprights from -11 to 11, which span the box's height
      // exactly. No colour is set here, so the stroke uses the source that FillStroke leaves
      // behind.
      cairo_move_to(cr, m.x - 13, m.y);
      cairo_line_to(cr, m.x + 13, m.y);
      for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, m.x + i * 5.5, m.y - 5);
        cairo_line_to(cr, m.x + i * 5.5, m.y + 6);
      }
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
      break;
    case PMouth::Tongue:
      cairo_move_to(cr, m.x - 10, m.y - 2);
      cairo_curve_to(cr, m.x - 4, m.y + 4, m.x + 4, m.y + 4, m.x + 10, m.y - 2);
      SetColor(cr, line);
      cairo_stroke(cr);
      // Drawn after the smile so that it covers the line where it hangs out, mostly to the right
      // of the middle.
      PathSmoothClosed(cr, {m + Point{-1, 1}, m + Point{7, 1}, m + Point{6, 10}, m + Point{1, 10}});
      FillStroke(cr, tongue, line, 1.6);
      break;
    case PMouth::Sigh:
      PathEllipse(cr, m + Point{0, 2}, 6, 4);
      FillStroke(cr, inside, line, 2.0);
      break;
  }
}

// Builds one closed outline from crown and fringe, then adds the side locks, the cowlick and the
// shine over it. It runs after the eyes, brows and glasses, so the fringe falls in front of them.
void FrontHair(cairo_t* cr, const Style& s, const Look& k) {
  const Palette& p = s.pal;
  // The crown, the same for all; then the fringe's lower edge, right to
  // left, in the look's cut.
  std::vector<Point> bangs = {{64, 150}, {62, 110}, {78, 78},   {108, 62},
                              {152, 62}, {182, 78}, {198, 110}, {196, 150}};
  double sideLength = 1;  // of the side locks
  // The crown ends at (196, 150) on the right and the path closes at (64, 150) on the left. A
  // fringe listed left to right would make the outline cross itself. Larger y means a longer lock;
  // the unscaled eye begins at about 124.
  switch (k.bangs) {
    case Bangs::Spiky:  // pointed locks all along
      bangs.insert(bangs.end(), {{186, 128},
                                 {180, 106},
                                 {170, 122},
                                 {160, 100},
                                 {150, 120},
                                 {138, 98},
                                 {126, 122},
                                 {114, 100},
                                 {104, 124},
                                 {94, 104},
                                 {84, 128},
                                 {78, 112},
                                 {74, 132}});
      break;
    case Bangs::Puffy:  // round scallops, a soft doll's fringe
      bangs.insert(bangs.end(), {{188, 124},
                                 {178, 116},
                                 {166, 120},
                                 {152, 110},
                                 {140, 118},
                                 {130, 112},
                                 {120, 118},
                                 {108, 110},
                                 {94, 120},
                                 {82, 116},
                                 {72, 124}});
      sideLength = 0.75;
      break;
    case Bangs::Blunt:  // a straight cut across the brow
      bangs.insert(
          bangs.end(),
          {{190, 118}, {184, 114}, {160, 113}, {130, 113}, {100, 113}, {76, 114}, {70, 118}});
      sideLength = 1.25;
      break;
    case Bangs::Swept:  // swept across from her left, one long lock over the brow
      bangs.insert(bangs.end(), {{192, 100},
                                 {178, 94},
                                 {164, 100},
                                 {150, 98},
                                 {134, 106},
                                 {116, 114},
                                 {98, 124},
                                 {84, 134},
                                 {74, 142}});
      break;
    case Bangs::Curtain:  // parted in the middle, falling away to both sides
      bangs.insert(bangs.end(), {{188, 128},
                                 {176, 112},
                                 {160, 98},
                                 {142, 86},
                                 {130, 92},
                                 {118, 86},
                                 {100, 98},
                                 {84, 112},
                                 {72, 128}});
      sideLength = 1.15;
      break;
    case Bangs::Tousled:  // short and messy, the forehead showing
      bangs.insert(bangs.end(), {{186, 106},
                                 {174, 96},
                                 {164, 108},
                                 {150, 90},
                                 {138, 102},
                                 {122, 88},
                                 {108, 104},
                                 {94, 92},
                                 {80, 108}});
      sideLength = 0.65;
      break;
  }
  PathSmoothClosed(cr, bangs);
  FillStroke(cr, p.hair, p.line, kLine);
  for (double side : {-1.0, 1.0}) {
    double x = 130 + side * 64;
    // Stretches a lock from its root at y = 112, which stays put under the fringe. The tip at 206
    // falls to 229.5 for Blunt's 1.25 and rises to 173.1 for Tousled's 0.65.
    auto down = [&](double y) { return 112 + (y - 112) * sideLength; };
    PathSmoothClosed(cr, {{x, 112},
                          {x + side * 6, down(150)},
                          {x + side * 2, down(192)},
                          {x - side * 8, down(206)},
                          {x - side * 12, down(170)},
                          {x - side * 10, down(130)}});
    FillStroke(cr, p.hair, p.line, kLine);
  }
  if (k.cowlick) {
    // A lock that will not lie down.
    PathSmoothClosed(cr, {{122, 66}, {128, 40}, {146, 26}, {140, 42}, {136, 66}});
    FillStroke(cr, p.hair, p.line, kLine);
  }
  // Shine.
  cairo_save(cr);
  // cairo_arc joins a leftover current point to the arc's start with a straight line, so the path
  // is cleared before both arcs.
  cairo_new_path(cr);
  // Angles between 1 and 2 times pi lie above the centre on a y-down canvas. The arcs stop at 1.42
  // and start again at 1.58, leaving a gap centred on the top of the head.
  cairo_arc(cr, 130, 110, 46, M_PI * 1.15, M_PI * 1.42);
  SetColor(cr, WithAlpha(Lighter(p.hair, 0.55), 0.8));
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, 130, 110, 46, M_PI * 1.58, M_PI * 1.8);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Drawn over the front hair and Lop ears, so a hat covers the crown and whatever part of a cowlick
// lies beneath it.
void Hat(cairo_t* cr, const Style& s) {
  const Palette& p = s.pal;
  switch (s.hat) {
    case HatStyle::None:
      break;
    case HatStyle::Ribbon:
      for (double side : {-1.0, 1.0}) {
        // Both loops start from the same point, (176, 72), with x offsets mirrored by side. The
        // round knot then covers the place where they meet.
        PathSmoothClosed(
            cr, {{176, 72}, {176 + side * 18, 50}, {176 + side * 30, 62}, {176 + side * 22, 82}});
        FillStroke(cr, p.accent, p.line, kLine);
      }
      PathCircle(cr, {176, 70}, 8);
      FillStroke(cr, Lighter(p.accent, 0.2), p.line, kLine);
      break;
    case HatStyle::NurseCap:
      PathSmoothClosed(cr, {{92, 84}, {98, 50}, {130, 40}, {162, 50}, {168, 84}, {130, 76}});
      FillStroke(cr, Hex(0xffffff), p.line, kLine);
      // The two bars share the centre (130, 59) and are filled as one path. Cairo's default
      // winding rule fills their overlap, so the cross is solid with no seam.
      cairo_rectangle(cr, 124, 46, 12, 26);
      cairo_rectangle(cr, 117, 53, 26, 12);
      SetColor(cr, p.accent);
      cairo_fill(cr);
      break;
    case HatStyle::WitchHat:
      // Order matters: cone, band, then the brim, which hides the lower edge of both. The star
      // comes last because it reaches down over the brim.
      PathSmoothClosed(cr, {{88, 80}, {108, 40}, {134, 6}, {176, 0}, {152, 20}, {158, 76}});
      FillStroke(cr, p.top, p.line, kLine);
      PathPolygon(cr, {{90, 78}, {158, 76}, {156, 62}, {94, 62}});
      FillStroke(cr, p.accent, p.line, kLine);
      PathEllipse(cr, {126, 82}, 76, 14, -0.04);
      FillStroke(cr, p.topDark, p.line, kLine);
      {
        std::vector<Point> star;
        // Ten points, 36 degrees apart, alternate between radius 9 and 4 to make five tips.
        // Starting at minus half pi puts the first tip straight up.
        for (int i = 0; i < 10; ++i) {
          double r = i % 2 ? 4 : 9, a = -M_PI / 2 + i * M_PI / 5;
          star.push_back({124 + r * std::cos(a), 70 + r * std::sin(a)});
        }
        PathPolygon(cr, star);
        FillStroke(cr, Hex(0xfff0a0), p.line, 1.4);
      }
      break;
  }
}

// Marks of the look drawn over the face: glasses, a beauty mark.
void Accessories(cairo_t* cr, const Style& s, const Look& k) {
  if (k.mole) {
    // Follows the chin slightly so that it keeps its place on the cheek: chin 1.12 lowers it by
    // 0.96.
    PathCircle(cr, {158, 172 + 8 * (k.chin - 1)}, 1.8);
    SetColor(cr, Darker(s.pal.skin, 0.6));
    cairo_fill(cr);
  }
  if (k.glasses) {
    for (double side : {-1.0, 1.0}) {
      // Lenses are centred on the eyes' x, 103 and 157, so they span 83 to 123 and 137 to 177. The
      // bridge below runs from 123 to 137 and has to be changed along with them.
      PathRoundRect(cr, 130 + side * 27 - 20, 124, 40, 34, 10);
      SetColor(cr, Hex(0xd8f0ff, 0.18));
      // Keeps the path alive so that the frame can be stroked along the same outline; a plain
      // cairo_fill would clear it.
      cairo_fill_preserve(cr);
      SetColor(cr, Hex(0x6a3a5a));
      cairo_set_line_width(cr, 2.6);
      cairo_stroke(cr);
      // A glint on the lens.
      cairo_move_to(cr, 130 + side * 27 + 6, 130);
      cairo_line_to(cr, 130 + side * 27 + 13, 137);
      SetColor(cr, Hex(0xffffff, 0.8));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
    cairo_move_to(cr, 123, 138);
    cairo_curve_to(cr, 127, 134, 133, 134, 137, 138);
    SetColor(cr, Hex(0x6a3a5a));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
  }
}

// Runs last, so the marks lie over hair and hat. Nothing here depends on the Look, so they appear
// at the same places for every character.
void Extras(cairo_t* cr, const Style& s, const Expression& e) {
  const Rgb drop = Hex(0x9ad8ff);
  if (e.sweat) {
    PathSmoothClosed(cr, {{196, 100}, {204, 118}, {196, 126}, {188, 118}});
    FillStroke(cr, drop, Hex(0x2a6aa0), 1.6);
    PathEllipse(cr, {194, 116}, 2, 3);
    SetColor(cr, Hex(0xffffff));
    cairo_fill(cr);
  }
  if (e.tears || e.stream) {
    for (double side : {-1.0, 1.0}) {
      Point start{130 + side * 20, 158};
      // Running tears take precedence over single drops when both flags are set. The streams go
      // from y = 158 down to about 202, nearer the nose than the drops.
      if (e.stream) {
        PathSmoothClosed(cr, {start, start + Point{side * 6, 0}, start + Point{side * 8, 40},
                              start + Point{side * 2, 44}});
        SetColor(cr, Hex(0xa0dcff, 0.85));
        cairo_fill(cr);
      } else {
        PathSmoothClosed(cr, {start + Point{side * 12, 0}, start + Point{side * 16, 10},
                              start + Point{side * 12, 15}, start + Point{side * 8, 10}});
        FillStroke(cr, drop, Hex(0x2a6aa0), 1.4);
      }
    }
  }
  if (e.vein) {
    // The anger mark on the temple, clear of any bow or hat band: four
    // arcs bowed in toward their middle, gaps along the axes.
    Point v{82, 104};
    // Two passes over the same arcs: wide white first, then narrower red, which leaves a white rim
    // of (6.5 - 3.2) / 2 = 1.65 on both sides so that the mark reads against dark hair.
    for (int layer = 0; layer < 2; ++layer) {
      SetColor(cr, layer ? Hex(0xe02030) : Hex(0xffffff, 0.9));
      cairo_set_line_width(cr, layer ? 3.2 : 6.5);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      for (int q = 0; q < 4; ++q) {
        // d points along a diagonal and n across it. For q = 0 the arc goes from about (2.8, 12.7)
        // to (12.7, 2.8) relative to v. Its neighbour ends at (-2.8, 12.7), which leaves the gap
        // of about 5.7 on the axis.
        double a = q * M_PI / 2 + M_PI / 4;
        Point d{std::cos(a), std::sin(a)};
        Point n{-d.y, d.x};
        Point from = v + d * 11 + n * 7, to = v + d * 11 - n * 7, pull = v + d * 4;
        cairo_move_to(cr, from.x, from.y);
        cairo_curve_to(cr, pull.x, pull.y, pull.x, pull.y, to.x, to.y);
      }
      cairo_stroke(cr);
    }
    // Puts back cairo's default cap, because the round one would otherwise stay in force for later
    // strokes on this canvas.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  }
  if (e.sparkle) {
    // Close around the head, so nothing behind the portrait seems to share
    // them.
    for (Point c : {Point{200, 62}, Point{58, 92}, Point{206, 134}}) {
      std::vector<Point> star;
      // Eight points alternating between radius 10 and 2.5, starting at angle 0, give four long
      // tips along the axes.
      for (int i = 0; i < 8; ++i) {
        double r = i % 2 ? 2.5 : 10, a = i * M_PI / 4;
        star.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
      }
      PathPolygon(cr, star);
      FillStroke(cr, Hex(0xfff4a0), s.pal.line, 1.2);
    }
  }
  if (e.question) {
    TextStyle t;
    t.size = 46;
    t.bold = true;
    t.fill = Hex(0xffffff);
    t.outline = s.pal.line;
    t.outlineWidth = 3;
    DrawTextCentered(cr, "?", t, 222, 70);
  }
  if (e.steam) {
    for (double x : {40.0, 220.0}) {
      for (int i = 0; i < 3; ++i) {
        // The puffs shrink as they rise: at x = 40 they sit at (32, 70), (40, 60) and (48, 50)
        // with radii 9, 7 and 5. Both columns drift to the right.
        PathCircle(cr, {x + (i - 1) * 8, 70.0 - i * 10}, 9 - i * 2);
        SetColor(cr, Hex(0xffffff, 0.85));
        cairo_fill(cr);
      }
    }
  }
}

// Renders one picture on a fresh canvas, so no drawing state carries over between portraits. The
// order of the calls is the depth order, back to front; moving one changes what covers what.
void Portrait(Output& out, const std::string& path, const Style& s, const Look& k,
              const Expression& e) {
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  // Applies to the whole picture. Cairo's default mitred joins would put sharp spikes on the
  // narrow corners of stars, zigzag mouths and shut eyes.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // A soft shade behind the bust: whatever stands on the stage behind the
  // portrait sinks back instead of seeming part of it.
  Glow(cr, {130, 190}, 128, WithAlpha(Darker(s.pal.hairDark, 0.5), 0.45), 0.6);
  // The first of two ear passes, behind the hair; the second comes after FrontHair.
  Ears(cr, s, false);
  BackHair(cr, s);
  Body(cr, s);
  Face(cr, s, k, e);
  Eye(cr, s, k, e, -1);
  Eye(cr, s, k, e, 1);
  Brow(cr, s, k, e, -1);
  Brow(cr, s, k, e, 1);
  Mouth(cr, s, e);
  // Between the face and the front hair, so the glasses cover eyes and brows while the fringe and
  // side locks still fall over the frames.
  Accessories(cr, s, k);
  FrontHair(cr, s, k);
  Ears(cr, s, true);
  Hat(cr, s);
  Extras(cr, s, e);
  out.Png(path, c);
}

// Sets the three features that an expression usually changes and leaves gaze and marks at their
// defaults, to be added through With.
Expression X(PEyes eyes, Brows brows, PMouth mouth) {
  Expression e;
  e.eyes = eyes;
  e.brows = brows;
  e.mouth = mouth;
  return e;
}

// Takes the expression by value, lets f change that copy and returns it, so an entry with extra
// flags can be written as one expression inside the lists below. f has to accept an Expression by
// reference, or its changes are lost.
template <typename F>
Expression With(Expression e, F f) {
  f(e);
  return e;
}

}  // namespace

// Writes the whole set: one call of write per character, with one style and one look shared by its
// list of expressions. To add a portrait, add an entry; to change a face in all its portraits,
// change its Look.
void WritePortraitArt(Output& out) {
  struct Entry {
    const char* file;
    Expression e;
  };
  // The character's name gives both folder and prefix, as in dat/img/adv/pelune/pelune_egao.png.
  // Suffixes must be unique within one list, since two equal ones would give the same path.
  auto write = [&](const std::string& who, const Style& s, const Look& k,
                   std::initializer_list<Entry> list) {
    for (const Entry& entry : list) {
      Portrait(out, "dat/img/adv/" + who + "/" + who + "_" + entry.file + ".png", s, k, entry.e);
    }
  };
  using E = PEyes;
  using B = Brows;
  using M = PMouth;
  // The values follow the order of Look's fields: cheek, chin, brow, cowlick, glasses, mole. This
  // is the heaviest brow of the set, 4.0, and the one look with a cowlick.
  write(
      "pelune", PeluneStyle(), Look{Bangs::Spiky, EyeCut::Sharp, 1.0, 1.0, 4.0, true, false, false},
      {
          {"muhyoujou", X(E::Normal, B::Neutral, M::Line)},
          {"gimon", With(X(E::Normal, B::Skeptic, M::Sigh),
                         [](Expression& e) {
                           e.question = true;
                           // Moves the irises 2.4 to the right, toward the question mark that
                           // Extras draws on that side.
                           e.lookX = 0.6;
                         })},
          {"aseri", With(X(E::Wide, B::Worried, M::Wavy), [](Expression& e) { e.sweat = true; })},
          {"aosuji_egao", With(X(E::Happy, B::Worried, M::Teeth),
                               [](Expression& e) {
                                 e.pale = true;
                                 e.sweat = true;
                               })},
          {"akuyaku_egao",
           With(X(E::Narrow, B::Angry, M::Grin), [](Expression& e) { e.gloom = true; })},
          {"baka_egao",
           With(X(E::Happy, B::Raised, M::Laugh), [](Expression& e) { e.blush = true; })},
          {"egao", With(X(E::Happy, B::Neutral, M::Smile), [](Expression& e) { e.blush = true; })},
          {"odoroki", X(E::Wide, B::Raised, M::O)},
          {"ikari", With(X(E::Narrow, B::Angry, M::Shout), [](Expression& e) { e.vein = true; })},
          {"tukare", With(X(E::Half, B::Worried, M::Sigh),
                          [](Expression& e) {
                            e.tired = true;
                            e.sweat = true;
                          })},
      });
  // The widest and shortest face: the sides move out to 192.64 and the chin comes up to 189.64.
  write("pomi", PomiStyle(),
        Look{Bangs::Puffy, EyeCut::Round, 1.08, 0.86, 3.0, false, false, false},
        {
            {"takuramiwarai", With(X(E::Half, B::Angry, M::Cat),
                                   [](Expression& e) {
                                     e.gloom = true;
                                     e.lookX = -0.6;
                                   })},
            {"aseri", With(X(E::Wide, B::Worried, M::Wavy), [](Expression& e) { e.sweat = true; })},
            {"akire", With(X(E::Half, B::Flat, M::Line), [](Expression& e) { e.sweat = true; })},
            {"burikko", With(X(E::Wink, B::Raised, M::Tongue),
                             [](Expression& e) {
                               e.blush = true;
                               e.sparkle = true;
                             })},
            {"hannaki",
             With(X(E::Teary, B::Worried, M::Wavy), [](Expression& e) { e.tears = true; })},
            {"hannaki_aosuji", With(X(E::Teary, B::Worried, M::Wavy),
                                    [](Expression& e) {
                                      e.tears = true;
                                      e.pale = true;
                                    })},
            {"yorokobi", With(X(E::Happy, B::Raised, M::Laugh),
                              [](Expression& e) {
                                e.blush = true;
                                e.sparkle = true;
                              })},
            {"zetsubou", With(X(E::Blank, B::Worried, M::Sigh),
                              [](Expression& e) {
                                // Both tints are on, so the dark one lies over the blue. The Blank
                                // eyes have no iris, so a lookX here would have no effect.
                                e.gloom = true;
                                e.pale = true;
                              })},
            {"bakushou",
             With(X(E::Shut, B::Raised, M::Laugh), [](Expression& e) { e.tears = true; })},
        });
  // With the Sleepy cut, Half puts the lid at c.y - 2, lower than the hood a Normal eye gets, so
  // her resting face looks drowsier than her puzzled one.
  write(
      "sarune", SaruneStyle(),
      Look{Bangs::Blunt, EyeCut::Sleepy, 0.92, 1.1, 2.4, false, false, false},
      {
          {"muhyoujou", X(E::Half, B::Neutral, M::Line)},
          {"mikudashi",
           With(X(E::Half, B::Skeptic, M::Smirk), [](Expression& e) { e.lookX = 0.7; })},
          {"kimegao",
           With(X(E::Narrow, B::Raised, M::Smirk), [](Expression& e) { e.sparkle = true; })},
          {"egao", With(X(E::Happy, B::Neutral, M::Smile), [](Expression& e) { e.blush = true; })},
          {"kanasimi", With(X(E::Teary, B::Worried, M::Frown),
                            [](Expression& e) {
                              e.stream = true;
                              e.lookX = -0.4;
                            })},
          {"konwaku", With(X(E::Normal, B::Worried, M::Wavy),
                           [](Expression& e) {
                             e.sweat = true;
                             e.lookX = 0.7;
                           })},
      });
  // The one look with glasses. The lenses are faintly tinted and drawn after the eyes, so
  // expressions still show through them.
  write(
      "olvade", OlvadeStyle(),
      Look{Bangs::Swept, EyeCut::Gentle, 0.96, 1.06, 2.8, false, true, false},
      {
          {"konwaku", With(X(E::Normal, B::Worried, M::Wavy),
                           [](Expression& e) {
                             e.sweat = true;
                             e.lookX = -0.6;
                           })},
          {"egao", With(X(E::Happy, B::Neutral, M::Smile), [](Expression& e) { e.blush = true; })},
          {"sitauti", With(X(E::Narrow, B::Angry, M::Tsk), [](Expression& e) { e.lookX = 0.8; })},
          {"hiroukan", With(X(E::Half, B::Worried, M::Sigh),
                            [](Expression& e) {
                              // Face draws the tired lines after the gloom tint, so they stay
                              // visible on the darkened skin, and the half-closed lids take the
                              // gloom colour.
                              e.tired = true;
                              e.gloom = true;
                            })},
      });
  // The longest chin, 1.12, puts the lowest outline point at 208.88 and carries the mole down with
  // it.
  write("yumeli", YumeliStyle(),
        Look{Bangs::Curtain, EyeCut::Cat, 0.95, 1.12, 2.6, false, false, true},
        {
            {"mikudasiwarai",
             With(X(E::Half, B::Skeptic, M::Grin), [](Expression& e) { e.lookX = 0.5; })},
            {"konwakuwarai",
             With(X(E::Happy, B::Worried, M::Teeth), [](Expression& e) { e.sweat = true; })},
            {"aseri", With(X(E::Wide, B::Worried, M::Wavy), [](Expression& e) { e.sweat = true; })},
            {"konwaku", With(X(E::Normal, B::Worried, M::Frown),
                             [](Expression& e) {
                               e.question = true;
                               e.lookX = -0.5;
                             })},
            {"donari", With(X(E::Shut, B::Angry, M::Shout), [](Expression& e) { e.vein = true; })},
            {"kaomakka", With(X(E::Wide, B::Worried, M::Wavy),
                              [](Expression& e) {
                                // bigBlush suffices alone; blush need not be set as well, because
                                // Face tests for either flag.
                                e.bigBlush = true;
                                e.steam = true;
                              })},
            {"muhyoujou", X(E::Normal, B::Neutral, M::Line)},
        });
  // Cheek and chin of 1 leave FacePath's base points unchanged, which makes this a handy face for
  // judging edits to the base oval.
  write("zephine", ZephineStyle(),
        Look{Bangs::Tousled, EyeCut::Calm, 1.0, 1.0, 3.4, false, false, false},
        {
            {"akire", With(X(E::Half, B::Flat, M::Sigh), [](Expression& e) { e.sweat = true; })},
            {"yorokobi", With(X(E::Happy, B::Raised, M::Grin),
                              [](Expression& e) {
                                e.blush = true;
                                e.sparkle = true;
                              })},
        });
}

}  // namespace content
