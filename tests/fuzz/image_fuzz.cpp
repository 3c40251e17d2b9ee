// libFuzzer target: pictures (PNG, JPEG or anything else) loaded through the
// platform layer as the game loads them, whole and cut into cells, then
// drawn into the headless back buffer. Whatever the bytes, a load either
// gives a handle that draws or fails with a log line.
#include <cstdlib>

#include "fuzz/fuzz_folder.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterScratchFolder({"dat/img"});
  platform::SelectBackend(platform::Backend::Headless);
  if (platform::InitPlatform() != 0) std::abort();
  std::atexit([] { platform::EndPlatform(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteBytes("dat/img/in.png", data, size);
  const int image = platform::LoadImage("dat/img/in.png");
  if (image > 0) {
    int w = 0, h = 0;
    if (platform::GetImageSize(image, &w, &h) != 0 || w <= 0 || h <= 0) std::abort();
    platform::DrawImage(10, 10, image, 1);
    platform::DrawImageRotated(320, 240, 1.5, 0.3, image, 1, 1);
    platform::DrawImagePart(0, 0, 1, 1, w, h, image, 0);
    platform::DeleteImage(image);
  }
  int cells[4];
  if (platform::LoadImageCells("dat/img/in.png", 4, 2, 2, 8, 8, cells) == 0) {
    for (int cell : cells) {
      if (cell <= 0) std::abort();
      platform::DrawImage(0, 0, cell, 1);
      platform::DeleteImage(cell);
    }
  } else {
    for (int cell : cells)
      if (cell != -1) std::abort();
  }
  platform::CloseLog();
  return 0;
}
