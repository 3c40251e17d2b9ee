/*
 * Draws one-row sheets by calling a callback per cell, left to right; FigureSheet supplies one
 * that draws the matching pose.
 */
#include "content/sheet.h"

namespace content {

std::unique_ptr<Canvas> MakeSheet(int cells, int cellW, int cellH,
                                  const std::function<void(cairo_t*, int)>& draw) {
  auto sheet = std::make_unique<Canvas>(cells * cellW, cellH);
  cairo_t* cr = sheet->cr();
  for (int i = 0; i < cells; ++i) {
    cairo_save(cr);
    // Set before the shift, in sheet coordinates: cell 2 at width 96 clips to x 192..288.
    cairo_rectangle(cr, i * cellW, 0, cellW, cellH);
    cairo_clip(cr);
    cairo_translate(cr, i * cellW, 0);
    draw(cr, i);
    // Clips only intersect, so without this later cells would come out empty.
    cairo_restore(cr);
  }
  return sheet;
}

std::unique_ptr<Canvas> FigureSheet(const Style& style, int cellW, int cellH,
                                    const std::vector<Pose>& poses) {
  return MakeSheet(int(poses.size()), cellW, cellH,
                   [&](cairo_t* cr, int i) { DrawFigure(cr, style, poses[size_t(i)]); });
}

}  // namespace content
