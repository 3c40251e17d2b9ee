// Start-up and shutdown, the window, the frame's message pump and
// presentation and time.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#ifdef __linux__
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#endif

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/preferences.h"

namespace platform {
namespace internal {

Core& core() {
  static Core instance;
  return instance;
}

DrawState& drawState() {
  static DrawState instance;
  return instance;
}

void TargetBackBuffer() {
  Core& c = core();
  if (c.renderer != nullptr && SDL_GetRenderTarget(c.renderer) != c.backTexture) {
    SDL_SetRenderTarget(c.renderer, c.backTexture);
  }
}

namespace {

#ifdef __EMSCRIPTEN__
// A page has no per-thread CPU clock (it reads 0). Its stand-in, for the
// frame and for its drawing alike, is the wall clock less the time the
// present hands back to the browser (SDL yields to it there, with its copy
// to the canvas), so a frame's figures are the game's own work.
Uint64 g_handedBackCounter = 0;

long long PageWorkNanos() {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 worked = SDL_GetPerformanceCounter() - g_handedBackCounter;
  return static_cast<long long>(worked / frequency) * 1000000000LL +
         static_cast<long long>((worked % frequency) * 1000000000ULL / frequency);
}
#endif

// The drawing calls are timed on the monotonic clock, which is read without
// a system call; the thread's CPU clock costs one, and there are hundreds of
// drawing calls in a frame.
long long MonotonicNanos() {
#ifdef __EMSCRIPTEN__
  return PageWorkNanos();
#else
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
#endif
}

bool g_drawClockOn = false;
int g_drawDepth = 0;
long long g_drawNanos = 0;

}  // namespace

DrawTimer::DrawTimer() {
  // With drawing off the calls return at once and count nothing.
  if (!g_drawClockOn || !core().drawing) return;
  counted_ = true;
  if (g_drawDepth++ == 0) start_ = MonotonicNanos();
}

DrawTimer::~DrawTimer() {
  if (!counted_) return;
  if (--g_drawDepth == 0) g_drawNanos += MonotonicNanos() - start_;
}

}  // namespace internal

long long ThreadCpuNanos() {
#ifdef __EMSCRIPTEN__
  return internal::PageWorkNanos();
#else
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
#endif
}

void EnableDrawClock(bool on) { internal::g_drawClockOn = on; }

long long TakeDrawNanos() {
  long long taken = internal::g_drawNanos;
  internal::g_drawNanos = 0;
  return taken;
}

namespace {

using internal::core;

Uint64 g_startCounter = 0;
bool g_clockStarted = false;

// The player's settings and the window events the game is told about.
bool g_integerScaling = false;
int g_windowScale = 1;
std::string g_mappingFile;
bool g_focusLost = false;
bool g_screenModeChanged = false;

void LoadControllerMappings() {
  if (g_mappingFile.empty()) return;
  SDL_RWops* file = SDL_RWFromFile(g_mappingFile.c_str(), "rb");
  if (file == nullptr) return;
  const int added = SDL_GameControllerAddMappingsFromRW(file, 1);
  if (added < 0) {
    WriteLog("cannot read %s: %s\n", g_mappingFile.c_str(), SDL_GetError());
  } else {
    WriteLog("%d controller mappings from %s\n", added, g_mappingFile.c_str());
  }
}

void StartClock() {
  g_startCounter = SDL_GetPerformanceCounter();
  g_clockStarted = true;
}

void LogVersion(const char* name, const SDL_version& linked, const SDL_version& built) {
  char line[160];
  std::snprintf(line, sizeof line, "%s %d.%d.%d (built against %d.%d.%d)\n", name, linked.major,
                linked.minor, linked.patch, built.major, built.minor, built.patch);
  internal::LogText(line);
}

void LogLibraryVersions() {
  SDL_version linked;
  SDL_version built;
  SDL_GetVersion(&linked);
  SDL_VERSION(&built);
  LogVersion("SDL", linked, built);
  SDL_IMAGE_VERSION(&built);
  LogVersion("SDL_image", *IMG_Linked_Version(), built);
  SDL_MIXER_VERSION(&built);
  LogVersion("SDL_mixer", *Mix_Linked_Version(), built);
  SDL_TTF_VERSION(&built);
  LogVersion("SDL_ttf", *TTF_Linked_Version(), built);
}

bool DisplayEnvironmentPresent() {
#if defined(__linux__) || defined(__FreeBSD__)
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
#else
  return true;
#endif
}

// SDL falls back to drivers that open no window anyone can see; for the
// window backend that is the same as having no display.
bool RealVideoDriver() {
  const char* name = SDL_GetCurrentVideoDriver();
  return name != nullptr && std::strcmp(name, "offscreen") != 0 && std::strcmp(name, "dummy") != 0;
}

// SDL tries its video drivers in turn and, now and then, gives up on X11 when
// the display is slow to answer (a loaded machine, a fresh Xvfb), settling
// for "offscreen". A second try at the display's own driver gets through.
bool StartVideo() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && RealVideoDriver()) return true;
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  if (forced != nullptr && *forced != '\0') return false;
  const char* candidates[2] = {};
  int count = 0;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (x11 != nullptr && *x11 != '\0') candidates[count++] = "x11";
  if (wayland != nullptr && *wayland != '\0') candidates[count++] = "wayland";
  bool started = false;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    for (int i = 0; i < count && !started; ++i) {
      if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
      SDL_SetHint(SDL_HINT_VIDEODRIVER, candidates[i]);
      started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && RealVideoDriver();
    }
    if (!started) SDL_Delay(20);
  }
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return started;
}

// The OpenGL renderer only pays off on a real GPU. On Mesa's CPU rasterisers
// (llvmpipe and friends) a heavy frame takes as long as with SDL's software
// renderer but burns nearly twice the CPU on its worker threads, and falls
// well behind as soon as anything else wants the cores.
bool OpenGlIsSoftwareRasteriser(SDL_Renderer* renderer) {
  using GetStringFn = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  SDL_RenderFlush(renderer);
  const unsigned char* raw = getString(kGlRenderer);
  if (raw == nullptr) return false;
  const char* name = reinterpret_cast<const char*>(raw);
  return std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
         std::strstr(name, "swrast") != nullptr || std::strstr(name, "Software") != nullptr;
}

// On Linux a GPU shows as a device node. Without one, trying OpenGL only
// loads Mesa's CPU rasteriser (a second and some 60 MB) to throw it away.
// Not in a page: there the canvas is the game's own size and the browser
// scales it, so WebGL would only blend differently from every other build.
bool GlWorthTrying() {
#if defined(__EMSCRIPTEN__)
  return false;
#elif defined(__linux__)
  return access("/dev/dri", F_OK) == 0 || access("/dev/nvidia0", F_OK) == 0;
#else
  return true;
#endif
}

int RenderDriverIndex(const char* name) {
  int count = SDL_GetNumRenderDrivers();
  for (int i = 0; i < count; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
  }
  return -1;
}

SDL_Renderer* CreateSoftwareWindowRenderer(SDL_Window* window) {
  // Without this SDL may put another renderer under the window surface,
  // which costs more than it saves for a software-drawn frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, RenderDriverIndex("software"), 0);
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window) {
  // Picking a driver by hint or index turns batching off unless asked for.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (forced != nullptr && *forced != '\0') {
    if (SDL_strcasecmp(forced, "software") == 0) return CreateSoftwareWindowRenderer(window);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (renderer != nullptr) return renderer;
  }
  // Desktop OpenGL first, then OpenGL ES 2, which is all most ARM boards
  // offer; either only when a GPU draws it.
  if (GlWorthTrying()) {
    for (const char* name : {"opengl", "opengles2"}) {
      int index = RenderDriverIndex(name);
      if (index < 0) continue;
      SDL_Renderer* renderer = SDL_CreateRenderer(window, index, SDL_RENDERER_TARGETTEXTURE);
      if (renderer == nullptr) continue;
      if (!OpenGlIsSoftwareRasteriser(renderer)) return renderer;
      SDL_DestroyRenderer(renderer);
    }
  }
  SDL_Renderer* renderer = CreateSoftwareWindowRenderer(window);
  if (renderer != nullptr) return renderer;
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
}

// With SDL's software renderer under the window, the game draws into a
// surface of its own through a second software renderer, and the window's
// renderer only shows that surface. Left as it was when anything fails.
void DrawSoftwareWindowOffScreen() {
  internal::Core& c = core();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* drawer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  SDL_Texture* shown = SDL_CreateTexture(c.renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  if (drawer == nullptr || shown == nullptr) {
    if (shown != nullptr) SDL_DestroyTexture(shown);
    if (drawer != nullptr) SDL_DestroyRenderer(drawer);
    if (surface != nullptr) SDL_FreeSurface(surface);
    return;
  }
  c.presenter = c.renderer;
  c.presentTexture = shown;
  c.renderer = drawer;
  c.backSurface = surface;
}

int StartWindowBackend() {
  internal::Core& c = core();
  if (!DisplayEnvironmentPresent()) {
    internal::LogText("no display: the window cannot open\n");
    return -1;
  }
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
    WriteLog("SDL_Init failed: %s\n", SDL_GetError());
    return -1;
  }
  LoadControllerMappings();
  if (!StartVideo()) {
    const char* driver = SDL_GetCurrentVideoDriver();
    WriteLog("no display (video driver %s: %s)\n", driver != nullptr ? driver : "none",
             SDL_GetError());
    SDL_Quit();
    return -1;
  }
  // Hidden until the first picture is ready to show (PresentFrame): the
  // player never sees an empty window, nor the start-up question's window
  // before the question is in it.
#ifdef __EMSCRIPTEN__
  // In a page the window is the canvas, kept at the game's own size: the
  // page's style scales it to the browser window on the GPU. Resizable or
  // high-DPI, SDL would size the canvas to the shown size instead, and every
  // frame would be scaled in software.
  Uint32 flags = SDL_WINDOW_HIDDEN;
  const int windowScale = 1;
#else
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  const int windowScale = g_windowScale;
#endif
  if (!c.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  c.window = SDL_CreateWindow(c.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kScreenWidth * windowScale, kScreenHeight * windowScale, flags);
  if (c.window == nullptr) {
    WriteLog("SDL_CreateWindow failed: %s\n", SDL_GetError());
    SDL_Quit();
    return -1;
  }
  c.windowShown = false;
  SDL_SetWindowMinimumSize(c.window, kScreenWidth / 4, kScreenHeight / 4);
  c.renderer = CreateWindowRenderer(c.window);
  if (c.renderer == nullptr) {
    WriteLog("no renderer: %s\n", SDL_GetError());
    SDL_DestroyWindow(c.window);
    c.window = nullptr;
    SDL_Quit();
    return -1;
  }
  SDL_RendererInfo chosen;
  if (SDL_GetRendererInfo(c.renderer, &chosen) == 0 && std::strcmp(chosen.name, "software") == 0)
    DrawSoftwareWindowOffScreen();
  if (c.presenter == nullptr)
    c.backTexture = SDL_CreateTexture(c.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_TARGET, kScreenWidth, kScreenHeight);
  if (c.backTexture == nullptr && c.presenter == nullptr) {
    WriteLog("no back buffer: %s\n", SDL_GetError());
    SDL_DestroyRenderer(c.renderer);
    SDL_DestroyWindow(c.window);
    c.renderer = nullptr;
    c.window = nullptr;
    SDL_Quit();
    return -1;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(c.presenter != nullptr ? c.presenter : c.renderer, &info) == 0)
    c.rendererName = info.name;
  WriteLog("render driver: %s\n", c.rendererName.c_str());
  return 0;
}

int StartHeadlessBackend() {
  internal::Core& c = core();
  // Only the event queue: no video driver, so nothing talks to a display.
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    WriteLog("SDL_Init failed: %s\n", SDL_GetError());
    return -1;
  }
  c.backSurface =
      SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (c.backSurface != nullptr) c.renderer = SDL_CreateSoftwareRenderer(c.backSurface);
  if (c.renderer == nullptr) {
    WriteLog("no software renderer: %s\n", SDL_GetError());
    if (c.backSurface != nullptr) SDL_FreeSurface(c.backSurface);
    c.backSurface = nullptr;
    SDL_Quit();
    return -1;
  }
  c.rendererName = "software (headless)";
  return 0;
}

void ApplyWindowMode(bool windowed) {
  internal::Core& c = core();
  if (c.window == nullptr) return;
  c.windowed = windowed;
  SDL_SetWindowFullscreen(c.window, c.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The player's own switch (Alt+Enter), which the settings remember.
void ToggleFullScreen() {
  if (core().window == nullptr) return;
  ApplyWindowMode(!core().windowed);
  g_screenModeChanged = true;
}

}  // namespace

void SelectBackend(Backend backend) { core().backend = backend; }

Backend SelectedBackend() { return core().backend; }

int ChangeWindowMode(int windowed) {
  internal::Core& c = core();
  bool wantWindow = windowed != 0;
  if (c.running && c.window != nullptr && wantWindow != c.windowed) {
    ApplyWindowMode(wantWindow);
    return 0;
  }
  c.windowed = wantWindow;
  return 0;
}

int SetWindowTitle(const char* utf8Title) {
  internal::Core& c = core();
  c.title = utf8Title != nullptr ? utf8Title : "";
  if (c.window != nullptr) SDL_SetWindowTitle(c.window, c.title.c_str());
  return 0;
}

namespace {

// Pictures are decoded into fresh blocks of megabytes. glibc maps each such
// block from the system and unmaps it when freed, so every decode paid for
// zero-filled pages again (on this kind of virtual machine a page fault
// costs more than the decoding): the opening talk's first frame took 106 ms,
// 64 with the blocks kept in the heap for the next picture. The peak memory
// is the same; it is only not handed back between pictures.
void KeepLargeBlocks() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

}  // namespace

int InitPlatform() {
  internal::Core& c = core();
  if (c.running) return 0;
  KeepLargeBlocks();
  LogLibraryVersions();
  c.quitRequested = false;
  int result = c.backend == Backend::Headless ? StartHeadlessBackend() : StartWindowBackend();
  if (result != 0) return -1;
  internal::TargetBackBuffer();
  SDL_SetRenderDrawColor(c.renderer, 0, 0, 0, 255);
  SDL_RenderClear(c.renderer);
  if (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) == 0) {
    WriteLog("IMG_Init: %s\n", IMG_GetError());
  }
  c.running = true;
  internal::drawState() = internal::DrawState{};
  internal::StartImages();
  if (internal::StartText()) {
    // Opened now rather than at the first frame-rate figure, a second into
    // play, where finding and opening the face would cost a frame.
    DefaultFont();
  } else {
    WriteLog("TTF_Init failed: %s\n", TTF_GetError());
  }
  internal::StartAudio();
  internal::StartInput();
  StartClock();
  return 0;
}

int EndPlatform() {
  internal::Core& c = core();
  if (!c.running) return 0;
  internal::StopInput();
  internal::StopAudio();
  internal::StopText();
  internal::StopImages();
  if (c.backTexture != nullptr) SDL_DestroyTexture(c.backTexture);
  if (c.renderer != nullptr) SDL_DestroyRenderer(c.renderer);
  if (c.presentTexture != nullptr) SDL_DestroyTexture(c.presentTexture);
  if (c.presenter != nullptr) SDL_DestroyRenderer(c.presenter);
  c.presentTexture = nullptr;
  c.presenter = nullptr;
  if (c.window != nullptr) SDL_DestroyWindow(c.window);
  if (c.backSurface != nullptr) SDL_FreeSurface(c.backSurface);
  c.backTexture = nullptr;
  c.renderer = nullptr;
  c.window = nullptr;
  c.backSurface = nullptr;
  IMG_Quit();
  SDL_Quit();
  c.running = false;
  CloseLog();
  return 0;
}

bool PlatformRunning() { return core().running; }

void SetControllerMappingFile(const std::string& path) { g_mappingFile = path; }

void SetIntegerScaling(bool on) { g_integerScaling = on; }

void SetWindowScale(int scale) { g_windowScale = std::clamp(scale, 1, 8); }

bool TakeFocusLoss() {
  const bool lost = g_focusLost;
  g_focusLost = false;
  return lost;
}

bool TakeScreenModeChange(bool* windowed) {
  const bool changed = g_screenModeChanged;
  g_screenModeChanged = false;
  if (changed && windowed != nullptr) *windowed = core().windowed;
  return changed;
}

int ProcessMessages() {
  internal::Core& c = core();
  if (!c.running) return -1;
  SDL_Event event;
  internal::BeginInputMessages();
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        c.quitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) c.quitRequested = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) g_focusLost = true;
        break;
      case SDL_KEYDOWN:
        if (event.key.repeat == 0 && (event.key.keysym.mod & KMOD_ALT) != 0 &&
            (event.key.keysym.scancode == SDL_SCANCODE_RETURN ||
             event.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)) {
          ToggleFullScreen();
        }
        internal::HandleInputEvent(event);
        break;
      default:
        internal::HandleInputEvent(event);
        break;
    }
  }
  if (internal::InjectedCloseRequest()) c.quitRequested = true;
  internal::PollSound();
  return c.quitRequested ? -1 : 0;
}

void SetDrawingEnabled(bool enabled) { core().drawing = enabled; }
bool DrawingEnabled() { return core().drawing; }

int ClearScreen() {
  internal::DrawTimer timer;
  internal::Core& c = core();
  if (!c.running) return -1;
  if (!c.drawing) return 0;
  internal::TargetBackBuffer();
  SDL_SetRenderDrawBlendMode(c.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(c.renderer, 0, 0, 0, 255);
  SDL_RenderClear(c.renderer);
  return 0;
}

int SetDrawTargetBack() {
  if (!core().running) return -1;
  internal::TargetBackBuffer();
  return 0;
}

namespace {

// Where the 640 x 480 picture lands in an output of outW x outH pixels.
SDL_Rect ShownFrameRect(int outW, int outH, bool* sharp) {
  double scale =
      std::min(static_cast<double>(outW) / kScreenWidth, static_cast<double>(outH) / kScreenHeight);
  // Whole scales keep the pixels sharp; anything else is smoothed so the
  // uneven pixel sizes do not shimmer.
  double whole = std::floor(scale);
  if (g_integerScaling && whole >= 1.0) scale = whole;
  *sharp = whole >= 1.0 && scale - whole < 1e-9;
  int w = static_cast<int>(std::lround(kScreenWidth * scale));
  int h = static_cast<int>(std::lround(kScreenHeight * scale));
  return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

}  // namespace

namespace internal {

void WindowToScreen(int x, int y, int* screenX, int* screenY) {
  *screenX = x;
  *screenY = y;
  Core& c = core();
  if (c.window == nullptr) return;
  SDL_Renderer* shower = c.presenter != nullptr ? c.presenter : c.renderer;
  int winW = 0;
  int winH = 0;
  int outW = 0;
  int outH = 0;
  SDL_GetWindowSize(c.window, &winW, &winH);
  SDL_GetRendererOutputSize(shower, &outW, &outH);
  if (winW <= 0 || winH <= 0 || outW <= 0 || outH <= 0) return;
  bool sharp = false;
  const SDL_Rect dst = ShownFrameRect(outW, outH, &sharp);
  if (dst.w <= 0 || dst.h <= 0) return;
  // Window points to output pixels (they differ on high-DPI screens), then
  // into the picture.
  const double px = static_cast<double>(x) * outW / winW;
  const double py = static_cast<double>(y) * outH / winH;
  *screenX = static_cast<int>(std::floor((px - dst.x) * kScreenWidth / dst.w));
  *screenY = static_cast<int>(std::floor((py - dst.y) * kScreenHeight / dst.h));
}

}  // namespace internal

namespace {

int ShowFrame() {
  internal::DrawTimer timer;
  internal::Core& c = core();
  if (c.backSurface != nullptr) {
    // The surface is the frame; make sure everything queued landed.
    SDL_RenderFlush(c.renderer);
    if (c.presenter == nullptr) return 0;  // headless
    SDL_UpdateTexture(c.presentTexture, nullptr, c.backSurface->pixels, c.backSurface->pitch);
  }
  // The renderer that shows the frame in the window and the frame's texture.
  SDL_Renderer* shower = c.presenter != nullptr ? c.presenter : c.renderer;
  SDL_Texture* frame = c.presenter != nullptr ? c.presentTexture : c.backTexture;
  if (c.presenter == nullptr) SDL_SetRenderTarget(c.renderer, nullptr);
  // The first picture is drawn: the window shows now, and this picture is
  // the first thing in it.
  if (c.window != nullptr && !c.windowShown) {
    SDL_ShowWindow(c.window);
    SDL_RaiseWindow(c.window);  // and takes the keyboard, where a window manager asks
    c.windowShown = true;
  }
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(shower, &outW, &outH);
  SDL_SetRenderDrawBlendMode(shower, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(shower, 0, 0, 0, 255);
  SDL_RenderClear(shower);
  if (outW > 0 && outH > 0) {
    bool sharp = false;
    const SDL_Rect dst = ShownFrameRect(outW, outH, &sharp);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(frame, 255, 255, 255);
    SDL_SetTextureAlphaMod(frame, 255);
    if (c.presenter == nullptr) {
      internal::SetTextureFilter(frame, !sharp);
    } else {
      SDL_SetTextureScaleMode(frame, sharp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    SDL_RenderCopy(shower, frame, nullptr, &dst);
  }
#ifdef __EMSCRIPTEN__
  const Uint64 handedBack = SDL_GetPerformanceCounter();
  SDL_RenderPresent(shower);
  internal::g_handedBackCounter += SDL_GetPerformanceCounter() - handedBack;
#else
  SDL_RenderPresent(shower);
#endif
  if (c.presenter == nullptr) SDL_SetRenderTarget(c.renderer, c.backTexture);
  return 0;
}

}  // namespace

int PresentFrame() {
  if (!core().running) return -1;
  const int result = ShowFrame();
  // Music being loaded decodes a slice once the frame is shown: the time
  // goes where the frame's wait would be, not between drawing and showing.
  internal::DecodeSoundSlices();
  return result;
}

int NowMillis() {
  if (!g_clockStarted) StartClock();
  Uint64 elapsed = SDL_GetPerformanceCounter() - g_startCounter;
  return static_cast<int>(elapsed * 1000 / SDL_GetPerformanceFrequency());
}

namespace {

void SleepUntilCounter(Uint64 target) {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  // The OS sleep may overshoot by a scheduler tick, so it stops about 1.5 ms
  // short and the rest is waited out on the counter.
  const Uint64 margin = frequency * 3 / 2000;
  for (;;) {
    Uint64 now = SDL_GetPerformanceCounter();
    if (now >= target) return;
    Uint64 left = target - now;
    if (left > margin) {
      Uint32 sleepMs = static_cast<Uint32>((left - margin) * 1000 / frequency);
      if (sleepMs > 0) {
        SDL_Delay(sleepMs);
        continue;
      }
    }
    std::this_thread::yield();
  }
}

}  // namespace

void SleepMillis(int ms) {
  if (ms <= 0) return;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  SleepUntilCounter(SDL_GetPerformanceCounter() + static_cast<Uint64>(ms) * frequency / 1000);
}

void SleepUntilMillis(int ms) {
  if (!g_clockStarted) StartClock();
  if (ms <= 0) return;
  // The first counter value at which NowMillis() reads ms.
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 offset = (static_cast<Uint64>(ms) * frequency + 999) / 1000;
  SleepUntilCounter(g_startCounter + offset);
}

}  // namespace platform
