// State shared by the platform layer's own files. Nothing outside
// src/platform includes this header (it pulls in SDL).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace platform::internal {

struct Core {
  Backend backend = Backend::Window;
  // The game starts full screen unless asked for a window before start-up.
  bool windowed = false;
  std::string title = "pelune";
  bool running = false;
  bool quitRequested = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // Window backend: the game draws into this 640 x 480 texture and
  // PresentFrame scales it to the window. Headless: null, the renderer
  // draws straight into backSurface.
  // A window with SDL's software renderer draws like headless, into
  // backSurface, and presenter shows it through presentTexture: the layer
  // can then draw turned pictures into the surface itself.
  SDL_Texture* backTexture = nullptr;
  SDL_Surface* backSurface = nullptr;
  SDL_Renderer* presenter = nullptr;
  SDL_Texture* presentTexture = nullptr;
  std::string rendererName;
  bool drawing = true;  // off: drawing calls return at once
  // The window opens hidden and shows with the first presented picture.
  bool windowShown = false;
};

Core& core();

// The draw settings every later draw call reads.
struct DrawState {
  int blendMode = kBlendNone;
  int blendParam = 255;
  Uint8 r = 255, g = 255, b = 255;
  bool bilinear = false;
};

DrawState& drawState();

// Makes the back buffer the render target again (after drawing into a
// texture or presenting).
void TargetBackBuffer();

// What a draw with the current blend settings looks like for a texture
// whose own alpha is used (or not). Returns false when it would show
// nothing (an alpha or additive blend with param 0).
struct TextureBlend {
  SDL_BlendMode mode;
  Uint8 alpha;
};
bool BlendForDraw(bool useTextureAlpha, TextureBlend* out);

// Sets a texture's scale mode, flushing first: the mode is read when the
// batched commands run, so changing it under queued draws would change them.
void SetTextureFilter(SDL_Texture* texture, bool bilinear);

// Adds the thread CPU time of one drawing call to the frame-time profile's
// draw clock while the clock is on; calls made inside another count once.
class DrawTimer {
 public:
  DrawTimer();
  ~DrawTimer();
  DrawTimer(const DrawTimer&) = delete;
  DrawTimer& operator=(const DrawTimer&) = delete;

 private:
  bool counted_ = false;
  long long start_ = 0;
};

// Per-subsystem start and stop, called by InitPlatform / EndPlatform.
void StartImages();
void StopImages();
bool StartText();
void StopText();
void StartAudio();
void StopAudio();
// Takes over music tracks whose worker has finished (once a frame).
void PollSound();
// Decodes a slice of the music tracks being decoded in slices, within the
// frame's budget (once a frame, after the frame is shown).
void DecodeSoundSlices();
void StartInput();
void StopInput();
void HandleInputEvent(const SDL_Event& event);
// Forgets the keys and pad buttons that went down during the previous
// frame's messages: called before each frame's messages are taken.
void BeginInputMessages();
// True while replayed input asks the window to close.
bool InjectedCloseRequest();

// A point in the window (SDL's mouse coordinates) as a point of the
// 640 x 480 picture; as it is without a window (headless).
void WindowToScreen(int x, int y, int* screenX, int* screenY);
// True while replayed input stands in for the devices.
bool InjectingInput();
// Closes a font made by CreateFontToHandle; its handle is free again.
void CloseFontHandle(int font);

// Writes one line to Log.txt; `text` is written as is.
void LogText(const char* text);

}  // namespace platform::internal
