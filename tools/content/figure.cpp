/*
 * Draws one posed character facing left, along with the tapered shapes, flames and orbs that other
 * art reuses. DrawFigure turns the hip and lean into a torso frame, chains limb angles into joint
 * points, and paints from back to front so that later parts cover the joins of earlier ones. Style
 * picks colours and branches, while Pose supplies angles, swings and props. Limbs are placed in
 * the caller's coordinates, but the head and torso are drawn in local ones with the origin at the
 * head centre or the hip. Grounded runs before drawing and shares LegPoints with it, so placement
 * follows the legs as drawn.
 */
#include "content/figure.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace content {

namespace {

constexpr double kLine = 1.1;  // outline width at 96 x 96
// Hair, ears, hats and face are placed by literal coordinates that suit this radius, so changing
// it alone would pull the face out from under them.
constexpr double kHeadR = 14.5;

// Screen-space frame of the torso: hip, up and forward unit vectors.
struct Frame {
  Point hip, up, fwd;
  // Takes f units toward the facing side and u units up the spine. With no lean and the hip at
  // (52, 60), At(0, 18.5) is (52, 41.5).
  Point At(double f, double u) const { return hip + fwd * f + up * u; }
};

// Upright, up is (0, -1) and forward is (-1, 0). A positive lean tips the spine toward -x; the two
// vectors stay unit length and at right angles.
Frame TorsoFrame(const Pose& p) {
  return {p.hip, {-std::sin(p.lean), -std::cos(p.lean)}, {-std::cos(p.lean), std::sin(p.lean)}};
}

// Tests for the one short-sleeved outfit, so a newly added outfit gets long sleeves unless it is
// named here.
bool LongSleeves(const Style& s) { return s.outfit != OutfitStyle::Skirt; }

std::vector<Point> Offset(const std::vector<Point>& pts, Point by) {
  std::vector<Point> out;
  for (Point q : pts) out.push_back(q + by);
  return out;
}

// Rotates points about a pivot.
std::vector<Point> Swing(const std::vector<Point>& pts, Point pivot, double angle) {
  std::vector<Point> out;
  for (size_t i = 0; i < pts.size(); ++i) {
    // The first point stays put and the swing grows along the strand.
    double t = pts.size() > 1 ? double(i) / double(pts.size() - 1) : 0;
    // The share of the angle runs from 40% at the first point to 100% at the last; the third of
    // six points gets 64%. The first point is fixed only when it is also the pivot, as for the
    // ponytail and lop ears.
    out.push_back(pivot + Rotate(pts[i] - pivot, angle * (0.4 + 0.6 * t)));
  }
  return out;
}

// Closed and Hurt are plain strokes that return early. The other moods build an eye in layers
// inside a clip, then add lids over it. The near flag mirrors slants between the two eyes.
void DrawEye(cairo_t* cr, Point c, double rx, double ry, Eyes eyes, const Palette& pal, bool near) {
  const Rgb dark = pal.line;
  switch (eyes) {
    case Eyes::Closed: {
      cairo_new_path(cr);
      cairo_move_to(cr, c.x - rx - 0.6, c.y + 0.5);
      cairo_curve_to(cr, c.x - rx * 0.5, c.y - 1.8, c.x + rx * 0.5, c.y - 1.8, c.x + rx + 0.6,
                     c.y + 0.5);
      SetColor(cr, dark);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
      return;
    }
    case Eyes::Hurt: {
      // ">" and "<" squeezed shut.
      double s = near ? 1.0 : -1.0;
      // With s mirrored, the near tip lies to the right and the far one to the left, so the two
      // marks point away from each other.
      cairo_new_path(cr);
      cairo_move_to(cr, c.x - rx * s, c.y - 2.2);
      cairo_line_to(cr, c.x + rx * s * 0.9, c.y);
      cairo_line_to(cr, c.x - rx * s, c.y + 2.2);
      SetColor(cr, dark);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
      return;
    }
    default:
      break;
  }
  double top = c.y - ry;
  cairo_save(cr);
  PathEllipse(cr, c, rx, ry);
  // Keeps the iris and highlight from spilling past the eye. The iris runs to 1.05 times ry below
  // the centre, so its bottom is cut off here.
  cairo_clip(cr);
  SetColor(cr, dark);
  // Floods the whole eye with the line colour; whatever the later layers leave uncovered remains
  // as the rim and the shadow under the upper lid.
  cairo_paint(cr);
  if (eyes == Eyes::Wide) {
    PathEllipse(cr, c, rx * 0.95, ry * 0.95);
    SetColor(cr, Hex(0xffffff));
    cairo_fill(cr);
    PathEllipse(cr, c + Point{0, 0.5}, rx * 0.45, ry * 0.4);
    SetColor(cr, dark);
    cairo_fill(cr);
  } else {
    PathEllipse(cr, c + Point{0, ry * 0.35}, rx * 0.85, ry * 0.7);
    SetColor(cr, pal.eye);
    cairo_fill(cr);
    PathEllipse(cr, c + Point{0, ry * 0.55}, rx * 0.5, ry * 0.35);
    SetColor(cr, Lighter(pal.eye, 0.45));
    cairo_fill(cr);
    // The floor matters for the far eye, where 0.42 of 1.6 would be 0.67; the near eye gets 1.05.
    PathCircle(cr, c + Point{-rx * 0.3, -ry * 0.35}, std::max(0.8, rx * 0.42));
    SetColor(cr, Hex(0xffffff));
    cairo_fill(cr);
  }
  // Lifts the clip before the lid lines, which reach past the ellipse and would otherwise be cut.
  cairo_restore(cr);
  // Upper lid line, heavier at the outer corner.
  SetColor(cr, dark);
  cairo_set_line_width(cr, 1.3);
  cairo_new_path(cr);
  cairo_move_to(cr, c.x - rx - 0.5, top + 0.9);
  cairo_curve_to(cr, c.x - rx * 0.3, top - 0.4, c.x + rx * 0.3, top - 0.4, c.x + rx + 0.5,
                 top + 0.9);
  cairo_stroke(cr);
  if (eyes == Eyes::Angry || eyes == Eyes::Half) {
    // A lid that covers the top of the eye: slanted down toward the nose
    // when angry, level when tired.
    double slope = eyes == Eyes::Angry ? (near ? 1.8 : -1.8) : 0;
    // For the near eye (ry 3.7) an angry lid covers 2.8 units, shifted by the slope to 4.6 on the
    // side of the nose and 1.0 on the other. A tired lid covers a level 3.3 of the 7.4.
    double cover = eyes == Eyes::Angry ? ry * 0.75 : ry * 0.9;
    cairo_new_path(cr);
    cairo_move_to(cr, c.x - rx - 1, top - 1.5);
    cairo_line_to(cr, c.x + rx + 1, top - 1.5);
    cairo_line_to(cr, c.x + rx + 1, top + cover - slope);
    cairo_line_to(cr, c.x - rx - 1, top + cover + slope);
    cairo_close_path(cr);
    SetColor(cr, pal.skin);
    cairo_fill_preserve(cr);
    // Drops the outline kept by the fill, so that only the lower edge of the lid is inked and its
    // sides melt into the face.
    cairo_new_path(cr);
    cairo_move_to(cr, c.x + rx + 1, top + cover - slope);
    cairo_line_to(cr, c.x - rx - 1, top + cover + slope);
    SetColor(cr, dark);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
}

void DrawMouth(cairo_t* cr, Point m, Mouth mouth, const Palette& pal) {
  const Rgb dark = pal.line;
  const Rgb inside = Hex(0x8a2430);
  // Starts from an empty path, since the cases below only add to it. The shapes reach further left
  // than right of m, in keeping with a face turned left.
  cairo_new_path(cr);
  switch (mouth) {
    case Mouth::Small:
      cairo_move_to(cr, m.x - 2.0, m.y);
      cairo_line_to(cr, m.x + 1.2, m.y + 0.2);
      SetColor(cr, dark);
      cairo_set_line_width(cr, 1.1);
      cairo_stroke(cr);
      break;
    case Mouth::Smile:
      cairo_move_to(cr, m.x - 2.2, m.y - 0.6);
      cairo_curve_to(cr, m.x - 1.2, m.y + 1.3, m.x + 0.6, m.y + 1.3, m.x + 1.4, m.y - 0.5);
      SetColor(cr, dark);
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
      break;
    case Mouth::Open:
      PathEllipse(cr, m + Point{0, 0.6}, 1.5, 1.9);
      FillStroke(cr, inside, dark, 0.7);
      break;
    case Mouth::Shout:
      PathPolygon(cr, {m + Point{-2.6, -1.2}, m + Point{1.6, -1.2}, m + Point{0.6, 3.0},
                       m + Point{-1.8, 3.0}});
      FillStroke(cr, inside, dark, 0.7);
      break;
    case Mouth::Grin:
      cairo_move_to(cr, m.x - 2.8, m.y - 0.8);
      cairo_curve_to(cr, m.x - 1.8, m.y + 3.0, m.x + 1.2, m.y + 3.0, m.x + 1.8, m.y - 0.8);
      cairo_close_path(cr);
      FillStroke(cr, inside, dark, 0.7);
      break;
    case Mouth::Grit:
      cairo_rectangle(cr, m.x - 2.4, m.y - 1.0, 4.0, 2.0);
      FillStroke(cr, Hex(0xffffff), dark, 0.7);
      cairo_move_to(cr, m.x - 2.4, m.y);
      cairo_line_to(cr, m.x + 1.6, m.y);
      cairo_set_line_width(cr, 0.5);
      cairo_stroke(cr);
      break;
  }
}

// --------------------------------------------------------------- the head

void DrawBackHair(cairo_t* cr, const Style& s, const Pose& p) {
  const Palette& pal = s.pal;
  // Negated once here, then weakened by style: the ponytail takes all of it, long and wavy hair
  // half, a bob a quarter. Bun and Short ignore it.
  const double sw = -p.hairSwing;
  switch (s.hair) {
    case HairStyle::Ponytail: {
      // Serves as both first point and pivot, so the root of the tail stays put. The ribbon in
      // DrawHat repeats this position, so move them together.
      Point tie{7, -10};
      std::vector<Point> tail = {tie, {14, -9}, {19, -1}, {21, 9}, {19, 20}, {15, 28}};
      tail = Swing(tail, tie, sw);
      TaperedShape(cr, tail, 9.5, 2.0, pal.hair, pal.line, kLine);
      // A darker lock inside the tail gives it volume.
      std::vector<Point> lock = Offset(tail, {-1.5, 0.5});
      // Without its first point the dark strand starts clear of the tie.
      lock.erase(lock.begin());
      cairo_save(cr);
      cairo_set_line_width(cr, 1.4);
      SetColor(cr, pal.hairDark);
      PathSmoothOpen(cr, lock);
      cairo_stroke(cr);
      cairo_restore(cr);
      break;
    }
    case HairStyle::Bob: {
      std::vector<Point> mass = {{-10, -12}, {2, -17}, {13, -11}, {17, 1}, {15, 12},
                                 {9, 15},    {4, 13},  {-2, 14},  {-8, 10}};
      mass = Swing(mass, {0, -6}, sw * 0.25);
      PathSmoothClosed(cr, mass);
      FillStroke(cr, pal.hair, pal.line, kLine);
      break;
    }
    case HairStyle::Long:
    case HairStyle::Wavy: {
      bool wavy = s.hair == HairStyle::Wavy;
      std::vector<Point> outer = {{-8, -14}, {6, -17}, {16, -8}, {19, 6},
                                  {21, 20},  {22, 33}, {17, 40}};
      std::vector<Point> inner = {{10, 38}, {5, 32}, {2, 20}, {-4, 12}};
      if (wavy) {
        outer = {{-9, -14}, {6, -18}, {17, -9}, {21, 4}, {19, 14},
                 {24, 24},  {21, 34}, {25, 40}, {18, 44}};
        inner = {{12, 42}, {7, 36}, {9, 28}, {3, 20}, {-4, 12}};
      }
      // The outer points run down the back and the inner ones climb up again, so joining them
      // gives a single loop. Reversing either list would make the outline cross itself.
      std::vector<Point> all = outer;
      all.insert(all.end(), inner.begin(), inner.end());
      // The swing grows in list order, not with distance from the pivot. Since (4, -8) is not one
      // of the points, even the first one shifts.
      all = Swing(all, {4, -8}, sw * 0.5);
      PathSmoothClosed(cr, all);
      FillStroke(cr, pal.hair, pal.line, kLine);
      // Strand lines.
      cairo_save(cr);
      SetColor(cr, pal.hairDark);
      cairo_set_line_width(cr, 1.0);
      PathSmoothOpen(cr, Swing({{10, -4}, {14, 10}, {15, 24}, {14, 34}}, {4, -8}, sw * 0.5));
      cairo_stroke(cr);
      cairo_restore(cr);
      break;
    }
    case HairStyle::Bun: {
      std::vector<Point> mass = {{-9, -13}, {3, -17}, {14, -10}, {16, 2}, {12, 11}, {5, 8}};
      PathSmoothClosed(cr, mass);
      FillStroke(cr, pal.hair, pal.line, kLine);
      PathCircle(cr, {10, -13}, 6.5);
      FillStroke(cr, pal.hair, pal.line, kLine);
      PathCircle(cr, {9, -14}, 2.5);
      SetColor(cr, Lighter(pal.hair, 0.25));
      cairo_fill(cr);
      break;
    }
    case HairStyle::Short: {
      std::vector<Point> mass = {{-9, -13}, {3, -17}, {14, -10}, {16, 3}, {12, 10}, {4, 9}};
      PathSmoothClosed(cr, mass);
      FillStroke(cr, pal.hair, pal.line, kLine);
      break;
    }
  }
}

void DrawBunnyEar(cairo_t* cr, const Style& s, Point root, double angle, bool back) {
  Rgb fur = back ? Darker(s.pal.hair, 0.12) : s.pal.hair;
  Point dir = Rotate({0, -1}, angle);
  Point c = root + dir * 10.5;
  // The ellipse is long along its own y axis, so a quarter turn is added to the direction. An ear
  // pointing straight up has direction -pi/2 and thus needs no rotation.
  double a = std::atan2(dir.y, dir.x) + M_PI / 2;
  PathEllipse(cr, c, 4.3, 11.5, a);
  FillStroke(cr, fur, s.pal.line, kLine);
  PathEllipse(cr, c + dir * 1.0, 2.0, 8.0, a);
  SetColor(cr, back ? Darker(s.pal.earInner, 0.15) : s.pal.earInner);
  cairo_fill(cr);
}

void DrawLopEar(cairo_t* cr, const Style& s, Point root, double swing, bool back) {
  Rgb fur = back ? Darker(s.pal.earFur, 0.15) : s.pal.earFur;
  std::vector<Point> ear = {root, root + Point{6, 2}, root + Point{10, 12}, root + Point{11, 24},
                            root + Point{8, 34}};
  ear = Swing(ear, root, -swing);
  TaperedShape(cr, ear, 7.5, 6.0, fur, s.pal.line, kLine);
  // Leaves out both ends so the stripe stays within the fur; of five points, three remain.
  std::vector<Point> inner(ear.begin() + 1, ear.end() - 1);
  cairo_save(cr);
  SetColor(cr, WithAlpha(s.pal.earInner, 0.8));
  cairo_set_line_width(cr, 2.2);
  PathSmoothOpen(cr, inner);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawHat(cairo_t* cr, const Style& s, const Pose& p) {
  const Palette& pal = s.pal;
  switch (s.hat) {
    case HatStyle::None:
      break;
    case HatStyle::Ribbon: {
      // Same spot as the root of the ponytail in DrawBackHair, which was painted earlier behind
      // the body.
      Point tie = Point{7, -10};
      for (double side : {-1.0, 1.0}) {
        PathSmoothClosed(cr, {tie, tie + Point{2 + 3 * side, -6}, tie + Point{6 + 4 * side, -4},
                              tie + Point{4 + 2 * side, 1}});
        FillStroke(cr, pal.accent, pal.line, kLine);
      }
      PathCircle(cr, tie + Point{1, -2}, 2.2);
      FillStroke(cr, Lighter(pal.accent, 0.2), pal.line, kLine);
      break;
    }
    case HatStyle::NurseCap: {
      PathSmoothClosed(cr, {{-9, -12}, {-6, -19}, {4, -21}, {9, -16}, {7, -11}, {-2, -10}});
      FillStroke(cr, Hex(0xfdfdfd), pal.line, kLine);
      SetColor(cr, Hex(0xe03040));
      // This bar and the next one share the centre (0, -15.4), which makes them a cross.
      cairo_rectangle(cr, -1.8, -19.2, 3.6, 7.6);
      cairo_fill(cr);
      cairo_rectangle(cr, -3.8, -17.2, 7.6, 3.6);
      cairo_fill(cr);
      break;
    }
    case HatStyle::WitchHat: {
      // Moves only the upper points of the cone, the tip by half as much again, while the base
      // stays on the head. A hairSwing of 0.3 shifts the tip 1.35 units left.
      double bend = -p.hairSwing * 3;
      PathSmoothClosed(cr, {{-11, -13},
                            {-4, -24},
                            {4 + bend, -32},
                            {15 + bend * 1.5, -35},
                            {9 + bend, -28},
                            {9, -22},
                            {12, -13}});
      FillStroke(cr, pal.top, pal.line, kLine);
      // Band with a star.
      PathPolygon(cr, {{-11, -13}, {12, -13}, {10.5, -18}, {-8, -18.5}});
      FillStroke(cr, pal.accent, pal.line, 0.8);
      // The brim comes after the cone and band to cover their lower edges.
      PathEllipse(cr, {1, -12}, 21, 4.2, -0.06);
      FillStroke(cr, pal.topDark, pal.line, kLine);
      std::vector<Point> star;
      for (int i = 0; i < 10; ++i) {
        // Ten steps of 36 degrees alternate between outer and inner radius, starting straight up,
        // and give a five-pointed star.
        double r = i % 2 ? 1.3 : 3.2, a = -M_PI / 2 + i * M_PI / 5;
        star.push_back({1 + r * std::cos(a), -15.8 + r * std::sin(a)});
      }
      PathPolygon(cr, star);
      FillStroke(cr, Hex(0xffe680), pal.line, 0.6);
      break;
    }
  }
}

void DrawHead(cairo_t* cr, const Style& s, const Pose& p, Point center, double angle) {
  const Palette& pal = s.pal;
  cairo_save(cr);
  // From here on the origin is the centre of the head and the face lies on the negative x side.
  // DrawHeadBack uses the same transform and must get the same centre and angle.
  cairo_translate(cr, center.x, center.y);
  cairo_rotate(cr, angle);

  // Face.
  PathCircle(cr, {0, 0}, kHeadR);
  FillStroke(cr, pal.skin, pal.line, kLine);
  // Cheek shading on the far side keeps the head from looking flat.
  cairo_save(cr);
  // The outline reaches 0.55 inward from the head's radius, so a clip 0.6 smaller keeps the
  // shading off the ink.
  PathCircle(cr, {0, 0}, kHeadR - 0.6);
  cairo_clip(cr);
  PathEllipse(cr, {9, 6}, 9, 11);
  SetColor(cr, WithAlpha(Darker(pal.skin, 0.25), 0.35));
  cairo_fill(cr);
  cairo_restore(cr);

  // Hair cap over the crown and the back of the head, with bangs.
  std::vector<Point> cap = {
      {-15.8, -1}, {-15.3, -6}, {-12.5, -11.5}, {-6.5, -15.8}, {0, -16.8}, {7, -15.5}, {12.5, -11},
      {15.8, -4},  {16.2, 3},   {14, 10},       {9.5, 13.5},   {6.5, 10},  {4.5, 4},   {4.8, -2.5},
      {2, -7},     {-0.5, -2},  {-3, -7.5},     {-6.5, -1.5},  {-8.5, -7}, {-11.5, 0}, {-13, -5}};
  // The list goes over the crown to the nape, then zigzags back across the forehead to form the
  // bangs. Outer points lie beyond the head's radius, so the hair hides the face outline.
  PathSmoothClosed(cr, cap);
  FillStroke(cr, pal.hair, pal.line, kLine);
  // Shine band.
  cairo_save(cr);
  // An arc is joined by a straight line to any current point, so the path has to be empty first.
  // The angles span the upper left of the head.
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 12.5, M_PI * 1.08, M_PI * 1.55);
  SetColor(cr, WithAlpha(Lighter(pal.hair, 0.45), 0.8));
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  cairo_restore(cr);

  // Eyes, brows and mouth.
  DrawEye(cr, {-4.6, 3.2}, 2.5, 3.7, p.eyes, pal, true);
  // The far eye is narrower, 1.6 against 2.5, to suggest the turn of the head. Both eyes follow
  // the hair, so the bangs do not cover them.
  DrawEye(cr, {-11.6, 3.2}, 1.6, 3.5, p.eyes, pal, false);
  if (p.eyes == Eyes::Angry || p.eyes == Eyes::Hurt) {
    SetColor(cr, pal.line);
    cairo_set_line_width(cr, 1.1);
    cairo_move_to(cr, -7.2, -2.4);
    cairo_line_to(cr, -2.2, -3.8);
    cairo_stroke(cr);
  }
  // Closed eyes bring a blush even when the pose does not ask for one.
  if (p.blush || p.eyes == Eyes::Closed) {
    PathEllipse(cr, {-5.2, 8.3}, 2.4, 1.2);
    SetColor(cr, Hex(0xff7890, 0.45));
    cairo_fill(cr);
  }
  DrawMouth(cr, {-8.6, 9.6}, p.mouth, pal);

  if (s.ears == EarStyle::Bunny) DrawBunnyEar(cr, s, {-3, -13}, 0.12 + p.earSwing, false);
  if (s.ears == EarStyle::Lop) DrawLopEar(cr, s, {3, -11}, p.earSwing, false);
  // Last in the head, so a hat covers hair and the roots of the ears.
  DrawHat(cr, s, p);
  cairo_restore(cr);
}

// The parts of the head that lie behind the body: the far ear and long hair.
void DrawHeadBack(cairo_t* cr, const Style& s, const Pose& p, Point center, double angle) {
  cairo_save(cr);
  cairo_translate(cr, center.x, center.y);
  cairo_rotate(cr, angle);
  if (s.ears == EarStyle::Bunny) DrawBunnyEar(cr, s, {4, -12}, 0.35 + p.earSwing, true);
  if (s.ears == EarStyle::Lop) DrawLopEar(cr, s, {7, -11}, p.earSwing * 1.15, true);
  // Painted after the far ear, so the hair overlaps its root.
  DrawBackHair(cr, s, p);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- the body

struct LimbPoints {
  // Shoulder, elbow and hand for an arm; hip joint, knee and ankle for a leg.
  Point root, joint, end;
};

LimbPoints ArmPoints(const Frame& fr, const Arm& a, double side) {
  // The lean moves the shoulder through the frame but does not turn the arm, whose angles are
  // measured from straight down. The same holds for legs.
  Point root = fr.At(side * 0.8, 16.2);
  Point elbow = root + Down(a.up) * 10.5;
  // The lower angle is relative to the upper one: with 1.2 and 0.6 the forearm points 1.8 rad
  // forward of straight down.
  Point hand = elbow + Down(a.up + a.low) * 10.0;
  return {root, elbow, hand};
}

LimbPoints LegPoints(const Frame& fr, const Leg& l, double side) {
  // The legs start 2.2 units to either side of the spine and 1 above the hip. Upright and
  // straight, the ankle ends 24.5 below the hip.
  Point root = fr.At(side * 2.2, 1);
  Point knee = root + Down(l.up) * 13;
  Point ankle = knee + Down(l.up + l.low) * 12.5;
  return {root, knee, ankle};
}

void DrawLeg(cairo_t* cr, const Style& s, const LimbPoints& lp, const Leg& l, bool back) {
  const Palette& pal = s.pal;
  Rgb legs = back ? Darker(pal.legs, 0.2) : pal.legs;
  Rgb shoe = back ? Darker(pal.shoes, 0.2) : pal.shoes;
  Limb(cr, {lp.root, lp.joint, lp.end}, 5.6, legs, pal.line, kLine);
  // Boot from mid-shin down, and the foot pointing forward.
  Point mid = Lerp(lp.joint, lp.end, 0.35);
  // The added quarter turn makes the foot point forward at right angles to the shin, so it tilts
  // along with the leg.
  Point toe = lp.end + Down(l.up + l.low + M_PI / 2) * 4.5 + Down(l.up + l.low) * 1.0;
  Limb(cr, {mid, lp.end, toe}, 5.4, shoe, pal.line, kLine);
  // A nearly zero-length limb with round caps and no outline leaves a light cuff near the top of
  // the boot.
  Limb(cr, {Lerp(mid, lp.end, 0.2), Lerp(mid, lp.end, 0.25)}, 5.6, Lighter(shoe, back ? 0.05 : 0.2),
       pal.line, 0);
}

// Declared early because DrawArm calls it and the definition follows DrawTorso.
void DrawHeld(cairo_t* cr, const Style& s, Held held, Point hand, Point dir, const Pose& p);

void DrawArm(cairo_t* cr, const Style& s, const LimbPoints& lp, const Arm& a, bool back, Held held,
             double heldAngle, const Pose& p) {
  const Palette& pal = s.pal;
  Rgb sleeve = back ? Darker(pal.sleeve, 0.18) : pal.sleeve;
  Rgb skin = back ? Darker(pal.skin, 0.12) : pal.skin;
  // Props continue the line of the forearm, turned by heldAngle.
  Point dir = Down(a.up + a.low + heldAngle);
  // A flame is left for the end of the function so that it burns over the hand, and a fist has no
  // prop to draw.
  if (held != Held::None && held != Held::Fist && held != Held::Flame && held != Held::BigFlame) {
    // Long props are held with the arm drawn over them.
    DrawHeld(cr, s, held, lp.end, dir, p);
  }
  if (LongSleeves(s)) {
    Limb(cr, {lp.root, lp.joint, lp.end}, 4.6, sleeve, pal.line, kLine);
    PathCircle(cr, lp.end, 2.7);
    FillStroke(cr, skin, pal.line, kLine * 0.9);
  } else {
    // The bare forearm goes first so that the wider sleeve overlaps it at the elbow.
    Limb(cr, {lp.joint, lp.end}, 4.0, skin, pal.line, kLine);
    Limb(cr, {lp.root, lp.joint}, 5.6, sleeve, pal.line, kLine);
    PathCircle(cr, lp.end, held == Held::Fist ? 3.2 : 2.6);
    FillStroke(cr, skin, pal.line, kLine * 0.9);
  }
  if (held == Held::Flame || held == Held::BigFlame) DrawHeld(cr, s, held, lp.end, dir, p);
}

void DrawTorso(cairo_t* cr, const Style& s, const Pose& p) {
  const Palette& pal = s.pal;
  cairo_save(cr);
  cairo_translate(cr, p.hip.x, p.hip.y);
  // With this turn, local (-f, -u) lands on the same spot as At(f, u) in TorsoFrame, which keeps
  // the clothes aligned with shoulders and hips.
  cairo_rotate(cr, -p.lean);
  // The hem moves by the full amount, the points near the hips by 0.3 of it and the waist not at
  // all. A skirtSwing of 0.3 pushes the hem 1.5 units back.
  double sw = p.skirtSwing * 5;

  // Lower garment first, so the top's hem overlaps it.
  switch (s.outfit) {
    case OutfitStyle::Skirt: {
      PathSmoothClosed(cr, {{-5.5, -7},
                            {-9 + sw * 0.3, 1},
                            {-11.5 + sw, 8},
                            {-4 + sw, 9.5},
                            {4 + sw, 9.5},
                            {11 + sw, 7.5},
                            {8.5 + sw * 0.3, 0},
                            {5.5, -7}});
      FillStroke(cr, pal.bottom, pal.line, kLine);
      SetColor(cr, pal.bottomDark);
      cairo_set_line_width(cr, 0.9);
      for (double x : {-4.0, 0.5, 5.0}) {
        cairo_move_to(cr, x * 0.5, -3);
        cairo_line_to(cr, x + sw * 0.9, 8.5);
      }
      cairo_stroke(cr);
      // Hem trim.
      cairo_move_to(cr, -11 + sw, 7.6);
      cairo_curve_to(cr, -4 + sw, 9.8, 4 + sw, 9.8, 10.6 + sw, 7.3);
      SetColor(cr, pal.accent);
      cairo_set_line_width(cr, 1.4);
      cairo_stroke(cr);
      break;
    }
    case OutfitStyle::Coat: {
      PathSmoothClosed(cr, {{-6, -8},
                            {-10 + sw * 0.3, 4},
                            {-12 + sw, 19},
                            {-2 + sw, 21},
                            {8 + sw, 20},
                            {12 + sw, 17},
                            {8 + sw * 0.3, 2},
                            {6, -8}});
      FillStroke(cr, pal.top, pal.line, kLine);
      SetColor(cr, pal.topDark);
      cairo_set_line_width(cr, 0.9);
      cairo_move_to(cr, -4, 0);
      cairo_line_to(cr, -6 + sw, 19.5);
      cairo_move_to(cr, 4, 0);
      cairo_line_to(cr, 7 + sw, 19);
      cairo_stroke(cr);
      break;
    }
    case OutfitStyle::Robe: {
      PathSmoothClosed(cr, {{-6, -8},
                            {-10 + sw * 0.3, 6},
                            {-14 + sw, 24},
                            {-3 + sw, 27},
                            {9 + sw, 26},
                            {14 + sw, 22},
                            {9 + sw * 0.3, 4},
                            {6, -8}});
      FillStroke(cr, pal.bottom, pal.line, kLine);
      SetColor(cr, pal.accent);
      cairo_set_line_width(cr, 1.3);
      cairo_move_to(cr, -13.5 + sw, 23.5);
      cairo_curve_to(cr, -4 + sw, 26.5, 6 + sw, 26.5, 13.6 + sw, 21.6);
      cairo_stroke(cr);
      for (Point st : {Point{-6, 14}, Point{4, 18}, Point{-1, 8}}) {
        // The stars sit partway down the robe, so they follow the hem at 0.6 of its swing.
        PathCircle(cr, st + Point{sw * 0.6, 0}, 0.9);
        SetColor(cr, Hex(0xfff0a0));
        cairo_fill(cr);
      }
      break;
    }
  }
  // Upper body.
  PathSmoothClosed(cr, {{-5.2, -18},
                        {-6.8, -12},
                        {-5.5, -5},
                        {-5.5, -1.5},
                        {5.5, -1.5},
                        {5.8, -6},
                        {6.2, -13},
                        {4.5, -18.5}});
  FillStroke(cr, pal.top, pal.line, kLine);
  // Shading on the back half.
  cairo_save(cr);
  // The fill above consumed the path, so it is built again as a clip. These points must match the
  // body outline, or the shading would miss its edge.
  PathSmoothClosed(cr, {{-5.2, -18},
                        {-6.8, -12},
                        {-5.5, -5},
                        {-5.5, -1.5},
                        {5.5, -1.5},
                        {5.8, -6},
                        {6.2, -13},
                        {4.5, -18.5}});
  cairo_clip(cr);
  cairo_rectangle(cr, -1.0, -20, 10, 20);
  SetColor(cr, pal.sleeve);
  cairo_fill(cr);
  cairo_rectangle(cr, 2.5, -20, 8, 20);
  SetColor(cr, WithAlpha(Darker(pal.sleeve, 0.3), 0.4));
  cairo_fill(cr);
  cairo_restore(cr);
  // Belt and a bow at the collar.
  cairo_rectangle(cr, -5.6, -4, 11.3, 2.4);
  SetColor(cr, pal.accent);
  cairo_fill(cr);
  PathPolygon(cr, {{-5.5, -17}, {-8.5, -15}, {-8, -12.2}, {-5.2, -14.5}});
  FillStroke(cr, pal.accent, pal.line, 0.8);
  PathPolygon(cr, {{-5.5, -16.5}, {-3, -14}, {-4, -11.8}, {-6.2, -14}});
  FillStroke(cr, Darker(pal.accent, 0.1), pal.line, 0.8);
  cairo_restore(cr);
}

void DrawHeld(cairo_t* cr, const Style& s, Held held, Point hand, Point dir, const Pose& p) {
  const Rgb line = s.pal.line;
  Point perp{-dir.y, dir.x};
  double a = std::atan2(dir.y, dir.x);
  switch (held) {
    case Held::None:
    case Held::Fist:
      break;
    case Held::Mallet: {
      Point end = hand + dir * 20;
      Limb(cr, {hand - dir * 5, end}, 2.8, Hex(0xb07840), line, kLine);
      cairo_save(cr);
      cairo_translate(cr, end.x, end.y);
      // Turns local x along the handle, so the head can be drawn as an upright box, 12 along the
      // handle and 18 across.
      cairo_rotate(cr, a);
      PathRoundRect(cr, -5, -9, 12, 18, 3.5);
      FillStroke(cr, Hex(0xd89a58), line, kLine);
      cairo_rectangle(cr, -1.5, -9, 3.5, 18);
      SetColor(cr, s.pal.accent);
      cairo_fill(cr);
      PathEllipse(cr, {1, -9}, 6, 2.2);
      FillStroke(cr, Hex(0xf0c088), line, 0.8);
      cairo_restore(cr);
      break;
    }
    case Held::Carrot: {
      Point tip = hand + dir * 12;
      PathPolygon(cr, {hand - dir * 2 + perp * 3.2, tip, hand - dir * 2 - perp * 3.2});
      FillStroke(cr, Hex(0xff8a24), line, kLine * 0.9);
      Limb(cr, {hand - dir * 2, hand - dir * 6 + perp * 2.5}, 1.6, Hex(0x48b040), line, 0.6);
      Limb(cr, {hand - dir * 2, hand - dir * 6 - perp * 2.0}, 1.6, Hex(0x48b040), line, 0.6);
      break;
    }
    case Held::Syringe: {
      Point back = hand - dir * 6, front = hand + dir * 12;
      Limb(cr, {back - dir * 3, back}, 1.5, Hex(0xc8d0d8), line, 0.6);
      Limb(cr, {back, front}, 5.5, Hex(0xe8f4ff), line, kLine);
      // The liquid is narrower than the barrel, stops 1 unit short of its front, and has no
      // outline, so the barrel shows around it.
      Limb(cr, {Lerp(back, front, 0.35), front - dir * 1}, 3.2, Hex(0x70e0c0), line, 0);
      Limb(cr, {front, front + dir * 7}, 0.8, Hex(0xd0d8e0), line, 0.4);
      Limb(cr, {back - perp * 4, back + perp * 4}, 1.2, Hex(0xc8d0d8), line, 0.6);
      break;
    }
    case Held::Potion: {
      Point c = hand + dir * 4;
      PathCircle(cr, c, 5.2);
      FillStroke(cr, Hex(0xe8f8ff, 0.9), line, kLine);
      cairo_save(cr);
      // Inside this circle the rectangle below becomes liquid with a flat surface, whatever the
      // direction of the arm.
      PathCircle(cr, c, 4.4);
      cairo_clip(cr);
      cairo_rectangle(cr, c.x - 6, c.y - 1, 12, 7);
      SetColor(cr, Hex(0xff5aa8));
      cairo_fill(cr);
      cairo_restore(cr);
      // The flask's position follows dir, but its neck goes straight up from the centre, so a
      // lowered arm does not tip it over.
      Point neck = c - Point{0, 5.5};
      cairo_rectangle(cr, neck.x - 1.8, neck.y - 3.5, 3.6, 3.5);
      FillStroke(cr, Hex(0xe8f8ff), line, 0.8);
      cairo_rectangle(cr, neck.x - 1.6, neck.y - 5, 3.2, 2);
      SetColor(cr, Hex(0xa06a40));
      cairo_fill(cr);
      PathCircle(cr, c + Point{-1.8, -1.5}, 1.1);
      SetColor(cr, Hex(0xffffff, 0.9));
      cairo_fill(cr);
      break;
    }
    case Held::Orb:
      DrawOrb(cr, hand + dir * 3 + Point{0, -3}, 5, OrbColor(p.orbColor));
      break;
    case Held::Flame:
      // Only the sideways part comes from the arm; the fixed upward part makes the small flame
      // rise even from a hanging hand. BigFlame shoots along dir instead.
      DrawFlame(cr, hand, Point{dir.x * 0.6, -0.8}, 12, 7);
      break;
    case Held::BigFlame:
      DrawFlame(cr, hand, dir, 22, 13);
      break;
    case Held::Wand: {
      Point tip = hand + dir * 16;
      Limb(cr, {hand - dir * 5, tip}, 1.8, Hex(0x6a4a8a), line, 0.7);
      Glow(cr, tip, 7, Hex(0xfff0a0, 0.8));
      PathCircle(cr, tip, 2.2);
      FillStroke(cr, Hex(0xfff6c0), line, 0.6);
      break;
    }
  }
}

}  // namespace

void TaperedShape(cairo_t* cr, const std::vector<Point>& pts, double w0, double w1, const Rgb& fill,
                  const Rgb& line, double outline) {
  size_t n = pts.size();
  // One point gives no direction, and the code below divides by n - 1 and reads pts[n - 2].
  if (n < 2) return;
  std::vector<Point> left, right;
  for (size_t i = 0; i < n; ++i) {
    Point d = i + 1 < n ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
    double len = std::hypot(d.x, d.y);
    // Repeated points would divide by zero. With length 1 the normal is practically zero, so both
    // sides meet at that point.
    if (len < 1e-9) len = 1;
    Point nrm{-d.y / len, d.x / len};
    double t = double(i) / double(n - 1);
    // Half the width at this point, by position in the list: from 9.5 to 2 over six points, the
    // second gets a width of 8, or 4 to each side.
    double w = (w0 + (w1 - w0) * t) / 2;
    left.push_back(pts[i] + nrm * w);
    right.push_back(pts[i] - nrm * w);
  }
  std::vector<Point> all = left;
  // Rounds off the end by extending the last segment by w1 / 6 of its length: a third for a width
  // of 2, all of it for a width of 6.
  all.push_back(pts.back() + (pts.back() - pts[n - 2]) * (w1 * 0.5 / 3.0));
  // Walks the right side backward to close the loop. The test comes before the decrement because
  // an unsigned index can't fall below zero.
  for (size_t i = n; i-- > 0;) all.push_back(right[i]);
  PathSmoothClosed(cr, all);
  FillStroke(cr, fill, line, outline);
}

void DrawFlame(cairo_t* cr, Point base, Point dir, double len, double width, double alpha) {
  double l = std::hypot(dir.x, dir.y);
  // A zero direction cannot be normalised, so nothing is drawn. Any other length works, since only
  // the direction counts.
  if (l < 1e-9) return;
  dir = dir * (1.0 / l);
  Point perp{-dir.y, dir.x};
  struct Layer {
    double scale;
    Rgb color;
  };
  const Layer layers[] = {{1.0, Hex(0xe8301a, 0.85 * alpha)},
                          {0.72, Hex(0xff8a1e, 0.95 * alpha)},
                          {0.45, Hex(0xffe070, alpha)},
                          {0.22, Hex(0xfffbe8, alpha)}};
  for (const Layer& layer : layers) {
    double L = len * layer.scale, W = width * layer.scale;
    // Smaller layers are painted later and start slightly further along. With a length of 22, the
    // innermost is 4.84 long and begins 2.6 units up the flame.
    Point b = base + dir * (len - L) * 0.15;
    PathSmoothClosed(cr,
                     {b - perp * W * 0.5, b + dir * L * 0.35 - perp * W * 0.45,
                      b + dir * L * 0.7 - perp * W * 0.15, b + dir * L + perp * W * 0.1,
                      b + dir * L * 0.6 + perp * W * 0.4, b + perp * W * 0.5, b - dir * W * 0.4});
    SetColor(cr, layer.color);
    cairo_fill(cr);
  }
}

// Yumeli's five orbs: rose, violet, teal, blue and magenta. Her orbs are
// bullets, so none of them is a colour of the heroine's fire.
Rgb OrbColor(int i) {
  static const uint32_t colors[5] = {0xff1e9a, 0xa028ff, 0x10c8a0, 0x4a5aff, 0xe818d0};
  // The second remainder also folds negative numbers into range: -1 becomes 4 and 7 becomes 2.
  return Hex(colors[((i % 5) + 5) % 5]);
}

// An orb as a danger sign: a faint halo, a dark rim, a saturated core with
// a small highlight.
void DrawOrb(cairo_t* cr, Point c, double r, const Rgb& color) {
  Glow(cr, c, r * 1.6, WithAlpha(color, 0.3));
  // The rim is a fifth of the radius but at least 1.2, so orbs smaller than 6 keep a visible one:
  // radius 5 gives a disc of 6.2.
  PathCircle(cr, c, r + std::max(1.2, r * 0.2));
  SetColor(cr, Darker(color, 0.82));
  cairo_fill(cr);
  cairo_pattern_t* g =
      cairo_pattern_create_radial(c.x - r * 0.3, c.y - r * 0.3, r * 0.1, c.x, c.y, r);
  Rgb hi = Lighter(color, 0.35), lo = Darker(color, 0.3);
  cairo_pattern_add_color_stop_rgba(g, 0, hi.r, hi.g, hi.b, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.5, color.r, color.g, color.b, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, lo.r, lo.g, lo.b, 1);
  PathCircle(cr, c, r);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  PathEllipse(cr, c + Point{-r * 0.35, -r * 0.4}, r * 0.25, r * 0.16, -0.6);
  SetColor(cr, Hex(0xffffff, 0.7));
  cairo_fill(cr);
}

// Finds the lower of the two soles, with y growing downward. The scale and turn that DrawFigure
// applies later are not included.
double FootBottom(const Pose& p) {
  Frame fr = TorsoFrame(p);
  double y = -1e9;
  for (auto [leg, side] : {std::pair{p.legFront, -1.0}, std::pair{p.legBack, 1.0}}) {
    LimbPoints lp = LegPoints(fr, leg, side);
    // The sole counts as 3 units below the ankle; the toe is not considered.
    y = std::max(y, lp.end.y + 3.0);
  }
  return y;
}

Point AnklePoint(const Pose& p, bool front) {
  Frame fr = TorsoFrame(p);
  // Front is side -1 and back is 1, as in DrawFigure and FootBottom; swapping them would shift the
  // point off the drawn leg.
  return front ? LegPoints(fr, p.legFront, -1).end : LegPoints(fr, p.legBack, 1).end;
}

Pose Grounded(Pose pose, double floor) {
  // Both feet move rigidly with the hip, so one shift is exact: soles at 84 and a floor at 90
  // lower the hip by 6. The caller's pose is a copy and stays as it was.
  pose.hip.y += floor - FootBottom(pose);
  return pose;
}

void DrawFigure(cairo_t* cr, const Style& s, const Pose& p) {
  cairo_save(cr);
  // Scale about the feet so a bigger character still stands on the floor.
  Point feet = p.hip + Point{0, 29};
  cairo_translate(cr, feet.x, feet.y);
  cairo_scale(cr, s.scale, s.scale);
  cairo_translate(cr, -feet.x, -feet.y);
  cairo_translate(cr, p.hip.x, p.hip.y);
  // The turn is set up after the scale and so acts on the points first: the figure rotates about
  // its hip, then grows or shrinks about the feet.
  cairo_rotate(cr, p.turn);
  cairo_translate(cr, -p.hip.x, -p.hip.y);

  Frame fr = TorsoFrame(p);
  Point neck = fr.At(0, 18.5);
  double headAngle = -(p.lean + p.headTilt);
  Point headUp{-std::sin(p.lean + p.headTilt), -std::cos(p.lean + p.headTilt)};
  // Only 11.5 above the neck, less than the head's radius of 14.5, so the face overlaps the neck
  // and leaves no gap when the head tilts.
  Point headCenter = neck + headUp * 11.5;

  LimbPoints armB = ArmPoints(fr, p.armBack, 1), armF = ArmPoints(fr, p.armFront, -1);
  LimbPoints legB = LegPoints(fr, p.legBack, 1), legF = LegPoints(fr, p.legFront, -1);

  // Long hair hangs behind the body, so it goes down first.
  DrawHeadBack(cr, s, p, headCenter, headAngle);
  DrawArm(cr, s, armB, p.armBack, true, p.back, p.backAngle, p);
  DrawLeg(cr, s, legB, p.legBack, true);
  DrawLeg(cr, s, legF, p.legFront, false);
  // The neck goes before both torso and head, which then hide its two ends.
  Limb(cr, {fr.At(0, 14), neck}, 4.2, Darker(s.pal.skin, 0.08), s.pal.line, kLine);
  DrawTorso(cr, s, p);
  DrawHead(cr, s, p, headCenter, headAngle);
  // The front arm comes last, so the hand and its prop can pass in front of the face.
  DrawArm(cr, s, armF, p.armFront, false, p.front, p.frontAngle, p);
  cairo_restore(cr);
}

}  // namespace content
