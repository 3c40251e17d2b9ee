/*
 * Checks the text side of the platform layer: conversion between CP932 and UTF-8, font creation,
 * measuring and drawing. The literals here are UTF-8, so Japanese text goes through Utf8ToCp932
 * before it is measured or drawn. The drawing tests then read the result back from Screen(), a
 * row-by-row array of kScreenWidth pixels per line, and judge it by ink boxes, colour counts or
 * channel maxima. Tests that draw more than once keep the pieces in separate areas or clear the
 * screen between them, because ink from one would be counted for the other.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "cp932_cases.h"
#include "platform/platform.h"
#include "platform_fixture.h"

namespace {

using platform_test::Blue;
using platform_test::Green;
using platform_test::HeadlessTest;
using platform_test::NearColor;
using platform_test::Red;

// ------------------------------------------------------------ CP932

class Cp932Conversion : public ::testing::TestWithParam<cp932_cases::RoundTrip> {};

TEST_P(Cp932Conversion, DecodesAndRoundTrips) {
  const cp932_cases::RoundTrip& c = GetParam();
  // Each direction starts from the table's own string, not from the other call's output, so two
  // conversion errors that cancel each other out still fail.
  EXPECT_EQ(platform::Cp932ToUtf8(c.cp932), c.utf8);
  EXPECT_EQ(platform::Utf8ToCp932(c.utf8), c.cp932);
}

INSTANTIATE_TEST_SUITE_P(Cases, Cp932Conversion, ::testing::ValuesIn(cp932_cases::RoundTrips()),
                         [](const ::testing::TestParamInfo<cp932_cases::RoundTrip>& info) {
                           return info.param.name;
                         });

TEST(Cp932, BrokenInputBecomesPlaceholdersNotSilence) {
  for (const cp932_cases::OneWay& c : cp932_cases::Broken()) {
    // The fromCp932 flag picks the direction, so one table serves for broken CP932 and for UTF-8
    // that has no clean conversion.
    EXPECT_EQ(c.fromCp932 ? platform::Cp932ToUtf8(c.input) : platform::Utf8ToCp932(c.input),
              c.output)
        << c.name;
  }
}

// ------------------------------------------------------------ fonts

class TextTest : public HeadlessTest {
 protected:
  int Font(int size, int type, const char* utf8Name = "ＭＳ ゴシック") {
    // Not installed here: the layer has to find a Japanese face itself.
    int font =
        platform::CreateFontToHandle(platform::Utf8ToCp932(utf8Name).c_str(), size, -1, type);
    // ASSERT_GT cannot be used in a function that returns a value, so a failed creation is
    // recorded here and the test runs on with the bad handle.
    EXPECT_GT(font, 0);
    return font;
  }

  struct Ink {
    // The start values are inverted, left and top far beyond the screen and right and bottom at
    // -1, so the first differing pixel sets all four. If none is found, right stays -1, which is
    // what any() tests.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool any() const { return right >= 0; }
  };

  // The bounding box of pixels that differ from `background`.
  Ink InkIn(int x0, int y0, int x1, int y1, uint32_t background = 0xFF000000u) {
    const std::vector<uint32_t>& screen = Screen();
    Ink ink;
    // The limits x1 and y1 are exclusive, while right and bottom in the result are inclusive: ink
    // in column 5 alone gives left = right = 5.
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // The comparison is exact, so even a faint antialiased edge pixel counts as ink.
        if (screen[static_cast<size_t>(y) * platform::kScreenWidth + x] == background) continue;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
    }
    return ink;
  }
};

TEST_F(TextTest, WidthGrowsWithTheText) {
  int font = Font(20, platform::kFontAntialiased);
  EXPECT_EQ(platform::MeasureText("", font), 0);
  int one = platform::MeasureText("A", font);
  EXPECT_GT(one, 0);
  // The bound is three widths and not four, which leaves room for rounding: if one A measures 10,
  // four of them need only pass 30.
  EXPECT_GT(platform::MeasureText("AAAA", font), 3 * one);
  EXPECT_GT(platform::MeasureText(platform::Utf8ToCp932("ああ").c_str(), font),
            platform::MeasureText("AA", font));
  // Several lines measure as the widest.
  EXPECT_EQ(platform::MeasureText("AB\nABCD\nA", font), platform::MeasureText("ABCD", font));
}

TEST_F(TextTest, MissingFacesFallBackKeepingTheirSpacing) {
  struct Case {
    const char* name;
    bool proportional;
  };
  for (const Case& c :
       {Case{"ＭＳ ゴシック", false}, Case{"ＭＳ Ｐゴシック", true}, Case{"HGPｺﾞｼｯｸE", true}}) {
    int font = Font(20, platform::kFontAntialiased, c.name);
    int wide = platform::MeasureText("WWWW", font);
    int narrow = platform::MeasureText("iiii", font);
    // In a fixed-pitch face W and i have the same advance, so wide > narrow must be false there
    // and true in a proportional one.
    EXPECT_EQ(wide > narrow, c.proportional) << c.name << ": " << wide << " vs " << narrow;
    // A Japanese face, whichever it is: kana are full width.
    EXPECT_NEAR(platform::MeasureText(platform::Utf8ToCp932("かな").c_str(), font), 40, 2);
  }
}

TEST_F(TextTest, FullWidthCharactersAreOneEmEach) {
  for (int size : {16, 24, 32}) {
    int font = Font(size, platform::kFontAntialiasedEdge);
    std::string text = platform::Utf8ToCp932("あいうえお漢字テスト");
    int width = platform::MeasureText(text.c_str(), font);
    // The string has ten characters, and the tolerance of 10 allows one pixel of rounding for
    // each: at size 16 the width may be 150 to 170.
    EXPECT_NEAR(width, 10 * size, 10) << "size " << size;
  }
}

TEST_F(TextTest, InkStaysWithinTheMeasuredWidth) {
  for (int type :
       {platform::kFontNormal, platform::kFontAntialiased, platform::kFontAntialiasedEdge}) {
    // Without this the ink of the previous font type would still be on the screen and would widen
    // the box found below.
    platform::ClearScreen();
    int font = Font(24, type);
    std::string text = platform::Utf8ToCp932("テスト文字列");
    int width = platform::MeasureText(text.c_str(), font);
    platform::DrawTextWithFont(100, 100, platform::PackColor(255, 255, 255), font, "%s",
                               text.c_str());
    Ink ink = InkIn(0, 0, platform::kScreenWidth, platform::kScreenHeight);
    ASSERT_TRUE(ink.any()) << "type " << type;
    // An outline may reach a pixel or two past the glyph box.
    EXPECT_GE(ink.left, 100 - 2) << "type " << type;
    EXPECT_LE(ink.right, 100 + width + 2) << "type " << type;
    // The last character has to leave ink in its own 24-pixel cell. For a width of 144 the
    // rightmost ink must lie between 221 and 246, which catches a measurement much wider than the
    // drawing.
    EXPECT_GT(ink.right, 100 + width - 24) << "type " << type;
    EXPECT_GE(ink.top, 100 - 2) << "type " << type;
    EXPECT_LT(ink.bottom, 100 + 24 * 3 / 2) << "type " << type;
  }
}

TEST_F(TextTest, OutlineIsDrawnUnderTheFill) {
  // A grey ground differs from both the red fill and the black outline, so neither count can pick
  // up background pixels.
  FillScreen(128, 128, 128);
  int font = Font(32, platform::kFontAntialiasedEdge);
  platform::DrawTextWithFont(50, 50, platform::PackColor(255, 0, 0), font, "%s",
                             platform::Utf8ToCp932("国").c_str());
  int red = 0;
  int black = 0;
  const std::vector<uint32_t>& screen = Screen();
  for (int y = 40; y < 100; ++y) {
    for (int x = 40; x < 100; ++x) {
      uint32_t p = screen[static_cast<size_t>(y) * platform::kScreenWidth + x];
      if (NearColor(p, 255, 0, 0, 0)) ++red;
      if (NearColor(p, 0, 0, 0, 0)) ++black;
    }
  }
  // Both colours must survive in number: an outline laid over the fill would eat into the red, and
  // a missing one would leave no black.
  EXPECT_GT(red, 50);
  EXPECT_GT(black, 50);
}

TEST_F(TextTest, ColourBrightnessAndBlendApply) {
  int font = Font(24, platform::kFontAntialiased);
  std::string text = platform::Utf8ToCp932("■■");
  // Brightness scales each channel on its own: green 255 * 0 / 255 becomes 0, while red 200 and
  // blue 100 pass unchanged.
  platform::SetDrawBrightness(255, 0, 255);
  platform::DrawTextWithFont(0, 0, platform::PackColor(200, 255, 100), font, "%s", text.c_str());
  // Full brightness has to be back before the second text, so that only the blend dims it.
  platform::SetDrawBrightness(255, 255, 255);
  platform::SetBlendMode(platform::kBlendAlpha, 128);
  platform::DrawTextWithFont(0, 100, platform::PackColor(255, 255, 255), font, "%s", text.c_str());
  int maxR = 0;
  int maxG = 0;
  int maxB = 0;
  int maxGrey = 0;
  const std::vector<uint32_t>& screen = Screen();
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) {
      uint32_t p = screen[static_cast<size_t>(y) * platform::kScreenWidth + x];
      // Maxima are taken because antialiased edges are dimmer, and only the solid inside of the
      // squares shows the full drawing colour.
      maxR = std::max(maxR, Red(p));
      maxG = std::max(maxG, Green(p));
      maxB = std::max(maxB, Blue(p));
      uint32_t q = screen[static_cast<size_t>(y + 100) * platform::kScreenWidth + x];
      maxGrey = std::max(maxGrey, Red(q));
    }
  }
  EXPECT_EQ(maxR, 200);
  EXPECT_EQ(maxG, 0);
  EXPECT_EQ(maxB, 100);
  // White at alpha 128 over black gives 255 * 128 / 255 = 128.
  EXPECT_NEAR(maxGrey, 128, 2);
}

TEST_F(TextTest, CachedGlyphsDrawTheSameAsFreshOnes) {
  int font = Font(20, platform::kFontAntialiasedEdge);
  std::string text = platform::Utf8ToCp932("初めての文字、二度目の文字。");
  platform::DrawTextWithFont(10, 100, platform::PackColor(255, 200, 0), font, "%s", text.c_str());
  platform::DrawTextWithFont(10, 200, platform::PackColor(255, 200, 0), font, "%s", text.c_str());
  const std::vector<uint32_t>& screen = Screen();
  // Rows 90 to 149 are compared with rows 190 to 249. The bands do not overlap, and both texts
  // start at the same x, so the pixels must match exactly.
  for (int y = 90; y < 150; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      ASSERT_EQ(screen[static_cast<size_t>(y) * platform::kScreenWidth + x],
                screen[static_cast<size_t>(y + 100) * platform::kScreenWidth + x])
          << x << "," << y;
    }
  }
}

TEST_F(TextTest, ManyGlyphsSpillOntoMoreAtlasPages) {
  int font = Font(64, platform::kFontAntialiased);
  // 0x889F.. is the first kanji row of CP932: enough 64-pixel glyphs to
  // fill a few atlas pages.
  std::string many;
  // Each lead byte is paired with the 94 trail bytes 0x9F to 0xFC, which makes 4 * 94 = 376
  // two-byte characters.
  for (int lead = 0x88; lead <= 0x8B; ++lead) {
    for (int trail = 0x9F; trail <= 0xFC; ++trail) {
      many.push_back(static_cast<char>(lead));
      many.push_back(static_cast<char>(trail));
    }
  }
  // This is the one call that gets the whole string; the draws below use just its last and its
  // first character.
  EXPECT_GT(platform::MeasureText(many.c_str(), font), 0);
  // The last glyph lives on a later page; it must still take the colour.
  std::string last = many.substr(many.size() - 2);
  platform::DrawTextWithFont(0, 0, platform::PackColor(0, 255, 0), font, "%s", last.c_str());
  // The second glyph starts 100 pixels to the right, so the two 90-pixel squares examined below
  // cannot share ink.
  platform::DrawTextWithFont(100, 0, platform::PackColor(0, 0, 255), font, "%s",
                             many.substr(0, 2).c_str());
  Ink lastInk = InkIn(0, 0, 90, 90);
  Ink firstInk = InkIn(100, 0, 190, 90);
  ASSERT_TRUE(lastInk.any());
  ASSERT_TRUE(firstInk.any());
  int green = 0;
  int blue = 0;
  const std::vector<uint32_t>& screen = Screen();
  for (int y = 0; y < 90; ++y) {
    for (int x = 0; x < 90; ++x) {
      green = std::max(green, Green(screen[static_cast<size_t>(y) * platform::kScreenWidth + x]));
      blue =
          std::max(blue, Blue(screen[static_cast<size_t>(y) * platform::kScreenWidth + x + 100]));
    }
  }
  EXPECT_EQ(green, 255);
  EXPECT_EQ(blue, 255);
}

TEST_F(TextTest, DefaultFontDrawsTheFrameRateFigure) {
  int font = platform::DefaultFont();
  ASSERT_GT(font, 0);
  EXPECT_EQ(platform::DefaultFont(), font);
  // The format rounds 59.94 to one decimal, so the text on screen is "[59.9]", the string measured
  // below. A return value of 0 means the draw succeeded.
  EXPECT_EQ(platform::DrawText(0, 464, platform::PackColor(127, 127, 127), "[%.1f]", 59.94), 0);
  Ink ink = InkIn(0, 440, platform::kScreenWidth, platform::kScreenHeight);
  ASSERT_TRUE(ink.any());
  // The text starts at x = 0 and right is an inclusive column, so right + 1 is the width of the
  // ink.
  EXPECT_LE(ink.right + 1, platform::MeasureText("[59.9]", font) + 2);
  EXPECT_NEAR(platform::MeasureText("00000000", font), 8 * 8, 16);
}

TEST_F(TextTest, FailedFontsDoNothing) {
  EXPECT_LT(platform::CreateFontToHandle("x", 0, -1, platform::kFontNormal), 1);
  // Created fonts have positive handles, so 0 and -1 can never be one; 77 looks valid but was not
  // created in this test.
  for (int handle : {0, -1, 77}) {
    EXPECT_EQ(platform::MeasureText("abc", handle), 0);
    EXPECT_NE(platform::DrawTextWithFont(0, 0, 0xFFFFFF, handle, "abc"), 0);
  }
  EXPECT_FALSE(InkIn(0, 0, platform::kScreenWidth, platform::kScreenHeight).any());
}

}  // namespace
