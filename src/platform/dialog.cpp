// The game's own message boxes. SDL's boxes draw with whatever the system
// has: on X11 its core fonts, which have no Japanese on most desktops, and a
// browser has none at all. These draw in the game's window with the game's
// font, the same on every platform.
#include "platform/dialog.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

namespace {

// Shared by all boxes: the constructor takes fonts, picture and opacity from it, while Draw()
// reads the size again each frame to centre the button labels.
DialogStyle g_style;

constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 32;
constexpr int kButtonGap = 40;
constexpr int kPanelHeight = 176;
constexpr int kPanelMinWidth = 400;
// Space kept on each side of the message. A message up to 304 pixels wide fits the minimum panel
// (304 + 2 * 48 = 400); a wider one stretches it.
constexpr int kPanelMargin = 48;

// Leaves blending off at full opacity, so whatever is drawn next comes out solid unless it sets a
// mode itself.
void Fill(const SDL_Rect& r, unsigned color, int alpha) {
  SetBlendMode(alpha < 255 ? kBlendAlpha : kBlendNone, alpha);
  DrawBox(r.x, r.y, r.x + r.w, r.y + r.h, color, 1);
  SetBlendMode(kBlendNone, 255);
}

void Outline(const SDL_Rect& r, unsigned color) {
  DrawBox(r.x, r.y, r.x + r.w, r.y + r.h, color, 0);
}

// The right and bottom edges are outside: a button at x = 180, 120 wide, takes 180 to 299.
bool Inside(const SDL_Rect& r, int x, int y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

}  // namespace

void SetDialogStyle(const DialogStyle& style) { g_style = style; }

namespace internal {

// Takes UTF-8 and keeps everything as CP932, which the text calls expect. Fonts come before the
// layout because the panel's width depends on the measured message; the layout is then fixed for
// the life of the box.
Dialog::Dialog(const std::string& text, const std::string& caption, std::vector<std::string> labels,
               int escapeChoice)
    : text_(Utf8ToCp932(text)),
      caption_(Utf8ToCp932(caption)),
      labels_(std::move(labels)),
      escapeChoice_(escapeChoice) {
  for (std::string& label : labels_) label = Utf8ToCp932(label);
  if (labels_.empty()) labels_.push_back("OK");
  // Further labels are dropped, so a button answer is only ever 0 or 1.
  if (labels_.size() > 2) labels_.resize(2);
  // Has to follow the two label fixes above, since an empty list would give std::clamp an upper
  // bound below its lower one. With one button every choice becomes 0; with two, 5 becomes 1.
  escapeChoice_ = std::clamp(escapeChoice_, 0, static_cast<int>(labels_.size()) - 1);
  const int size = std::max(g_style.size, 8);
  textFont_ = CreateFontToHandle(g_style.face.c_str(), size, -1, kFontAntialiasedEdge);
  // The caption is three quarters of the message size but not under 8: 24 gives 18, while 8 would
  // give 6 and stays 8.
  captionFont_ =
      CreateFontToHandle(g_style.face.c_str(), std::max(size * 3 / 4, 8), -1, kFontAntialiasedEdge);
  if (!g_style.framePicture.empty()) frameImage_ = LoadImage(g_style.framePicture.c_str());
  frameAlpha_ = std::clamp(g_style.frameAlpha, 0, 255);

  const int textWidth = MeasureText(text_.c_str(), textFont_);
  // A 500 pixel message gives 500 + 96 = 596, a 200 pixel one gives 296 and is raised to 400; the
  // screen's width is the upper limit.
  const int width = std::min(std::max(textWidth + 2 * kPanelMargin, kPanelMinWidth), kScreenWidth);
  DialogLayout& l = layout_;
  l.panel =
      SDL_Rect{(kScreenWidth - width) / 2, (kScreenHeight - kPanelHeight) / 2, width, kPanelHeight};
  l.captionX = l.panel.x + 20;
  l.captionY = l.panel.y + 14;
  l.textX = (kScreenWidth - textWidth) / 2;
  l.textY = l.panel.y + 62;
  l.buttonCount = static_cast<int>(labels_.size());
  // Two buttons make a row of 2 * 120 + 40 = 280 pixels, starting 140 left of the screen's centre
  // and 20 right of it; a single button starts 60 left of it.
  const int row = l.buttonCount * kButtonWidth + (l.buttonCount - 1) * kButtonGap;
  for (int i = 0; i < l.buttonCount; ++i) {
    l.buttons[i] =
        SDL_Rect{(kScreenWidth - row) / 2 + i * (kButtonWidth + kButtonGap),
                 l.panel.y + kPanelHeight - kButtonHeight - 20, kButtonWidth, kButtonHeight};
  }
}

Dialog::~Dialog() {
  // Neither a font nor a picture handle of the game's is taken for good.
  if (frameImage_ > 0) DeleteImage(frameImage_);
  if (captionFont_ > 0) CloseFontHandle(captionFont_);
  if (textFont_ > 0) CloseFontHandle(textFont_);
}

// Paints from back to front and does not present. The dimming is translucent, so the caller must
// put the picture behind back before each call, or the background would grow darker with every
// frame.
void Dialog::Draw() const {
  const unsigned white = PackColor(255, 255, 255);
  const unsigned grey = PackColor(160, 160, 160);
  const unsigned black = PackColor(0, 0, 0);
  const DialogLayout& l = layout_;
  // Whatever is behind is dimmed, as the pause menu dims the game.
  Fill(SDL_Rect{0, 0, kScreenWidth, kScreenHeight}, black, 128);
  const SDL_Rect& p = l.panel;
  Fill(p, black, 200);
  if (frameImage_ > 0) {
    SetBlendMode(kBlendAlpha, frameAlpha_);
    // The corners run clockwise from the top left, which stretches the picture over the whole
    // panel whatever its own size.
    DrawImageQuad(p.x, p.y, p.x + p.w, p.y, p.x + p.w, p.y + p.h, p.x, p.y + p.h, frameImage_, 1);
    SetBlendMode(kBlendNone, 255);
  } else {
    Outline(p, white);
    Outline(SDL_Rect{p.x + 2, p.y + 2, p.w - 4, p.h - 4}, grey);
  }

  // Texts go through "%s" so that a percent sign in them is printed and not read as a format.
  DrawTextWithFont(l.captionX, l.captionY, white, captionFont_, "%s", caption_.c_str());
  DrawBox(p.x + 16, l.captionY + 26, p.x + p.w - 16, l.captionY + 27, grey, 1);
  DrawTextWithFont(l.textX, l.textY, white, textFont_, "%s", text_.c_str());

  for (int i = 0; i < l.buttonCount; ++i) {
    const SDL_Rect& b = l.buttons[i];
    const bool chosen = i == selected_;
    Fill(b, chosen ? white : black, chosen ? 70 : 140);
    Outline(b, chosen ? white : grey);
    const char* label = labels_[i].c_str();
    const int x = b.x + (b.w - MeasureText(label, textFont_)) / 2;
    DrawTextWithFont(x, b.y + (b.h - g_style.size) / 2 - 1, chosen ? white : grey, textFont_, "%s",
                     label);
  }
}

// Stops at the first and last button, unlike Tab, which wraps round.
void Dialog::Move(int step) {
  selected_ = std::clamp(selected_ + step, 0, layout_.buttonCount - 1);
}

// A press only notes the answer it stands for; Release() delivers it. One press is held at a time,
// a later one replacing it. If Z goes down on button 0 and the selection then moves to 1, letting
// go of Z still answers 0.
void Dialog::Arm(Source source, int code, int choice) {
  armedSource_ = source;
  armedCode_ = code;
  armedChoice_ = choice;
}

// Only the same key or button on the same kind of device completes a press; any other release
// leaves the box open and the noted press in place.
int Dialog::Release(Source source, int code) {
  if (armedSource_ != source || armedCode_ != code) return kPending;
  armedSource_ = Source::None;
  return armedChoice_;
}

// Mouse events come in window coordinates while the layout is in screen ones, hence the
// conversion. Gives -1 when no button is hit.
int Dialog::ButtonAt(int windowX, int windowY) const {
  int x = 0;
  int y = 0;
  WindowToScreen(windowX, windowY, &x, &y);
  for (int i = 0; i < layout_.buttonCount; ++i)
    if (Inside(layout_.buttons[i], x, y)) return i;
  return -1;
}

// Gives the index of the chosen button, kClosed when the window or program is asked to close, or
// kPending while the box should stay.
int Dialog::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return kClosed;
    case SDL_WINDOWEVENT:
      return event.window.event == SDL_WINDOWEVENT_CLOSE ? kClosed : kPending;
    case SDL_KEYDOWN: {
      // Key combinations such as Alt+Enter neither move the selection nor choose.
      if ((event.key.keysym.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI)) != 0) return kPending;
      const SDL_Scancode key = event.key.keysym.scancode;
      if (key == SDL_SCANCODE_LEFT) Move(-1);
      if (key == SDL_SCANCODE_RIGHT) Move(1);
      if (key == SDL_SCANCODE_TAB) selected_ = (selected_ + 1) % layout_.buttonCount;
      // Placed after the movement keys so a held arrow keeps moving, yet before the choosing keys
      // so that auto-repeat of a held Enter cannot start a press.
      if (event.key.repeat != 0) return kPending;
      if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER || key == SDL_SCANCODE_Z ||
          key == SDL_SCANCODE_SPACE)
        Arm(Source::Key, key, selected_);
      if (key == SDL_SCANCODE_ESCAPE) Arm(Source::Key, key, escapeChoice_);
      return kPending;
    }
    case SDL_KEYUP:
      return Release(Source::Key, event.key.keysym.scancode);
    case SDL_MOUSEMOTION: {
      const int over = ButtonAt(event.motion.x, event.motion.y);
      // Off the buttons the last selection stays, so the keyboard always has one to act on.
      if (over >= 0) selected_ = over;
      return kPending;
    }
    case SDL_MOUSEBUTTONDOWN: {
      const int over = ButtonAt(event.button.x, event.button.y);
      if (event.button.button != SDL_BUTTON_LEFT || over < 0) return kPending;
      selected_ = over;
      Arm(Source::Mouse, SDL_BUTTON_LEFT, over);
      return kPending;
    }
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT) return kPending;
      // Let go outside the button it was pressed on: no answer.
      if (ButtonAt(event.button.x, event.button.y) != armedChoice_) {
        // Only a press made by the mouse is dropped; one begun on a key or pad still waits for its
        // own release.
        if (armedSource_ == Source::Mouse) armedSource_ = Source::None;
        return kPending;
      }
      return Release(Source::Mouse, SDL_BUTTON_LEFT);
    }
    case SDL_CONTROLLERBUTTONDOWN:
      switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          Move(-1);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          Move(1);
          break;
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_START:
          Arm(Source::Controller, event.cbutton.button, selected_);
          break;
        case SDL_CONTROLLER_BUTTON_B:
          Arm(Source::Controller, event.cbutton.button, escapeChoice_);
          break;
        default:
          break;
      }
      return kPending;
    case SDL_CONTROLLERBUTTONUP:
      return Release(Source::Controller, event.cbutton.button);
    // A pad SDL has a mapping for also sends these; it is read as a
    // controller above.
    case SDL_JOYHATMOTION:
      if (SDL_GameControllerFromInstanceID(event.jhat.which) != nullptr) return kPending;
      // The hat value is a set of bits, so a diagonal such as left and up also counts as left.
      if ((event.jhat.value & SDL_HAT_LEFT) != 0) Move(-1);
      if ((event.jhat.value & SDL_HAT_RIGHT) != 0) Move(1);
      return kPending;
    case SDL_JOYBUTTONDOWN:
      if (SDL_GameControllerFromInstanceID(event.jbutton.which) != nullptr) return kPending;
      if (event.jbutton.button == 0) Arm(Source::Joystick, 0, selected_);
      if (event.jbutton.button == 1) Arm(Source::Joystick, 1, escapeChoice_);
      return kPending;
    case SDL_JOYBUTTONUP:
      if (SDL_GameControllerFromInstanceID(event.jbutton.which) != nullptr) return kPending;
      return Release(Source::Joystick, event.jbutton.button);
    default:
      // Pads plugged in while the box waits are opened for the game.
      HandleInputEvent(event);
      return kPending;
  }
}

// Runs the box to its end, blocking the caller. kPending means no answer: the core is not running,
// the box was not ready, or giveUpMillis ran out; zero or less sets no limit.
int RunDialog(const std::string& text, const std::string& caption,
              const std::vector<std::string>& labels, int escapeChoice, int giveUpMillis) {
  Core& c = core();
  if (!c.running) return Dialog::kPending;
  Dialog dialog(text, caption, labels, escapeChoice);
  if (!dialog.Ready()) return Dialog::kPending;
  // The box draws from a default state, so the game's settings do not affect it. The early returns
  // come before this point and have nothing to restore.
  const DrawState saved = drawState();
  drawState() = DrawState{};
  // The picture under the box, put back when it closes.
  const int under = MakeDrawableImage(kScreenWidth, kScreenHeight, false);
  if (under > 0) CaptureScreen(0, 0, kScreenWidth, kScreenHeight, under);
  const Uint32 start = SDL_GetTicks();
  int answer = Dialog::kPending;
  while (answer == Dialog::kPending) {
    if (under > 0) DrawImage(0, 0, under, 0);
    dialog.Draw();
    PresentFrame();
    // Unsigned subtraction stays right when the tick counter wraps. Checked after presenting, so
    // even a very short limit shows the box once.
    if (giveUpMillis > 0 && SDL_GetTicks() - start >= static_cast<Uint32>(giveUpMillis)) break;
    // Drawn again at least every 50 ms: a window that was covered or
    // resized gets its picture back without waiting for a key.
    SDL_WaitEventTimeout(nullptr, 50);
    // The wait above is given no event to fill, so what woke it is still queued for this loop.
    // Polling stops at the first answer, leaving later events in the queue.
    SDL_Event event;
    while (answer == Dialog::kPending && SDL_PollEvent(&event) != 0) answer = dialog.Handle(event);
  }
  // The close event has been consumed here, so the request is passed on for the game to act on.
  if (answer == Dialog::kClosed) c.quitRequested = true;
  // Wipes the box from the drawing without presenting it, and must come before the game's draw
  // state returns, since that state could alter the copy.
  if (under > 0) {
    DrawImage(0, 0, under, 0);
    DeleteImage(under);
  }
  drawState() = saved;
  return answer;
}

}  // namespace internal

namespace {

// Only a window someone can see, and only when a person is at the devices.
bool DialogPossible() {
  const internal::Core& c = internal::core();
  return c.running && c.backend == Backend::Window && c.window != nullptr && c.drawing &&
         !internal::InjectingInput();
}

}  // namespace

// Gives 1 for Yes, 0 for No and -1 when the window was closed. A question that cannot be shown
// counts as No. Escape also means No, being tied to button 1.
int AskYesNo(const char* utf8Text, const char* utf8Caption) {
  const std::string text = utf8Text != nullptr ? utf8Text : "";
  const std::string caption = utf8Caption != nullptr ? utf8Caption : "";
  if (!DialogPossible()) return 0;
#ifdef __EMSCRIPTEN__
  // A page may go full screen only on the player's own click or key, never
  // at start-up: the question could only ever be answered No.
  WriteLog("question: %s (%s)\nanswer: No (a page starts in its window)\n", text.c_str(),
           caption.c_str());
  return 0;
#endif
  WriteLog("question: %s (%s)\n", text.c_str(), caption.c_str());
  // はい, いいえ
  const int answer = internal::RunDialog(
      text, caption, {"\xE3\x81\xAF\xE3\x81\x84", "\xE3\x81\x84\xE3\x81\x84\xE3\x81\x88"}, 1);
  switch (answer) {
    case 0:
      WriteLog("answer: Yes\n");
      return 1;
    case 1:
      WriteLog("answer: No\n");
      return 0;
    case internal::Dialog::kClosed:
      WriteLog("answer: none, the window was closed\n");
      return -1;
    default:
      WriteLog("answer: none, the question cannot be drawn (no font): No\n");
      return 0;
  }
}

// The text is logged first, so it is kept even when no box can be shown. Null texts count as
// empty.
void ShowMessage(const char* utf8Text, const char* utf8Caption) {
  const char* text = utf8Text != nullptr ? utf8Text : "";
  const char* caption = utf8Caption != nullptr ? utf8Caption : "";
  WriteLog("%s: %s\n", caption, text);
  if (DialogPossible() && internal::RunDialog(text, caption, {"OK"}, 0) == 0)
    WriteLog("message closed with OK\n");
}

}  // namespace platform
