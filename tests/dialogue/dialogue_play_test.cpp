#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "shell/game_fixture.h"

namespace {

using platform_test::Argb;
using platform_test::NearColor;

const std::string kA = "\x82\xA0";  // あ, one full-width character

std::string Chars(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kA;
  return s;
}

constexpr int kNext = SceneStageStart;

class DialoguePlayTest : public game_test::GameTest {
 protected:
  // The table holds exactly these texts, then the end marker; playback
  // starts from the top.
  static void Script(const std::vector<std::string>& texts) {
    LineIndex = CharPos = ShownLine = 0;
    std::memset(PageText, 0, sizeof PageText);
    std::memset(DialogueLines, 0, sizeof DialogueLines);
    for (size_t i = 0; i < texts.size(); ++i)
      std::memcpy(DialogueLines[i].text, texts[i].data(), texts[i].size());
    DialogueLines[texts.size()].text[0] = 'X';
    SceneNumber = SceneStageTalk;
  }

  // One frame of the dialogue with the given buttons.
  void Frame(std::initializer_list<Button> pressed = {}, int count = 1) {
    Buttons(pressed, count);
    RunDialogue(kNext);
  }

  bool Ended() const { return SceneNumber == kNext; }
  static std::string Page(int line) { return PageText[line]; }
};

TEST_F(DialoguePlayTest, ALineOf20CharactersTakes20FramesAndOneToMoveOn) {
  Script({Chars(20), kA + "C"});
  for (int frame = 1; frame <= 20; ++frame) {
    Frame();
    ASSERT_EQ(LineIndex, 0) << frame;
    ASSERT_EQ(CharPos, 2 * frame);
    ASSERT_EQ(Page(0), Chars(frame));
  }
  Frame();
  EXPECT_EQ(LineIndex, 1);
  EXPECT_EQ(ShownLine, 1);
  EXPECT_EQ(CharPos, 0);
  Frame();
  EXPECT_EQ(Page(1), kA);
  // The complete page waits for the player, however long it takes.
  for (int frame = 0; frame < 100; ++frame) Frame();
  EXPECT_EQ(CharPos, 2);
  EXPECT_FALSE(Ended());
  Frame({ButtonAttack});
  EXPECT_TRUE(Ended());
  EXPECT_EQ(LineIndex, 0);
  EXPECT_EQ(CharPos, 0);
  EXPECT_EQ(ShownLine, 0);
}

TEST_F(DialoguePlayTest, HoldingSubPassesTwoFramesAPage) {
  Script({Chars(5), Chars(3) + "C", Chars(4) + "C", Chars(2), Chars(6) + "C"});
  std::vector<int> lineAfterFrame;
  int frames = 0;
  while (!Ended() && frames < 50) {
    Frame({ButtonSub}, frames + 1);
    lineAfterFrame.push_back(LineIndex);
    ++frames;
  }
  EXPECT_EQ(frames, 6);
  // Shown whole, then the next page begins.
  EXPECT_EQ(lineAfterFrame, (std::vector<int>{1, 2, 2, 3, 4, 0}));
}

TEST_F(DialoguePlayTest, ConfirmShowsTheRestOfThePageThenTurnsIt) {
  Script({Chars(5), Chars(3) + "C", Chars(2) + "C"});
  Frame();
  Frame();
  Frame({ButtonAttack});
  EXPECT_EQ(LineIndex, 1);
  EXPECT_EQ(ShownLine, 1);
  EXPECT_EQ(Page(0), Chars(5));
  EXPECT_EQ(Page(1), Chars(3));
  EXPECT_EQ(CharPos, 6);
  // Held, the button does not count again.
  Frame({ButtonAttack}, 2);
  EXPECT_EQ(LineIndex, 1);
  Frame({ButtonAttack});
  EXPECT_EQ(LineIndex, 2);
  EXPECT_EQ(ShownLine, 0);
  EXPECT_EQ(Page(0), kA);
}

TEST_F(DialoguePlayTest, ConfirmAndSubTogetherTurnThePageAndShowTheNextWhole) {
  Script({Chars(2) + "C", Chars(4), Chars(1) + "C"});
  Frame({ButtonAttack});
  ASSERT_EQ(CharPos, 4);
  Frame({ButtonAttack, ButtonSub});
  EXPECT_EQ(LineIndex, 2);
  EXPECT_EQ(ShownLine, 1);
  EXPECT_EQ(Page(0), Chars(4));
  EXPECT_EQ(Page(1), kA);
}

TEST_F(DialoguePlayTest, MarkersCountOnlyAtTheStartOfATwoByteUnit) {
  Script({"aCbbCdd"});
  for (int frame = 0; frame < 5; ++frame) Frame();
  EXPECT_EQ(Page(0), "aCbb");
  EXPECT_EQ(CharPos, 4);
}

// An odd byte count leaves the NUL at an odd offset; the reveal still finds
// the line's end one step later.
TEST_F(DialoguePlayTest, AnOddLengthTextEndsOneStepAfterItsLastByte) {
  Script({kA + "a", kA + "C"});
  Frame();
  Frame();
  EXPECT_EQ(Page(0), kA + "a");
  Frame();
  EXPECT_EQ(LineIndex, 1);
}

TEST_F(DialoguePlayTest, AScriptWithoutAFinalMarkStillEndsAfterItsLastLine) {
  Script({Chars(1)});
  Frame();
  EXPECT_FALSE(Ended());
  Frame();
  EXPECT_TRUE(Ended());
}

TEST_F(DialoguePlayTest, AnEmptyTableEndsInTheFirstFrame) {
  Script({});
  Frame();
  EXPECT_TRUE(Ended());
  EXPECT_EQ(Portraits[0].shown, 0);
}

// Show-at-once only looks for the "C" after it has copied the first two
// bytes of a line it moved onto, so a line that is nothing but "C" does not
// stop it; the plain reveal does stop there.
TEST_F(DialoguePlayTest, ShowAtOnceStepsOverAMarkThatStartsALine) {
  Script({"ab", "C", "cd", "efC", "gh"});
  Frame({ButtonAttack});
  EXPECT_EQ(LineIndex, 3);
  EXPECT_EQ(ShownLine, 3);
  EXPECT_EQ(Page(1), "C");

  Script({"ab", "C", "cd", "efC", "gh"});
  for (int frame = 0; frame < 10; ++frame) Frame();
  EXPECT_EQ(LineIndex, 1);
  EXPECT_EQ(CharPos, 0);
}

// PageText has five lines: a longer page stops at its fifth and waits for
// the player, then goes on with the rest as a new page.
TEST_F(DialoguePlayTest, APageStopsAtItsFifthLine) {
  for (bool showAtOnce : {false, true}) {
    SCOPED_TRACE(showAtOnce);
    Script({"a1", "a2", "a3", "a4", "a5", "a6", "a7C"});
    int maxShown = 0;
    for (int frame = 0; frame < 40; ++frame) {
      Frame(showAtOnce && frame == 0 ? std::initializer_list<Button>{ButtonAttack}
                                     : std::initializer_list<Button>{});
      maxShown = std::max(maxShown, ShownLine);
    }
    EXPECT_EQ(maxShown, 4);
    EXPECT_EQ(LineIndex, 4);
    EXPECT_EQ(Page(4), "a5");
    Frame({ButtonAttack});
    EXPECT_EQ(LineIndex, 5);
    EXPECT_EQ(ShownLine, 0);
    EXPECT_EQ(Page(0), "a6");
  }
}

// Records without a marker and text without a terminator stay inside the
// table: the reveal stops at the kept length and the last record ends the
// script.
TEST_F(DialoguePlayTest, PlaybackStaysInsideTheTable) {
  for (DialogueLine& r : DialogueLines) std::memset(r.text, 'a', sizeof r.text);
  SceneNumber = SceneStageTalk;
  for (int frame = 0; frame < kTextKept / 2; ++frame) Frame();
  EXPECT_EQ(CharPos, kTextKept);
  EXPECT_EQ(Page(0).size(), static_cast<size_t>(kTextKept));
  int frames = 0;
  while (!Ended() && frames < 1000) {
    Frame({ButtonSub}, frames + 1);
    ASSERT_LT(LineIndex, kDialogueLines);
    ++frames;
  }
  EXPECT_TRUE(Ended());
}

// --------------------------------------------------------------- drawing

class DialogueDrawTest : public DialoguePlayTest {
 protected:
  void SetUp() override {
    DialoguePlayTest::SetUp();
    std::filesystem::create_directories("dat/img/adv/pelune");
    // Left half red, right half blue, so a mirror shows.
    MakeImage("dat/img/adv/pelune/pelune_muhyoujou.png", 20, 10,
              [](int x, int) { return x < 10 ? Argb(255, 255, 0, 0) : Argb(255, 0, 0, 255); });
    SolidImage("dat/img/adv/adv_textbox.png", 8, 8, Argb(255, 255, 255, 255));
    LoadPortraitImages();
  }

  static void Show(int slot, int speaking, int mirrored, int character = 0, int expression = 0) {
    Portraits[slot] = {1, speaking, mirrored, character, expression, slot == 0 ? 100 : 300, 100};
  }
};

TEST_F(DialogueDrawTest, FirstPortraitIsMirroredAndListenersAreDimmed) {
  struct Case {
    int speaking0, speaking1;
    int level0, level1;  // with a draw brightness of 200 in force
  };
  for (const Case& c : {Case{1, 0, 200, 123}, Case{0, 1, 123, 255}}) {
    SCOPED_TRACE(c.speaking0);
    platform::ClearScreen();
    Show(0, c.speaking0, 1);
    Show(1, c.speaking1, 0);
    platform::SetDrawBrightness(200, 200, 200);
    DrawPortraits();
    // Slot 0 centred at 100: mirrored, its blue half is on the left.
    EXPECT_TRUE(NearColor(Pixel(93, 100), 0, 0, c.level0));
    EXPECT_TRUE(NearColor(Pixel(106, 100), c.level0, 0, 0));
    EXPECT_TRUE(NearColor(Pixel(293, 100), c.level1, 0, 0));
    EXPECT_TRUE(NearColor(Pixel(306, 100), 0, 0, c.level1));
  }
}

TEST_F(DialogueDrawTest, PortraitsWithoutAPictureDrawNothing) {
  Show(0, 1, 1, 7, 3);  // index 73: past the table
  Show(1, 1, 0, 1, 9);  // index 19: no file for it
  DrawPortraits();
  EXPECT_TRUE(NearColor(Pixel(100, 100), 0, 0, 0, 0));
  EXPECT_TRUE(NearColor(Pixel(300, 100), 0, 0, 0, 0));
}

TEST_F(DialogueDrawTest, RunDialogueDrawsAtScreenBrightnessOverATranslucentTextBox) {
  Script({Chars(3) + "C"});
  DialogueLines[0].shown1 = 1;
  DialogueLines[0].speaking1 = 1;
  DialogueLines[0].x1 = 100;
  DialogueLines[0].y1 = 100;
  ScreenBrightness = 100;
  Frame();
  EXPECT_TRUE(NearColor(Pixel(106, 100), 100, 0, 0));
  // The text box: (40, 380)-(600, 480) at alpha 150, over black.
  EXPECT_TRUE(NearColor(Pixel(300, 470), 150, 150, 150, 3));
  EXPECT_TRUE(NearColor(Pixel(39, 470), 0, 0, 0, 0));
  EXPECT_TRUE(NearColor(Pixel(300, 379), 0, 0, 0, 0));
}

}  // namespace
