// What the platform layer costs: a heavy frame through the layer against the
// same draw list sent straight to SDL, text from the glyph atlas against
// lines rendered to textures every frame, and how evenly SleepMillis paces
// 60 frames a second.
//
// Headless by default. With a display (e.g. under xvfb-run) the window
// benchmarks also compare the render drivers the window can use.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

constexpr int kW = platform::kScreenWidth;
constexpr int kH = platform::kScreenHeight;
constexpr double kPi = 3.14159265358979323846;

// ------------------------------------------------------------ pictures

struct Picture {
  int width;
  int height;
  std::vector<uint32_t> pixels;
};

// Pixels are stored row by row without padding, (x, y) at index y * w + x, so a row is exactly w *
// 4 bytes; RawSdl::Upload relies on that for its pitch.
Picture MakePicture(int w, int h, const std::function<uint32_t(int, int)>& f) {
  Picture p{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) p.pixels[static_cast<size_t>(y) * w + x] = f(x, y);
  }
  return p;
}

// Channels are shifted in without masking, so each must stay within 0 to 255 or it spills into its
// neighbour. The tile's red, 90 + x, peaks at 169 for x = 79.
uint32_t Argb(int a, int r, int g, int b) {
  return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
         (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

// A disc with a soft edge: alpha from the distance to the centre.
uint32_t Disc(int x, int y, int size, int r, int g, int b, double softness) {
  // The centre falls between pixels: for size 96 it is 47.5. With softness 0.05 the disc is opaque
  // out to 0.95 of its 48-pixel radius; with 1.0 it fades all the way from the centre. Corners lie
  // beyond the radius and the clamp keeps their alpha at 0.
  double c = (size - 1) / 2.0;
  double d = std::hypot(x - c, y - c) / (size / 2.0);
  double a = std::clamp((1.0 - d) / softness, 0.0, 1.0);
  return Argb(static_cast<int>(a * 255), r, g, b);
}

// Source pixels shared by both drawing paths. The raw SDL path hard-codes these sizes in its
// destination rectangles (80 for the tile, 96, 64 and 16 for the centred pictures), so a size
// changed here must be changed there too.
struct Pictures {
  Picture background =
      MakePicture(kW, kH, [](int x, int y) { return Argb(255, x * 255 / kW, y * 255 / kH, 128); });
  Picture tile = MakePicture(80, 80, [](int x, int y) {
    // The four 8 x 8 corners are fully transparent, so tiles need alpha blending and cannot be
    // copied as opaque blocks.
    bool corner = (x < 8 || x >= 72) && (y < 8 || y >= 72);
    return corner ? Argb(0, 0, 0, 0) : Argb(255, 90 + x, 60 + y, 40);
  });
  Picture sprite =
      MakePicture(96, 96, [](int x, int y) { return Disc(x, y, 96, 240, 200, 180, 0.05); });
  Picture glow =
      MakePicture(64, 64, [](int x, int y) { return Disc(x, y, 64, 255, 160, 60, 1.0); });
  Picture bullet =
      MakePicture(16, 16, [](int x, int y) { return Disc(x, y, 16, 255, 80, 200, 0.2); });
  Picture panel = MakePicture(
      32, 32, [](int x, int y) { return Argb(255, (x * 8) & 0xFF, (y * 8) & 0xFF, 200); });
};

// Built on the first call and kept until the process ends, so references to it stay valid and all
// benchmarks draw the same pixels.
const Pictures& AllPictures() {
  static const Pictures pictures;
  return pictures;
}

// ------------------------------------------------------------ draw list

struct Placed {
  float x, y, angle;
};

struct DrawList {
  std::vector<Placed> tiles, sprites, glows, bullets, quads;
};

// The seed is fixed and the list is built once, so both paths draw the same positions and angles
// in every run. Adding or reordering next() calls shifts all the values after them.
const DrawList& HeavyFrame() {
  static const DrawList list = [] {
    DrawList l;
    uint32_t seed = 12345;
    auto next = [&seed](float range) {
      // The unsigned multiplication and addition wrap at 32 bits. The upper 24 bits are then
      // divided by 2^24, which a float holds exactly, giving a fraction from 0 up to but not
      // including 1.
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * range;
    };
    // Rows of eight, 40 pixels apart while a tile is 80 high, so neighbouring rows overlap by
    // half. Tile 59 lands in column 3 of row 7, at (240, 440).
    for (int i = 0; i < 60; ++i) l.tiles.push_back({(i % 8) * 80.0f, 160.0f + (i / 8) * 40.0f, 0});
    for (int i = 0; i < 40; ++i) l.sprites.push_back({next(kW), next(kH), next(2 * kPi)});
    for (int i = 0; i < 300; ++i) l.glows.push_back({next(kW), next(kH), 0});
    for (int i = 0; i < 200; ++i) l.bullets.push_back({next(kW), next(kH), next(2 * kPi)});
    for (int i = 0; i < 150; ++i) l.quads.push_back({next(kW), next(kH), next(2 * kPi)});
    return l;
  }();
  return list;
}

// The four corners of a 48-pixel square turned by `angle` around (x, y).
void QuadCorners(const Placed& p, float* xs, float* ys) {
  const float half = 24.0f;
  // Corners run top left, top right, bottom right, bottom left before turning. The texture
  // coordinates in RawSdl::DrawHeavyFrame follow the same order.
  const float cx[4] = {-half, half, half, -half};
  const float cy[4] = {-half, -half, half, half};
  float c = std::cos(p.angle);
  float s = std::sin(p.angle);
  for (int i = 0; i < 4; ++i) {
    // With y pointing down, a positive angle turns clockwise on screen: a quarter turn takes
    // corner 0 from (-24, -24) to (24, -24).
    xs[i] = p.x + cx[i] * c - cy[i] * s;
    ys[i] = p.y + cx[i] * s + cy[i] * c;
  }
}

// ------------------------------------------------------------ through the layer

std::filesystem::path ScratchDir() {
  // Made once per process, on the first call. mkdtemp writes the unique name over the X
  // characters, so it needs a writable, null-terminated copy of the pattern. Nothing can be loaded
  // without the folder, hence the abort; main removes it at the end.
  static std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelune-bench-XXXXXX");
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) std::abort();
    return std::filesystem::path(buffer.data());
  }();
  return dir;
}

struct LayerImages {
  int background, tile, sprite, glow, bullet, panel;
};

// The layer loads pictures by path, so the generated pixels take a detour through a PNG file in
// the scratch folder.
int LoadPicture(const Picture& picture, const char* name) {
  std::string path = (ScratchDir() / name).string();
  platform::SavePixelsAsPng(path.c_str(), picture.width, picture.height, picture.pixels.data());
  return platform::LoadImage(path.c_str());
}

// Called after each successful StartLayer, so the handles come from the platform session that will
// draw them. Later calls write the same six file names again.
LayerImages LoadLayerImages() {
  const Pictures& p = AllPictures();
  return LayerImages{LoadPicture(p.background, "bg.png"), LoadPicture(p.tile, "tile.png"),
                     LoadPicture(p.sprite, "sprite.png"), LoadPicture(p.glow, "glow.png"),
                     LoadPicture(p.bullet, "bullet.png"), LoadPicture(p.panel, "panel.png")};
}

// Must stay in step with RawSdl::DrawHeavyFrame: same order, blending, filter and coordinates, or
// the two timings no longer compare the same work. Presenting is left to the caller.
void DrawHeavyFrameThroughLayer(const LayerImages& img) {
  const DrawList& l = HeavyFrame();
  platform::ClearScreen();
  platform::DrawImage(0, 0, img.background, 1);
  for (const Placed& p : l.tiles) {
    platform::DrawImage(static_cast<int>(p.x), static_cast<int>(p.y), img.tile, 1);
  }
  // Flips between 0 and 1, so every second sprite is drawn mirrored, 20 of the 40.
  int mirror = 0;
  for (const Placed& p : l.sprites) {
    platform::DrawImageRotated(p.x, p.y, 1.0, p.angle, img.sprite, 1, mirror);
    mirror ^= 1;
  }
  // Matches the additive blend and alpha of 200 that the raw path sets on its glow texture.
  // Blending is put back right after the glows, and the filter after the bullets, so neither
  // setting carries over into the next group or frame.
  platform::SetBlendMode(platform::kBlendAdd, 200);
  for (const Placed& p : l.glows) platform::DrawImageRotated(p.x, p.y, 1.0, 0.0, img.glow, 1);
  platform::SetBlendMode(platform::kBlendNone, 255);
  platform::SetDrawFilter(1);
  for (const Placed& p : l.bullets) {
    platform::DrawImageRotated(p.x, p.y, 1.0, p.angle, img.bullet, 1);
  }
  platform::SetDrawFilter(0);
  for (const Placed& p : l.quads) {
    float xs[4];
    float ys[4];
    QuadCorners(p, xs, ys);
    // The casts drop the fraction towards zero, and the raw path uses std::trunc to land on the
    // same corners: -3.7 becomes -3 in both.
    platform::DrawImageQuad(static_cast<int>(xs[0]), static_cast<int>(ys[0]),
                            static_cast<int>(xs[1]), static_cast<int>(ys[1]),
                            static_cast<int>(xs[2]), static_cast<int>(ys[2]),
                            static_cast<int>(xs[3]), static_cast<int>(ys[3]), img.panel, 1);
  }
}

// On failure this marks the benchmark as skipped and returns false, and the caller must return at
// once. After true the caller owes an EndPlatform. The working directory moves to the scratch
// folder, which is where the relative name Log.txt is looked up.
bool StartLayer(benchmark::State& state, platform::Backend backend) {
  std::filesystem::current_path(ScratchDir());
  platform::SelectBackend(backend);
  platform::ChangeWindowMode(1);
  if (platform::InitPlatform() != 0) {
    // The reason is the log's last line.
    platform::CloseLog();
    std::FILE* log = std::fopen("Log.txt", "rb");
    static char last[256] = "the platform did not start";
    if (log != nullptr) {
      char line[256];
      // Each line read replaces the message, so the final one remains. Without a newline strcspn
      // gives the line's length and the write lands on the existing terminator. The cut at 200
      // characters leaves room for the prefix in the 256-byte buffer.
      while (std::fgets(line, sizeof line, log) != nullptr) {
        line[strcspn(line, "\n")] = '\0';
        std::snprintf(last, sizeof last, "the platform did not start: %.200s", line);
      }
      std::fclose(log);
    }
    state.SkipWithError(last);
    return false;
  }
  return true;
}

// Pictures are loaded before the loop and so are not timed. PresentFrame is inside it and counts
// as part of the frame.
void BM_HeavyFrame_Layer(benchmark::State& state) {
  if (!StartLayer(state, platform::Backend::Headless)) return;
  LayerImages images = LoadLayerImages();
  for (auto _ : state) {
    DrawHeavyFrameThroughLayer(images);
    platform::PresentFrame();
  }
  platform::EndPlatform();
}

// ------------------------------------------------------------ straight to SDL

struct RawSdl {
  // The software renderer draws straight into this surface's memory, so no window or display is
  // needed.
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture *background = nullptr, *tile = nullptr, *sprite = nullptr, *glow = nullptr,
              *bullet = nullptr, *panel = nullptr;

  // Needs the renderer to exist already. ARGB8888 matches the packing done by Argb, so the pixels
  // go up without conversion.
  SDL_Texture* Upload(const Picture& p) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       p.width, p.height);
    SDL_UpdateTexture(t, nullptr, p.pixels.data(), p.width * 4);
    return t;
  }

  RawSdl() {
    SDL_Init(SDL_INIT_EVENTS);
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    const Pictures& p = AllPictures();
    background = Upload(p.background);
    tile = Upload(p.tile);
    sprite = Upload(p.sprite);
    glow = Upload(p.glow);
    bullet = Upload(p.bullet);
    panel = Upload(p.panel);
  }

  ~RawSdl() {
    // The order matters: textures belong to the renderer and must go before it, and the surface it
    // draws into goes last. The events subsystem is counted by SDL, so SDL_QuitSubSystem gives
    // back just the one reference taken in the constructor.
    for (SDL_Texture* t : {background, tile, sprite, glow, bullet, panel}) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  // What a hand-written SDL program would do: each texture's state set
  // once, then the copies.
  void DrawHeavyFrame() {
    const DrawList& l = HeavyFrame();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // The background is opaque, so it is copied without blending.
    SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, background, nullptr, nullptr);
    SDL_SetTextureBlendMode(tile, SDL_BLENDMODE_BLEND);
    for (const Placed& p : l.tiles) {
      SDL_Rect dst{static_cast<int>(p.x), static_cast<int>(p.y), 80, 80};
      SDL_RenderCopy(renderer, tile, nullptr, &dst);
    }
    SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
    int mirror = 0;
    for (const Placed& p : l.sprites) {
      // Positions are centres, so half the size is taken off to get the top left corner. SDL wants
      // degrees where the list holds radians, and a null centre turns the picture around the
      // middle of its rectangle.
      SDL_FRect dst{p.x - 48.0f, p.y - 48.0f, 96.0f, 96.0f};
      SDL_RenderCopyExF(renderer, sprite, nullptr, &dst, p.angle * 180.0 / kPi, nullptr,
                        mirror != 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
      mirror ^= 1;
    }
    SDL_SetTextureBlendMode(glow, SDL_BLENDMODE_ADD);
    SDL_SetTextureAlphaMod(glow, 200);
    for (const Placed& p : l.glows) {
      SDL_FRect dst{p.x - 32.0f, p.y - 32.0f, 64.0f, 64.0f};
      SDL_RenderCopyExF(renderer, glow, nullptr, &dst, 0.0, nullptr, SDL_FLIP_NONE);
    }
    SDL_SetTextureBlendMode(bullet, SDL_BLENDMODE_BLEND);
    // The counterpart of SetDrawFilter(1) around the bullets in the layer's frame.
    SDL_SetTextureScaleMode(bullet, SDL_ScaleModeLinear);
    for (const Placed& p : l.bullets) {
      SDL_FRect dst{p.x - 8.0f, p.y - 8.0f, 16.0f, 16.0f};
      SDL_RenderCopyExF(renderer, bullet, nullptr, &dst, p.angle * 180.0 / kPi, nullptr,
                        SDL_FLIP_NONE);
    }
    // The panel picture is opaque everywhere, so no blending (the layer
    // finds that out by itself when it loads a picture).
    SDL_SetTextureBlendMode(panel, SDL_BLENDMODE_NONE);
    const SDL_Color white{255, 255, 255, 255};
    // Two triangles, 0-1-2 and 0-2-3, that share the diagonal from the first corner to the third.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    for (const Placed& p : l.quads) {
      float xs[4];
      float ys[4];
      QuadCorners(p, xs, ys);
      const SDL_Vertex v[4] = {
          {{std::trunc(xs[0]), std::trunc(ys[0])}, white, {0.0f, 0.0f}},
          {{std::trunc(xs[1]), std::trunc(ys[1])}, white, {1.0f, 0.0f}},
          {{std::trunc(xs[2]), std::trunc(ys[2])}, white, {1.0f, 1.0f}},
          {{std::trunc(xs[3]), std::trunc(ys[3])}, white, {0.0f, 1.0f}},
      };
      SDL_RenderGeometry(renderer, panel, v, 4, kIndices, 6);
    }
    // SDL queues render commands. Flushing makes the software renderer do the drawing inside the
    // iteration being timed, and there is no window to present to.
    SDL_RenderFlush(renderer);
  }
};

void BM_HeavyFrame_RawSdl(benchmark::State& state) {
  RawSdl raw;
  for (auto _ : state) raw.DrawHeavyFrame();
}

// Takes a copy because it sorts, leaving the caller's samples in order. The list must not be
// empty; with an even count the upper middle value is taken, index 2 of four samples.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// This thread's CPU time in ms: what a frame costs, whatever else the
// machine is busy with.
double ThreadCpuMs() {
  // Time spent asleep or on other threads is not counted, which suits the headless frames; the
  // window benchmarks use wall time instead.
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The two alternating frame by frame, so that drifts in the machine's speed
// weigh on both alike; the ratio is of the median frame times (CPU time).
void BM_HeavyFrame_LayerVsRaw(benchmark::State& state) {
  if (!StartLayer(state, platform::Backend::Headless)) return;
  LayerImages images = LoadLayerImages();
  RawSdl raw;
  std::vector<double> layerMs;
  std::vector<double> rawMs;
  for (auto _ : state) {
    // t1 both ends the layer's frame and starts the raw one, and the samples are stored after t2,
    // so growing the vectors is in neither measurement.
    double t0 = ThreadCpuMs();
    DrawHeavyFrameThroughLayer(images);
    platform::PresentFrame();
    double t1 = ThreadCpuMs();
    raw.DrawHeavyFrame();
    double t2 = ThreadCpuMs();
    layerMs.push_back(t1 - t0);
    rawMs.push_back(t2 - t1);
  }
  platform::EndPlatform();
  state.counters["layer_ms"] = Median(layerMs);
  state.counters["raw_ms"] = Median(rawMs);
  // Above 1 means the layer is slower: medians of 4.4 ms and 4.0 ms give 1.1.
  state.counters["ratio"] = Median(layerMs) / Median(rawMs);
}

// ------------------------------------------------------------ text

// Five lines of forty characters, the size of a full dialogue box.
std::vector<std::string> DialogueLines() {
  const char* kLines[5] = {
      "ペルネは静かに剣を構えた。森の奥から聞こえる足音が、少しずつ近づいてくる。",
      "「誰かいるの？」返事はない。ただ風が木々を揺らし、葉のこすれる音だけが響いた。",
      "やがて霧の向こうに小さな影が現れた。それは道に迷った子狐のようにも見えたが、",
      "その瞳には見覚えのある光が宿っていた。ペルネは息をのみ、一歩だけ前に出た。",
      "「あなた、昨日の夜に村の外れで会った子ね。どうしてこんな所まで来たの？」",
  };
  // The strings are UTF-8. SDL_ttf takes them as they are, while the layer's benchmarks convert
  // them to CP932 first.
  std::vector<std::string> lines;
  for (const char* line : kLines) lines.push_back(line);
  return lines;
}

constexpr int kDialogueSize = 15;

void BM_Text_GlyphAtlas(benchmark::State& state) {
  if (!StartLayer(state, platform::Backend::Headless)) return;
  int font = platform::CreateFontToHandle(platform::Utf8ToCp932("HGPｺﾞｼｯｸE").c_str(), kDialogueSize,
                                          6, platform::kFontAntialiasedEdge);
  std::vector<std::string> lines;
  // Converted ahead of the loop so that only drawing is timed.
  for (const std::string& line : DialogueLines()) lines.push_back(platform::Utf8ToCp932(line));
  for (auto _ : state) {
    platform::ClearScreen();
    for (size_t i = 0; i < lines.size(); ++i) {
      // Lines are 22 pixels apart, from y = 360 to y = 448. The text goes in as an argument of
      // "%s", so a percent sign in it would not be read as a format.
      platform::DrawTextWithFont(10, 360 + static_cast<int>(i) * 22, 0xFFFFFF, font, "%s",
                                 lines[i].c_str());
    }
    platform::PresentFrame();
  }
  platform::EndPlatform();
}

// A new dialogue page: the first frame pays for rasterising its glyphs.
void BM_Text_GlyphAtlasFirstFrame(benchmark::State& state) {
  if (!StartLayer(state, platform::Backend::Headless)) return;
  std::vector<std::string> lines;
  for (const std::string& line : DialogueLines()) lines.push_back(platform::Utf8ToCp932(line));
  for (auto _ : state) {
    state.PauseTiming();
    // A new font handle in each iteration is what makes every pass a first frame. Creating it
    // happens while the timer is paused, so the measured part is the drawing and the present.
    int font = platform::CreateFontToHandle(platform::Utf8ToCp932("HGPｺﾞｼｯｸE").c_str(),
                                            kDialogueSize, 6, platform::kFontAntialiasedEdge);
    platform::ClearScreen();
    state.ResumeTiming();
    for (size_t i = 0; i < lines.size(); ++i) {
      platform::DrawTextWithFont(10, 360 + static_cast<int>(i) * 22, 0xFFFFFF, font, "%s",
                                 lines[i].c_str());
    }
    platform::PresentFrame();
  }
  platform::EndPlatform();
}

// Fontconfig needs both substitution steps before matching. It returns the closest font it has,
// which need not cover Japanese. The file name belongs to the match, so it is copied before the
// match is destroyed. An empty path means nothing was found, and opening it then fails in the
// caller.
std::string JapaneseFontFile() {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string path;
  FcChar8* file = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    path = reinterpret_cast<const char*>(file);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return path;
}

// The simple way: every frame, each line rendered by SDL_ttf (outline and
// fill), turned into textures and copied.
void BM_Text_LineTexturesEveryFrame(benchmark::State& state) {
  RawSdl raw;
  TTF_Init();
  std::string file = JapaneseFontFile();
  // The outline is a setting of the font object, so the same file is opened twice, once for the
  // fill and once for the edge.
  TTF_Font* fill = TTF_OpenFont(file.c_str(), kDialogueSize);
  TTF_Font* edge = TTF_OpenFont(file.c_str(), kDialogueSize);
  if (fill == nullptr || edge == nullptr) {
    state.SkipWithError("no Japanese font");
    TTF_Quit();
    return;
  }
  TTF_SetFontOutline(edge, 1);
  std::vector<std::string> lines = DialogueLines();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(raw.renderer, 0, 0, 0, 255);
    SDL_RenderClear(raw.renderer);
    for (size_t i = 0; i < lines.size(); ++i) {
      int y = 360 + static_cast<int>(i) * 22;
      SDL_Surface* back = TTF_RenderUTF8_Blended(edge, lines[i].c_str(), SDL_Color{0, 0, 0, 255});
      SDL_Surface* front =
          TTF_RenderUTF8_Blended(fill, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
      SDL_Texture* backTexture = SDL_CreateTextureFromSurface(raw.renderer, back);
      SDL_Texture* frontTexture = SDL_CreateTextureFromSurface(raw.renderer, front);
      // A one-pixel outline makes the picture one pixel larger on each side, so it starts one
      // pixel further left and up to sit evenly around the fill at x = 10.
      SDL_Rect b{9, y - 1, back->w, back->h};
      SDL_Rect f{10, y, front->w, front->h};
      SDL_RenderCopy(raw.renderer, backTexture, nullptr, &b);
      SDL_RenderCopy(raw.renderer, frontTexture, nullptr, &f);
      // Nothing is kept between frames; creating and freeing two surfaces and two textures per
      // line is the cost being measured.
      SDL_DestroyTexture(backTexture);
      SDL_DestroyTexture(frontTexture);
      SDL_FreeSurface(back);
      SDL_FreeSurface(front);
    }
  }
  TTF_CloseFont(fill);
  TTF_CloseFont(edge);
  TTF_Quit();
}

// ------------------------------------------------------------ pacing

// The frame pacer's loop: frame n of a 60-frame cycle is due n x 1000/60 ms
// after the cycle's first frame; each frame sleeps to its slot.
void BM_PacerSleep(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  std::vector<double> periods;
  std::vector<double> lateness;
  for (auto _ : state) {
    using Clock = std::chrono::steady_clock;
    int base = platform::NowMillis();
    Clock::time_point previous = Clock::now();
    Clock::time_point origin = previous;
    int originMs = base;
    // Due times come from the cycle's base, not from the previous frame, so rounding never adds
    // up: frames 1 and 2 are due at 16 and 33 ms, frame 59 at 983, and frame 60 moves the base on
    // to exactly 1000.
    for (int f = 1; f <= frames; ++f) {
      int n = f % 60;
      if (n == 0) base += 1000;
      int due = static_cast<int>(n * (1000.0 / 60.0) + base);
      int wait = due - platform::NowMillis();
      // A frame already past its slot does not sleep, and since the next slot is unchanged, the
      // following period is shorter and the loop catches up.
      if (wait > 0) platform::SleepMillis(wait);
      Clock::time_point now = Clock::now();
      periods.push_back(std::chrono::duration<double, std::milli>(now - previous).count());
      // How far past its slot the frame woke (the slot counted in the same
      // millisecond clock the pacer reads).
      double sinceOrigin = std::chrono::duration<double, std::milli>(now - origin).count();
      // Positive means late: waking 16.8 ms after the start for the slot at 16 ms gives 0.8.
      lateness.push_back(sinceOrigin - (due - originMs));
      previous = now;
    }
  }
  // Sorts its own copy, and needs at least one sample. The deviation divides by the full count,
  // and the percentile index is cut down to a whole number: 600 samples give 599 * 0.99 = 593.01,
  // so index 593.
  auto stats = [](std::vector<double> v, double* mean, double* sd, double* p99, double* max) {
    double sum = 0;
    for (double x : v) sum += x;
    *mean = sum / static_cast<double>(v.size());
    double sq = 0;
    for (double x : v) sq += (x - *mean) * (x - *mean);
    *sd = std::sqrt(sq / static_cast<double>(v.size()));
    std::sort(v.begin(), v.end());
    *p99 = v[static_cast<size_t>(static_cast<double>(v.size() - 1) * 0.99)];
    *max = v.back();
  };
  double mean, sd, p99, max;
  stats(periods, &mean, &sd, &p99, &max);
  state.counters["period_mean_ms"] = mean;
  state.counters["period_sd_ms"] = sd;
  state.counters["period_p99_ms"] = p99;
  state.counters["period_max_ms"] = max;
  stats(lateness, &mean, &sd, &p99, &max);
  state.counters["late_mean_ms"] = mean;
  state.counters["late_p99_ms"] = p99;
}

// ------------------------------------------------------------ window

// The heavy frame drawn and presented in a real window, with the render
// driver given by name ("" = the layer's own choice). Wall time: an OpenGL
// driver on a CPU rasteriser does its drawing on other threads.
void BM_WindowFrame(benchmark::State& state, const char* driver) {
  // SDL reads this variable when a renderer is created, so it has to be set before StartLayer. For
  // the layer's own choice it is removed, so that a value from the user's shell does not decide
  // instead.
  if (*driver != '\0') {
    setenv("SDL_RENDER_DRIVER", driver, 1);
  } else {
    unsetenv("SDL_RENDER_DRIVER");
  }
  bool started = StartLayer(state, platform::Backend::Window);
  // Cleared before the result is checked, so that a failed start does not pass the driver on to
  // the next benchmark.
  unsetenv("SDL_RENDER_DRIVER");
  if (!started) return;
  LayerImages images = LoadLayerImages();
  for (auto _ : state) {
    platform::ProcessMessages();
    DrawHeavyFrameThroughLayer(images);
    platform::PresentFrame();
  }
  platform::EndPlatform();
}

BENCHMARK(BM_HeavyFrame_Layer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_HeavyFrame_RawSdl)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Each iteration draws two frames, one per path, hence twice the minimum time.
BENCHMARK(BM_HeavyFrame_LayerVsRaw)->Unit(benchmark::kMillisecond)->MinTime(4.0);
BENCHMARK(BM_Text_GlyphAtlas)->Unit(benchmark::kMicrosecond);
// Every iteration creates another font, so the fixed count limits them to 50.
BENCHMARK(BM_Text_GlyphAtlasFirstFrame)->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_Text_LineTexturesEveryFrame)->Unit(benchmark::kMicrosecond);
// One iteration of 600 frames at 60 a second takes about ten seconds.
BENCHMARK(BM_PacerSleep)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFrame, default, "")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowFrame, software, "software")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_WindowFrame, opengl, "opengl")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// Prints the usual table, then the ratios the numbers are for.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Collects seconds per iteration under the run's name, so benchmarks reported in different units
  // can be divided: 5 ms is stored as 0.005. Failed runs are left out, and a repeated name keeps
  // its latest value.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      perIteration_[run.benchmark_name()] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The ratios wait until all benchmarks have run, because the two halves of a pair arrive in
  // separate ReportRuns calls.
  void Finalize() override {
    ConsoleReporter::Finalize();
    Ratio("heavy frame, layer / raw SDL (goal <= 1.10)", "BM_HeavyFrame_Layer",
          "BM_HeavyFrame_RawSdl");
    Ratio("text, line textures / glyph atlas", "BM_Text_LineTexturesEveryFrame",
          "BM_Text_GlyphAtlas");
    Ratio("window frame, software / opengl", "BM_WindowFrame/software", "BM_WindowFrame/opengl");
  }

 private:
  // Prints a divided by b, so 900 against 300 microseconds shows 3.000. A benchmark that was
  // filtered out or skipped has no entry, and its ratio is then silently dropped.
  void Ratio(const char* what, const std::string& a, const std::string& b) {
    auto x = perIteration_.find(a);
    auto y = perIteration_.find(b);
    if (x == perIteration_.end() || y == perIteration_.end() || y->second <= 0) return;
    std::printf("%-48s %.3f\n", what, x->second / y->second);
  }

  std::map<std::string, double> perIteration_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has taken its own flags out of argv by now, so whatever is left is a mistake.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ignored;
  // Runs after the last benchmark, since the pictures and the log live there. The error code
  // overload keeps a failed removal from throwing.
  std::filesystem::remove_all(ScratchDir(), ignored);
  return 0;
}
