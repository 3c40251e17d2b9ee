// The game's own message boxes, drawn headless into the back buffer and
// answered with events pushed into SDL's queue.
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform_fixture.h"

namespace {

using platform::internal::Dialog;
using platform::internal::RunDialog;
using platform_test::HeadlessTest;

const char kQuestion[] = "フルスクリーンモードで起動しますか?";
const char kCaption[] = "スクリーン設定";
const std::vector<std::string> kYesNo = {"はい", "いいえ"};

// Each test starts with an empty event queue and a known style, and the queue is emptied again
// afterwards, so events pushed by one test cannot answer the box of another.
class DialogTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The dialog style is global and some tests here replace it with one that names a frame
    // picture. Setting it again before each test keeps the results independent of test order.
    platform::SetDialogStyle(platform::DialogStyle{"", 20, "", 255});
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  void TearDown() override {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    HeadlessTest::TearDown();
  }

  // The pixels of a rectangle of the back buffer.
  std::vector<uint32_t> Region(const SDL_Rect& r) {
    const std::vector<uint32_t>& all = Screen();
    std::vector<uint32_t> out;
    // The rectangle is not clipped, so it must lie wholly on the screen. Right and bottom are
    // exclusive: {2, 1, 3, 2} yields six pixels, the first at index 1 * kScreenWidth + 2. The top
    // byte is masked off, so comparisons look at colour only.
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        out.push_back(all[static_cast<size_t>(y) * platform::kScreenWidth + x] & 0xFFFFFFu);
    return out;
  }
};

// Blue is not looked at, and the softened edge pixels of a glyph that are 200 or darker do not
// count.
int BrightPixels(const std::vector<uint32_t>& pixels) {
  int count = 0;
  for (uint32_t p : pixels)
    if (platform_test::Red(p) > 200 && platform_test::Green(p) > 200) ++count;
  return count;
}

TEST_F(DialogTest, QuestionIsDrawnWithTheGameFontCentred) {
  // The last argument is the index of the button that Escape and the pad's B answer with, here 1
  // for the second button.
  Dialog dialog(kQuestion, kCaption, kYesNo, 1);
  ASSERT_TRUE(dialog.Ready());
  dialog.Draw();
  const platform::internal::DialogLayout& l = dialog.Layout();
  // The dialog takes UTF-8, while the measuring and drawing calls below are given CP932 bytes,
  // hence the conversion.
  const std::string text = platform::Utf8ToCp932(kQuestion);
  const int width = platform::MeasureText(text.c_str(), dialog.TextFont());
  // Eighteen full-width characters must come out well over 200 wide. Without this check a font
  // that measures nothing would shrink the compared area to a sliver.
  ASSERT_GT(width, 200);
  // The edge reaches a pixel or two past the advances.
  const SDL_Rect textArea{l.textX - 2, l.textY - 2, width + 4, 30};
  // Region returns a copy, so these pixels outlive the clearing of the screen below.
  const std::vector<uint32_t> shown = Region(textArea);
  // Rules out a blank area, which would otherwise match a second blank drawing just as well.
  EXPECT_GT(BrightPixels(shown), 300);

  // The same text with the same font at the same place on the same (black)
  // ground: the same pixels.
  ASSERT_EQ(platform::ClearScreen(), 0);
  platform::DrawTextWithFont(l.textX, l.textY, platform::PackColor(255, 255, 255),
                             dialog.TextFont(), "%s", text.c_str());
  EXPECT_EQ(Region(textArea), shown);
  // And a face of another size does not pass for it.
  ASSERT_EQ(platform::ClearScreen(), 0);
  platform::DrawText(l.textX, l.textY, platform::PackColor(255, 255, 255), "%s", text.c_str());
  EXPECT_NE(Region(textArea), shown);

  // Centred on the screen, the text inside the panel, the buttons side by
  // side in it.
  EXPECT_NEAR(l.panel.x * 2 + l.panel.w, platform::kScreenWidth, 1);
  // Comparing doubled centres avoids halves. A panel 201 tall on 480 rows may sit at y 139, which
  // sums to 479; the tolerance of 1 allows for that rounding.
  EXPECT_NEAR(l.panel.y * 2 + l.panel.h, platform::kScreenHeight, 1);
  EXPECT_NEAR(l.textX * 2 + width, platform::kScreenWidth, 1);
  ASSERT_EQ(l.buttonCount, 2);
  for (const SDL_Rect& b : l.buttons) {
    SDL_Rect inside{};
    ASSERT_TRUE(SDL_IntersectRect(&b, &l.panel, &inside));
    // The intersection equals the button only if no part of the button sticks out of the panel.
    EXPECT_TRUE(SDL_RectEquals(&inside, &b));
  }
  EXPECT_LT(l.buttons[0].x + l.buttons[0].w, l.buttons[1].x);
}

// Fills in both the scancode and the keycode, so it does not matter which of them the receiver
// reads. The modifiers stay zero, meaning no Alt, until a caller sets them.
SDL_Event Key(Uint32 type, SDL_Scancode key) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = key;
  e.key.keysym.sym = SDL_GetKeyFromScancode(key);
  return e;
}

// Both halves are needed for an answer: the cases below show that a press alone, or a release
// alone, leaves the box waiting.
std::vector<SDL_Event> Press(SDL_Scancode key) {
  return {Key(SDL_KEYDOWN, key), Key(SDL_KEYUP, key)};
}

// SDL_Event is a union, so only the member that belongs to the type may be filled: motion for
// moves, button for presses and releases.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// Press and release carry the same pad id, as they would coming from one device.
SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.which = 7;
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// A hat reports its present direction rather than presses and releases, so letting go is sent as
// SDL_HAT_CENTERED.
SDL_Event JoyHat(Uint8 value) {
  SDL_Event e{};
  e.type = SDL_JOYHATMOTION;
  e.jhat.which = 9;
  e.jhat.value = value;
  return e;
}

// SDL counts joystick buttons from 0, so the "button 1" of the case names is index 0 here.
SDL_Event JoyButton(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.jbutton.which = 9;
  e.jbutton.button = button;
  e.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

SDL_Event WindowClose() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  return e;
}

// The order of the parts is kept, and it matters: Right before Return gives another answer than
// Return before Right.
std::vector<SDL_Event> Join(std::initializer_list<std::vector<SDL_Event>> parts) {
  std::vector<SDL_Event> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The question's buttons (headless, window points are picture points).
SDL_Point ButtonCentre(int index) {
  // Nothing is drawn; the layout is read straight after construction. The points fit the box that
  // RunDialog opens later because both are built from the same question, caption and buttons.
  Dialog probe(kQuestion, kCaption, kYesNo, 1);
  const SDL_Rect& b = probe.Layout().buttons[index];
  return SDL_Point{b.x + b.w / 2, b.y + b.h / 2};
}

TEST_F(DialogTest, EveryWayOfAnswering) {
  constexpr int kYes = 0;
  constexpr int kNo = 1;
  // What RunDialog returns when its time runs out without an answer.
  constexpr int kNone = Dialog::kPending;
  const SDL_Point yes = ButtonCentre(0);
  const SDL_Point no = ButtonCentre(1);
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    int answer;
  };
  // Each case opens a new box with the first button chosen. "Right, Left, Z" moves the choice from
  // 0 to 1 and back to 0, then answers 0. The choice does not wrap: Left at 0 stays at 0, and a
  // second Right stays at 1.
  const Case cases[] = {
      {"Return answers the first button", Press(SDL_SCANCODE_RETURN), kYes},
      {"Right then Return", Join({Press(SDL_SCANCODE_RIGHT), Press(SDL_SCANCODE_RETURN)}), kNo},
      {"Right, Left, Z",
       Join({Press(SDL_SCANCODE_RIGHT), Press(SDL_SCANCODE_LEFT), Press(SDL_SCANCODE_Z)}), kYes},
      {"Left stops at the first button",
       Join({Press(SDL_SCANCODE_LEFT), Press(SDL_SCANCODE_KP_ENTER)}), kYes},
      {"Right twice stops at the last",
       Join({Press(SDL_SCANCODE_RIGHT), Press(SDL_SCANCODE_RIGHT), Press(SDL_SCANCODE_SPACE)}),
       kNo},
      {"Escape is No", Press(SDL_SCANCODE_ESCAPE), kNo},
      {"a key held down answers nothing yet", {Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN)}, kNone},
      {"a key let go that was not pressed here", {Key(SDL_KEYUP, SDL_SCANCODE_RETURN)}, kNone},
      {"Alt+Return is the full-screen switch, not an answer",
       [] {
         std::vector<SDL_Event> e = Press(SDL_SCANCODE_RETURN);
         // Only the press carries Alt. The release that follows looks like a plain Return and
         // still must not answer, since its press was not taken as one.
         e[0].key.keysym.mod = KMOD_LALT;
         return e;
       }(),
       kNone},
      {"click on No",
       {Mouse(SDL_MOUSEMOTION, no.x, no.y), Mouse(SDL_MOUSEBUTTONDOWN, no.x, no.y),
        Mouse(SDL_MOUSEBUTTONUP, no.x, no.y)},
       kNo},
      {"click on Yes",
       {Mouse(SDL_MOUSEBUTTONDOWN, yes.x, yes.y), Mouse(SDL_MOUSEBUTTONUP, yes.x, yes.y)},
       kYes},
      {"pressed on Yes, let go elsewhere",
       {Mouse(SDL_MOUSEBUTTONDOWN, yes.x, yes.y), Mouse(SDL_MOUSEBUTTONUP, 5, 5)},
       kNone},
      {"hovering No, then Return",
       Join({{Mouse(SDL_MOUSEMOTION, no.x, no.y)}, Press(SDL_SCANCODE_RETURN)}), kNo},
      {"click outside the buttons",
       {Mouse(SDL_MOUSEBUTTONDOWN, 5, 5), Mouse(SDL_MOUSEBUTTONUP, 5, 5)},
       kNone},
      {"pad: A",
       {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
        PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)},
       kYes},
      {"pad: d-pad right, A",
       {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
        PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
        PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
        PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)},
       kNo},
      {"pad: B is No",
       {PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B),
        PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B)},
       kNo},
      {"pad without a mapping: hat right, button 1",
       {JoyHat(SDL_HAT_RIGHT), JoyHat(SDL_HAT_CENTERED), JoyButton(SDL_JOYBUTTONDOWN, 0),
        JoyButton(SDL_JOYBUTTONUP, 0)},
       kNo},
      {"pad without a mapping: button 1",
       {JoyButton(SDL_JOYBUTTONDOWN, 0), JoyButton(SDL_JOYBUTTONUP, 0)},
       kYes},
      {"window closed", {WindowClose()}, Dialog::kClosed},
      {"quit",
       {[] {
         SDL_Event e{};
         e.type = SDL_QUIT;
         return e;
       }()},
       Dialog::kClosed},
      {"closed while a key is held",
       {Key(SDL_KEYDOWN, SDL_SCANCODE_Z), WindowClose()},
       Dialog::kClosed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case may leave events unread once its box has closed, and those would otherwise reach the
    // next box.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (SDL_Event e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 1);
    // A case that expects no answer has to sit out its whole limit, so it gets the short one. For
    // the others 5000 is only an upper bound that keeps a failure from hanging the run.
    const int answer = RunDialog(kQuestion, kCaption, kYesNo, 1, c.answer == kNone ? 300 : 5000);
    EXPECT_EQ(answer, c.answer);
    // A closed window ends the game at its next look at the events.
    EXPECT_EQ(platform::ProcessMessages() != 0, c.answer == Dialog::kClosed);
    if (c.answer == Dialog::kClosed) {
      // Only InitPlatform takes the close back.
      platform::EndPlatform();
      // The backend has to be chosen before InitPlatform starts it.
      platform::SelectBackend(platform::Backend::Headless);
      ASSERT_EQ(platform::InitPlatform(), 0);
    }
  }
}

TEST_F(DialogTest, MessageBoxAnswersWithItsOneButton) {
  // Right comes first to show that the choice cannot leave a single button, which is both first
  // and last. Escape also gives 0, as that is the index passed for it.
  for (SDL_Scancode key : {SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_Z}) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (SDL_Event e : Join({Press(SDL_SCANCODE_RIGHT), Press(key)}))
      ASSERT_EQ(SDL_PushEvent(&e), 1);
    EXPECT_EQ(RunDialog("ゲームを終了してください", "読み込みエラー", {"OK"}, 0, 5000), 0);
  }
}

TEST_F(DialogTest, LeavesThePictureDrawSettingsAndHandlesAsTheyWere) {
  // A picture under the box, and settings the game had when it asked.
  for (int y = 0; y < platform::kScreenHeight; y += 8)
    platform::DrawBox(0, y, platform::kScreenWidth, y + 4, platform::PackColor(40, 90, 200), 1);
  const SDL_Rect kWhole{0, 0, platform::kScreenWidth, platform::kScreenHeight};
  const std::vector<uint32_t> before = Region(kWhole);
  // Set after the picture was copied, so the ground is at full brightness while the box opens
  // under the dimmed setting it has to preserve.
  platform::SetDrawBrightness(128, 128, 128);
  // This handle serves as a mark. Handles are handed out in rising order, so any font the box
  // failed to give back would shift the number compared at the end.
  const int fontBefore = platform::CreateFontToHandle("", 12, -1, platform::kFontNormal);
  ASSERT_GT(fontBefore, 0);

  platform::SetDialogStyle(platform::DialogStyle{"", 20, "frame.png", 150});
  MakeImage("frame.png", 32, 32,
            [](int x, int) { return platform_test::Argb(255, 200, x * 8, 0); });
  for (SDL_Event e : Press(SDL_SCANCODE_ESCAPE)) ASSERT_EQ(SDL_PushEvent(&e), 1);
  ASSERT_EQ(RunDialog(kQuestion, kCaption, kYesNo, 1, 5000), 1);

  EXPECT_EQ(Region(kWhole), before);
  // Still at half brightness.
  platform::DrawBox(0, 0, 4, 4, platform::PackColor(200, 200, 200), 1);
  // 200 * 128 / 255 is about 100, the value a box gets only if the brightness of 128 is still in
  // force.
  EXPECT_TRUE(platform_test::NearColor(Pixel(1, 1), 100, 100, 100));
  // The box's fonts and pictures were given back: the next handles are the
  // ones that came next before it.
  EXPECT_EQ(platform::CreateFontToHandle("", 12, -1, platform::kFontNormal), fontBefore + 1);
}

TEST_F(DialogTest, TheFramePictureIsDrawnUnderTheText) {
  platform::SetDialogStyle(platform::DialogStyle{"", 20, "frame.png", 255});
  MakeImage("frame.png", 16, 16, [](int, int) { return platform_test::Argb(255, 0, 160, 0); });
  Dialog dialog(kQuestion, kCaption, kYesNo, 1);
  // Draw is called directly because RunDialog puts the old picture back when it ends, which would
  // leave no panel to look at.
  dialog.Draw();
  const SDL_Rect& p = dialog.Layout().panel;
  // Inside the panel, clear of the text and the buttons: the frame's green.
  EXPECT_TRUE(platform_test::NearColor(Pixel(p.x + 8, p.y + p.h / 2), 0, 160, 0, 4));
  // Outside it: the dimmed (black) screen.
  EXPECT_TRUE(platform_test::NearColor(Pixel(p.x - 8, p.y + p.h / 2), 0, 0, 0));
}

}  // namespace
