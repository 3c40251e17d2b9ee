// The worker that decodes pictures between their load and their first draw:
// every picture is decoded exactly once, by the worker or by whoever takes
// it first, and a picture given up or left at shutdown is freed.
#include "platform/picture_decoder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform_fixture.h"

namespace {

using platform::internal::DecodedPicture;

std::atomic<int> g_decodes{0};

// A stand-in decoder: a picture as wide as the number in its name, slow
// enough that the worker is often caught in the middle of one.
DecodedPicture SlowDecode(const std::string& path) {
  ++g_decodes;
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  DecodedPicture picture;
  const int width = std::stoi(path);
  if (width <= 0) {
    picture.error = "no pixels";
    return picture;
  }
  picture.argb = SDL_CreateRGBSurfaceWithFormat(0, width, 2, 32, SDL_PIXELFORMAT_ARGB8888);
  return picture;
}

class PictureDecoder : public ::testing::Test {
 protected:
  void SetUp() override { g_decodes = 0; }
  void TearDown() override { platform::internal::StopPictureDecoder(); }

  // The picture of a ticket: the worker's, or decoded here as the game does
  // when the worker has not got to it.
  static DecodedPicture Take(uint64_t ticket, const std::string& path, bool* byWorker = nullptr) {
    DecodedPicture picture;
    const bool taken = platform::internal::TakeDecodedPicture(ticket, &picture);
    if (byWorker != nullptr) *byWorker = taken;
    return taken ? picture : SlowDecode(path);
  }

  static void WaitForDecodes(int count) {
    for (int i = 0; i < 2000 && g_decodes < count; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

TEST_F(PictureDecoder, EachPictureIsDecodedOnceWhoeverGetsToItFirst) {
  std::vector<uint64_t> tickets;
  for (int i = 1; i <= 40; ++i) {
    tickets.push_back(platform::internal::QueuePictureDecode(std::to_string(i), SlowDecode));
  }
  // The worker starts with the newest. Taken oldest first: the first ones
  // before the worker reaches them, the last ones after it is done with them.
  WaitForDecodes(5);
  int byWorker = 0;
  for (int i = 1; i <= 40; ++i) {
    bool taken = false;
    DecodedPicture picture = Take(tickets[i - 1], std::to_string(i), &taken);
    byWorker += taken;
    ASSERT_NE(picture.argb, nullptr) << i;
    EXPECT_EQ(picture.argb->w, i);
    SDL_FreeSurface(picture.argb);
  }
  EXPECT_EQ(g_decodes, 40);
  EXPECT_GE(byWorker, 5);
  EXPECT_LT(byWorker, 40);
  // A ticket is used up by its taking.
  DecodedPicture again;
  EXPECT_FALSE(platform::internal::TakeDecodedPicture(tickets[39], &again));
}

TEST_F(PictureDecoder, AFailedDecodeGivesItsError) {
  const uint64_t ticket = platform::internal::QueuePictureDecode("0", SlowDecode);
  WaitForDecodes(1);
  DecodedPicture picture;
  ASSERT_TRUE(platform::internal::TakeDecodedPicture(ticket, &picture));
  EXPECT_EQ(picture.argb, nullptr);
  EXPECT_EQ(picture.error, "no pixels");
}

TEST_F(PictureDecoder, DroppedAndLeftOverPicturesAreNotDecodedTwiceOrKept) {
  std::vector<uint64_t> tickets;
  for (int i = 1; i <= 30; ++i) {
    tickets.push_back(platform::internal::QueuePictureDecode(std::to_string(i), SlowDecode));
  }
  // Dropped while queued, while being decoded, and once done.
  for (int i = 0; i < 30; i += 3) {
    platform::internal::DropPictureDecode(tickets[i]);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (int i = 0; i < 30; i += 3) {
    DecodedPicture picture;
    EXPECT_FALSE(platform::internal::TakeDecodedPicture(tickets[i], &picture)) << i;
  }
  // The rest are left to the shutdown, which waits for the worker.
  platform::internal::StopPictureDecoder();
  EXPECT_LE(g_decodes, 30);
  // And the worker starts again with the next picture.
  const int before = g_decodes;
  const uint64_t again = platform::internal::QueuePictureDecode("7", SlowDecode);
  WaitForDecodes(before + 1);
  DecodedPicture picture;
  ASSERT_TRUE(platform::internal::TakeDecodedPicture(again, &picture));
  ASSERT_NE(picture.argb, nullptr);
  EXPECT_EQ(picture.argb->w, 7);
  SDL_FreeSurface(picture.argb);
}

// Through the layer: pictures loaded and drawn at once, deleted before their
// first draw, or broken inside.
class LazyPictures : public platform_test::HeadlessTest {};

TEST_F(LazyPictures, DrawnDeletedOrBrokenBeforeTheWorkerIsDone) {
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

}  // namespace
