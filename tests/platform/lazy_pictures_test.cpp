// Pictures are only measured when loaded and decoded at their first draw:
// deleted before it, broken inside, or loaded twice.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform_fixture.h"

namespace {

class LazyPictures : public platform_test::HeadlessTest {};

TEST_F(LazyPictures, DeletedBeforeTheirFirstDrawOrBrokenInside) {
  std::vector<uint32_t> pixels(32 * 16, platform_test::Argb(255, 200, 40, 10));
  ASSERT_EQ(platform::SavePixelsAsPng("red.png", 32, 16, pixels.data()), 0);
  std::vector<int> images;
  for (int i = 0; i < 20; ++i) images.push_back(platform::LoadImage("red.png"));
  for (int i = 0; i < 20; i += 2) platform::DeleteImage(images[i]);
  // A sane header and chunks that fit, but picture data that does not
  // decode: a valid handle, and the failure is met at the first draw.
  std::string bytes = ReadFile("red.png");
  bytes[bytes.size() / 2] ^= 0x55;
  WriteFile("broken.png", bytes);
  const int broken = platform::LoadImage("broken.png");
  ASSERT_GT(broken, 0);
  for (int i = 1; i < 20; i += 2) {
    platform::ClearScreen();
    platform::DrawImage(0, 0, images[i], 0);
    EXPECT_EQ(Pixel(5, 5), platform_test::Argb(255, 200, 40, 10)) << i;
  }
  platform::DrawImage(0, 0, broken, 0);
  EXPECT_NE(ReadFile("Log.txt").find("cannot load image broken.png"), std::string::npos);
}

// A file loaded again while its picture is in use is shared, not decoded and
// kept twice; a picture drawn into is the loader's own.
TEST_F(LazyPictures, AFileLoadedTwiceIsSharedUntilDrawnInto) {
  const uint32_t red = platform_test::Argb(255, 200, 40, 10);
  const uint32_t blue = platform_test::Argb(255, 10, 40, 200);
  std::vector<uint32_t> pixels(32 * 16, red);
  ASSERT_EQ(platform::SavePixelsAsPng("a.png", 32, 16, pixels.data()), 0);
  const int first = platform::LoadImage("a.png");
  const int second = platform::LoadImage("a.png");
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  ASSERT_NE(first, second);
  platform::DrawImage(0, 0, first, 0);
  // The file changes on disk: the loads share what was read.
  pixels.assign(pixels.size(), blue);
  ASSERT_EQ(platform::SavePixelsAsPng("a.png", 32, 16, pixels.data()), 0);
  platform::DeleteImage(first);
  platform::ClearScreen();
  platform::DrawImage(0, 0, second, 0);
  EXPECT_EQ(Pixel(5, 5), red);
  // Drawn into, it is no longer shared: the next load reads the file.
  platform::ClearScreen();
  ASSERT_EQ(platform::CaptureScreen(0, 0, 32, 16, second), 0);
  const int third = platform::LoadImage("a.png");
  platform::DrawImage(100, 100, third, 0);
  EXPECT_EQ(Pixel(105, 105), blue);
  platform::DrawImage(200, 200, second, 0);
  EXPECT_EQ(Pixel(205, 205), platform_test::Argb(255, 0, 0, 0));
}

// A picture whose last handle is deleted is kept for a later load of the
// same file, up to a budget (16 MB), the oldest going first.
TEST_F(LazyPictures, DeletedPicturesAreKeptForTheNextLoadWithinABudget) {
  const uint32_t red = platform_test::Argb(255, 200, 40, 10);
  const uint32_t blue = platform_test::Argb(255, 10, 40, 200);
  // Five 4 MB pictures: the fifth pushes the first out.
  constexpr int kSide = 1024;
  std::vector<uint32_t> pixels(kSide * kSide, red);
  for (int i = 0; i < 5; ++i) {
    const std::string name = "big" + std::to_string(i) + ".png";
    ASSERT_EQ(platform::SavePixelsAsPng(name.c_str(), kSide, kSide, pixels.data()), 0);
    const int image = platform::LoadImage(name.c_str());
    platform::DrawImage(0, 0, image, 0);
    platform::DeleteImage(image);
  }
  pixels.assign(pixels.size(), blue);
  for (int i = 0; i < 5; ++i) {
    const std::string name = "big" + std::to_string(i) + ".png";
    ASSERT_EQ(platform::SavePixelsAsPng(name.c_str(), kSide, kSide, pixels.data()), 0);
  }
  // Reloaded newest first, so that each reload finds what is kept as it was.
  for (int i = 4; i >= 0; --i) {
    const std::string name = "big" + std::to_string(i) + ".png";
    const int image = platform::LoadImage(name.c_str());
    platform::ClearScreen();
    platform::DrawImage(0, 0, image, 0);
    EXPECT_EQ(Pixel(5, 5), i == 0 ? blue : red) << name;
  }
}

}  // namespace
