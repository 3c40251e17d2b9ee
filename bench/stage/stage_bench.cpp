// What a side-stage frame's backdrop costs: the background picture and a
// full screen of 80 x 80 tiles through DrawStageBackground, headless.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "stage/stage_flow.h"
#include "state/stage.h"
#include "world/stage_files.h"

namespace {

// Writes a patterned picture to the folder and returns the handle from loading it, so the platform
// must already be running.
int SavedPicture(const std::filesystem::path& folder, const std::string& name, int width,
                 int height, uint32_t base) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Opaque blocks with a see-through corner, like slope tiles.
      const bool clear = x + y < width / 3;
      // For an 80-pixel tile the clear part is the top left triangle where x + y is below 26. The
      // pattern flips just the low six bits, so blue varies while the base's alpha stays intact.
      pixels[static_cast<size_t>(y) * width + x] =
          clear ? 0 : base ^ static_cast<uint32_t>((x * 7 + y * 13) & 0x3F);
    }
  }
  const std::string path = (folder / name).string();
  platform::SavePixelsAsPng(path.c_str(), width, height, pixels.data());
  return platform::LoadImage(path.c_str());
}

void BM_DrawStageBackgroundFullScreenOfTiles(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "pelune-stage-bench";
  std::filesystem::create_directories(folder);
  platform::SelectBackend(platform::Backend::Headless);
  if (platform::InitPlatform() != 0) {
    state.SkipWithError("no headless platform");
    return;
  }
  StageBackground = SavedPicture(folder, "back.png", 1024, 768, 0xFF203040);
  for (int i = 0; i < kTileImages; ++i) {
    TileImages[i] = SavedPicture(folder, "tile" + std::to_string(i) + ".png", 80, 80,
                                 0xFF000000u | static_cast<uint32_t>(i * 0x0F0A05));
  }
  for (int r = 0; r < kTileRows; ++r) {
    // Neighbouring cells get different picture numbers, so the draw keeps switching images as it
    // crosses the grid.
    for (int c = 0; c < kTileColumns; ++c) TileGrid[r][c] = (r + c) % kTileImages;
  }
  MapWidth = 20480;
  MapHeight = 1440;
  // A camera between tiles: 9 x 7 tiles reach into the screen.
  CameraX = 9000.5;
  // On a 640 x 480 screen the view spans 500.25 to 980.25, touching rows 6 to 12, and 9000.5 to
  // 9640.5 across, touching columns 112 to 120.
  CameraY = 500.25;
  for (auto _ : state) {
    platform::ClearScreen();
    DrawStageBackground();
    platform::PresentFrame();
  }
  platform::EndPlatform();
  // These handles are globals that outlive the platform session, so they are reset once it has
  // ended.
  StageBackground = 0;
  for (int& t : TileImages) t = 0;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_DrawStageBackgroundFullScreenOfTiles)->Unit(benchmark::kMicrosecond);

}  // namespace
