// The shooting stage loads its pictures each time a game reaches it; the
// set of an earlier game is let go first so that the sets do not pile up.
#pragma once

#include "platform/platform.h"

namespace shooter_images {

inline void Release(int& handle) {
  if (handle > 0) platform::DeleteImage(handle);
  handle = 0;
}

inline void Reload(int& handle, const char* path) {
  Release(handle);
  handle = platform::LoadImage(path);
}

// A row of N square cells of `size` pixels.
template <int N>
void ReloadCells(int (&cells)[N], const char* path, int size) {
  for (int& cell : cells) Release(cell);
  platform::LoadImageCells(path, N, N, 1, size, size, cells);
}

}  // namespace shooter_images
