// A look at a picture file before the decoders get it.
#pragma once

namespace platform::internal {

enum class PictureKind { Png, Jpeg, Other };

// What a file's first bytes say it is. The game's pictures are PNG or JPEG;
// anything else (or a missing file) is Other.
PictureKind PictureKindOf(const char* path);

// False for a PNG file whose chunks run past the end of the file or that
// ends before its IEND chunk. SDL_image's PNG reader does not notice a read
// past the end of the file, so libpng goes on reading what its buffer last
// held: a cut file or a broken chunk length can keep it reading the same
// chunk for ever. Any other file (JPEG, not a picture) is left to the
// decoders and gives true.
bool PngChunksFit(const char* path);

// The size a PNG file's header gives, when the file is a PNG whose header is
// whole and sane (sides 1..8192) and whose chunks fit; false for anything
// else, which is left to the decoders.
bool PngHeaderSize(const char* path, int* width, int* height);

// The size a JPEG file's frame header gives, when the file is a JPEG whose
// segments up to that header are whole and whose sides are sane (1..8192);
// false for anything else, which is left to the decoders.
bool JpegHeaderSize(const char* path, int* width, int* height);

}  // namespace platform::internal
