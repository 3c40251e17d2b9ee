// Sprite sheets: equal cells in one row, each drawn by a callback with the
// cell's own coordinates.
#pragma once

#include <functional>
#include <memory>

#include "content/canvas.h"
#include "content/figure.h"

namespace content {

std::unique_ptr<Canvas> MakeSheet(int cells, int cellW, int cellH,
                                  const std::function<void(cairo_t*, int)>& draw);

// A sheet of figure poses, one per cell.
std::unique_ptr<Canvas> FigureSheet(const Style& style, int cellW, int cellH,
                                    const std::vector<Pose>& poses);

}  // namespace content
