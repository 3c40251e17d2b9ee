// The player character's sprites (all facing left) and the status display.
#include <cmath>
#include <memory>
#include <string>

#include "content/characters.h"
#include "content/families.h"
#include "content/sheet.h"

namespace content {

namespace {

constexpr double kFloor = 93;  // boots rest here, 3 px under the body box's foot line

// Idle stance; the sheet uses breath at its two ends, 0 and 1. At 1 the front arm's first angle
// goes from 0.55 to 0.45 and hairSwing from 0.05 to 0.15, while the floor term is multiplied by
// zero, so the floor stays at 93 in both cells.
Pose Ready(double breath) {
  Pose p;
  p.lean = 0.06;
  p.hip = {48, 64};
  p.armFront = {0.55 - breath * 0.1, 1.55};
  p.armBack = {-0.15, 1.5};
  p.front = Held::Fist;
  p.back = Held::Fist;
  p.legFront = {0.3, -0.22};
  p.legBack = {-0.22, -0.06};
  p.hairSwing = 0.05 + breath * 0.1;
  p.headTilt = -0.03 * breath;
  return Grounded(p, kFloor + breath * 0.0);
}

// One step of the run; the game plays the six cells from the last to the
// first, so the phase grows as the cell index falls.
Pose Run(int cell) {
  // Cell 5 is phase 0 and each lower cell adds a sixth of a turn, so cell 4 is at 60 degrees and
  // cell 0 at 300. One more step is cell 5 again, which closes the loop.
  double phi = 2 * M_PI * (5 - cell) / 6.0;
  Pose p;
  p.lean = 0.22;
  p.hip = {48, 64};
  // The upper angle follows the sine, and the lower one bends further only while the cosine is
  // positive, that is while the upper angle is growing. Phase 0 gives up 0 and low -1.3; at half a
  // turn low is just -0.2.
  auto leg = [](double ph) {
    Leg l;
    l.up = 0.7 * std::sin(ph);
    l.low = -(0.2 + 1.1 * std::max(0.0, std::cos(ph)));
    return l;
  };
  p.legFront = leg(phi);
  // The legs are half a turn apart, so one goes forward as the other goes back. The arms below
  // take the opposite sign to the leg of the same side.
  p.legBack = leg(phi + M_PI);
  p.armFront = {-0.75 * std::sin(phi), 1.5};
  p.armBack = {0.75 * std::sin(phi), 1.5};
  p.front = Held::Fist;
  p.back = Held::Fist;
  p.hairSwing = 0.35 + 0.12 * std::sin(2 * phi);
  p.skirtSwing = 0.45 + 0.1 * std::cos(2 * phi);
  p = Grounded(p, kFloor);
  // Comes after Grounded so that the lift is added to its result. Y grows downward: cell 5 rises
  // by 1.5 px, cell 4 by only 0.75.
  p.hip.y -= 1.5 * std::abs(std::cos(phi));  // a little float between steps
  return p;
}

// Works like Run with four cells and a wider leg swing, but here the phase grows with the cell
// index. The arms stay near -1.0 and -1.25 and sway by just 0.15, in opposite directions.
Pose Dash(int cell) {
  double phi = 2 * M_PI * cell / 4.0;
  Pose p;
  p.lean = 0.5;
  p.hip = {50, 64};
  auto leg = [](double ph) {
    Leg l;
    l.up = 0.95 * std::sin(ph);
    l.low = -(0.25 + 1.3 * std::max(0.0, std::cos(ph)));
    return l;
  };
  p.legFront = leg(phi);
  p.legBack = leg(phi + M_PI);
  p.armFront = {-1.0 + 0.15 * std::sin(phi), 0.5};
  p.armBack = {-1.25 - 0.15 * std::sin(phi), 0.45};
  p.hairSwing = 0.95 + 0.08 * std::sin(2 * phi);
  p.skirtSwing = 0.95;
  p.eyes = Eyes::Angry;
  p.mouth = Mouth::Grit;
  return Grounded(p, kFloor);
}

// Speed lines behind a dashing body.
void SpeedLines(cairo_t* cr, double x, double y, int seed) {
  cairo_save(cr);
  cairo_set_line_width(cr, 1.6);
  for (int i = 0; i < 4; ++i) {
    // The seed is the cell index: odd cells sit 4 px lower and the lengths rotate through 10, 16
    // and 22 px, so the streaks flicker. Cell 0 gives 10, 16, 22, 10 and cell 1 gives 16, 22, 10,
    // 16.
    double yy = y + i * 11 + (seed % 2) * 4;
    double len = 10 + ((i + seed) % 3) * 6;
    cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + len, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_move_to(cr, x + (i % 2) * 4, yy);
    cairo_line_to(cr, x + len + (i % 2) * 4, yy);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
  }
  cairo_restore(cr);
}

// A swish arc in front of a strike.
void Swish(cairo_t* cr, Point c, double r, double a0, double a1, const Rgb& color) {
  cairo_save(cr);
  for (int i = 0; i < 3; ++i) {
    cairo_new_path(cr);
    cairo_arc(cr, c.x, c.y, r - i * 3, a0, a1);
    SetColor(cr, WithAlpha(color, 0.75 - i * 0.22));
    cairo_set_line_width(cr, 3.0 - i * 0.8);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Attack cells are 128 wide and drawn 16 px toward the facing side, so the
// body sits at x = 80 of the cell.
constexpr double kAttackX = 80;

// Common start for the attack poses. It leaves the hands alone, so each pose picks what it holds,
// and poses that need another footing replace the legs.
Pose Base(double lean) {
  Pose p;
  p.hip = {kAttackX, 64};
  p.lean = lean;
  p.eyes = Eyes::Angry;
  p.legFront = {0.4, -0.25};
  p.legBack = {-0.35, -0.05};
  return p;
}

// The front arm's first angle goes from -0.5 through 0.95 to 1.57, about a quarter turn, while its
// second shrinks from 2.1 to 0. The lean grows from -0.05 to 0.26 along with it, putting the body
// behind the blow.
std::vector<Pose> JabPoses() {
  std::vector<Pose> v(4);
  // Cell 3 is the wind-up, cell 0 the held extension (the game plays 3..0).
  Pose wind = Base(-0.05);
  wind.armFront = {-0.5, 2.1};
  wind.armBack = {0.5, 1.6};
  wind.front = wind.back = Held::Fist;
  v[3] = Grounded(wind, kFloor);
  Pose mid = Base(0.12);
  mid.armFront = {0.95, 0.7};
  mid.armBack = {-0.2, 1.8};
  mid.front = mid.back = Held::Fist;
  mid.legFront = {0.55, -0.3};
  v[2] = Grounded(mid, kFloor);
  Pose full = Base(0.26);
  full.armFront = {1.57, 0.0};
  full.armBack = {-0.6, 1.6};
  full.front = full.back = Held::Fist;
  full.legFront = {0.7, -0.35};
  full.legBack = {-0.55, -0.05};
  full.mouth = Mouth::Shout;
  full.hairSwing = 0.35;
  v[1] = Grounded(full, kFloor);
  Pose hold = full;
  hold.armFront = {1.5, 0.12};
  hold.mouth = Mouth::Grit;
  hold.hairSwing = 0.2;
  v[0] = hold;
  return v;
}

// The kick lives in legFront: folded at {1.5, -2.0}, almost straight at {1.75, -0.05}, then partly
// folded again. The lean goes the other way, to -0.42 in cell 1, as a counterweight.
// WritePlayerSprites lays swish arcs at fixed positions over cells 1 and 0, so a change to the leg
// there means moving the arcs too.
std::vector<Pose> HuckPoses() {
  std::vector<Pose> v(4);
  Pose ready = Base(0.05);
  ready.armFront = {0.6, 1.5};
  ready.armBack = {-0.1, 1.5};
  ready.front = ready.back = Held::Fist;
  v[3] = Grounded(ready, kFloor);
  Pose chamber = Base(-0.12);
  chamber.legFront = {1.5, -2.0};
  chamber.legBack = {-0.05, -0.1};
  chamber.armFront = {0.2, 1.9};
  chamber.armBack = {0.6, 1.2};
  chamber.front = chamber.back = Held::Fist;
  chamber.skirtSwing = -0.2;
  v[2] = Grounded(chamber, kFloor);
  Pose kick = Base(-0.42);
  kick.legFront = {1.75, -0.05};
  kick.legBack = {0.15, -0.1};
  kick.armFront = {-0.7, 1.2};
  kick.armBack = {0.9, 0.9};
  kick.front = kick.back = Held::Fist;
  kick.mouth = Mouth::Shout;
  kick.skirtSwing = -0.5;
  kick.hairSwing = 0.5;
  v[1] = Grounded(kick, kFloor);
  Pose follow = Base(-0.25);
  follow.legFront = {1.25, -0.7};
  follow.legBack = {0.05, -0.1};
  follow.armFront = {-0.4, 1.4};
  follow.armBack = {0.7, 1.1};
  follow.front = follow.back = Held::Fist;
  follow.mouth = Mouth::Grit;
  follow.skirtSwing = -0.3;
  follow.hairSwing = 0.3;
  v[0] = Grounded(follow, kFloor);
  return v;
}

// The flame is part of the pose, so WritePlayerSprites adds no effect of its own for this attack.
// It grows to BigFlame in cell 1, and cell 0 keeps that as a copy of thrust.
std::vector<Pose> HikenPoses() {
  std::vector<Pose> v(4);
  Pose charge = Base(-0.12);
  charge.armFront = {-1.0, 1.7};
  charge.armBack = {-0.8, 1.5};
  charge.front = Held::Flame;
  charge.legFront = {0.55, -0.45};
  charge.legBack = {-0.45, -0.2};
  charge.mouth = Mouth::Grit;
  v[3] = Grounded(charge, kFloor);
  Pose push = Base(0.1);
  push.armFront = {0.7, 0.9};
  push.armBack = {0.3, 1.2};
  push.front = Held::Flame;
  push.legFront = {0.6, -0.3};
  v[2] = Grounded(push, kFloor);
  Pose thrust = Base(0.28);
  thrust.armFront = {1.55, 0.05};
  thrust.armBack = {1.35, 0.2};
  thrust.front = Held::BigFlame;
  thrust.legFront = {0.8, -0.3};
  thrust.legBack = {-0.65, -0.05};
  thrust.mouth = Mouth::Shout;
  thrust.hairSwing = 0.7;
  thrust.skirtSwing = 0.5;
  v[1] = Grounded(thrust, kFloor);
  Pose hold = thrust;
  hold.armFront = {1.6, 0.0};
  hold.armBack = {1.45, 0.1};
  hold.hairSwing = 0.9;
  hold.skirtSwing = 0.7;
  v[0] = hold;
  return v;
}

// Rises out of a crouch: the lower front leg angle opens from -1.6 to -0.1 while the back arm goes
// from -0.7 to 2.85 and takes the big flame. The last cell played, 0, lights the front hand as
// well.
std::vector<Pose> PowerPoses() {
  std::vector<Pose> v(4);
  Pose crouch = Base(0.4);
  crouch.legFront = {1.1, -1.6};
  crouch.legBack = {-0.3, -1.3};
  crouch.armFront = {0.35, 0.15};
  crouch.armBack = {-0.7, 1.0};
  crouch.front = Held::Flame;
  crouch.mouth = Mouth::Grit;
  crouch.skirtSwing = -0.1;
  v[3] = Grounded(crouch, kFloor);
  Pose rise = Base(0.15);
  rise.legFront = {0.7, -0.9};
  rise.legBack = {-0.3, -0.6};
  rise.armFront = {1.6, 0.35};
  rise.armBack = {-0.3, 1.1};
  rise.front = Held::Flame;
  v[2] = Grounded(rise, kFloor);
  Pose raise = Base(-0.08);
  raise.legFront = {0.35, -0.1};
  raise.legBack = {-0.3, -0.05};
  raise.armFront = {0.7, 0.5};
  raise.armBack = {2.85, 0.05};
  raise.front = Held::Fist;
  raise.back = Held::BigFlame;
  raise.mouth = Mouth::Shout;
  raise.hairSwing = -0.4;
  v[1] = Grounded(raise, kFloor);
  Pose both = raise;
  both.armFront = {1.95, 0.35};
  both.front = Held::Flame;
  both.hairSwing = -0.6;
  both.skirtSwing = -0.3;
  v[0] = both;
  return v;
}

// Airborne, so it skips Grounded and its own hip sets the height: 58 is 6 px above the 64 that the
// standing poses start from.
Pose JumpPose() {
  Pose p;
  p.hip = {48, 58};
  p.lean = 0.05;
  p.legFront = {1.0, -1.7};
  p.legBack = {0.35, -1.5};
  p.armFront = {0.9, 1.2};
  p.armBack = {2.6, 0.3};
  p.front = Held::Fist;
  p.back = Held::Fist;
  p.hairSwing = 0.45;
  p.skirtSwing = 0.35;
  p.mouth = Mouth::Open;
  return p;
}

// Also left ungrounded. WritePlayerSprites asks AnklePoint for this pose's foot, so the fire is
// placed relative to the boot rather than at fixed coordinates.
Pose JumpAttackPose() {
  Pose p;
  p.hip = {52, 52};
  p.lean = -0.45;
  p.legFront = {1.3, 0.0};
  p.legBack = {0.2, -1.9};
  p.armFront = {-0.9, 0.6};
  p.armBack = {-1.3, 0.4};
  p.front = Held::Fist;
  p.eyes = Eyes::Angry;
  p.mouth = Mouth::Shout;
  p.hairSwing = 0.9;
  p.skirtSwing = 0.6;
  return p;
}

Pose HurtPose() {
  Pose p;
  p.lean = -0.45;
  p.headTilt = -0.25;
  p.armFront = {-1.3, 0.5};
  p.armBack = {0.9, 0.5};
  p.legFront = {0.55, -0.45};
  p.legBack = {-0.2, -0.2};
  p.eyes = Eyes::Hurt;
  p.mouth = Mouth::Open;
  p.hairSwing = -0.45;
  p.skirtSwing = -0.4;
  // A floor 4 px higher than usual, 89 rather than 93, makes the figure look knocked off the
  // ground.
  return Grounded(p, kFloor - 4);
}

}  // namespace

void WritePlayerSprites(Output& out) {
  const Style s = PeluneStyle();
  const std::string dir = "dat/img/char/";
  out.Png(dir + "pelu_teishi.png", *FigureSheet(s, 96, 96, {Ready(0), Ready(1)}));

  std::vector<Pose> run;
  for (int i = 0; i < 6; ++i) run.push_back(Run(i));
  out.Png(dir + "pelu_run.png", *FigureSheet(s, 96, 96, run));

  out.Png(dir + "pelu_dash.png", *MakeSheet(4, 96, 96, [&](cairo_t* cr, int i) {
            SpeedLines(cr, 66, 40, i);
            DrawFigure(cr, s, Dash(i));
          }));

  out.Png(dir + "pelu_jump.png", *FigureSheet(s, 96, 96, {JumpPose()}));

  // The cell index reads poses directly, so it needs four entries. Effects in extra are drawn
  // after the figure and lie on top of it. It is called for each cell without a test, which is why
  // an attack with no effects passes an empty lambda: calling a null std::function would throw.
  auto attack = [&](const std::vector<Pose>& poses,
                    const std::function<void(cairo_t*, int)>& extra) {
    return MakeSheet(4, 128, 96, [&](cairo_t* cr, int i) {
      DrawFigure(cr, s, poses[size_t(i)]);
      extra(cr, i);
    });
  };
  out.Png(dir + "pelu_jab.png", *attack(JabPoses(), [](cairo_t* cr, int i) {
            // Cairo angles grow clockwise on screen and M_PI points left, so 0.85 to 1.15 is a
            // short arc centred on the facing side. Its outermost point is at x = 58 - 22 = 36.
            if (i == 1) Swish(cr, {58, 62}, 22, M_PI * 0.85, M_PI * 1.15, Hex(0xfff0c0));
          }));
  out.Png(dir + "pelu_huck.png", *attack(HuckPoses(), [](cairo_t* cr, int i) {
            if (i == 1) Swish(cr, {72, 70}, 30, M_PI * 0.75, M_PI * 1.25, Hex(0xffd8a0));
            if (i == 0) Swish(cr, {74, 74}, 26, M_PI * 0.55, M_PI * 0.95, Hex(0xffd8a0));
          }));
  out.Png(dir + "pelu_hiken.png", *attack(HikenPoses(), [](cairo_t*, int) {}));
  out.Png(dir + "pelu_power.png", *attack(PowerPoses(), [](cairo_t* cr, int i) {
            if (i == 3) DrawFlame(cr, {56, 92}, {0, -1}, 14, 12, 0.8);
          }));

  out.Png(dir + "pelu_jumpkougeki.png", *MakeSheet(1, 96, 96, [&](cairo_t* cr, int) {
            Pose p = JumpAttackPose();
            Point foot = AnklePoint(p, true);
            // The kick leaves a trail of fire behind the boot.
            DrawFlame(cr, foot + Point{4, 0}, {0.85, -0.5}, 40, 18, 0.9);
            DrawFigure(cr, s, p);
            DrawFlame(cr, foot + Point{-3, 2}, {-0.6, 0.5}, 9, 9, 0.9);
          }));
  out.Png(dir + "pelu_damage.png", *FigureSheet(s, 96, 96, {HurtPose()}));
}

namespace {

TextStyle LabelStyle(double size) {
  TextStyle t;
  t.family = "IPAGothic";
  t.size = size;
  t.bold = true;
  t.italic = true;
  t.fill = Hex(0xfff4c0);
  t.gradient = true;
  t.fillBottom = Hex(0xffa030);
  t.outline = Hex(0x2a1010);
  t.outlineWidth = 2.2;
  t.letterSpacing = 1;
  return t;
}

std::unique_ptr<Canvas> TextImage(const std::string& text, const TextStyle& style, int w, int h) {
  auto c = std::make_unique<Canvas>(w, h);
  DrawTextCentered(c->cr(), text, style, w / 2.0, h / 2.0);
  return c;
}

}  // namespace

void WriteStatusDisplay(Output& out) {
  const std::string dir = "dat/img/char/";
  const Style s = PeluneStyle();

  // Panel background, drawn at (0, 5): an emblem with the player's face on
  // the left, the lives counter at the top and room for the health bar.
  {
    Canvas c(232, 66);
    cairo_t* cr = c.cr();
    PathRoundRect(cr, 3, 3, 226, 58, 14);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, 61);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.16, 0.10, 0.22, 0.88);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.06, 0.04, 0.10, 0.88);
    cairo_set_source(cr, g);
    // Keeps the outline path for the stroke below; a plain fill would clear it and leave no
    // border.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, Hex(0xff9a3c));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Emblem.
    Point e{32, 33};
    Glow(cr, e, 34, Hex(0xff7a20, 0.6));
    PathCircle(cr, e, 26);
    cairo_pattern_t* eg = cairo_pattern_create_radial(e.x, e.y - 8, 4, e.x, e.y, 26);
    cairo_pattern_add_color_stop_rgb(eg, 0, 1.0, 0.86, 0.5);
    cairo_pattern_add_color_stop_rgb(eg, 1, 0.9, 0.3, 0.12);
    cairo_set_source(cr, eg);
    cairo_fill(cr);
    cairo_pattern_destroy(eg);
    cairo_save(cr);
    PathCircle(cr, e, 25);
    cairo_clip(cr);
    Pose face;
    face.hip = {48, 64};
    face.mouth = Mouth::Smile;
    face.hairSwing = 0.2;
    // These three calls act on a point in reverse order: figure point (44, 30) moves to the
    // origin, is enlarged 1.55 times and lands on the emblem's centre. The hip at (48, 64) would
    // end near y = 86, outside the clip, so only about 16 figure pixels around (44, 30) show.
    cairo_translate(cr, e.x, e.y);
    cairo_scale(cr, 1.55, 1.55);
    cairo_translate(cr, -44, -30);
    DrawFigure(cr, s, face);
    cairo_restore(cr);
    // Drawn once the restore has dropped the clip and the scaling. The ring covers radius 24.75 to
    // 27.25 and so hides the clip's edge at 25.
    PathCircle(cr, e, 26);
    SetColor(cr, Hex(0xffe0a0));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    out.Png(dir + "pelune_status/pelune_status_back.png", c);
  }
  // The health bar's frame, drawn at (60, 40); the bar itself fills x 63..216
  // and y 42..58 of the screen, that is 3..156 and 2..18 here.
  {
    Canvas c(160, 21);
    cairo_t* cr = c.cr();
    PathRoundRect(cr, 0.5, 0.5, 159, 20, 4);
    SetColor(cr, Hex(0x2a1418));
    cairo_fill(cr);
    // The dark well matches the bar's area: 216 - 63 = 153 wide and 58 - 42 = 16 high. Change it
    // only together with the place where the bar is drawn.
    cairo_rectangle(cr, 3, 2, 153, 16);
    SetColor(cr, Hex(0x0c0608));
    cairo_fill(cr);
    PathRoundRect(cr, 1, 1, 158, 19, 4);
    SetColor(cr, Hex(0xffc870));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    out.Png(dir + "pelune_status/pelune_status.png", c);
  }
  // One slice of the health bar, stretched per hit point.
  {
    Canvas c(8, 16);
    cairo_t* cr = c.cr();
    // The colour varies only from top to bottom, so stretching the slice sideways does not alter
    // it. Its height equals the 16 px of the frame's well.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 16);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.95, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0.3, 1.0, 0.72, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 0.75, 0.92, 0.28, 0.1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.6, 0.1, 0.08);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    out.Png(dir + "pelune_status/pelune_tairyoku.png", c);
  }
  // Footer bar under the score and the stage number.
  {
    Canvas c(640, 30);
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 30);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.12, 0.06, 0.14, 0.78);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.02, 0.01, 0.04, 0.92);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, 0, 0, 640, 2);
    SetColor(cr, Hex(0xff9a3c));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 2, 640, 1);
    SetColor(cr, Hex(0xffe0a0, 0.6));
    cairo_fill(cr);
    out.Png(dir + "foot.png", c);
  }
  out.Png(dir + "text/score.png", *TextImage("SCORE", LabelStyle(17), 62, 22));
  out.Png(dir + "text/life.png", *TextImage("LIFE", LabelStyle(15), 46, 20));
  out.Png(dir + "text/stage.png", *TextImage("STAGE", LabelStyle(17), 62, 22));

  // Makes two sets in one pass, small upright digits and large slanted ones over a glow. Within a
  // set the canvas size is the same for all ten digits and the digit is centred, so one can
  // replace another without shifting.
  for (int d = 0; d <= 9; ++d) {
    TextStyle t = LabelStyle(19);
    t.italic = false;
    t.fill = Hex(0xffffff);
    t.fillBottom = Hex(0xffd070);
    t.letterSpacing = 0;
    Canvas c(18, 22);
    DrawTextCentered(c.cr(), std::to_string(d), t, 9, 11);
    out.Png(dir + "number/number_" + std::to_string(d) + ".png", c);

    TextStyle big = LabelStyle(54);
    big.fill = Hex(0xfffbe0);
    big.fillBottom = Hex(0xff5a1a);
    big.outline = Hex(0x3a0a08);
    big.outlineWidth = 3.5;
    big.letterSpacing = 0;
    Canvas cc(50, 64);
    Glow(cc.cr(), {25, 34}, 30, Hex(0xff7a20, 0.45));
    DrawTextCentered(cc.cr(), std::to_string(d), big, 25, 32);
    out.Png(dir + "conbo_number/conbo_" + std::to_string(d) + ".png", cc);
  }
}

// Call it once per Output: the file names are fixed, and Png throws when a path is written a
// second time.
void WritePlayerArt(Output& out) {
  WritePlayerSprites(out);
  WriteStatusDisplay(out);
}

}  // namespace content
