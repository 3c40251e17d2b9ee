#include "platform/picture_check.h"

#include <cstdio>
#include <cstring>

namespace platform::internal {

bool PngChunksFit(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return true;  // the decoder says it is missing
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  unsigned char head[8] = {};
  if (std::fread(head, 1, 8, file) != 8 || std::memcmp(head, kSignature, 8) != 0) {
    std::fclose(file);
    return true;
  }
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  long at = 8;
  bool fits = false;
  while (at + 12 <= size) {
    unsigned char chunk[8] = {};
    if (std::fseek(file, at, SEEK_SET) != 0 || std::fread(chunk, 1, 8, file) != 8) break;
    const unsigned long length = (static_cast<unsigned long>(chunk[0]) << 24) | (chunk[1] << 16) |
                                 (chunk[2] << 8) | chunk[3];
    // Length, type, data and CRC.
    if (length > static_cast<unsigned long>(size - at - 12)) break;
    at += 12 + static_cast<long>(length);
    if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
      fits = true;
      break;
    }
  }
  std::fclose(file);
  return fits;
}

}  // namespace platform::internal
