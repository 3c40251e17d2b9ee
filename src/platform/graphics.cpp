// Images and drawing into the back buffer.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "math/trig.h"
#include "platform/internal.h"
#include "platform/picture_check.h"
#include "platform/platform.h"

namespace platform {
namespace {

using internal::core;
using internal::drawState;

// One picture in video memory. The cells of a sheet share it.
struct Texture {
  SDL_Texture* texture = nullptr;
  // The same pixels with every alpha at 255, made on the first opaque draw
  // of a picture that has see-through pixels.
  SDL_Texture* opaque = nullptr;
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  // A PNG or JPEG whose size came from its header and whose pixels are decoded at
  // its first draw (see LoadTexture).
  bool pending = false;
  int users = 0;
  // Where the pixels came from, to make the opaque copy: the file, or (for
  // images that receive screen copies) the pixels kept here.
  std::string sourcePath;
  std::vector<uint32_t> keptPixels;
  // Loaded from sourcePath and never drawn into: a later load of the same
  // file shares it.
  bool shareable = false;
  // No handle left, kept decoded for a later load of the same file.
  bool released = false;
};

struct Image {
  int texture = -1;  // index into g_textures; -1 = free slot
  SDL_Rect source{};
  // The smallest part of the cell (in the picture's coordinates) outside
  // which every pixel is fully transparent; measured at the first draw that
  // can use it.
  SDL_Rect shown{};
  bool shownMeasured = false;
};

std::vector<Texture> g_textures;
std::vector<Image> g_images;
// Pictures are decoded at their first draw unless asked otherwise (the
// content check wants to know at once that each one decodes).
bool g_decodeAtLoad = false;
// Scratch space for back-buffer copies, sized once.
std::vector<uint32_t> g_scratch;

constexpr double kPi = 3.14159265358979323846;

SDL_Renderer* Renderer() { return core().renderer; }

Image* FindImage(int handle) {
  if (handle < 1 || handle > static_cast<int>(g_images.size())) return nullptr;
  Image& image = g_images[handle - 1];
  return image.texture >= 0 ? &image : nullptr;
}

int NewTextureSlot() {
  for (size_t i = 0; i < g_textures.size(); ++i) {
    const Texture& t = g_textures[i];
    if (t.texture == nullptr && !t.pending && t.users == 0) return static_cast<int>(i);
  }
  g_textures.emplace_back();
  return static_cast<int>(g_textures.size() - 1);
}

int NewImageHandle(int texture, const SDL_Rect& source) {
  size_t slot = 0;
  while (slot < g_images.size() && g_images[slot].texture >= 0) ++slot;
  if (slot == g_images.size()) g_images.emplace_back();
  g_images[slot].texture = texture;
  g_images[slot].source = source;
  g_images[slot].shownMeasured = false;
  ++g_textures[texture].users;
  return static_cast<int>(slot) + 1;
}

// Pictures of files whose last handle was deleted, kept decoded (oldest
// first) while they fit in kReleasedBudget bytes: scenes delete their
// pictures as they end, and the next scene often loads the same file again
// (the first stage's 2460-pixel backdrop: the opening talk, then the stage),
// which cost a second decode in the stage's first frame.
constexpr size_t kReleasedBudget = size_t{16} << 20;
std::vector<int> g_released;
size_t g_releasedBytes = 0;

size_t TextureBytes(const Texture& t) {
  const size_t one = static_cast<size_t>(t.width) * t.height * 4;
  return t.opaque != nullptr ? 2 * one : one;
}

void DestroyTexture(Texture& t) {
  if (t.texture != nullptr) SDL_DestroyTexture(t.texture);
  if (t.opaque != nullptr) SDL_DestroyTexture(t.opaque);
  t = Texture{};
}

// Takes a kept picture off the released list (to use it again, or to drop it).
void Unrelease(int index) {
  Texture& t = g_textures[index];
  t.released = false;
  g_releasedBytes -= TextureBytes(t);
  g_released.erase(std::find(g_released.begin(), g_released.end(), index));
}

void ReleaseTexture(int index) {
  Texture& t = g_textures[index];
  if (--t.users > 0) return;
  if (!t.shareable || t.texture == nullptr || TextureBytes(t) > kReleasedBudget) {
    DestroyTexture(t);
    return;
  }
  t.released = true;
  g_released.push_back(index);
  g_releasedBytes += TextureBytes(t);
  while (g_releasedBytes > kReleasedBudget) {
    const int oldest = g_released.front();
    Unrelease(oldest);
    DestroyTexture(g_textures[oldest]);
  }
}

bool SurfaceHasTransparency(const SDL_Surface* argb) {
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        static_cast<ptrdiff_t>(y) * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      if ((row[x] >> 24) != 0xFF) return true;
    }
  }
  return false;
}

// The size a picture's header gives, for a PNG or JPEG whose header is sane.
bool HeaderSize(const char* path, internal::PictureKind kind, int* width, int* height) {
  switch (kind) {
    case internal::PictureKind::Png:
      return internal::PngHeaderSize(path, width, height);
    case internal::PictureKind::Jpeg:
      return internal::JpegHeaderSize(path, width, height);
    case internal::PictureKind::Other:
      break;
  }
  return false;
}

// Only PNG and JPEG are decoded: SDL_image would also try a dozen other
// formats by their first bytes, and some of those readers trust sizes in the
// file (a fuzzer's ten-byte GIMP header asked for petabytes). A PNG or JPEG
// must give a sane size in its header: a 634-byte JPEG can claim tens of
// thousands of pixels a side, and the decoder then fills gigabytes for a
// minute. SDL_image reads a PNG whose chunks run past the end of the file
// without noticing, and libpng can then go on reading the same bytes for
// ever: such a file is refused before it is decoded.
SDL_Surface* DecodePicture(const char* path) {
  const internal::PictureKind kind = internal::PictureKindOf(path);
  if (kind == internal::PictureKind::Other) {
    if (SDL_RWops* missing = SDL_RWFromFile(path, "rb")) {
      SDL_RWclose(missing);
      IMG_SetError("not a PNG or JPEG picture");
    }
    return nullptr;
  }
  if (kind == internal::PictureKind::Png && !internal::PngChunksFit(path)) {
    IMG_SetError("its chunks run past the end of the file");
    return nullptr;
  }
  int width = 0;
  int height = 0;
  if (!HeaderSize(path, kind, &width, &height)) {
    IMG_SetError("its header gives no size of 1 to 8192 pixels a side");
    return nullptr;
  }
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (file == nullptr) return nullptr;
  SDL_Surface* picture =
      kind == internal::PictureKind::Png ? IMG_LoadPNG_RW(file) : IMG_LoadJPG_RW(file);
  SDL_RWclose(file);
  return picture;
}

SDL_Surface* LoadArgbSurface(const char* path) {
  SDL_Surface* loaded = DecodePicture(path);
  if (loaded == nullptr) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  return argb;
}

// Headless, the renderer draws into a surface the layer can reach, and turned
// or scaled pictures are drawn straight into it (see TurnedBlit).
bool DirectTarget() { return core().backSurface != nullptr; }

SDL_Texture* TextureFromPixels(const void* pixels, int pitch, int width, int height) {
  // Streaming textures of the software renderer are plain surfaces whose
  // pixels TurnedBlit reads in place.
  SDL_Texture* texture = SDL_CreateTexture(
      Renderer(), SDL_PIXELFORMAT_ARGB8888,
      DirectTarget() ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture == nullptr) return nullptr;
  SDL_UpdateTexture(texture, nullptr, pixels, pitch);
  return texture;
}

// Headless (and in a software-drawn window) the decoded picture is
// converted straight into the texture's own pixels: no converted copy is
// made, filled with zeros and thrown away, which was much of the start-up
// time. Null when the picture's format cannot be converted that way.
SDL_Texture* TextureConvertedInPlace(SDL_Surface* loaded, bool* hasAlpha) {
  if (!DirectTarget() || SDL_ISPIXELFORMAT_INDEXED(loaded->format->format)) return nullptr;
  SDL_Texture* texture = SDL_CreateTexture(Renderer(), SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, loaded->w, loaded->h);
  if (texture == nullptr) return nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0 ||
      SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                        SDL_PIXELFORMAT_ARGB8888, pixels, pitch) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, loaded->w, loaded->h, 32, pitch,
                                                         SDL_PIXELFORMAT_ARGB8888);
  *hasAlpha = view == nullptr || SurfaceHasTransparency(view);
  SDL_FreeSurface(view);
  SDL_UnlockTexture(texture);
  return texture;
}

// Decodes a picture file into a texture; null (and a log line) on failure.
SDL_Texture* DecodeTexture(const char* path, int* widthOut, int* heightOut, bool* hasAlphaOut) {
  SDL_Surface* loaded = DecodePicture(path);
  if (loaded == nullptr) {
    WriteLog("cannot load image %s: %s\n", path, IMG_GetError());
    return nullptr;
  }
  const int width = loaded->w;
  const int height = loaded->h;
  // Pictures whose alpha is 255 everywhere draw the same either way, and
  // without blending the software renderer copies them much faster.
  bool hasAlpha = false;
  SDL_Texture* texture = TextureConvertedInPlace(loaded, &hasAlpha);
  if (texture == nullptr) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) {
      WriteLog("cannot load image %s: %s\n", path, SDL_GetError());
      SDL_FreeSurface(loaded);
      return nullptr;
    }
    texture = TextureFromPixels(argb->pixels, argb->pitch, argb->w, argb->h);
    hasAlpha = SurfaceHasTransparency(argb);
    SDL_FreeSurface(argb);
  }
  SDL_FreeSurface(loaded);
  if (texture == nullptr) {
    WriteLog("cannot make texture for %s: %s\n", path, SDL_GetError());
    return nullptr;
  }
  *widthOut = width;
  *heightOut = height;
  *hasAlphaOut = hasAlpha;
  return texture;
}

// Loads a picture into a new texture slot; -1 on failure. A PNG or JPEG with
// a sane header is only measured here and decoded at its first draw: the
// game loads far more pictures at start-up and with each stage than a scene
// shows, and decoding them all up front was most of the start-up time and
// memory.
int LoadTexture(const char* path) {
  if (!core().running || path == nullptr) return -1;
  // A file already loaded, or kept since its last handle went, is not
  // decoded (and kept) twice.
  for (size_t i = 0; i < g_textures.size(); ++i) {
    const Texture& t = g_textures[i];
    if (t.shareable && (t.users > 0 || t.released) && (t.pending || t.texture != nullptr) &&
        t.sourcePath == path) {
      if (t.released) Unrelease(static_cast<int>(i));
      return static_cast<int>(i);
    }
  }
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  SDL_Texture* texture = nullptr;
  const bool pending =
      !g_decodeAtLoad && HeaderSize(path, internal::PictureKindOf(path), &width, &height);
  if (!pending) {
    texture = DecodeTexture(path, &width, &height, &hasAlpha);
    if (texture == nullptr) return -1;
  }
  int slot = NewTextureSlot();
  Texture& t = g_textures[slot];
  t.texture = texture;
  t.pending = pending;
  t.width = width;
  t.height = height;
  t.hasAlpha = hasAlpha;
  t.sourcePath = path;
  t.shareable = true;
  return slot;
}

// Decodes a picture loaded without its pixels. False when there are none
// to draw (the file no longer decodes, or not as the size it promised).
bool Decoded(Texture& t) {
  if (!t.pending) return t.texture != nullptr;
  t.pending = false;
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  SDL_Texture* texture = DecodeTexture(t.sourcePath.c_str(), &width, &height, &hasAlpha);
  if (texture != nullptr && (width != t.width || height != t.height)) {
    WriteLog("image %s changed size since it was loaded\n", t.sourcePath.c_str());
    SDL_DestroyTexture(texture);
    texture = nullptr;
  }
  t.texture = texture;
  t.hasAlpha = hasAlpha;
  return texture != nullptr;
}

SDL_Texture* OpaqueCopy(Texture& t) {
  if (t.opaque != nullptr) return t.opaque;
  std::vector<uint32_t> pixels;
  if (!t.keptPixels.empty()) {
    pixels = t.keptPixels;
  } else {
    SDL_Surface* argb = LoadArgbSurface(t.sourcePath.c_str());
    if (argb == nullptr) return nullptr;
    pixels.resize(static_cast<size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
      std::memcpy(&pixels[static_cast<size_t>(y) * argb->w],
                  static_cast<uint8_t*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch,
                  static_cast<size_t>(argb->w) * 4);
    }
    SDL_FreeSurface(argb);
  }
  for (uint32_t& p : pixels) p |= 0xFF000000u;
  t.opaque = TextureFromPixels(pixels.data(), t.width * 4, t.width, t.height);
  return t.opaque;
}

// The texture a draw reads: the opaque copy when a see-through picture is
// drawn without its transparency.
SDL_Texture* TextureForDraw(Texture& t, int transparent) {
  if (t.hasAlpha && transparent == 0) {
    SDL_Texture* opaque = OpaqueCopy(t);
    if (opaque != nullptr) return opaque;
  }
  return t.texture;
}

// Sets up the texture a draw uses under the current blend, brightness and
// filter. Null when the draw would show nothing.
SDL_Texture* PrepareDraw(Texture& t, int transparent) {
  if (!Decoded(t)) return nullptr;
  SDL_Texture* texture = TextureForDraw(t, transparent);
  bool useAlpha = t.hasAlpha && transparent != 0;
  internal::TextureBlend blend;
  if (!internal::BlendForDraw(useAlpha, &blend)) return nullptr;
  const internal::DrawState& s = drawState();
  SDL_SetTextureBlendMode(texture, blend.mode);
  SDL_SetTextureAlphaMod(texture, blend.alpha);
  SDL_SetTextureColorMod(texture, s.r, s.g, s.b);
  internal::SetTextureFilter(texture, s.bilinear);
  return texture;
}

// Measures the part of the image's cell that has pixels with alpha above 0.
SDL_Rect MeasureShown(const Image& img, Texture& t) {
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(t.texture, nullptr, &locked, &pitch) != 0) return img.source;
  const SDL_Rect& c = img.source;
  int left = c.x + c.w, right = c.x, top = c.y + c.h, bottom = c.y;
  for (int y = c.y; y < c.y + c.h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked) +
                                                        static_cast<ptrdiff_t>(y) * pitch);
    for (int x = c.x; x < c.x + c.w; ++x) {
      if ((row[x] >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = y + 1;
    }
  }
  SDL_UnlockTexture(t.texture);
  if (right <= left) return SDL_Rect{c.x, c.y, 0, 0};
  return SDL_Rect{left, top, right - left, bottom - top};
}

// The image's shown part, measured at the first draw that asks for it.
const SDL_Rect& ShownPart(Image& img, Texture& t) {
  if (!img.shownMeasured) {
    img.shown = MeasureShown(img, t);
    img.shownMeasured = true;
  }
  return img.shown;
}

// Narrows a 1:1 copy of src to dst to the part of the picture that is not
// fully transparent. A blended or added pixel of alpha 0 leaves the back
// buffer as it was, so the copy draws the same; but SDL's blitters still
// walk every pixel of the rectangle, and the shooting stage's moon and
// clouds are mostly see-through and span the screen. Only for pictures
// drawn with their own alpha on the software target (where the pixels can
// be read once), and only along the axes whose destination is whole
// pixels. False when nothing is left to draw.
bool TrimToShown(Image& img, Texture& t, int transparent, bool wholeX, bool wholeY, SDL_Rect* src,
                 float* dstX, float* dstY, float* dstW, float* dstH) {
  if (!DirectTarget() || !t.hasAlpha || transparent == 0 || !t.keptPixels.empty()) return true;
  const SDL_Rect& shown = ShownPart(img, t);
  if (shown.w == 0 || shown.h == 0) return false;
  if (wholeX) {
    const int left = std::max(src->x, shown.x);
    const int right = std::min(src->x + src->w, shown.x + shown.w);
    if (right <= left) return false;
    *dstX += static_cast<float>(left - src->x);
    *dstW = static_cast<float>(right - left);
    src->x = left;
    src->w = right - left;
  }
  if (wholeY) {
    const int top = std::max(src->y, shown.y);
    const int bottom = std::min(src->y + src->h, shown.y + shown.h);
    if (bottom <= top) return false;
    *dstY += static_cast<float>(top - src->y);
    *dstH = static_cast<float>(bottom - top);
    src->y = top;
    src->h = bottom - top;
  }
  return true;
}

bool OutsideScreen(float left, float top, float right, float bottom) {
  return right <= 0.0f || bottom <= 0.0f || left >= static_cast<float>(kScreenWidth) ||
         top >= static_cast<float>(kScreenHeight);
}

int Clamp255(int v) { return std::clamp(v, 0, 255); }

// v / 255 for v in 0..255 * 255, rounded to nearest.
inline uint32_t Div255(uint32_t v) {
  v += 128;
  return (v + (v >> 8)) >> 8;
}

// The mix of two pixels, b weighing f / 256; two channels at a time.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
  const uint32_t g = 256 - f;
  const uint32_t rb = (((a & 0xFF00FFu) * g + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
  const uint32_t ag = (((a >> 8) & 0xFF00FFu) * g + ((b >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// Draws a cell turned clockwise by angle (radians) and scaled by scale about
// (cx, cy) straight into the back surface, mirrored (before turning) when
// asked. SDL's software renderer makes a scaled copy, a turned copy and a
// mask, each the size of the drawn picture, for every such draw; this walks
// the covered pixels once and reads the picture in place. Each screen pixel
// whose centre falls inside the turned picture takes the picture's pixel
// under that centre (or the blend of the four nearest with the bilinear
// filter), tinted and blended as the renderer would.
//
// With the picture's own alpha, only screen pixels that fall within a texel
// of the cell's shown part (see MeasureShown) are visited: every texel
// outside it is see-through and would leave the pixel as it is. A spark's
// 128-pixel cell has a 30-pixel core.
void TurnedBlit(Image& img, Texture& t, int transparent, const SDL_Rect& cell, double cx, double cy,
                double scale, double angle, bool mirror, double halfX, double halfY) {
  if (!Decoded(t)) return;
  const bool useAlpha = t.hasAlpha && transparent != 0;
  // The part of the cell visited, in the cell's texels before mirroring.
  double uLo = 0.0, uHi = cell.w, vLo = 0.0, vHi = cell.h;
  if (useAlpha && t.keptPixels.empty()) {
    const SDL_Rect& shown = ShownPart(img, t);
    if (shown.w == 0 || shown.h == 0) return;
    double from = shown.x - cell.x;
    double to = from + shown.w;
    if (mirror) {
      const double flipped = cell.w - to;
      to = cell.w - from;
      from = flipped;
    }
    uLo = std::max(0.0, from - 1.0);
    uHi = std::min<double>(cell.w, to + 1.0);
    vLo = std::max(0.0, shown.y - cell.y - 1.0);
    vHi = std::min<double>(cell.h, shown.y - cell.y + shown.h + 1.0);
  }
  internal::TextureBlend blend;
  if (!internal::BlendForDraw(useAlpha, &blend)) return;
  SDL_Texture* texture = TextureForDraw(t, transparent);
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &locked, &pitch) != 0) return;
  SDL_Surface* target = core().backSurface;
  const internal::DrawState& s = drawState();
  const int left = std::max(0, static_cast<int>(std::floor(cx - halfX)));
  const int right = std::min(kScreenWidth, static_cast<int>(std::ceil(cx + halfX)) + 1);
  const int top = std::max(0, static_cast<int>(std::floor(cy - halfY)));
  const int bottom = std::min(kScreenHeight, static_cast<int>(std::ceil(cy + halfY)) + 1);
  const double c = trig::Cos(angle) / scale;
  const double sn = trig::Sin(angle) / scale;
  constexpr int64_t kOne = 65536;
  const int64_t du = std::llround(c * kOne);
  const int64_t dv = std::llround(-sn * kOne);
  const int64_t wFixed = static_cast<int64_t>(cell.w) * kOne;
  const int64_t hFixed = static_cast<int64_t>(cell.h) * kOne;
  const int64_t uLoFixed = static_cast<int64_t>(uLo) * kOne;
  const int64_t uSpan = static_cast<int64_t>(uHi) * kOne - uLoFixed;
  const int64_t vLoFixed = static_cast<int64_t>(vLo) * kOne;
  const int64_t vSpan = static_cast<int64_t>(vHi) * kOne - vLoFixed;
  const double w = cell.w;
  const double h = cell.h;
  const auto* pixels = static_cast<const uint8_t*>(locked);
  auto texel = [&](int x, int y) {
    return reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(cell.y + y) *
                                                          pitch)[cell.x + x];
  };
  const uint32_t alphaMod = blend.alpha;
  const uint32_t rMod = s.r, gMod = s.g, bMod = s.b;
  const bool tinted = (rMod & gMod & bMod) != 255;
  for (int y = top; y < bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                            static_cast<ptrdiff_t>(y) * target->pitch);
    const double dy = y + 0.5 - cy;
    const double dx = left + 0.5 - cx;
    // Where the centre of the row's first pixel falls in the picture.
    const double u0 = dx * c + dy * sn + w / 2.0;
    const double v0 = -dx * sn + dy * c + h / 2.0;
    // The pixels of the row whose centres may fall inside: u and v move
    // along the row by c and -sn a pixel; one pixel of slack each side, the
    // test below decides.
    auto narrow = [&](double start, double step, double lo, double hi, double* first,
                      double* last) {
      if (step == 0.0) {
        if (!(start >= lo && start < hi)) *last = -1.0;
        return;
      }
      double a = (lo - start) / step;
      double b = (hi - start) / step;
      if (a > b) std::swap(a, b);
      *first = std::max(*first, std::floor(a) - 1.0);
      *last = std::min(*last, std::ceil(b) + 1.0);
    };
    // The row's pixels over the whole cell, where the stepping starts (so
    // that the fixed-point rounding, and the pixels, do not depend on the
    // shown part), and over the shown part, the ones visited.
    double start = 0.0, end = right - left - 1;
    narrow(u0, c, 0.0, w, &start, &end);
    narrow(v0, -sn, 0.0, h, &start, &end);
    double first = start, last = end;
    narrow(u0, c, uLo, uHi, &first, &last);
    narrow(v0, -sn, vLo, vHi, &first, &last);
    if (last < first) continue;
    const int from = left + static_cast<int>(first);
    const int to = left + static_cast<int>(last) + 1;
    // Along the row in 16.16 fixed point.
    const int64_t skipped = static_cast<int64_t>(first - start);
    int64_t u = std::llround((u0 + c * start) * kOne) + du * skipped;
    int64_t v = std::llround((v0 - sn * start) * kOne) + dv * skipped;
    for (int x = from; x < to; ++x, u += du, v += dv) {
      if (static_cast<uint64_t>(u - uLoFixed) >= static_cast<uint64_t>(uSpan) ||
          static_cast<uint64_t>(v - vLoFixed) >= static_cast<uint64_t>(vSpan))
        continue;
      const int64_t su = mirror ? wFixed - u : u;
      uint32_t p;
      if (!s.bilinear) {
        const int ix = std::min(static_cast<int>(su >> 16), cell.w - 1);
        p = texel(ix, static_cast<int>(v >> 16));
      } else {
        const int64_t fu = std::clamp<int64_t>(su - kOne / 2, 0, wFixed - kOne);
        const int64_t fv = std::clamp<int64_t>(v - kOne / 2, 0, hFixed - kOne);
        const int x0 = static_cast<int>(fu >> 16);
        const int y0 = static_cast<int>(fv >> 16);
        const int x1 = std::min(x0 + 1, cell.w - 1);
        const int y1 = std::min(y0 + 1, cell.h - 1);
        const uint32_t ax = static_cast<uint32_t>(fu >> 8) & 0xFF;
        const uint32_t ay = static_cast<uint32_t>(fv >> 8) & 0xFF;
        p = Lerp(Lerp(texel(x0, y0), texel(x1, y0), ax), Lerp(texel(x0, y1), texel(x1, y1), ax),
                 ay);
      }
      uint32_t sa = useAlpha ? p >> 24 : 255;
      // A see-through pixel leaves the target as it is (useAlpha means a
      // blend or an add); most of a turned sprite's box is such pixels.
      if (sa == 0) continue;
      uint32_t sr = (p >> 16) & 0xFF, sg = (p >> 8) & 0xFF, sb = p & 0xFF;
      if (tinted) {
        sr = Div255(sr * rMod);
        sg = Div255(sg * gMod);
        sb = Div255(sb * bMod);
      }
      if (alphaMod != 255) sa = Div255(sa * alphaMod);
      uint32_t& d = row[x];
      if (blend.mode == SDL_BLENDMODE_NONE) {
        d = (sa << 24) | (sr << 16) | (sg << 8) | sb;
        continue;
      }
      if (sa == 0) continue;
      const uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
      if (blend.mode == SDL_BLENDMODE_ADD) {
        const uint32_t r = std::min(255u, dr + Div255(sr * sa));
        const uint32_t g = std::min(255u, dg + Div255(sg * sa));
        const uint32_t b = std::min(255u, db + Div255(sb * sa));
        d = (da << 24) | (r << 16) | (g << 8) | b;
      } else {
        const uint32_t keep = 255 - sa;
        const uint32_t r = Div255(sr * sa + dr * keep);
        const uint32_t g = Div255(sg * sa + dg * keep);
        const uint32_t b = Div255(sb * sa + db * keep);
        const uint32_t a = sa + Div255(da * keep);
        d = (a << 24) | (r << 16) | (g << 8) | b;
      }
    }
  }
  SDL_UnlockTexture(texture);
}

bool ReadBack(const SDL_Rect& rect, uint32_t* pixels, int pitch) {
  internal::TargetBackBuffer();
  return SDL_RenderReadPixels(Renderer(), &rect, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
}

int SaveArgbPng(const char* path, int width, int height, const uint32_t* pixels) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return -1;
  int result = IMG_SavePNG(surface, path);
  SDL_FreeSurface(surface);
  if (result != 0) WriteLog("cannot save %s: %s\n", path, IMG_GetError());
  return result == 0 ? 0 : -1;
}

}  // namespace

namespace internal {

bool BlendForDraw(bool useTextureAlpha, TextureBlend* out) {
  const DrawState& s = drawState();
  switch (s.blendMode) {
    case kBlendAlpha:
      out->mode = SDL_BLENDMODE_BLEND;
      out->alpha = static_cast<Uint8>(s.blendParam);
      break;
    case kBlendAdd:
      out->mode = SDL_BLENDMODE_ADD;
      out->alpha = static_cast<Uint8>(s.blendParam);
      break;
    default:
      out->mode = useTextureAlpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
      out->alpha = 255;
      break;
  }
  return out->alpha != 0;
}

void SetTextureFilter(SDL_Texture* texture, bool bilinear) {
  SDL_ScaleMode wanted = bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  SDL_ScaleMode current = SDL_ScaleModeNearest;
  if (SDL_GetTextureScaleMode(texture, &current) == 0 && current == wanted) return;
  SDL_RenderFlush(core().renderer);
  SDL_SetTextureScaleMode(texture, wanted);
}

void StartImages() {
  g_textures.clear();
  g_images.clear();
  g_released.clear();
  g_releasedBytes = 0;
}

void StopImages() {
  for (Texture& t : g_textures) {
    if (t.texture != nullptr) SDL_DestroyTexture(t.texture);
    if (t.opaque != nullptr) SDL_DestroyTexture(t.opaque);
  }
  g_textures.clear();
  g_images.clear();
  g_released.clear();
  g_releasedBytes = 0;
  g_scratch.clear();
  g_scratch.shrink_to_fit();
}

}  // namespace internal

void DecodePicturesWhenLoaded(bool atLoad) { g_decodeAtLoad = atLoad; }

int LoadImage(const char* path) {
  int texture = LoadTexture(path);
  if (texture < 0) return -1;
  const Texture& t = g_textures[texture];
  return NewImageHandle(texture, SDL_Rect{0, 0, t.width, t.height});
}

int LoadImageCells(const char* path, int count, int cellsX, int cellsY, int cellW, int cellH,
                   int* out) {
  if (out == nullptr || count <= 0) return -1;
  for (int i = 0; i < count; ++i) out[i] = -1;
  if (cellsX <= 0 || cellsY <= 0 || cellW <= 0 || cellH <= 0 || count > cellsX * cellsY) {
    WriteLog("bad cell layout for %s\n", path != nullptr ? path : "(null)");
    return -1;
  }
  int texture = LoadTexture(path);
  if (texture < 0) return -1;
  const Texture& t = g_textures[texture];
  int rows = (count + cellsX - 1) / cellsX;
  if (cellsX * cellW > t.width || rows * cellH > t.height) {
    WriteLog("%s is %dx%d, too small for %dx%d cells of %dx%d\n", path, t.width, t.height, cellsX,
             rows, cellW, cellH);
    ++g_textures[texture].users;
    ReleaseTexture(texture);
    return -1;
  }
  for (int i = 0; i < count; ++i) {
    SDL_Rect cell{(i % cellsX) * cellW, (i / cellsX) * cellH, cellW, cellH};
    out[i] = NewImageHandle(texture, cell);
  }
  return 0;
}

int GetImageSize(int image, int* width, int* height) {
  const Image* img = FindImage(image);
  if (img == nullptr) return -1;
  if (width != nullptr) *width = img->source.w;
  if (height != nullptr) *height = img->source.h;
  return 0;
}

int MakeDrawableImage(int width, int height, bool withAlpha) {
  if (!core().running || width <= 0 || height <= 0) return -1;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height,
                               withAlpha ? 0x00000000u : 0xFF000000u);
  SDL_Texture* texture = TextureFromPixels(pixels.data(), width * 4, width, height);
  if (texture == nullptr) return -1;
  int slot = NewTextureSlot();
  Texture& t = g_textures[slot];
  t.texture = texture;
  t.width = width;
  t.height = height;
  t.hasAlpha = withAlpha;
  if (withAlpha) t.keptPixels = std::move(pixels);
  return NewImageHandle(slot, SDL_Rect{0, 0, width, height});
}

int CaptureScreen(int x1, int y1, int x2, int y2, int image) {
  internal::DrawTimer timer;
  Image* img = FindImage(image);
  if (img == nullptr || !core().running) return -1;
  if (!core().drawing) return 0;
  Texture& t = g_textures[img->texture];
  if (!Decoded(t)) return -1;
  // Only what lies on the screen and fits the image is copied.
  int left = std::max(x1, 0);
  int top = std::max(y1, 0);
  int right = std::min({x2, kScreenWidth, left + img->source.w});
  int bottom = std::min({y2, kScreenHeight, top + img->source.h});
  if (right <= left || bottom <= top) return 0;
  int w = right - left;
  int h = bottom - top;
  if (g_scratch.empty()) g_scratch.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  if (!ReadBack(SDL_Rect{left, top, w, h}, g_scratch.data(), w * 4)) return -1;
  SDL_Rect dst{img->source.x + (left - x1), img->source.y + (top - y1), w, h};
  SDL_UpdateTexture(t.texture, &dst, g_scratch.data(), w * 4);
  t.shareable = false;
  if (!t.keptPixels.empty()) {
    for (int y = 0; y < h; ++y) {
      std::memcpy(&t.keptPixels[static_cast<size_t>(dst.y + y) * t.width + dst.x],
                  &g_scratch[static_cast<size_t>(y) * w], static_cast<size_t>(w) * 4);
    }
  }
  if (t.opaque != nullptr) {
    SDL_DestroyTexture(t.opaque);
    t.opaque = nullptr;
  }
  return 0;
}

int DeleteImage(int image) {
  Image* img = FindImage(image);
  if (img == nullptr) return -1;
  int texture = img->texture;
  img->texture = -1;
  ReleaseTexture(texture);
  return 0;
}

int DrawImage(int x, int y, int image, int transparent) {
  internal::DrawTimer timer;
  Image* img = FindImage(image);
  if (img == nullptr || !core().running) return -1;
  if (!core().drawing) return 0;
  const SDL_Rect& src = img->source;
  if (OutsideScreen(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + src.w),
                    static_cast<float>(y + src.h))) {
    return 0;
  }
  Texture& t = g_textures[img->texture];
  SDL_Texture* texture = PrepareDraw(t, transparent);
  if (texture == nullptr) return 0;
  SDL_Rect part = src;
  float dx = static_cast<float>(x), dy = static_cast<float>(y);
  float dw = static_cast<float>(src.w), dh = static_cast<float>(src.h);
  if (!TrimToShown(*img, t, transparent, true, true, &part, &dx, &dy, &dw, &dh)) return 0;
  SDL_Rect dst{static_cast<int>(dx), static_cast<int>(dy), part.w, part.h};
  return SDL_RenderCopy(Renderer(), texture, &part, &dst) == 0 ? 0 : -1;
}

int DrawImageF(float x, float y, int image, int transparent) {
  internal::DrawTimer timer;
  Image* img = FindImage(image);
  if (img == nullptr || !core().running) return -1;
  if (!core().drawing) return 0;
  const SDL_Rect& src = img->source;
  SDL_FRect dst{x, y, static_cast<float>(src.w), static_cast<float>(src.h)};
  if (OutsideScreen(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h)) return 0;
  Texture& t = g_textures[img->texture];
  SDL_Texture* texture = PrepareDraw(t, transparent);
  if (texture == nullptr) return 0;
  SDL_Rect part = src;
  if (!TrimToShown(*img, t, transparent, std::floor(x) == x, std::floor(y) == y, &part, &dst.x,
                   &dst.y, &dst.w, &dst.h)) {
    return 0;
  }
  return SDL_RenderCopyF(Renderer(), texture, &part, &dst) == 0 ? 0 : -1;
}

int DrawImageRotated(double cx, double cy, double scale, double angle, int image, int transparent,
                     int mirror) {
  internal::DrawTimer timer;
  Image* img = FindImage(image);
  if (img == nullptr || !core().running) return -1;
  if (!core().drawing) return 0;
  const SDL_Rect& src = img->source;
  double w = src.w * scale;
  double h = src.h * scale;
  if (!(w > 0.0) || !(h > 0.0)) return 0;
  // The bounding box of the turned rectangle.
  double c = std::fabs(trig::Cos(angle));
  double s = std::fabs(trig::Sin(angle));
  double halfX = (w * c + h * s) / 2.0;
  double halfY = (w * s + h * c) / 2.0;
  if (OutsideScreen(static_cast<float>(cx - halfX), static_cast<float>(cy - halfY),
                    static_cast<float>(cx + halfX), static_cast<float>(cy + halfY))) {
    return 0;
  }
  const bool turnedOrScaled = angle != 0.0 || scale != 1.0 || mirror != 0;
  if (turnedOrScaled && DirectTarget()) {
    TurnedBlit(*img, g_textures[img->texture], transparent, src, cx, cy, scale, angle, mirror != 0,
               halfX, halfY);
    return 0;
  }
  SDL_Texture* texture = PrepareDraw(g_textures[img->texture], transparent);
  if (texture == nullptr) return 0;
  SDL_FRect dst{static_cast<float>(cx - w / 2.0), static_cast<float>(cy - h / 2.0),
                static_cast<float>(w), static_cast<float>(h)};
  // Upright and full size: the plain copy, which needs no temporary pictures.
  if (!turnedOrScaled) return SDL_RenderCopyF(Renderer(), texture, &src, &dst) == 0 ? 0 : -1;
  SDL_RendererFlip flip = mirror != 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
  return SDL_RenderCopyExF(Renderer(), texture, &src, &dst, angle * 180.0 / kPi, nullptr, flip) == 0
             ? 0
             : -1;
}

int DrawImagePart(int x, int y, int srcX, int srcY, int w, int h, int image, int transparent) {
  internal::DrawTimer timer;
  Image* img = FindImage(image);
  if (img == nullptr || !core().running) return -1;
  if (!core().drawing) return 0;
  const SDL_Rect& cell = img->source;
  // Keep the part inside the image, moving the destination along with it.
  int left = std::max(srcX, 0);
  int top = std::max(srcY, 0);
  int right = std::min(srcX + w, cell.w);
  int bottom = std::min(srcY + h, cell.h);
  if (right <= left || bottom <= top) return 0;
  SDL_Rect dst{x + (left - srcX), y + (top - srcY), right - left, bottom - top};
  if (OutsideScreen(static_cast<float>(dst.x), static_cast<float>(dst.y),
                    static_cast<float>(dst.x + dst.w), static_cast<float>(dst.y + dst.h))) {
    return 0;
  }
  Texture& t = g_textures[img->texture];
  SDL_Texture* texture = PrepareDraw(t, transparent);
  if (texture == nullptr) return 0;
  SDL_Rect src{cell.x + left, cell.y + top, dst.w, dst.h};
  float dx = static_cast<float>(dst.x), dy = static_cast<float>(dst.y);
  float dw = static_cast<float>(dst.w), dh = static_cast<float>(dst.h);
  if (!TrimToShown(*img, t, transparent, true, true, &src, &dx, &dy, &dw, &dh)) return 0;
  dst = SDL_Rect{static_cast<int>(dx), static_cast<int>(dy), src.w, src.h};
  return SDL_RenderCopy(Renderer(), texture, &src, &dst) == 0 ? 0 : -1;
}

int DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int image,
                  int transparent) {
  internal::DrawTimer timer;
  Image* img = FindImage(image);
  if (img == nullptr || !core().running) return -1;
  if (!core().drawing) return 0;
  int minX = std::min({x1, x2, x3, x4});
  int maxX = std::max({x1, x2, x3, x4});
  int minY = std::min({y1, y2, y3, y4});
  int maxY = std::max({y1, y2, y3, y4});
  if (OutsideScreen(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX),
                    static_cast<float>(maxY))) {
    return 0;
  }
  Texture& t = g_textures[img->texture];
  SDL_Texture* texture = PrepareDraw(t, transparent);
  if (texture == nullptr) return 0;
  // Geometry takes its tint from the vertices, not from the texture.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  internal::TextureBlend blend;
  internal::BlendForDraw(false, &blend);
  const internal::DrawState& s = drawState();
  SDL_Color color{s.r, s.g, s.b, blend.alpha};
  const SDL_Rect& src = img->source;
  float u0 = static_cast<float>(src.x) / static_cast<float>(t.width);
  float v0 = static_cast<float>(src.y) / static_cast<float>(t.height);
  float u1 = static_cast<float>(src.x + src.w) / static_cast<float>(t.width);
  float v1 = static_cast<float>(src.y + src.h) / static_cast<float>(t.height);
  const SDL_Vertex vertices[4] = {
      {{static_cast<float>(x1), static_cast<float>(y1)}, color, {u0, v0}},
      {{static_cast<float>(x2), static_cast<float>(y2)}, color, {u1, v0}},
      {{static_cast<float>(x3), static_cast<float>(y3)}, color, {u1, v1}},
      {{static_cast<float>(x4), static_cast<float>(y4)}, color, {u0, v1}},
  };
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  return SDL_RenderGeometry(Renderer(), texture, vertices, 4, kIndices, 6) == 0 ? 0 : -1;
}

int DrawBox(int x1, int y1, int x2, int y2, unsigned color, int filled) {
  internal::DrawTimer timer;
  if (!core().running) return -1;
  if (!core().drawing) return 0;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 == x1 || y2 == y1) return 0;
  if (OutsideScreen(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                    static_cast<float>(y2))) {
    return 0;
  }
  internal::TextureBlend blend;
  if (!internal::BlendForDraw(false, &blend)) return 0;
  const internal::DrawState& s = drawState();
  auto channel = [](unsigned c, int shift, Uint8 brightness) {
    return static_cast<Uint8>(((c >> shift) & 0xFFu) * brightness / 255u);
  };
  SDL_Renderer* renderer = Renderer();
  SDL_SetRenderDrawBlendMode(renderer, blend.mode);
  SDL_SetRenderDrawColor(renderer, channel(color, 16, s.r), channel(color, 8, s.g),
                         channel(color, 0, s.b), blend.alpha);
  int w = x2 - x1;
  int h = y2 - y1;
  if (filled != 0 || w <= 2 || h <= 2) {
    SDL_Rect rect{x1, y1, w, h};
    return SDL_RenderFillRect(renderer, &rect) == 0 ? 0 : -1;
  }
  // Four strips that do not overlap, so a translucent outline has even
  // corners.
  const SDL_Rect sides[4] = {
      {x1, y1, w, 1},
      {x1, y2 - 1, w, 1},
      {x1, y1 + 1, 1, h - 2},
      {x2 - 1, y1 + 1, 1, h - 2},
  };
  return SDL_RenderFillRects(renderer, sides, 4) == 0 ? 0 : -1;
}

unsigned PackColor(int r, int g, int b) {
  return (static_cast<unsigned>(Clamp255(r)) << 16) | (static_cast<unsigned>(Clamp255(g)) << 8) |
         static_cast<unsigned>(Clamp255(b));
}

int SetBlendMode(int mode, int param) {
  internal::DrawState& s = drawState();
  s.blendMode = (mode == kBlendAlpha || mode == kBlendAdd) ? mode : kBlendNone;
  s.blendParam = Clamp255(param);
  return 0;
}

int SetDrawBrightness(int r, int g, int b) {
  internal::DrawState& s = drawState();
  s.r = static_cast<Uint8>(Clamp255(r));
  s.g = static_cast<Uint8>(Clamp255(g));
  s.b = static_cast<Uint8>(Clamp255(b));
  return 0;
}

int SetDrawFilter(int mode) {
  drawState().bilinear = mode == 1;
  return 0;
}

bool ReadBackBuffer(uint32_t* pixels) {
  if (!core().running || pixels == nullptr) return false;
  return ReadBack(SDL_Rect{0, 0, kScreenWidth, kScreenHeight}, pixels, kScreenWidth * 4);
}

int SaveScreenshot(const char* path) {
  if (!core().running || path == nullptr) return -1;
  std::vector<uint32_t> pixels(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  if (!ReadBackBuffer(pixels.data())) return -1;
  // The back buffer's alpha is not part of the picture.
  for (uint32_t& p : pixels) p |= 0xFF000000u;
  return SaveArgbPng(path, kScreenWidth, kScreenHeight, pixels.data());
}

int SavePixelsAsPng(const char* path, int width, int height, const uint32_t* argb) {
  if (path == nullptr || argb == nullptr || width <= 0 || height <= 0) return -1;
  return SaveArgbPng(path, width, height, argb);
}

}  // namespace platform
