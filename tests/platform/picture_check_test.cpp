// PNG files that are cut or whose chunk lengths run past the end are refused
// before the decoder reads past the end of the file (SDL_image's reader does
// not notice, and libpng can go on reading the same bytes for ever).
#include "platform/picture_check.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform_fixture.h"

namespace {

class PictureCheck : public platform_test::HeadlessTest {
 protected:
  // A 24 x 24 picture as the platform writes it.
  static std::string WholePng() {
    std::vector<uint32_t> pixels(24 * 24, 0xFF336699u);
    EXPECT_EQ(platform::SavePixelsAsPng("whole.png", 24, 24, pixels.data()), 0);
    return ReadFile("whole.png");
  }

  // The offset of the first chunk of the given type.
  static size_t ChunkAt(const std::string& png, const std::string& type) {
    return png.find(type) - 4;
  }
};

TEST_F(PictureCheck, CutOrOverlongPngsAreRefusedAndTheRestLoads) {
  const std::string png = WholePng();
  ASSERT_GT(png.size(), 60u);
  const size_t idat = ChunkAt(png, "IDAT");
  const size_t iend = ChunkAt(png, "IEND");
  // A chunk length that claims more than the file holds.
  std::string overlong = png;
  overlong[idat] = '\x7f';
  // An ancillary chunk with a bad CRC before the picture data, as a fuzzer
  // found: fine while its length fits.
  const std::string bkgd = std::string("\0\0\0\x06", 4) + "bKGD" + std::string(6, '\0') + "XXXX";
  std::string badCrc = png;
  badCrc.insert(idat, bkgd);
  std::string badCrcOverlong = badCrc;
  badCrcOverlong[idat + 3] = '\x60';

  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
  };
  const Case cases[] = {
      {"whole", png, true},
      {"a third", png.substr(0, png.size() / 3), false},
      {"without IEND", png.substr(0, iend), false},
      {"one byte short", png.substr(0, png.size() - 1), false},
      {"only the signature", png.substr(0, 8), false},
      {"overlong IDAT", overlong, false},
      {"bKGD with a bad CRC", badCrc, true},
      {"overlong bKGD with a bad CRC", badCrcOverlong, false},
      {"not a PNG", "GIF89a and then some bytes", false},
  };
  for (const Case& c : cases) {
    WriteFile("p.png", c.bytes);
    const bool isPng = c.bytes.compare(0, 4, "\x89PNG") == 0;
    EXPECT_EQ(platform::internal::PngChunksFit("p.png"), c.loads || !isPng) << c.name;
    const int image = platform::LoadImage("p.png");
    EXPECT_EQ(image > 0, c.loads) << c.name;
    if (image > 0) platform::DeleteImage(image);
  }
  EXPECT_TRUE(platform::internal::PngChunksFit("missing.png"));
}

// The game's pictures are PNG and JPEG; SDL_image would decode other formats
// by their first bytes too, with readers that trust the sizes in the file.
TEST_F(PictureCheck, OnlyPngAndJpegAreDecoded) {
  WriteFile("p.png", WholePng());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, 0xFF808040u);
  ASSERT_EQ(IMG_SaveJPG(surface, "p.jpg", 90), 0);
  ASSERT_EQ(SDL_SaveBMP(surface, "p.bmp"), 0);  // SDL itself reads BMP
  SDL_FreeSurface(surface);
  // A GIMP header with garbage after it: SDL_image's reader asked for a
  // block of petabytes.
  WriteFile("p.xcf", "gimp xcf x" + std::string(80, '\x07'));
  WriteFile("p.gif", "GIF89a\x10\0\x08\0\0\0\0;");

  using platform::internal::PictureKind;
  struct Case {
    const char* path;
    PictureKind kind;
    bool loads;
  };
  const Case cases[] = {
      {"p.png", PictureKind::Png, true},    {"p.jpg", PictureKind::Jpeg, true},
      {"p.bmp", PictureKind::Other, false}, {"p.xcf", PictureKind::Other, false},
      {"p.gif", PictureKind::Other, false}, {"missing.png", PictureKind::Other, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::internal::PictureKindOf(c.path), c.kind) << c.path;
    const int image = platform::LoadImage(c.path);
    EXPECT_EQ(image > 0, c.loads) << c.path;
    if (image > 0) {
      int width = 0, height = 0;
      platform::GetImageSize(image, &width, &height);
      EXPECT_EQ(width, c.kind == PictureKind::Png ? 24 : 16) << c.path;
      platform::DeleteImage(image);
    }
  }
  const std::string log = ReadFile("Log.txt");
  EXPECT_NE(log.find("p.bmp: not a PNG or JPEG picture"), std::string::npos) << log;
}

}  // namespace

// A JPEG's size is read from its frame header, past the segments before it,
// so that it too can be decoded at its first draw.
TEST_F(PictureCheck, JpegSizeComesFromTheFrameHeader) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 24, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, 0xFF204080u);
  ASSERT_EQ(IMG_SaveJPG(surface, "whole.jpg", 90), 0);
  SDL_FreeSurface(surface);
  const std::string jpeg = ReadFile("whole.jpg");
  const size_t sof = jpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  // A comment segment in front of the frame header, with fill bytes.
  const std::string comment = std::string("\xFF\xFF\xFE\0\x07", 5) + "hello";
  std::string commented = jpeg;
  commented.insert(2, comment);
  std::string zeroWide = jpeg;
  zeroWide[sof + 7] = 0;
  zeroWide[sof + 8] = 0;
  // A small file that claims 20000 x 20000 pixels: the decoder would fill
  // gigabytes for it.
  std::string huge = jpeg;
  huge[sof + 5] = huge[sof + 7] = '\x4e';
  huge[sof + 6] = huge[sof + 8] = '\x20';
  std::string overlong = jpeg;  // the first segment's length runs past the end
  overlong[4] = '\x7f';

  struct Case {
    const char* name;
    std::string bytes;
    bool sized;  // the header gives 40 x 24
    bool loads;
  };
  const Case cases[] = {
      {"whole", jpeg, true, true},
      {"a comment and fill bytes first", commented, true, true},
      {"cut before the frame header", jpeg.substr(0, sof), false, false},
      {"cut after the frame header", jpeg.substr(0, sof + 20), true, true},
      {"zero wide", zeroWide, false, false},
      {"twenty thousand a side", huge, false, false},
      {"a length past the end", overlong, false, false},
      {"only the start marker", jpeg.substr(0, 2), false, false},
  };
  for (const Case& c : cases) {
    WriteFile("p.jpg", c.bytes);
    int width = 0, height = 0;
    EXPECT_EQ(platform::internal::JpegHeaderSize("p.jpg", &width, &height), c.sized) << c.name;
    if (c.sized) {
      EXPECT_EQ(width, 40) << c.name;
      EXPECT_EQ(height, 24) << c.name;
    }
    const int image = platform::LoadImage("p.jpg");
    EXPECT_EQ(image > 0, c.loads) << c.name;
    if (image > 0) platform::DeleteImage(image);
  }
  const std::string log = ReadFile("Log.txt");
  EXPECT_NE(log.find("p.jpg: its header gives no size of 1 to 8192 pixels a side"),
            std::string::npos)
      << log;
}
