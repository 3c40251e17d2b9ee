// The game's only door to the machine: window, drawing, text, sound, input,
// data files, the log and the random generator. Everything here is written
// over SDL2, SDL2_image, SDL2_mixer and SDL2_ttf; no other file of the game
// includes an SDL header.
//
// Handles are ints. A valid handle is 1 or more; 0 and negative values are
// failures, and drawing, measuring or playing a failed handle does nothing.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#if defined(__GNUC__) || defined(__clang__)
#define PELUNE_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define PELUNE_PRINTF(fmt, args)
#endif

namespace platform {

// ---------------------------------------------------------------- lifecycle

enum class Backend {
  Window,    // a real window, an audio device when one opens
  Headless,  // software renderer into an off-screen 640 x 480 surface, silent
};

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Chooses the backend; call before InitPlatform. Window is the default.
void SelectBackend(Backend backend);
Backend SelectedBackend();

// 1 = windowed, 0 = full screen (desktop mode). Before InitPlatform.
int ChangeWindowMode(int windowed);
// UTF-8 title text. Before or after InitPlatform.
int SetWindowTitle(const char* utf8Title);

// Starts SDL and the chosen backend. 0 on success, -1 on failure (no display
// for the window backend, or no renderer). Writes the SDL versions in use as
// the first lines of Log.txt.
int InitPlatform();
// Shuts everything down; safe to call twice.
int EndPlatform();
bool PlatformRunning();

// Window events and device input of this frame. Nonzero when the window was
// asked to close (or the platform is not running): the frame loop ends.
int ProcessMessages();
// Clears the back buffer to black. Nonzero when the platform is not running.
int ClearScreen();
// With drawing off, every drawing call (clearing, images, boxes, text,
// screen captures) returns at once as if it had drawn: the game's logic runs
// unchanged at a fraction of the cost. On by default.
void SetDrawingEnabled(bool enabled);
bool DrawingEnabled();
int SetDrawTargetBack();
// Shows the back buffer (window backend); nothing in headless mode.
int PresentFrame();

// Windows starts the game as a windowed program with no console: when it was
// started from one, its output goes there, so --help and --check-content
// show. Output already sent to a file or a pipe stays there. Nothing
// elsewhere. Call first.
void AttachToConsole();
// The local calendar time of a Unix time.
std::tm LocalTime(long long unixSeconds);

// Milliseconds since InitPlatform (monotonic).
int NowMillis();

// The frame-time profile. The CPU time this thread has used, in ns, and the
// time spent in drawing calls (drawing, text, clearing, presenting) since the
// last take, on the monotonic clock (reading the CPU clock costs a system
// call; the thread does nothing but work inside those calls); the draw clock
// runs only while it is enabled.
long long ThreadCpuNanos();
void EnableDrawClock(bool on);
long long TakeDrawNanos();
// Precise sleep: sleeps short with the OS, then waits on the performance
// counter for the rest, so the wake-up lands within about a millisecond.
void SleepMillis(int ms);
// Waits until NowMillis() reaches ms: the OS sleep until shortly before,
// then the high-resolution counter.
void SleepUntilMillis(int ms);

// The game's own message boxes, drawn in its window with its font on every
// platform (the system's boxes cannot draw Japanese everywhere). Each is a
// modal loop: it draws the box over the back buffer's picture, presents it
// and waits for the mouse, the keyboard (Left/Right, Return/Z/Space, Escape)
// or a pad (d-pad, A/Start, B), and puts the picture back afterwards. The
// question and the answer go to the log.
//
// Yes/No question, after InitPlatform: 1 for Yes, 0 for No, -1 when the
// window was closed instead (the close is also seen by the next
// ProcessMessages). Where nothing can be shown (no window, headless, drawing
// off, replayed input) it returns 0 without blocking.
int AskYesNo(const char* utf8Text, const char* utf8Caption);
// OK message box; where none can be shown it becomes a log line.
void ShowMessage(const char* utf8Text, const char* utf8Caption);

// The look of those boxes: the face (code page 932 or ASCII, as for
// CreateFontToHandle) and size of their text, and a frame picture stretched
// under it at frameAlpha (0..255). Without a picture (or when it does not
// load) the frame is drawn plainly.
struct DialogStyle {
  std::string face;
  int size = 20;
  std::string framePicture;
  int frameAlpha = 255;
};
void SetDialogStyle(const DialogStyle& style);

// ----------------------------------------------------------------- images

// A PNG picture is measured when loaded and decoded at its first draw; a
// file that is no picture or whose header is cut fails at the load. With
// atLoad every picture is decoded when loaded, so a load fails for any
// file that does not decode (the content check).
void DecodePicturesWhenLoaded(bool atLoad);
int LoadImage(const char* path);
// Cuts the picture into cellsX x cellsY cells of cellW x cellH, row by row,
// and writes `count` handles into out. 0 on success, -1 on failure (then
// every entry of out is -1).
int LoadImageCells(const char* path, int count, int cellsX, int cellsY, int cellW, int cellH,
                   int* out);
int GetImageSize(int image, int* width, int* height);
// An off-screen image that can receive a copy of the back buffer.
int MakeDrawableImage(int width, int height, bool withAlpha);
// Copies the back-buffer rectangle (x1,y1)-(x2,y2) into the image at (0,0).
int CaptureScreen(int x1, int y1, int x2, int y2, int image);
int DeleteImage(int image);

// transparent: 1 = the image's alpha channel is used, 0 = drawn opaque.
int DrawImage(int x, int y, int image, int transparent);
int DrawImageF(float x, float y, int image, int transparent);
// Centred at (cx, cy), scaled, rotated clockwise by angle radians, mirrored
// left to right when mirror is 1.
int DrawImageRotated(double cx, double cy, double scale, double angle, int image, int transparent,
                     int mirror = 0);
// The sub-rectangle (srcX, srcY, w, h) of the image with its top-left at x, y.
int DrawImagePart(int x, int y, int srcX, int srcY, int w, int h, int image, int transparent);
// The image stretched onto the quadrilateral top-left, top-right,
// bottom-right, bottom-left.
int DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int image,
                  int transparent);
// Rectangle (x1,y1)-(x2,y2), right and bottom exclusive.
int DrawBox(int x1, int y1, int x2, int y2, unsigned color, int filled);
unsigned PackColor(int r, int g, int b);

enum BlendMode { kBlendNone = 0, kBlendAlpha = 1, kBlendAdd = 2 };
// param 0..255 (clamped).
int SetBlendMode(int mode, int param);
// Every later draw (images, boxes and text) is multiplied by r,g,b/255.
int SetDrawBrightness(int r, int g, int b);
// 0 = nearest, 1 = bilinear.
int SetDrawFilter(int mode);

// The back buffer as 640 x 480 packed 0xAARRGGBB pixels (for tests and
// screenshots). Returns false when the platform is not running.
bool ReadBackBuffer(uint32_t* pixels);
// Saves the back buffer as a PNG file. 0 on success.
int SaveScreenshot(const char* path);
// Writes width x height packed 0xAARRGGBB pixels (row by row) as a PNG
// file; works without InitPlatform. 0 on success. For tools and tests that
// make their own pictures.
int SavePixelsAsPng(const char* path, int width, int height, const uint32_t* argb);

// ------------------------------------------------------------------ text

enum FontType {
  kFontNormal = 0,
  kFontEdge = 1,
  kFontAntialiased = 2,
  kFontAntialiasedEdge = 3,  // anti-aliased with a dark outline
};

// name is in code page 932 or ASCII. A face that is not installed falls back
// to an installed Japanese face found through fontconfig.
int CreateFontToHandle(const char* name, int size, int thickness, int type);
// The default font (size 16, plain) used by DrawText.
int DefaultFont();
// Width in pixels of code page 932 text.
int MeasureText(const char* cp932, int font);
// printf-style; the format comes from the game's code, the arguments may
// hold code page 932 text.
int DrawText(int x, int y, unsigned color, const char* format, ...) PELUNE_PRINTF(4, 5);
int DrawTextWithFont(int x, int y, unsigned color, int font, const char* format, ...)
    PELUNE_PRINTF(5, 6);

// The one place where code page 932 becomes UTF-8 (and back, for the game's
// own Japanese constants).
std::string Cp932ToUtf8(const std::string& cp932);
std::string Utf8ToCp932(const std::string& utf8);

// ----------------------------------------------------------------- sound

enum PlayType { kPlayOnce = 1, kPlayLoop = 3 };

int LoadSound(const char* path);            // WAV or Ogg Vorbis
int SetSoundVolume(int volume, int sound);  // 0..255
int PlaySound(int sound, int playType);     // from the start
int StopSound(int sound);
int IsSoundPlaying(int sound);  // 1 while playing
int DeleteSound(int sound);
// Where a looping sound restarts, in ms (-1 = the start). Sample-accurate.
int SetSoundLoopPoint(int ms, int sound);
bool AudioAvailable();

// ----------------------------------------------------------------- input

// DirectInput keyboard codes of the keys the game uses.
enum KeyCode : int {
  kKeyEscape = 0x01,
  kKeyLeftControl = 0x1D,
  kKeyLeftShift = 0x2A,
  kKeyZ = 0x2C,
  kKeyX = 0x2D,
  kKeyUp = 0xC8,
  kKeyLeft = 0xCB,
  kKeyRight = 0xCD,
  kKeyDown = 0xD0,
};

// 256 key states, indexed by DirectInput code; 1 = down.
int ReadKeyboard(char keys[256]);
// Joypad 1: bit 0 down, 1 left, 2 right, 3 up, 4..15 buttons 1..12.
int ReadPad();

// Replaces the devices for the next ProcessMessages (replays). When set, the
// devices are still polled for window events but their keys and buttons are
// ignored. closeRequest asks the loop to end as a window close would.
struct InjectedInput {
  char keys[256] = {};
  int pad = 0;
  bool closeRequest = false;
};
void InjectInput(const InjectedInput& input);
void StopInjectingInput();

// ------------------------------------------------------------ data files

int OpenDataFile(const char* path);  // 0 = not found
int CloseDataFile(int file);
int DataFileAtEnd(int file);  // nonzero at the end
// The next byte 0..255, or -1 (low byte 0xFF) at the end.
int ReadDataChar(int file);
// The next line without its CR LF, NUL-terminated, at most size - 1 bytes
// (the rest of a longer line is skipped). Returns the number of bytes
// stored; -1 at the end of the file (nothing was left to read).
int ReadDataLine(char* buffer, int size, int file);

// ----------------------------------------------------------- log, random

// Appends the formatted text to Log.txt in the working directory. The
// first line of a run starts the file afresh; the file stays open.
int WriteLog(const char* format, ...) PELUNE_PRINTF(1, 2);
// Closes Log.txt; the next line reopens it (in the working directory of
// that moment) and appends. EndPlatform closes it too.
void CloseLog();
void SeedRandom(uint32_t seed);
// A random integer 0..n inclusive from the one seeded generator.
int RandomUpTo(int n);
// The generator's whole state, so a saved game state can put it back.
struct RandomState {
  uint64_t state = 0;
  uint64_t increment = 0;
};
RandomState SaveRandomState();
void RestoreRandomState(const RandomState& saved);

}  // namespace platform
