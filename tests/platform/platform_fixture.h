// Helpers for the platform layer's tests: a scratch working directory, the
// headless back end, and pictures made on the fly.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform_test {

inline uint32_t Argb(int a, int r, int g, int b) {
  return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
         (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}
inline int Red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int Green(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int Blue(uint32_t p) { return static_cast<int>(p & 0xFF); }

// Runs each test in an empty directory of its own (data files and Log.txt
// are relative to the working directory).
class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "pelune-platform-XXXXXX");
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    dir_ = buffer.data();
    std::filesystem::current_path(dir_);
    // Log lines of this test go to this directory.
    platform::CloseLog();
  }

  void TearDown() override {
    platform::CloseLog();
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  static void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
  }

  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

// The headless back end, started fresh for every test with the default
// draw settings and a black back buffer.
class HeadlessTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    platform::SelectBackend(platform::Backend::Headless);
    ASSERT_EQ(platform::InitPlatform(), 0);
    ASSERT_EQ(platform::ClearScreen(), 0);
  }

  void TearDown() override {
    platform::SetBlendMode(platform::kBlendNone, 255);
    platform::SetDrawBrightness(255, 255, 255);
    platform::SetDrawFilter(0);
    platform::EndPlatform();
    ScratchDirTest::TearDown();
  }

  // The back buffer as it is now.
  const std::vector<uint32_t>& Screen() {
    screen_.assign(static_cast<size_t>(platform::kScreenWidth) * platform::kScreenHeight, 0);
    EXPECT_TRUE(platform::ReadBackBuffer(screen_.data()));
    return screen_;
  }

  uint32_t Pixel(int x, int y) {
    return Screen()[static_cast<size_t>(y) * platform::kScreenWidth + x];
  }

  // Saves a picture given pixel by pixel as a PNG and loads it.
  int MakeImage(const std::string& name, int width, int height,
                const std::function<uint32_t(int, int)>& pixel) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = pixel(x, y);
    }
    EXPECT_EQ(platform::SavePixelsAsPng(name.c_str(), width, height, pixels.data()), 0);
    return platform::LoadImage(name.c_str());
  }

  int SolidImage(const std::string& name, int width, int height, uint32_t argb) {
    return MakeImage(name, width, height, [argb](int, int) { return argb; });
  }

  // Fills the whole back buffer with one opaque colour.
  static void FillScreen(int r, int g, int b) {
    platform::DrawBox(0, 0, platform::kScreenWidth, platform::kScreenHeight,
                      platform::PackColor(r, g, b), 1);
  }

  std::vector<uint32_t> screen_;
};

// Within `tolerance` per channel (rounding differs between blitters).
inline ::testing::AssertionResult NearColor(uint32_t actual, int r, int g, int b,
                                            int tolerance = 2) {
  if (std::abs(Red(actual) - r) <= tolerance && std::abs(Green(actual) - g) <= tolerance &&
      std::abs(Blue(actual) - b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "got (" << Red(actual) << "," << Green(actual) << "," << Blue(actual) << "), want ("
         << r << "," << g << "," << b << ")";
}

}  // namespace platform_test
