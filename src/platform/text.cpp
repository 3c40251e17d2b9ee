// Fonts and text. Each font keeps its glyphs in an atlas texture: a glyph is
// rasterised once, the first time it is drawn or measured, and every later
// frame draws copies out of the atlas, so a dialogue box that shows the same
// lines for seconds costs a few small copies a frame.
#include <SDL.h>
#include <SDL_ttf.h>
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

using internal::core;
using internal::drawState;

constexpr int kAtlasSize = 1024;
constexpr int kDefaultFontSize = 16;

struct AtlasPage {
  SDL_Texture* texture = nullptr;
  int shelfX = 0;
  int shelfY = 0;
  int shelfHeight = 0;
};

// Where one rasterised glyph image lies in the atlas, and where it goes
// relative to the pen (x) and the top of the line (y).
struct GlyphImage {
  int page = -1;  // -1: nothing visible (a space)
  SDL_Rect rect{};
  int dx = 0;
  int dy = 0;
};

struct Glyph {
  int advance = 0;
  GlyphImage fill;
  GlyphImage edge;
};

struct Font {
  TTF_Font* fill = nullptr;
  // The outlined face of an edged font. TTF_SetFontOutline changes the whole
  // face, so the outline is a second face rather than a toggled one.
  TTF_Font* edge = nullptr;
  bool antialias = true;
  int lineHeight = 0;
  int ascent = 0;
  std::unordered_map<uint32_t, Glyph> glyphs;
  std::vector<AtlasPage> pages;
};

std::vector<Font> g_fonts;
int g_defaultFont = 0;
bool g_ttfStarted = false;
std::vector<char> g_formatBuffer;

// ------------------------------------------------------ CP932 decoding

// Double-byte CP932 code -> UTF-16 unit, filled once through Cp932ToUtf8 so
// that the text path and the converter can never disagree.
constexpr int kLeadCount = 256;
std::vector<uint16_t> g_doubleByteTable;

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The code points of UTF-8 text, or nothing if it is not well formed.
std::vector<uint32_t> CodePoints(const std::string& utf8) {
  std::vector<uint32_t> out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    int extra = *p < 0x80 ? 0 : *p >= 0xF0 ? 3 : *p >= 0xE0 ? 2 : *p >= 0xC0 ? 1 : -1;
    if (extra < 0 || end - p <= extra) return {};
    uint32_t cp = extra == 0 ? *p : (*p & (0x3Fu >> extra));
    for (int i = 1; i <= extra; ++i) cp = (cp << 6) | (p[i] & 0x3Fu);
    out.push_back(cp);
    p += extra + 1;
  }
  return out;
}

uint16_t SingleCharacter(const std::string& utf8) {
  std::vector<uint32_t> cps = CodePoints(utf8);
  return cps.size() == 1 && cps[0] != '?' && cps[0] <= 0xFFFF ? static_cast<uint16_t>(cps[0]) : 0;
}

// One conversion per lead byte: the row's 188 codes, each followed by a
// newline, so a code that does not exist spoils only its own piece.
void BuildDoubleByteTable() {
  g_doubleByteTable.assign(static_cast<size_t>(kLeadCount) * 256, 0);
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
    std::string row;
    std::vector<int> trails;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      row.push_back(static_cast<char>(lead));
      row.push_back(static_cast<char>(trail));
      row.push_back('\n');
      trails.push_back(trail);
    }
    std::string utf8 = Cp932ToUtf8(row);
    std::vector<std::string> pieces;
    size_t from = 0;
    for (size_t nl = utf8.find('\n'); nl != std::string::npos; nl = utf8.find('\n', from)) {
      pieces.push_back(utf8.substr(from, nl - from));
      from = nl + 1;
    }
    bool aligned = pieces.size() == trails.size();
    for (size_t i = 0; i < trails.size(); ++i) {
      std::string one =
          aligned ? pieces[i]
                  : Cp932ToUtf8(std::string{static_cast<char>(lead), static_cast<char>(trails[i])});
      g_doubleByteTable[static_cast<size_t>(lead) * 256 + trails[i]] = SingleCharacter(one);
    }
  }
}

// Reads one character from CP932 text; returns the code point (0 = a byte
// that maps to nothing) and moves the pointer on.
uint32_t NextCodePoint(const unsigned char*& p) {
  unsigned char b = *p++;
  if (b < 0x80) return b;
  if (b >= 0xA1 && b <= 0xDF) return 0xFF61u + (b - 0xA1u);
  if (IsLeadByte(b) && *p != 0) {
    unsigned char trail = *p++;
    if (g_doubleByteTable.empty()) BuildDoubleByteTable();
    return g_doubleByteTable[static_cast<size_t>(b) * 256 + trail];
  }
  return 0;
}

// ------------------------------------------------------ font files

// Japanese face names mark the proportional members of a family with a P:
// "ＭＳ Ｐゴシック", "HGPｺﾞｼｯｸE", "MS PGothic".
bool AsksForProportional(const std::string& name) {
  return name.find("\xEF\xBC\xB0") != std::string::npos || name.rfind("HGP", 0) == 0 ||
         name.find("MS P") != std::string::npos || name.find("PGothic") != std::string::npos ||
         name.find("PMincho") != std::string::npos;
}

#if defined(_WIN32) || defined(__EMSCRIPTEN__)

bool Exists(const std::string& path) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (file == nullptr) return false;
  SDL_RWclose(file);
  return true;
}

#endif

#ifdef __EMSCRIPTEN__

// The page has no fonts of its own to look through: the IPA Gothic pair the
// Linux build finds through fontconfig comes in the packaged files, under
// /fonts. The build for node reads the machine's own files, where Debian
// keeps the same pair.
bool FindFontFile(const std::string& name, std::string* path, int* index) {
  const bool proportional = AsksForProportional(name);
  const char* folders[] = {"/fonts/", "/usr/share/fonts/opentype/ipafont-gothic/"};
  for (const char* folder : folders) {
    for (const char* file :
         {proportional ? "ipagp.ttf" : "ipag.ttf", proportional ? "ipag.ttf" : "ipagp.ttf"}) {
      const std::string candidate = std::string(folder) + file;
      if (!Exists(candidate)) continue;
      *path = candidate;
      *index = 0;
      if (!name.empty()) {
        WriteLog("font \"%s\" is not installed; using %s\n", name.c_str(), path->c_str());
      }
      return true;
    }
  }
  return false;
}

#elif defined(_WIN32)

// Windows has no fontconfig, and the faces the game names come with Office,
// not with Windows. The fonts shipped beside the program come first, so the
// game looks the same everywhere (the IPA Gothic pair, one proportional, one
// not, as Debian's fontconfig picks them); then the Japanese faces of
// Windows' own fonts folder, then any face there.
bool FindFontFile(const std::string& name, std::string* path, int* index) {
  const bool proportional = AsksForProportional(name);
  struct Place {
    std::string file;
    int index;
  };
  std::vector<Place> places;
  if (char* base = SDL_GetBasePath()) {
    const std::string fonts = std::string(base) + "fonts\\";
    SDL_free(base);
    places.push_back({fonts + (proportional ? "ipagp.ttf" : "ipag.ttf"), 0});
    places.push_back({fonts + (proportional ? "ipag.ttf" : "ipagp.ttf"), 0});
  }
  const char* windir = SDL_getenv("WINDIR");
  const std::string system = std::string(windir != nullptr ? windir : "C:\\Windows") + "\\Fonts\\";
  // msgothic.ttc holds MS Gothic, MS UI Gothic and MS PGothic.
  places.push_back({system + "msgothic.ttc", proportional ? 2 : 0});
  places.push_back({system + "YuGothM.ttc", 0});
  places.push_back({system + "meiryo.ttc", 0});
  places.push_back({system + "arial.ttf", 0});
  for (const Place& place : places) {
    if (!Exists(place.file)) continue;
    *path = place.file;
    *index = place.index;
    if (!name.empty()) {
      WriteLog("font \"%s\" is not installed; using %s\n", name.c_str(), path->c_str());
    }
    return true;
  }
  return false;
}

#else

bool FamilyMatches(FcPattern* font, const std::string& wanted) {
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (SDL_strcasecmp(reinterpret_cast<const char*>(family), wanted.c_str()) == 0) return true;
  }
  return false;
}

bool SpeaksJapanese(FcPattern* font) {
  FcLangSet* langs = nullptr;
  if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch) return false;
  return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

bool FileOf(FcPattern* font, std::string* path, int* index) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return false;
  *path = reinterpret_cast<const char*>(file);
  if (FcPatternGetInteger(font, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
  return true;
}

FcPattern* MatchPattern(FcPattern* pattern) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  return FcFontMatch(nullptr, pattern, &result);
}

bool IsProportional(FcPattern* font) {
  int spacing = FC_PROPORTIONAL;
  FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
  return spacing == FC_PROPORTIONAL;
}

// The installed face called `name`, or else the Japanese face closest to it
// (proportional or not, as the name says).
bool FindFontFile(const std::string& name, std::string* path, int* index) {
  if (!name.empty()) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPattern* match = MatchPattern(pattern);
    FcPatternDestroy(pattern);
    bool found = match != nullptr && FamilyMatches(match, name) && FileOf(match, path, index);
    if (match != nullptr) FcPatternDestroy(match);
    if (found) return true;
  }
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  bool found = false;
  const bool proportional = AsksForProportional(name);
  if (sorted != nullptr) {
    // A Japanese face of the right spacing, else any Japanese face, else the
    // best face of any kind.
    for (int pass = 0; pass < 3 && !found; ++pass) {
      for (int i = 0; i < sorted->nfont && !found; ++i) {
        FcPattern* font = sorted->fonts[i];
        if (pass < 2 && !SpeaksJapanese(font)) continue;
        if (pass == 0 && IsProportional(font) != proportional) continue;
        found = FileOf(font, path, index);
      }
    }
    FcFontSetDestroy(sorted);
  }
  if (found && !name.empty()) {
    WriteLog("font \"%s\" is not installed; using %s\n", name.c_str(), path->c_str());
  }
  return found;
}

#endif

// ------------------------------------------------------ the atlas

bool Reserve(Font& font, int w, int h, int* page, SDL_Rect* rect) {
  if (w > kAtlasSize || h > kAtlasSize) return false;
  // One pixel of space around each glyph keeps filtered draws clean.
  int cellW = w + 1;
  int cellH = h + 1;
  if (!font.pages.empty()) {
    AtlasPage& p = font.pages.back();
    if (p.shelfX + cellW > kAtlasSize) {
      p.shelfY += p.shelfHeight;
      p.shelfX = 0;
      p.shelfHeight = 0;
    }
    if (p.shelfY + cellH <= kAtlasSize) {
      *rect = SDL_Rect{p.shelfX, p.shelfY, w, h};
      p.shelfX += cellW;
      p.shelfHeight = std::max(p.shelfHeight, cellH);
      *page = static_cast<int>(font.pages.size()) - 1;
      return true;
    }
  }
  SDL_Texture* texture = SDL_CreateTexture(core().renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, kAtlasSize, kAtlasSize);
  if (texture == nullptr) return false;
  std::vector<uint32_t> clear(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0x00FFFFFFu);
  SDL_UpdateTexture(texture, nullptr, clear.data(), kAtlasSize * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  font.pages.push_back(AtlasPage{texture, cellW, 0, cellH});
  *rect = SDL_Rect{0, 0, w, h};
  *page = static_cast<int>(font.pages.size()) - 1;
  return true;
}

// White pixels with the glyph's coverage as alpha.
SDL_Surface* RenderGlyph(TTF_Font* face, uint32_t codePoint, bool antialias) {
  const SDL_Color white{255, 255, 255, 255};
  if (antialias) return TTF_RenderGlyph32_Blended(face, codePoint, white);
  SDL_Surface* solid = TTF_RenderGlyph32_Solid(face, codePoint, white);
  if (solid == nullptr) return nullptr;
  SDL_Surface* argb =
      SDL_CreateRGBSurfaceWithFormat(0, solid->w, solid->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (argb != nullptr) {
    for (int y = 0; y < solid->h; ++y) {
      const auto* src = static_cast<const uint8_t*>(solid->pixels) + y * solid->pitch;
      auto* dst =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < solid->w; ++x) dst[x] = src[x] != 0 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    }
  }
  SDL_FreeSurface(solid);
  return argb;
}

// Rasterises a glyph of one face into the atlas. (originX, originY) is where
// the pen and the line's top fall in the face's glyph picture.
GlyphImage PlaceGlyph(Font& font, TTF_Font* face, uint32_t codePoint, int originX, int originY) {
  GlyphImage image;
  SDL_Surface* surface = RenderGlyph(face, codePoint, font.antialias);
  if (surface == nullptr) return image;
  SDL_LockSurface(surface);
  int left = surface->w;
  int right = -1;
  int top = surface->h;
  int bottom = -1;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                        y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right >= left) {
    int w = right - left + 1;
    int h = bottom - top + 1;
    if (Reserve(font, w, h, &image.page, &image.rect)) {
      const auto* first = static_cast<uint8_t*>(surface->pixels) + top * surface->pitch + left * 4;
      SDL_UpdateTexture(font.pages[image.page].texture, &image.rect, first, surface->pitch);
      image.dx = left - originX;
      image.dy = top - originY;
    }
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return image;
}

const Glyph& GlyphFor(Font& font, uint32_t codePoint) {
  auto found = font.glyphs.find(codePoint);
  if (found != font.glyphs.end()) return found->second;
  Glyph glyph;
  int minX = 0;
  int maxX = 0;
  int minY = 0;
  int maxY = 0;
  if (TTF_GlyphMetrics32(font.fill, codePoint, &minX, &maxX, &minY, &maxY, &glyph.advance) == 0) {
    // SDL_ttf puts a lone glyph's pen this far into its picture: past a
    // negative left bearing, below any part that rises over the ascent, and
    // past the outline on both axes.
    int baseX = std::max(0, -minX);
    int baseY = std::max(0, maxY - font.ascent);
    glyph.fill = PlaceGlyph(font, font.fill, codePoint, baseX, baseY);
    if (font.edge != nullptr) {
      int outline = TTF_GetFontOutline(font.edge);
      glyph.edge = PlaceGlyph(font, font.edge, codePoint, baseX + outline, baseY + outline);
    }
  }
  return font.glyphs.emplace(codePoint, glyph).first->second;
}

Font* FindFont(int handle) {
  if (handle < 1 || handle > static_cast<int>(g_fonts.size())) return nullptr;
  Font& font = g_fonts[handle - 1];
  return font.fill != nullptr ? &font : nullptr;
}

void CloseFont(Font& font) {
  for (AtlasPage& page : font.pages) SDL_DestroyTexture(page.texture);
  if (font.fill != nullptr) TTF_CloseFont(font.fill);
  if (font.edge != nullptr) TTF_CloseFont(font.edge);
  font = Font{};
}

int Measure(Font& font, const char* cp932) {
  int widest = 0;
  int x = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(cp932);
  while (*p != 0) {
    uint32_t cp = NextCodePoint(p);
    if (cp == '\n') {
      widest = std::max(widest, x);
      x = 0;
      continue;
    }
    if (cp == 0 || cp == '\r') continue;
    x += GlyphFor(font, cp).advance;
  }
  return std::max(widest, x);
}

void TintPages(Font& font, Uint8 r, Uint8 g, Uint8 b, const internal::TextureBlend& blend) {
  for (AtlasPage& page : font.pages) {
    SDL_SetTextureBlendMode(page.texture, blend.mode);
    SDL_SetTextureAlphaMod(page.texture, blend.alpha);
    SDL_SetTextureColorMod(page.texture, r, g, b);
    internal::SetTextureFilter(page.texture, false);
  }
}

// One pass over the text: the outlines, or the fills.
void DrawPass(Font& font, int x, int y, const char* cp932, bool edges) {
  SDL_Renderer* renderer = core().renderer;
  int penX = x;
  int lineTop = y;
  const auto* p = reinterpret_cast<const unsigned char*>(cp932);
  while (*p != 0) {
    uint32_t cp = NextCodePoint(p);
    if (cp == '\n') {
      penX = x;
      lineTop += font.lineHeight;
      continue;
    }
    if (cp == 0 || cp == '\r') continue;
    const Glyph& glyph = GlyphFor(font, cp);
    const GlyphImage& image = edges ? glyph.edge : glyph.fill;
    if (image.page >= 0) {
      SDL_Rect dst{penX + image.dx, lineTop + image.dy, image.rect.w, image.rect.h};
      if (dst.x < kScreenWidth && dst.y < kScreenHeight && dst.x + dst.w > 0 && dst.y + dst.h > 0) {
        SDL_RenderCopy(renderer, font.pages[image.page].texture, &image.rect, &dst);
      }
    }
    penX += glyph.advance;
  }
}

int Draw(Font& font, int x, int y, unsigned color, const char* cp932) {
  internal::TextureBlend blend;
  if (!internal::BlendForDraw(true, &blend)) return 0;
  // Rasterise any new glyphs before tinting, so that new atlas pages are
  // tinted too.
  Measure(font, cp932);
  if (font.edge != nullptr) {
    TintPages(font, 0, 0, 0, blend);
    DrawPass(font, x, y, cp932, true);
  }
  const internal::DrawState& s = drawState();
  auto channel = [](unsigned c, int shift, Uint8 brightness) {
    return static_cast<Uint8>(((c >> shift) & 0xFFu) * brightness / 255u);
  };
  TintPages(font, channel(color, 16, s.r), channel(color, 8, s.g), channel(color, 0, s.b), blend);
  DrawPass(font, x, y, cp932, false);
  return 0;
}

const char* Format(const char* format, va_list args) {
  if (g_formatBuffer.empty()) g_formatBuffer.resize(1024);
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(g_formatBuffer.data(), g_formatBuffer.size(), format, args);
  if (length >= 0 && static_cast<size_t>(length) >= g_formatBuffer.size()) {
    g_formatBuffer.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(g_formatBuffer.data(), g_formatBuffer.size(), format, copy);
  }
  va_end(copy);
  return length < 0 ? "" : g_formatBuffer.data();
}

}  // namespace

namespace internal {

bool StartText() {
  g_fonts.clear();
  g_defaultFont = 0;
  g_ttfStarted = TTF_Init() == 0;
  return g_ttfStarted;
}

void StopText() {
  for (Font& font : g_fonts) CloseFont(font);
  g_fonts.clear();
  g_defaultFont = 0;
  if (g_ttfStarted) TTF_Quit();
  g_ttfStarted = false;
}

void CloseFontHandle(int font) {
  Font* f = FindFont(font);
  if (f != nullptr) CloseFont(*f);
}

}  // namespace internal

// The thickness is not used: the faces found here come in one weight, and
// SDL_ttf's synthetic bold would widen every advance the layout counts on.
int CreateFontToHandle(const char* name, int size, int /*thickness*/, int type) {
  if (!g_ttfStarted || size <= 0) return -1;
  std::string wanted = name != nullptr ? Cp932ToUtf8(name) : "";
  std::string path;
  int index = 0;
  if (!FindFontFile(wanted, &path, &index)) {
    WriteLog("no font for \"%s\"\n", wanted.c_str());
    return -1;
  }
  // Fonts are made while loading; the first text drawn later must not stop
  // to build the decoding table.
  if (g_doubleByteTable.empty()) BuildDoubleByteTable();
  Font font;
  font.fill = TTF_OpenFontIndex(path.c_str(), size, index);
  if (font.fill == nullptr) {
    WriteLog("cannot open font %s: %s\n", path.c_str(), TTF_GetError());
    return -1;
  }
  // Widths are sums of advances, so measuring never needs the whole string.
  TTF_SetFontKerning(font.fill, 0);
  font.antialias = (type & ~kFontEdge) != 0;
  if ((type & kFontEdge) != 0) {
    font.edge = TTF_OpenFontIndex(path.c_str(), size, index);
    if (font.edge != nullptr) {
      TTF_SetFontKerning(font.edge, 0);
      TTF_SetFontOutline(font.edge, std::max(1, size / 24));
    }
  }
  font.lineHeight = TTF_FontHeight(font.fill);
  font.ascent = TTF_FontAscent(font.fill);
  size_t slot = 0;
  while (slot < g_fonts.size() && g_fonts[slot].fill != nullptr) ++slot;
  if (slot == g_fonts.size()) g_fonts.emplace_back();
  g_fonts[slot] = std::move(font);
  return static_cast<int>(slot) + 1;
}

int DefaultFont() {
  if (g_defaultFont == 0 && g_ttfStarted) {
    g_defaultFont = CreateFontToHandle("", kDefaultFontSize, -1, kFontAntialiased);
    if (g_defaultFont < 0) g_defaultFont = 0;
  }
  return g_defaultFont != 0 ? g_defaultFont : -1;
}

int MeasureText(const char* cp932, int font) {
  Font* f = FindFont(font);
  if (f == nullptr || cp932 == nullptr) return 0;
  return Measure(*f, cp932);
}

int DrawText(int x, int y, unsigned color, const char* format, ...) {
  internal::DrawTimer timer;
  Font* font = FindFont(DefaultFont());
  if (font == nullptr || format == nullptr || !core().running) return -1;
  if (!core().drawing) return 0;
  va_list args;
  va_start(args, format);
  const char* text = Format(format, args);
  va_end(args);
  return Draw(*font, x, y, color, text);
}

int DrawTextWithFont(int x, int y, unsigned color, int font, const char* format, ...) {
  internal::DrawTimer timer;
  Font* f = FindFont(font);
  if (f == nullptr || format == nullptr || !core().running) return -1;
  if (!core().drawing) return 0;
  va_list args;
  va_start(args, format);
  const char* text = Format(format, args);
  va_end(args);
  return Draw(*f, x, y, color, text);
}

}  // namespace platform
