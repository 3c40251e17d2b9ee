// The game's own message boxes (AskYesNo, ShowMessage): drawn into the back
// buffer with the game's font and frame, answered by mouse, keyboard or pad.
// Inside the platform layer only (and its tests); it pulls in SDL.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace platform::internal {

// Where the parts of a box lie on the 640 x 480 picture.
struct DialogLayout {
  SDL_Rect panel{};
  int captionX = 0;
  int captionY = 0;
  int textX = 0;
  int textY = 0;
  int buttonCount = 0;
  SDL_Rect buttons[2]{};
};

class Dialog {
 public:
  static constexpr int kPending = -2;  // no answer yet
  static constexpr int kClosed = -1;   // the window was closed

  // UTF-8 text, caption and one or two button labels; Escape (and a pad's
  // B) answers escapeChoice. Return, Z and Space answer the selected
  // button, which is the first one at the start.
  Dialog(const std::string& text, const std::string& caption, std::vector<std::string> labels,
         int escapeChoice);
  ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // False when the text cannot be drawn (no font).
  bool Ready() const { return textFont_ > 0; }
  const DialogLayout& Layout() const { return layout_; }
  int TextFont() const { return textFont_; }
  int Selected() const { return selected_; }
  // Draws the box over whatever the back buffer holds.
  void Draw() const;
  // Takes one event: kPending, kClosed or the chosen button. A choice is
  // made when its key or button is let go, so nothing of it is still held
  // when the game reads its devices.
  int Handle(const SDL_Event& event);

 private:
  enum class Source { None, Key, Mouse, Controller, Joystick };
  void Move(int step);
  void Arm(Source source, int code, int choice);
  int Release(Source source, int code);
  int ButtonAt(int windowX, int windowY) const;

  std::string text_;
  std::string caption_;
  std::vector<std::string> labels_;
  int escapeChoice_ = 0;
  int selected_ = 0;
  Source armedSource_ = Source::None;
  int armedCode_ = 0;
  int armedChoice_ = 0;
  int textFont_ = -1;
  int captionFont_ = -1;
  int frameImage_ = -1;
  int frameAlpha_ = 255;
  DialogLayout layout_;
};

// The box's modal loop on the running platform, on either backend: draws,
// presents and waits for events until an answer; the back buffer and the
// draw settings are as before afterwards. A closed window also asks the
// game to end (ProcessMessages). Returns the chosen button or
// Dialog::kClosed; Dialog::kPending when the box cannot be drawn, or when
// giveUpMillis (> 0) passed without an answer.
int RunDialog(const std::string& text, const std::string& caption,
              const std::vector<std::string>& labels, int escapeChoice, int giveUpMillis = 0);

}  // namespace platform::internal
