/*
 * Reads just enough of a picture file, through plain stdio, to tell its kind, its size and whether
 * a PNG's chunks are whole. Each check opens the path itself and closes it before returning, so
 * the checks share no state and need no order between them. The PNG size check reads the fixed
 * header first and then walks the chunks; the JPEG one steps from segment to segment until a frame
 * header turns up. Sizes are written to the caller only on success.
 */
#include "platform/picture_check.h"

#include <cstdio>
#include <cstring>

namespace platform::internal {

namespace {

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

constexpr unsigned long kLargestSide = 8192;

unsigned long BigEndian16(const unsigned char* at) {
  return (static_cast<unsigned long>(at[0]) << 8) | at[1];
}

// The casts come before the shifts: a first byte of 0x80 or more, shifted by 24 as an int, would
// not fit. Bytes 00 00 02 80 give 640.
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
  // Three bytes settle a JPEG, so a file too short for the PNG signature can still match here.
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
  // 12 bytes is the smallest chunk: length, type and CRC around no data.
  while (at + 12 <= size) {
    unsigned char chunk[8] = {};
    if (std::fseek(file, at, SEEK_SET) != 0 || std::fread(chunk, 1, 8, file) != 8) break;
    // The length is compared with what is left, which the loop condition keeps from going
    // negative, rather than added to the position first. With size 100 and a chunk at 33, up to 55
    // data bytes pass.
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
  if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide) return false;
  // PngChunksFit also gives true for files that are not PNG, so the signature must be checked
  // before this.
  if (!PngChunksFit(path)) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

bool JpegHeaderSize(const char* path, int* width, int* height) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  bool found = false;
  unsigned char start[2] = {};
  if (std::fread(start, 1, 2, file) == 2 && start[0] == 0xFF && start[1] == 0xD8) {
    // Segments one after the other: 0xFF, the marker (after any fill bytes
    // 0xFF), then for all but the stand-alone markers a big-endian length
    // that counts itself. The frame header (SOF0..SOF15 but for the table
    // markers DHT, JPG and DAC) holds the precision, the height, the width.
    for (;;) {
      int c = std::fgetc(file);
      if (c != 0xFF) break;
      while (c == 0xFF) c = std::fgetc(file);
      if (c == EOF) break;
      const int marker = c;
      // These markers carry no length; reading one would swallow the next marker.
      if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
      if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) break;  // no frame header first
      unsigned char length[2] = {};
      // A length below 2 would make the rest negative and seek backwards.
      if (std::fread(length, 1, 2, file) != 2 || BigEndian16(length) < 2) break;
      const long rest = static_cast<long>(BigEndian16(length)) - 2;
      const bool frame =
          marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (!frame) {
        // Seeking past the end can succeed; the next fgetc then gives EOF and ends the loop.
        if (std::fseek(file, rest, SEEK_CUR) != 0) break;
        continue;
      }
      unsigned char header[5] = {};
      if (rest < 5 || std::fread(header, 1, 5, file) != 5) break;
      // Byte 0 is the precision; height comes before width, unlike in PNG.
      const unsigned long h = BigEndian16(header + 1);
      const unsigned long w = BigEndian16(header + 3);
      if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide) break;
      *width = static_cast<int>(w);
      *height = static_cast<int>(h);
      found = true;
      break;
    }
  }
  std::fclose(file);
  return found;
}

}  // namespace platform::internal
