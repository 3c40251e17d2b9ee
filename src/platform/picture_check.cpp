#include "platform/picture_check.h"

#include <cstdio>
#include <cstring>

namespace platform::internal {

namespace {

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

unsigned long BigEndian32(const unsigned char* at) {
  return (static_cast<unsigned long>(at[0]) << 24) | (static_cast<unsigned long>(at[1]) << 16) |
         (static_cast<unsigned long>(at[2]) << 8) | at[3];
}

}  // namespace

PictureKind PictureKindOf(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return PictureKind::Other;
  unsigned char head[8] = {};
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  if (got == sizeof head && std::memcmp(head, kSignature, 8) == 0) return PictureKind::Png;
  if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return PictureKind::Jpeg;
  return PictureKind::Other;
}

bool PngChunksFit(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return true;  // the decoder says it is missing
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
    const unsigned long length = BigEndian32(chunk);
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

bool PngHeaderSize(const char* path, int* width, int* height) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  unsigned char head[24] = {};
  const bool whole = std::fread(head, 1, sizeof head, file) == sizeof head;
  std::fclose(file);
  if (!whole || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
    return false;
  const unsigned long w = BigEndian32(head + 16);
  const unsigned long h = BigEndian32(head + 20);
  constexpr unsigned long kLargest = 8192;
  if (w == 0 || h == 0 || w > kLargest || h > kLargest) return false;
  if (!PngChunksFit(path)) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

}  // namespace platform::internal
