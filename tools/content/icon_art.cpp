// The desktop icons: Pelune's head and shoulders on a round badge, drawn at
// each size of the hicolor theme rather than scaled from one picture.
#include <cmath>
#include <string>

#include "content/characters.h"
#include "content/families.h"
#include "content/figure.h"

#ifndef PELUNE_APP_ID
#define PELUNE_APP_ID "io.github.pelune.Pelune"
#endif

namespace content {

void WriteIcons(Output& out) {
  for (int size : {32, 48, 64, 128, 256}) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    const double s = size / 96.0;
    cairo_save(cr);
    cairo_scale(cr, s, s);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 4, 0, 92);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.99, 0.80, 0.88);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.55, 0.42, 0.85);
    PathCircle(cr, {48, 48}, 45);
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    SetColor(cr, Hex(0x3a2450));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The figure, enlarged about its face and clipped to the badge.
    PathCircle(cr, {48, 48}, 43.5);
    cairo_clip(cr);
    cairo_translate(cr, 48, 54);
    cairo_scale(cr, 1.9, 1.9);
    cairo_translate(cr, -45, -34);
    Pose pose;
    pose.mouth = Mouth::Smile;
    pose.armFront = {0.5, 0.9};
    DrawFigure(cr, PeluneStyle(), pose);
    cairo_restore(cr);
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    out.Png("icons/hicolor/" + dim + "/apps/" PELUNE_APP_ID ".png", canvas);
  }
}

}  // namespace content
