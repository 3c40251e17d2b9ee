// The four side-stage bosses' pose sheets (facing left), their bullets and
// the boss status bar.
#include <cmath>
#include <memory>
#include <string>

#include "content/characters.h"
#include "content/families.h"
#include "content/sheet.h"

namespace content {

namespace {

constexpr double kFloor = 95;  // a boss's centre stands 50 px above the floor line

// A run step at phase phi (radians).
Pose RunStep(double phi, double lean, double amp, double floor) {
  // Builds one step of a run from a single angle. Over a full turn the thigh swings between -amp
  // and +amp, and the lower leg folds from -0.2 to -1.35 only while that thigh's angle is rising.
  // At phi 0 the front leg has thigh 0 and lower leg -1.35, while the back leg has thigh 0 and
  // lower leg -0.2.
  Pose p;
  p.lean = lean;
  auto leg = [amp](double ph) {
    Leg l;
    l.up = amp * std::sin(ph);
    l.low = -(0.2 + 1.15 * std::max(0.0, std::cos(ph)));
    return l;
  };
  p.legFront = leg(phi);
  // Half a turn apart, so one knee folds while the other stays nearly straight.
  p.legBack = leg(phi + M_PI);
  // The arms swing against the leg of the same side, which takes the opposite sign of sin(phi).
  p.armFront = {-0.8 * std::sin(phi), 1.3};
  p.armBack = {0.8 * std::sin(phi), 1.3};
  // Hair, skirt and ears use twice the angle because a full turn holds two footfalls, and they
  // should bob once for each.
  p.hairSwing = 0.35 + 0.12 * std::sin(2 * phi);
  p.skirtSwing = 0.45 + 0.1 * std::cos(2 * phi);
  p.earSwing = 0.25 + 0.1 * std::sin(2 * phi);
  p = Grounded(p, floor);
  // The bounce is added after Grounded, so the floor fit does not take it into account. y grows
  // downwards, so this lifts the hip by 1.5 px at phi 0 and pi and by nothing at the quarter
  // turns, when the thighs are spread widest.
  p.hip.y -= 1.5 * std::abs(std::cos(phi));
  return p;
}

// Cells that the game plays from the last to the first get their phase from
// the reversed index.
std::vector<Pose> RunCycle(int cells, bool reversed, double lean, double amp,
                           const std::function<void(Pose&, int)>& tweak) {
  std::vector<Pose> v;
  for (int i = 0; i < cells; ++i) {
    // With 6 reversed cells, cell 0 gets step 5 (300 degrees) and cell 5 gets step 0, so playing
    // from last to first runs the phase forwards.
    int step = reversed ? cells - 1 - i : i;
    // Divides by cells, not cells - 1: the step after the last one would be a full turn, the same
    // as step 0, so the loop closes without showing one pose twice.
    Pose p = RunStep(2 * M_PI * step / cells, lean, amp, kFloor);
    // The tweak may be empty. It gets the cell index, not the reversed step, and runs after the
    // pose was fitted to the floor, so a tweak that moved the legs or the hip would have to ground
    // the pose again.
    if (tweak) tweak(p, i);
    v.push_back(p);
  }
  return v;
}

// The common starting pose for standing figures. The idle sheets call it with breath 0 and 1 to
// get their two cells; action poses mostly start from breath 0 and override what differs.
Pose Stand(double breath) {
  Pose p;
  p.lean = 0.02;
  p.armFront = {0.25 - 0.05 * breath, 0.5};
  p.armBack = {-0.2, 0.4};
  p.legFront = {0.12, -0.04};
  p.legBack = {-0.12, -0.04};
  p.hairSwing = 0.05 * breath;
  p.earSwing = -0.05 * breath;
  p = Grounded(p, kFloor);
  // Sinks the body by the breath in pixels, after the floor fit so that Grounded does not take the
  // shift into account.
  p.hip.y += breath;
  return p;
}

// ------------------------------------------------------------------ pomi

std::vector<Pose> PomiIdle() {
  std::vector<Pose> v;
  for (int b = 0; b < 2; ++b) {
    Pose p = Stand(b);
    p.front = Held::Mallet;
    p.armFront = {0.5, 0.9};
    p.frontAngle = -1.4;  // mallet resting on the shoulder
    p.mouth = Mouth::Smile;
    v.push_back(p);
  }
  return v;
}

std::vector<Pose> PomiThrow() {
  // Played 3, 2, 1, 0: wind-up, arm over, release, follow-through.
  std::vector<Pose> v(4);
  // Each pose below starts as a copy of an earlier one, so a change made here to legs or eyes also
  // reaches the later poses that do not set them again.
  Pose wind = Stand(0);
  wind.lean = -0.15;
  wind.armFront = {-1.1, 1.9};
  wind.front = Held::Carrot;
  wind.frontAngle = 0.4;
  wind.legFront = {0.4, -0.2};
  wind.legBack = {-0.3, -0.1};
  wind.mouth = Mouth::Grin;
  v[3] = Grounded(wind, kFloor);
  Pose over = wind;
  over.lean = 0.0;
  over.armFront = {2.7, 0.3};
  v[2] = Grounded(over, kFloor);
  Pose release = wind;
  release.lean = 0.25;
  release.armFront = {1.6, 0.1};
  // The hand empties here, and the follow-through inherits the empty hand from this pose. A carrot
  // left in either would show beside the one in flight.
  release.front = Held::None;
  release.mouth = Mouth::Open;
  release.earSwing = 0.35;
  v[1] = Grounded(release, kFloor);
  Pose follow = release;
  follow.lean = 0.3;
  follow.armFront = {0.6, 0.2};
  follow.eyes = Eyes::Closed;
  follow.mouth = Mouth::Smile;
  v[0] = Grounded(follow, kFloor);
  return v;
}

std::vector<Pose> PomiSwing() {
  // 128 x 96 cells centred on the boss: the body stays at x = 64.
  std::vector<Pose> v(4);
  auto base = [] {
    Pose p = Stand(0);
    // The swing cells are 128 px wide, so their middle is 64 instead of the 48 of a 96 px cell.
    // The extra width leaves room for the mallet in front of the body.
    p.hip.x = 64;
    p.front = Held::Mallet;
    p.eyes = Eyes::Angry;
    return p;
  };
  Pose raise = base();
  raise.lean = -0.25;
  raise.armFront = {2.9, 0.3};
  raise.frontAngle = 0.2;
  raise.mouth = Mouth::Grin;
  raise.earSwing = -0.2;
  v[0] = Grounded(raise, kFloor);
  // Starts afresh from the base pose, so the raised pose's lean, mallet angle and ears do not
  // carry over. The same holds for the impact pose, while the hold is a copy of the impact.
  Pose swing = base();
  swing.lean = 0.05;
  swing.armFront = {2.0, 0.1};
  swing.mouth = Mouth::Shout;
  swing.legFront = {0.5, -0.3};
  v[1] = Grounded(swing, kFloor);
  Pose impact = base();
  impact.lean = 0.45;
  impact.armFront = {1.1, 0.05};
  impact.frontAngle = 0.1;
  impact.mouth = Mouth::Shout;
  impact.legFront = {0.7, -0.5};
  impact.legBack = {-0.5, -0.1};
  impact.earSwing = 0.45;
  impact.hairSwing = 0.3;
  v[2] = Grounded(impact, kFloor);
  Pose hold = impact;
  hold.lean = 0.38;
  hold.armFront = {0.95, 0.1};
  hold.mouth = Mouth::Grin;
  v[3] = hold;
  return v;
}

// Dust and stars where the mallet lands.
void ImpactBurst(cairo_t* cr, Point c, double size) {
  // Seven rays, 30 degrees apart, from pi to 2 pi. With y growing downwards that is the upper half
  // circle: i = 0 points left, i = 3 straight up, i = 6 right. At size 20 each ray runs from 6 to
  // 20 px out, leaving the centre open.
  for (int i = 0; i < 7; ++i) {
    double a = M_PI + i * M_PI / 6;
    Point d{std::cos(a), std::sin(a)};
    cairo_move_to(cr, c.x + d.x * size * 0.3, c.y + d.y * size * 0.3);
    cairo_line_to(cr, c.x + d.x * size, c.y + d.y * size);
  }
  SetColor(cr, Hex(0xfff2b0, 0.9));
  cairo_set_line_width(cr, 2);
  // The rays are gathered into one path and stroked once, so their translucent colour does not
  // build up where they meet.
  cairo_stroke(cr);
  // Three dust puffs 10 px apart and 12 px wide, so neighbours overlap by 2 px. They are filled
  // one at a time, which makes the overlaps a little denser.
  for (int i = 0; i < 3; ++i) {
    PathEllipse(cr, c + Point{-10.0 + i * 10, 2}, 6, 3.5);
    SetColor(cr, Hex(0xd8c0a0, 0.7));
    cairo_fill(cr);
  }
}

// ---------------------------------------------------------------- sarune

Pose SaruneBase() {
  Pose p = Stand(0);
  p.earSwing = 0;
  p.mouth = Mouth::Small;
  return p;
}

std::vector<Pose> SaruneFloat() {
  // The ears beat like wings; played 3, 2, 1, 0.
  std::vector<Pose> v(4);
  for (int i = 0; i < 4; ++i) {
    // Cell 3 has phase 0 and cell 0 has 270 degrees, so playing 3, 2, 1, 0 moves forward a quarter
    // turn per cell and wraps evenly.
    double phase = 2 * M_PI * (3 - i) / 4.0;
    Pose p = SaruneBase();
    // The hip is set directly and Grounded is not called, because she hangs in the air. In playing
    // order its y goes 64, 66, 64, 62.
    p.hip = {48, 64 + 2 * std::sin(phase)};
    // The ear angle runs from 1.1 to 2.3 and is a quarter turn ahead of the body's bob: the ears
    // are at 2.3 in cell 3, as the body passes its middle height.
    p.earSwing = 1.7 + 0.6 * std::cos(phase);
    p.legFront = {0.35, -0.7};
    p.legBack = {0.1, -0.9};
    p.armFront = {0.7, 0.6};
    p.armBack = {-0.5, 0.5};
    p.hairSwing = -0.15 + 0.2 * std::cos(phase);
    p.skirtSwing = -0.2;
    p.mouth = Mouth::Smile;
    v[size_t(i)] = p;
  }
  return v;
}

Pose SaruneCast() {
  Pose p = SaruneBase();
  p.lean = 0.2;
  p.armFront = {1.7, 0.1};
  p.armBack = {1.3, 0.3};
  p.front = Held::Carrot;
  p.frontAngle = 0.2;
  p.back = Held::Carrot;
  p.backAngle = -0.3;
  p.legFront = {0.5, -0.25};
  p.legBack = {-0.4, -0.05};
  p.mouth = Mouth::Open;
  p.earSwing = 0.5;
  return Grounded(p, kFloor);
}

Pose SaruneBeam() {
  Pose p = SaruneBase();
  p.lean = 0.15;
  p.headTilt = -0.05;
  p.armFront = {1.2, 1.4};
  p.armBack = {-0.3, 0.6};
  p.legFront = {0.45, -0.2};
  p.legBack = {-0.4, -0.05};
  p.eyes = Eyes::Wide;
  p.mouth = Mouth::Grit;
  p.hairSwing = 0.5;
  p.earSwing = 0.8;
  return Grounded(p, kFloor);
}

// ---------------------------------------------------------------- olvade

std::vector<Pose> OlvadeThrow() {
  // Filled in the same reversed order as PomiThrow: the wind-up is in cell 3 and the
  // follow-through in cell 0. Changing the order here alone would put the release in the wrong
  // place.
  std::vector<Pose> v(4);
  Pose wind = Stand(0);
  wind.lean = -0.1;
  wind.armFront = {-0.9, 1.8};
  wind.front = Held::Potion;
  wind.mouth = Mouth::Smile;
  v[3] = Grounded(wind, kFloor);
  Pose up = wind;
  up.armFront = {2.4, 0.5};
  v[2] = Grounded(up, kFloor);
  Pose release = wind;
  release.lean = 0.2;
  release.armFront = {1.5, 0.2};
  release.front = Held::None;
  release.mouth = Mouth::Open;
  v[1] = Grounded(release, kFloor);
  Pose follow = release;
  follow.armFront = {0.7, 0.3};
  follow.eyes = Eyes::Closed;
  follow.mouth = Mouth::Smile;
  v[0] = Grounded(follow, kFloor);
  return v;
}

std::vector<Pose> OlvadeSwing() {
  // Played 0..3 and held on 3: raise, thrust, full reach, hold.
  std::vector<Pose> v(4);
  Pose raise = Stand(0);
  raise.lean = -0.15;
  raise.armFront = {2.3, 0.8};
  raise.front = Held::Syringe;
  raise.frontAngle = -0.8;
  raise.eyes = Eyes::Half;
  raise.mouth = Mouth::Smile;
  v[0] = Grounded(raise, kFloor);
  Pose thrust = raise;
  thrust.lean = 0.15;
  thrust.armFront = {1.6, 0.3};
  thrust.frontAngle = 0;
  thrust.eyes = Eyes::Angry;
  thrust.mouth = Mouth::Grin;
  thrust.legFront = {0.5, -0.3};
  v[1] = Grounded(thrust, kFloor);
  // Takes the syringe, its level angle and the face from the thrust. The reach comes from the
  // deeper lean, the wider legs and the elbow angle going from 0.3 to 0.
  Pose reach = thrust;
  reach.lean = 0.35;
  reach.armFront = {1.6, 0.0};
  reach.legFront = {0.75, -0.3};
  reach.legBack = {-0.6, -0.05};
  reach.skirtSwing = 0.4;
  v[2] = Grounded(reach, kFloor);
  Pose hold = reach;
  hold.lean = 0.3;
  hold.armFront = {1.5, 0.1};
  hold.mouth = Mouth::Smile;
  v[3] = hold;
  return v;
}

// ---------------------------------------------------------------- yumeli

Pose YumeliFloatPose(double phase) {
  // Starts from a plain Pose, not from Stand, and sets the hip itself, since a floating figure
  // must not be pulled to the floor. The hip moves between y 59.5 and 64.5; the hair swings in
  // step with it and the skirt peaks one radian earlier.
  Pose p;
  p.hip = {48, 62 + 2.5 * std::sin(phase)};
  p.lean = 0.05;
  p.armFront = {0.9, 0.5};
  p.armBack = {-0.6, 0.6};
  p.front = Held::Wand;
  p.frontAngle = -0.5;
  p.legFront = {0.25, -0.6};
  p.legBack = {0.0, -0.7};
  p.hairSwing = 0.25 + 0.15 * std::sin(phase);
  p.skirtSwing = 0.2 + 0.15 * std::sin(phase + 1);
  p.mouth = Mouth::Smile;
  return p;
}

// The five orbs in an arc around her, turned by `spin`.
void OrbHalo(cairo_t* cr, Point c, double r, double spin, double size) {
  for (int k = 0; k < 5; ++k) {
    double a = spin + k * 2 * M_PI / 5;
    // The height is squashed to 0.55 of the width so the ring looks tilted: with r = 30 it is 30
    // px to each side but 16.5 px up and down. Orb k keeps colour k whatever the spin.
    DrawOrb(cr, c + Point{std::cos(a) * r, std::sin(a) * r * 0.55}, size, OrbColor(k));
  }
}

// Makes an 8 x 16 tile whose colour changes only from top to bottom, so every column is the same.
// The middle colour sits at 0.4 of the height, y 6.4, which puts the brighter band above the
// centre.
std::unique_ptr<Canvas> Gauge(uint32_t top, uint32_t mid, uint32_t bottom) {
  auto c = std::make_unique<Canvas>(8, 16);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 16);
  Rgb a = Hex(top), b = Hex(mid), d = Hex(bottom);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, 0.4, b.r, b.g, b.b);
  cairo_pattern_add_color_stop_rgb(g, 1, d.r, d.g, d.b);
  cairo_set_source(c->cr(), g);
  cairo_paint(c->cr());
  // The context holds its own reference to the pattern once it is set as the source, so this only
  // gives up ours.
  cairo_pattern_destroy(g);
  return c;
}

}  // namespace

// Writes the pictures stage by stage. Each stage's block fixes one style and one folder, builds or
// borrows pose lists from the functions above, and sends the finished sheets to out. File names,
// cell sizes, cell counts and cell order must stay in step with whatever loads and plays them.
void WriteBossArt(Output& out) {
  // Stage 1: pomi.
  {
    const Style s = PomiStyle();
    const std::string d = "dat/img/stage1/pomi_action/";
    out.Png(d + "pomi_teishi.png", *FigureSheet(s, 96, 96, PomiIdle()));
    out.Png(d + "pomi_run.png",
            *FigureSheet(s, 96, 96, RunCycle(6, true, 0.2, 0.7, [](Pose& p, int) {
                           // Fixes the front arm so the mallet rests on the shoulder instead of
                           // swinging with the run; the back arm keeps the swing from RunStep.
                           p.front = Held::Mallet;
                           p.armFront = {0.6, 0.9};
                           p.frontAngle = -1.4;
                           p.mouth = Mouth::Grin;
                         })));
    Pose jump = Stand(0);
    // Replaces the hip that Stand fitted to the floor. The tucked legs must hang in the air, so
    // the pose is not grounded again.
    jump.hip = {48, 62};
    jump.legFront = {1.0, -1.6};
    jump.legBack = {0.3, -1.4};
    jump.armFront = {2.4, 0.5};
    jump.front = Held::Mallet;
    jump.frontAngle = -0.6;
    jump.armBack = {-0.8, 0.6};
    jump.earSwing = -0.3;
    jump.hairSwing = -0.3;
    jump.mouth = Mouth::Open;
    out.Png(d + "pomi_jump.png", *FigureSheet(s, 96, 96, {jump}));
    out.Png(d + "pomi_ninjin_nage.png", *FigureSheet(s, 96, 96, PomiThrow()));
    std::vector<Pose> swing = PomiSwing();
    out.Png(d + "pomi_kiduti.png", *MakeSheet(4, 128, 96, [&](cairo_t* cr, int i) {
              DrawFigure(cr, s, swing[size_t(i)]);
              // Only the impact and hold cells get the burst, shrinking from 20 to 14 px. It is
              // drawn after the figure so it lies on top, 38 px in front of the body's middle at x
              // 64 and 5 px above the floor line.
              if (i >= 2) ImpactBurst(cr, {26, 90}, i == 2 ? 20 : 14);
            }));
    // The carrot bullet points left (it is drawn turned by its flight angle).
    Canvas carrot(40, 20);
    cairo_t* cr = carrot.cr();
    // A magic purple carrot: danger is magenta and violet in this game, and
    // an orange one would pass for the heroine's fire. Dark rim all round.
    PathSmoothClosed(cr, {{3, 10}, {14, 5.5}, {30, 4.5}, {32, 10}, {30, 15.5}, {14, 14.5}});
    FillStroke(cr, Hex(0xb020e0), Hex(0x20042c), 1.8);
    SetColor(cr, Hex(0x6a0a96));
    cairo_set_line_width(cr, 1);
    // The three ticks share one path and are stroked together after the loop.
    for (double x : {12.0, 18.0, 24.0}) {
      cairo_move_to(cr, x, 6.5);
      cairo_line_to(cr, x + 1.5, 9);
    }
    cairo_stroke(cr);
    // Three leaves, 8 px long, fan out from the blunt end by half a radian up and down. They come
    // after the body so that their roots cover its edge.
    for (double a : {-0.5, 0.0, 0.5}) {
      Point b{31, 10};
      Limb(cr, {b, b + Point{8 * std::cos(a), 8 * std::sin(a)}}, 2.2, Hex(0x4cc040), Hex(0x1a4a10),
           0.7);
    }
    out.Png(d + "ninjin.png", carrot);
  }
  // Stage 2: sarune.
  {
    const Style s = SaruneStyle();
    const std::string d = "dat/img/stage2/sarune_action/";
    std::vector<Pose> idle = {SaruneBase(), Stand(1)};
    idle[0].armFront = {0.4, 1.6};  // arms folded, aloof
    idle[1].armFront = {0.4, 1.6};
    // The second pose comes straight from Stand, so it needs the small mouth that SaruneBase has
    // already given the first.
    idle[1].mouth = Mouth::Small;
    idle[0].eyes = Eyes::Half;
    idle[1].eyes = Eyes::Half;
    out.Png(d + "sarune_teishi.png", *FigureSheet(s, 96, 96, idle));
    out.Png(d + "sarune_run.png", *FigureSheet(s, 96, 96, RunCycle(6, true, 0.2, 0.7, nullptr)));
    out.Png(d + "sarune_dash.png",
            *FigureSheet(s, 96, 96, RunCycle(4, true, 0.5, 0.95, [](Pose& p, int) {
                           // Overrides the arm, hair, ear and skirt swings of RunStep with fixed,
                           // streaming values. Only the legs and the bounce of the hip still
                           // change over the four cells, which are a quarter turn apart.
                           p.armFront = {-1.0, 0.5};
                           p.armBack = {-1.2, 0.4};
                           p.hairSwing = 0.9;
                           p.earSwing = 1.2;
                           p.skirtSwing = 0.9;
                           p.eyes = Eyes::Angry;
                         })));
    out.Png(d + "sarune_mimitobi.png", *FigureSheet(s, 96, 96, SaruneFloat()));
    out.Png(d + "sarune_ninjindan.png", *FigureSheet(s, 96, 96, {SaruneCast()}));
    out.Png(d + "sarune_optick.png", *MakeSheet(1, 96, 96, [&](cairo_t* cr, int) {
              Pose p = SaruneBeam();
              DrawFigure(cr, s, p);
              // The optic beam leaves from her eyes, level with the effect
              // that the fight spawns 20 px above her centre.
              Glow(cr, {24, 30}, 16, Hex(0x60ffff, 0.9));
              // The small white core goes over the wide cyan glow, and both go over the figure; in
              // another order the face or the cyan would cover the bright centre.
              Glow(cr, {24, 30}, 6, Hex(0xffffff, 1.0));
            }));
  }
  // Stage 3: olvade.
  {
    const Style s = OlvadeStyle();
    const std::string d = "dat/img/stage3/olvade_action/";
    std::vector<Pose> idle;
    for (int b = 0; b < 2; ++b) {
      Pose p = Stand(b);
      p.armFront = {0.8, 1.0};
      p.front = Held::Syringe;
      p.frontAngle = -1.7;
      p.mouth = Mouth::Smile;
      p.eyes = Eyes::Half;
      idle.push_back(p);
    }
    out.Png(d + "olvade_teishi.png", *FigureSheet(s, 96, 96, idle));
    out.Png(d + "olvade_run.png",
            *FigureSheet(s, 96, 96, RunCycle(6, true, 0.18, 0.65, [](Pose& p, int) {
                           // Only the prop changes, so the arm holding it keeps its running swing.
                           p.front = Held::Potion;
                         })));
    out.Png(d + "olvade_optick.png", *FigureSheet(s, 96, 96, OlvadeThrow()));
    out.Png(d + "olvade_chuusha.png", *FigureSheet(s, 96, 96, OlvadeSwing()));
    // The syringe bullet points left.
    Canvas syringe(44, 16);
    cairo_t* cr = syringe.cr();
    // Limb ends are round and reach half the width past the end points, so this 8 px barrel covers
    // about x 10 to 40, not 14 to 36.
    Limb(cr, {{14, 8}, {36, 8}}, 8, Hex(0xeaf6ff), Hex(0x1c2830), 1.1);
    // Narrower than the barrel, it leaves 1.75 px of glass above and below. The outline of 0 keeps
    // a dark rim from appearing inside the glass.
    Limb(cr, {{16, 8}, {30, 8}}, 4.5, Hex(0xf018b0), Hex(0x1c2830), 0);
    Limb(cr, {{36, 8}, {42, 8}}, 2, Hex(0xb8c4d0), Hex(0x1c2830), 0.6);
    Limb(cr, {{38, 3}, {38, 13}}, 1.6, Hex(0xb8c4d0), Hex(0x1c2830), 0.6);
    // Drawn last, so the needle's base shows on top of the barrel's round end instead of vanishing
    // under it.
    Limb(cr, {{2, 8}, {14, 8}}, 1.0, Hex(0xe0e8f0), Hex(0x1c2830), 0.5);
    out.Png(d + "chuusha.png", syringe);
  }
  // Stage 4: yumeli.
  {
    const Style s = YumeliStyle();
    const std::string d = "dat/img/stage4/yumeli_action/";
    std::vector<Pose> idle;
    for (int b = 0; b < 2; ++b) {
      Pose p = Stand(b);
      p.front = Held::Wand;
      p.armFront = {0.5, 0.8};
      p.frontAngle = -0.9;
      p.mouth = Mouth::Smile;
      idle.push_back(p);
    }
    out.Png(d + "yumeli_teishi.png", *FigureSheet(s, 96, 96, idle));
    std::vector<Pose> fly;
    // Reversed phase as in SaruneFloat: cell 3 starts the bob and cell 0 ends it.
    for (int i = 0; i < 4; ++i) fly.push_back(YumeliFloatPose(2 * M_PI * (3 - i) / 4.0));
    out.Png(d + "yumeli_idou.png", *FigureSheet(s, 96, 96, fly));
    out.Png(d + "yumeli_5color.png", *MakeSheet(4, 96, 96, [&](cairo_t* cr, int i) {
              // The phase stays 0 in all four cells, so the body holds still while only the orbs
              // turn.
              Pose p = YumeliFloatPose(0);
              p.armFront = {1.5, 0.2};
              p.armBack = {1.2, 0.4};
              p.eyes = Eyes::Angry;
              p.mouth = Mouth::Grin;
              DrawFigure(cr, s, p);
              // Played from cell 3 to cell 0 the ring turns 18 degrees per cell: 0, 18, 36, 54.
              // The next step would be 72, exactly the gap between two orbs, so the positions run
              // on evenly when play wraps, with the colours moved on by one orb.
              OrbHalo(cr, {40, 44}, 30, (3 - i) * 2 * M_PI / 20, 5);
            }));
    out.Png(d + "yumeli_ryoute.png", *MakeSheet(1, 96, 96, [&](cairo_t* cr, int) {
              Pose p = Stand(0);
              p.armFront = {2.2, 0.3};
              p.armBack = {2.0, 0.4};
              p.eyes = Eyes::Angry;
              p.mouth = Mouth::Shout;
              p.hairSwing = -0.3;
              p.skirtSwing = -0.2;
              // The glow goes behind the figure and the orb in front of it, both at the same
              // point, so the hands appear lit from behind while holding the orb.
              Glow(cr, {20, 22}, 20, Hex(0xd0a0ff, 0.8));
              DrawFigure(cr, s, p);
              DrawOrb(cr, {20, 22}, 7.5, Hex(0xf0e0ff));
            }));
    Canvas big(64, 64);
    // A radius of 30 in a 64 px canvas leaves 2 px all round, so the glow is not cut off at the
    // edge.
    Glow(big.cr(), {32, 32}, 30, Hex(0xa028ff, 0.5));
    DrawOrb(big.cr(), {32, 32}, 15, Hex(0xa028ff));
    out.Png(d + "ookii_tama.png", big);
    // One cell per colour, with the same index OrbHalo uses; the two must keep the same order for
    // a fired orb to match the one in the ring.
    out.Png(d + "5tama.png", *MakeSheet(5, 32, 32, [](cairo_t* cr, int i) {
              DrawOrb(cr, {16, 16}, 8.5, OrbColor(i));
            }));
  }
  // The boss status bar, drawn at (422, 40); the gauge fills x 425..578 and
  // y 42..58 of the screen, that is 3..156 and 2..18 here.
  {
    Canvas c(214, 21);
    cairo_t* cr = c.cr();
    PathRoundRect(cr, 0.5, 0.5, 213, 20, 4);
    SetColor(cr, Hex(0x28101e));
    cairo_fill(cr);
    // The dark recess behind the gauge. Its 16 px height equals that of the tile Gauge makes, so
    // the two must change together.
    cairo_rectangle(cr, 3, 2, 153, 16);
    SetColor(cr, Hex(0x0a0408));
    cairo_fill(cr);
    // The border is 1.2 px wide around a line at 1, so it ends at 1.6 and stays clear of the
    // recess, which starts at x 3 and y 2.
    PathRoundRect(cr, 1, 1, 212, 19, 4);
    SetColor(cr, Hex(0xff7ab8));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    TextStyle t;
    t.size = 14;
    t.bold = true;
    t.italic = true;
    t.fill = Hex(0xffe0f0);
    t.gradient = true;
    t.fillBottom = Hex(0xff60a0);
    t.outline = Hex(0x300818);
    t.outlineWidth = 1.6;
    t.letterSpacing = 1;
    // Centred in the space right of the gauge: halfway between 156 and 214 is 185, and 10.5 is
    // half the bar's height.
    DrawTextCentered(cr, "BOSS", t, 185, 10.5);
    out.Png("dat/img/stage1/boss_status/boss_status.png", c);
  }
  out.Png("dat/img/stage1/boss_status/boss_tairyoku.png", *Gauge(0xffd0f0, 0xff4a9a, 0x8a1050));
}

}  // namespace content
