// The splash, the title backdrop and its buttons, the game-over and ending
// pictures, and the dialogue text box.
#include <cmath>
#include <memory>
#include <string>

#include "content/characters.h"
#include "content/families.h"
#include "content/rng.h"

namespace content {

namespace {

const char* kTitle = "フルペルネにしてやんよ！";

// Paints the whole surface, with stop positions running from 0 at the top to 1 at height h. The
// context holds its own reference to the pattern, so destroying it here is fine, but it stays the
// current source until the next drawing step sets a colour.
void VerticalGradient(cairo_t* cr, double h,
                      std::initializer_list<std::pair<double, uint32_t>> stops) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  for (auto [t, c] : stops) {
    Rgb k = Hex(c);
    cairo_pattern_add_color_stop_rgb(g, t, k.r, k.g, k.b);
  }
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
}

// Each star takes four numbers from one sequence, so an extra draw inside the loop would move
// every star after it.
void Stars(cairo_t* cr, int n, double w, double h, uint64_t seed) {
  Rng rng(seed);
  for (int i = 0; i < n; ++i) {
    PathCircle(cr, {rng.Range(0, w), rng.Range(0, h)}, rng.Range(0.5, 1.5));
    SetColor(cr, Hex(0xffffff, rng.Range(0.3, 0.9)));
    cairo_fill(cr);
  }
}

// A character drawn big, from her sprite rig.
void BigFigure(cairo_t* cr, const Style& s, const Pose& p, Point at, double scale) {
  // The last transform applies first to the drawn points: rig point (48, 96) moves to the origin,
  // is scaled, then lands on at. With at (470, 470) and scale 3.6, rig point (48, 93) lands at
  // (470, 459.2). The save and restore keep this scale from reaching later drawing.
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -48, -96);
  DrawFigure(cr, s, p);
  cairo_restore(cr);
}

// The outline grows with the text: size 46 gets 4.6. Since the gradient is on, a caller that wants
// other colours has to set both fill and fillBottom, or the lower part stays orange.
TextStyle TitleStyle(double size) {
  TextStyle t;
  t.size = size;
  t.bold = true;
  t.fill = Hex(0xfffbe0);
  t.gradient = true;
  t.fillBottom = Hex(0xff6a1a);
  t.outline = Hex(0x3a0a10);
  t.outlineWidth = size / 10;
  return t;
}

// Both states share one canvas size and label position, so swapping the pictures does not shift
// the button. The 8-pixel margin leaves room for the border and glow, and a radius of 21, half the
// height of 42, makes the ends round.
std::unique_ptr<Canvas> Button(const std::string& label, bool on) {
  auto c = std::make_unique<Canvas>(220, 58);
  cairo_t* cr = c->cr();
  if (on) Glow(cr, {110, 29}, 110, Hex(0xff9a30, 0.55));
  PathRoundRect(cr, 8, 8, 204, 42, 21);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 8, 0, 50);
  if (on) {
    cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.62, 0.25, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.78, 0.16, 0.12, 0.95);
  } else {
    cairo_pattern_add_color_stop_rgba(g, 0, 0.22, 0.16, 0.32, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.08, 0.05, 0.14, 0.85);
  }
  cairo_set_source(cr, g);
  // Preserving the path lets the stroke below trace the same outline without building it again.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColor(cr, on ? Hex(0xfff0c0) : Hex(0xc8a870));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  TextStyle t;
  t.size = 26;
  t.bold = true;
  t.fill = on ? Hex(0xffffff) : Hex(0xe8dcc8);
  t.outline = on ? Hex(0x6a1408) : Hex(0x100818);
  t.outlineWidth = 2.5;
  t.letterSpacing = 4;
  DrawTextCentered(cr, label, t, 110, 29);
  if (on) {
    // The flames mirror each other, 82 pixels either side of the centre at x = 110, and come after
    // the label so that they lie on top where they meet.
    DrawFlame(cr, {28, 38}, {0, -1}, 20, 12);
    DrawFlame(cr, {192, 38}, {0, -1}, 20, 12);
  }
  return c;
}

}  // namespace

// Each picture has its own block and Canvas, so no drawing state carries over and its surface is
// released before the next begins. Within a block, order is depth: later shapes cover earlier
// ones.
void WriteScreenArt(Output& out) {
  const std::string d = "dat/img/title/";
  {  // Splash: the makers' emblem.
    Canvas c(640, 480);
    cairo_t* cr = c.cr();
    VerticalGradient(cr, 480, {{0, 0x0c0812}, {1, 0x1c0e16}});
    Glow(cr, {320, 200}, 150, Hex(0xff6a20, 0.35));
    DrawFlame(cr, {320, 260}, {0, -1}, 130, 90);
    TextStyle t = TitleStyle(44);
    t.letterSpacing = 8;
    DrawTextCentered(cr, "ほむら工房", t, 320, 320);
    TextStyle sub;
    sub.size = 18;
    sub.fill = Hex(0xe8d8c8);
    sub.letterSpacing = 6;
    DrawTextCentered(cr, "HOMURA WORKS  presents", sub, 320, 370);
    out.Png(d + "quenta.png", c);
  }
  {  // Title backdrop: dusk over the hills, the heroine, the title.
    Canvas c(640, 480);
    cairo_t* cr = c.cr();
    VerticalGradient(cr, 480, {{0, 0x1a1450}, {0.45, 0x7a3a8a}, {0.75, 0xff8a5a}, {1, 0xffd08a}});
    // Stars stay in the top 200 rows, within the darker purple part of the gradient, which reaches
    // its second stop at 0.45 * 480 = 216. Drawing them first lets the pale disc hide those behind
    // it.
    Stars(cr, 90, 640, 200, 5);
    Glow(cr, {520, 120}, 120, Hex(0xfff0c0, 0.4));
    PathCircle(cr, {520, 120}, 46);
    SetColor(cr, Hex(0xfff6dc));
    cairo_fill(cr);
    // Both ridges draw from this one generator. The far ridge takes 17 numbers, for x from 0 to
    // 640, and the near one continues from there, so changing the far step also reshapes the near
    // ridge.
    Rng rng(9);
    cairo_move_to(cr, 0, 420);
    for (double x = 0; x <= 660; x += 40) cairo_line_to(cr, x, 390 - rng.Range(0, 50));
    cairo_line_to(cr, 640, 480);
    cairo_line_to(cr, 0, 480);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x3a1a48));
    cairo_fill(cr);
    cairo_move_to(cr, 0, 450);
    // The limit lies past the 640-pixel edge on purpose: steps of 30 would otherwise end at 630
    // and leave a sloping gap at the right. Heights here are 415 to 440, below the far ridge's 340
    // to 390, so both remain visible.
    for (double x = 0; x <= 660; x += 30) cairo_line_to(cr, x, 440 - rng.Range(0, 25));
    cairo_line_to(cr, 640, 480);
    cairo_line_to(cr, 0, 480);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x24102e));
    cairo_fill(cr);
    // The heroine, big, on the right (the menu sits on the left).
    Pose hero;
    hero.lean = 0.05;
    hero.armFront = {1.3, 0.6};
    hero.armBack = {-0.3, 1.4};
    hero.front = Held::BigFlame;
    hero.frontAngle = -1.2;
    hero.back = Held::Fist;
    hero.legFront = {0.3, -0.2};
    hero.legBack = {-0.25, -0.05};
    hero.mouth = Mouth::Grin;
    hero.hairSwing = 0.45;
    hero.skirtSwing = 0.3;
    // Grounded works from the pose it is given, so the limbs and lean have to be set before this
    // call.
    hero = Grounded(hero, 93);
    Glow(cr, {470, 330}, 170, Hex(0xff7a20, 0.35));
    BigFigure(cr, PeluneStyle(), hero, {470, 470}, 3.6);
    // Title.
    TextStyle t = TitleStyle(46);
    // The title and its glow come after the heroine, so she cannot cover the text.
    Glow(cr, {320, 90}, 260, Hex(0xff5a10, 0.25));
    DrawTextCentered(cr, kTitle, t, 320, 86);
    TextStyle sub = TitleStyle(20);
    sub.fill = Hex(0xffffff);
    sub.fillBottom = Hex(0xffd0a0);
    sub.outlineWidth = 2;
    sub.letterSpacing = 10;
    DrawTextCentered(cr, "FULL  PELUNE", sub, 320, 140);
    out.Png(d + "start_back.png", c);
  }
  out.Png(d + "start_bottan.png", *Button("はじめる", false));
  out.Png(d + "start_bottan_on.png", *Button("はじめる", true));
  out.Png(d + "end_bottan.png", *Button("おわる", false));
  out.Png(d + "end_bottan_on.png", *Button("おわる", true));
  {  // Game over.
    Canvas c(640, 480);
    cairo_t* cr = c.cr();
    VerticalGradient(cr, 480, {{0, 0x080408}, {1, 0x3a0810}});
    Pose down;
    down.lean = 0.5;
    down.headTilt = 0.4;
    down.armFront = {0.3, 0.2};
    down.armBack = {-0.2, 0.3};
    down.legFront = {1.5, -2.2};
    down.legBack = {1.3, -2.3};
    down.eyes = Eyes::Hurt;
    down.mouth = Mouth::Open;
    down.hairSwing = -0.2;
    down = Grounded(down, 93);
    BigFigure(cr, PeluneStyle(), down, {320, 440}, 2.4);
    // This 35% tint darkens the backdrop and the figure together; the text is drawn afterwards to
    // keep its full brightness.
    cairo_rectangle(cr, 0, 0, 640, 480);
    SetColor(cr, Hex(0x200010, 0.35));
    cairo_fill(cr);
    TextStyle t = TitleStyle(64);
    t.fill = Hex(0xffd0d0);
    t.fillBottom = Hex(0xc01020);
    t.letterSpacing = 6;
    DrawTextCentered(cr, "GAME OVER", t, 320, 120);
    TextStyle sub;
    sub.size = 22;
    sub.fill = Hex(0xf0c0c0);
    sub.letterSpacing = 8;
    DrawTextCentered(cr, "ゲームオーバー", sub, 320, 180);
    out.Png(d + "gameover.png", c);
  }
  {  // Ending: the whole cast under a warm sky.
    Canvas c(640, 480);
    cairo_t* cr = c.cr();
    VerticalGradient(cr, 480, {{0, 0x3a5ab8}, {0.5, 0xffb088}, {1, 0xffe6b0}});
    Glow(cr, {320, 330}, 220, Hex(0xfff4d0, 0.7));
    // The grass goes over the lower part of the glow, so the light appears to rise from behind the
    // horizon at y = 400.
    cairo_rectangle(cr, 0, 400, 640, 80);
    SetColor(cr, Hex(0x5aa050));
    cairo_fill(cr);
    struct Member {
      Style style;
      double x;
    };
    // Places are 105 pixels apart and centred on 320. Array order is also drawing order, so where
    // two figures overlap, the later one is in front.
    const Member cast[] = {{SaruneStyle(), 110},
                           {PomiStyle(), 215},
                           {PeluneStyle(), 320},
                           {OlvadeStyle(), 425},
                           {YumeliStyle(), 530}};
    for (const Member& m : cast) {
      Pose p;
      p.armFront = {0.4, 0.6};
      p.armBack = {2.7, 0.3};
      p.eyes = Eyes::Closed;
      p.mouth = Mouth::Grin;
      p.hairSwing = 0.2;
      p = Grounded(p, 93);
      BigFigure(cr, m.style, p, {m.x, 425}, 1.9);
    }
    TextStyle t = TitleStyle(60);
    t.letterSpacing = 10;
    DrawTextCentered(cr, "おしまい", t, 320, 90);
    TextStyle sub;
    sub.size = 20;
    sub.bold = true;
    sub.fill = Hex(0xffffff);
    sub.outline = Hex(0x5a2a10);
    sub.outlineWidth = 2;
    DrawTextCentered(cr, "Thank you for playing!", sub, 320, 150);
    out.Png(d + "fin.png", c);
  }
  {  // Dialogue text box, stretched to 560 x 100 and drawn translucent.
    Canvas c(560, 100);
    cairo_t* cr = c.cr();
    // The 2-pixel inset keeps the 3-pixel border on the canvas: it reaches 1.5 pixels beyond the
    // path, to 0.5 from the edge.
    PathRoundRect(cr, 2, 2, 556, 96, 12);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 100);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.10, 0.10, 0.26);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.03, 0.03, 0.10);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColor(cr, Hex(0xf0d090));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    PathRoundRect(cr, 7, 7, 546, 86, 9);
    SetColor(cr, Hex(0xf0d090, 0.45));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The previous stroke cleared the path but left the line width at 1, which this divider
    // reuses.
    cairo_move_to(cr, 12, 28);
    cairo_line_to(cr, 200, 28);
    SetColor(cr, Hex(0xf0d090, 0.5));
    cairo_stroke(cr);
    out.Png("dat/img/adv/adv_textbox.png", c);
  }
}

}  // namespace content
