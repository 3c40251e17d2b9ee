// Checks the generated content folder against what the game loads: every
// file the game names exists and decodes, pictures have the cell sizes the
// drawing code cuts them into, animations really change from cell to cell,
// music runs past its loop point without a silent seam, and the generator
// writes the same bytes every time.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "content/output.h"

namespace fs = std::filesystem;

namespace {

const fs::path kContent = PELUNE_CONTENT_DIR;

// ------------------------------------------------------------ expectations
// Written from the game's loading code, independently of the generator's
// own manifest.

struct Sheet {
  const char* path;
  int cells;  // 0 = loaded whole (no cell size to check)
  int cellW, cellH;
};

const Sheet kSheets[] = {
    {"dat/img/char/pelu_teishi.png", 2, 96, 96},
    {"dat/img/char/pelu_run.png", 6, 96, 96},
    {"dat/img/char/pelu_dash.png", 4, 96, 96},
    {"dat/img/char/pelu_jab.png", 4, 128, 96},
    {"dat/img/char/pelu_huck.png", 4, 128, 96},
    {"dat/img/char/pelu_hiken.png", 4, 128, 96},
    {"dat/img/char/pelu_power.png", 4, 128, 96},
    {"dat/img/enemy/dobrin.png", 4, 96, 96},
    {"dat/img/enemy/kelsoa.png", 4, 96, 96},
    {"dat/img/enemy/yousei.png", 4, 96, 96},
    {"dat/img/enemy/kedama.png", 4, 96, 96},
    {"dat/img/enemy/zunarabi.png", 2, 96, 96},
    {"dat/img/eff/hikari.png", 4, 32, 32},
    {"dat/img/stage1/pomi_action/pomi_teishi.png", 2, 96, 96},
    {"dat/img/stage1/pomi_action/pomi_run.png", 6, 96, 96},
    {"dat/img/stage1/pomi_action/pomi_ninjin_nage.png", 4, 96, 96},
    {"dat/img/stage1/pomi_action/pomi_kiduti.png", 4, 128, 96},
    {"dat/img/stage2/sarune_action/sarune_teishi.png", 2, 96, 96},
    {"dat/img/stage2/sarune_action/sarune_run.png", 6, 96, 96},
    {"dat/img/stage2/sarune_action/sarune_dash.png", 4, 96, 96},
    {"dat/img/stage2/sarune_action/sarune_mimitobi.png", 4, 96, 96},
    {"dat/img/stage3/olvade_action/olvade_teishi.png", 2, 96, 96},
    {"dat/img/stage3/olvade_action/olvade_run.png", 6, 96, 96},
    {"dat/img/stage3/olvade_action/olvade_optick.png", 4, 96, 96},
    {"dat/img/stage3/olvade_action/olvade_chuusha.png", 4, 96, 96},
    {"dat/img/stage4/yumeli_action/yumeli_teishi.png", 2, 96, 96},
    {"dat/img/stage4/yumeli_action/yumeli_idou.png", 4, 96, 96},
    {"dat/img/stage4/yumeli_action/yumeli_5color.png", 4, 96, 96},
    {"dat/img/stage4/yumeli_action/5tama.png", 5, 32, 32},
    {"dat/img/stg/char/pelu_fly.png", 4, 96, 96},
    {"dat/img/stg/char/pelu_fly_sita.png", 4, 96, 96},
    {"dat/img/stg/char/pelu_fly_ue.png", 4, 96, 96},
    {"dat/img/stg/boss/yumeli2/yumeli_usirotobi.png", 4, 96, 96},
    {"dat/img/stg/boss/yumeli2/yumeli_jouge.png", 4, 96, 96},
    // Whole images.
    {"dat/img/char/pelu_jump.png", 0, 0, 0},
    {"dat/img/char/pelu_jumpkougeki.png", 0, 0, 0},
    {"dat/img/char/pelu_damage.png", 0, 0, 0},
    {"dat/img/char/pelune_status/pelune_status_back.png", 0, 0, 0},
    {"dat/img/char/pelune_status/pelune_status.png", 0, 0, 0},
    {"dat/img/char/pelune_status/pelune_tairyoku.png", 0, 0, 0},
    {"dat/img/char/foot.png", 0, 0, 0},
    {"dat/img/char/text/score.png", 0, 0, 0},
    {"dat/img/char/text/life.png", 0, 0, 0},
    {"dat/img/char/text/stage.png", 0, 0, 0},
    {"dat/img/enemy/kedama_jump.png", 0, 0, 0},
    {"dat/img/enemy/enemy_bullet.png", 0, 0, 0},
    {"dat/img/eff/damage_eff.png", 0, 0, 0},
    {"dat/img/eff/baku_eff.png", 0, 0, 0},
    {"dat/img/eff/hiken_eff2.png", 0, 0, 0},
    {"dat/img/eff/hinoko_eff.png", 0, 0, 0},
    {"dat/img/eff/pg_eff.png", 0, 0, 0},
    {"dat/img/eff/hikari_eff.png", 0, 0, 0},
    {"dat/img/eff/optic_eff.png", 0, 0, 0},
    {"dat/img/eff/optic_eff2.png", 0, 0, 0},
    {"dat/img/eff/tame_eff1.png", 0, 0, 0},
    {"dat/img/eff/tame_eff2.png", 0, 0, 0},
    {"dat/img/eff/kusuri1.png", 0, 0, 0},
    {"dat/img/eff/kusuri3.png", 0, 0, 0},
    {"dat/img/eff/go.png", 0, 0, 0},
    {"dat/img/stage1/block/warakabe.png", 0, 0, 0},
    {"dat/img/stage1/block/block_kuutyuu.png", 0, 0, 0},
    {"dat/img/stage1/pomi_action/pomi_jump.png", 0, 0, 0},
    {"dat/img/stage1/pomi_action/ninjin.png", 0, 0, 0},
    {"dat/img/stage2/sarune_action/sarune_ninjindan.png", 0, 0, 0},
    {"dat/img/stage2/sarune_action/sarune_optick.png", 0, 0, 0},
    {"dat/img/stage3/olvade_action/chuusha.png", 0, 0, 0},
    {"dat/img/stage4/yumeli_action/yumeli_ryoute.png", 0, 0, 0},
    {"dat/img/stage4/yumeli_action/ookii_tama.png", 0, 0, 0},
    {"dat/img/stage1/boss_status/boss_status.png", 0, 0, 0},
    {"dat/img/stage1/boss_status/boss_tairyoku.png", 0, 0, 0},
    {"dat/img/stg/back/shoot_back.png", 0, 0, 0},
    {"dat/img/stg/back/kumo2.png", 0, 0, 0},
    {"dat/img/stg/back/tsuki.png", 0, 0, 0},
    {"dat/img/stg/char/ch_bullet0.png", 0, 0, 0},
    {"dat/img/stg/char/ch_bullet1.png", 0, 0, 0},
    {"dat/img/title/quenta.png", 0, 0, 0},
    {"dat/img/title/gameover.png", 0, 0, 0},
    {"dat/img/title/fin.png", 0, 0, 0},
    {"dat/img/title/start_back.png", 0, 0, 0},
    {"dat/img/title/start_bottan.png", 0, 0, 0},
    {"dat/img/title/start_bottan_on.png", 0, 0, 0},
    {"dat/img/title/end_bottan.png", 0, 0, 0},
    {"dat/img/title/end_bottan_on.png", 0, 0, 0},
    {"dat/img/adv/adv_textbox.png", 0, 0, 0},
};

const char* kSlopeTiles[] = {
    "nobori/nobori01", "nobori/nobori02", "nobori/nobori03", "nobori/nobori04",
    "nobori/nobori05", "nobori/nobori06", "kudari/kudari01", "kudari/kudari02",
    "kudari/kudari03", "kudari/kudari04", "kudari/kudari05", "kudari/kudari06",
};

const char* kPortraits[] = {
    "pelune/pelune_muhyoujou",
    "pelune/pelune_gimon",
    "pelune/pelune_aseri",
    "pelune/pelune_aosuji_egao",
    "pelune/pelune_akuyaku_egao",
    "pelune/pelune_baka_egao",
    "pelune/pelune_egao",
    "pelune/pelune_odoroki",
    "pelune/pelune_ikari",
    "pelune/pelune_tukare",
    "pomi/pomi_takuramiwarai",
    "pomi/pomi_aseri",
    "pomi/pomi_akire",
    "pomi/pomi_burikko",
    "pomi/pomi_hannaki",
    "pomi/pomi_hannaki_aosuji",
    "pomi/pomi_yorokobi",
    "pomi/pomi_zetsubou",
    "pomi/pomi_bakushou",
    "sarune/sarune_muhyoujou",
    "sarune/sarune_mikudashi",
    "sarune/sarune_kimegao",
    "sarune/sarune_egao",
    "sarune/sarune_kanasimi",
    "sarune/sarune_konwaku",
    "olvade/olvade_konwaku",
    "olvade/olvade_egao",
    "olvade/olvade_sitauti",
    "olvade/olvade_hiroukan",
    "yumeli/yumeli_mikudasiwarai",
    "yumeli/yumeli_konwakuwarai",
    "yumeli/yumeli_aseri",
    "yumeli/yumeli_konwaku",
    "yumeli/yumeli_donari",
    "yumeli/yumeli_kaomakka",
    "yumeli/yumeli_muhyoujou",
    "zephine/zephine_akire",
    "zephine/zephine_yorokobi",
};

// Sound-effect slots 0..30 in order; slot 6 is named "dat/se//pelune/death.wav".
const char* kSounds[] = {
    "dat/se/pelune/attack.wav",        "dat/se/pelune/hiken.wav",      "dat/se/pelune/geyser.wav",
    "dat/se/pelune/jump.wav",          "dat/se/pelune/dash.wav",       "dat/se/pelune/damage.wav",
    "dat/se/pelune/death.wav",         "dat/se/e_damage.wav",          "dat/se/enemy/death.wav",
    "dat/se/vantre_shot.wav",          "dat/se/boss/death.wav",        "dat/se/button_kettei.wav",
    "dat/se/button_sentaku.wav",       "dat/se/kyotu/dageki1.wav",     "dat/se/kyotu/dageki2.wav",
    "dat/se/kyotu/fire_dam.wav",       "dat/se/enemy/shot.wav",        "dat/se/stg_pelune/shot.wav",
    "dat/se/stg_pelune/tame_shot.wav", "dat/se/stg_pelune/tame.wav",   "dat/se/pomi/jump.wav",
    "dat/se/pomi/ninjin.wav",          "dat/se/pomi/kiduti.wav",       "dat/se/olvade/kusuri.wav",
    "dat/se/olvade/tyuusha_hi.wav",    "dat/se/olvade/tyuusha_lo.wav", "dat/se/sarune/fly.wav",
    "dat/se/sarune/ninjin2.wav",       "dat/se/sarune/optic3.wav",     "dat/se/yumeli/tama_sho.wav",
    "dat/se/yumeli/tama_dai.wav",
};

// The volume the game sets on each slot (0..255; heard as an amplitude of
// sqrt(volume / 255)), in slot order; the music plays at 127.
const int kSoundVolumes[] = {8,  16, 128, 16, 2,  32, 128, 32, 32, 2,  48, 32, 32, 32, 32, 32,
                             16, 8,  16,  8,  16, 16, 16,  32, 32, 32, 32, 32, 64, 32, 32};
static_assert(std::size(kSoundVolumes) == std::size(kSounds));
const int kMusicVolume = 127;

// Music and its loop points in ms (stage music, boss music per stage; the
// shooting stage keeps the fourth stage's; the title's is never set).
const std::map<std::string, int> kMusic = {
    {"dat/bgm/ttl_0.ogg", 0},      {"dat/bgm/stg_0.ogg", 1280},   {"dat/bgm/boss_0.ogg", 14250},
    {"dat/bgm/stg_1.ogg", 3020},   {"dat/bgm/boss_1.ogg", 23210}, {"dat/bgm/stg_2.ogg", 13090},
    {"dat/bgm/boss_2.ogg", 12280}, {"dat/bgm/stg_3.ogg", 3060},   {"dat/bgm/boss_3.ogg", 9130},
    {"dat/bgm/stg_4.ogg", 3060},   {"dat/bgm/boss_4.ogg", 9130},
};

std::set<std::string> ExpectedPaths() {
  std::set<std::string> p;
  for (const Sheet& s : kSheets) p.insert(s.path);
  for (const char* t : kSlopeTiles) p.insert(std::string("dat/img/stage1/block/") + t + ".png");
  p.insert("dat/img/stage1/back.jpg");
  p.insert("dat/img/stage1/block/block01.jpg");
  p.insert("dat/img/stage1/block/block02.jpg");
  for (int d = 0; d <= 9; ++d) {
    p.insert("dat/img/char/number/number_" + std::to_string(d) + ".png");
    p.insert("dat/img/char/conbo_number/conbo_" + std::to_string(d) + ".png");
  }
  for (const char* name : kPortraits) p.insert(std::string("dat/img/adv/") + name + ".png");
  for (const char* s : kSounds) p.insert(s);
  for (const auto& [path, loop] : kMusic) p.insert(path);
  // The data files: each side stage's lines, tiles, sections and the
  // placements of its 11 sections, the shooting stage's schedule, the scripts.
  for (int s = 0; s < 4; ++s) {
    p.insert("dat/mapdat/stage" + std::to_string(s + 1) + "map.txt");
    p.insert("dat/blockmat/stage" + std::to_string(s + 1) + ".txt");
    p.insert("dat/csv/field" + std::to_string(s) + ".csv");
    for (int k = 0; k <= 10; ++k)
      p.insert("dat/csv/stage" + std::to_string(s) + "-" + std::to_string(k) + ".csv");
  }
  p.insert("dat/csv/stg_stage.csv");
  for (const char* script : {"0_0", "0_1", "0_2", "0_3", "1_1", "1_2", "1_3", "2_1", "2_2", "2_3",
                             "3_1", "3_2", "3_3", "4_1", "4_2", "4_3", "4_4"})
    p.insert(std::string("dat/csv/") + script + ".csv");
  return p;
}

// --------------------------------------------------------------- decoding

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // premultiplied, row-major
  uint32_t At(int x, int y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
  int Alpha(int x, int y) const { return int(At(x, y) >> 24); }
};

Image LoadPng(const fs::path& path) {
  Image img;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_t* conv = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
    cairo_t* cr = cairo_create(conv);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(conv);
    img.width = cairo_image_surface_get_width(conv);
    img.height = cairo_image_surface_get_height(conv);
    int stride = cairo_image_surface_get_stride(conv);
    const unsigned char* data = cairo_image_surface_get_data(conv);
    for (int y = 0; y < img.height; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
      img.argb.insert(img.argb.end(), row, row + img.width);
    }
    cairo_surface_destroy(conv);
  }
  cairo_surface_destroy(s);
  return img;
}

// Decodes the whole JPEG; returns the size, or 0 x 0 when it does not decode.
std::pair<int, int> DecodeJpeg(const fs::path& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {0, 0};
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  std::pair<int, int> size{0, 0};
  if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK) {
    jpeg_start_decompress(&cinfo);
    std::vector<unsigned char> row(size_t(cinfo.output_width) * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW rows[1] = {row.data()};
      jpeg_read_scanlines(&cinfo, rows, 1);
    }
    size = {int(cinfo.output_width), int(cinfo.output_height)};
    jpeg_finish_decompress(&cinfo);
  }
  jpeg_destroy_decompress(&cinfo);
  std::fclose(f);
  return size;
}

// Decodes a JPEG into premultiplied ARGB like LoadPng (opaque everywhere).
Image LoadJpeg(const fs::path& path) {
  Image img;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return img;
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK) {
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    img.width = int(cinfo.output_width);
    img.height = int(cinfo.output_height);
    std::vector<unsigned char> row(size_t(cinfo.output_width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW rows[1] = {row.data()};
      jpeg_read_scanlines(&cinfo, rows, 1);
      for (int x = 0; x < img.width; ++x) {
        img.argb.push_back(0xff000000u | uint32_t(row[size_t(x) * 3]) << 16 |
                           uint32_t(row[size_t(x) * 3 + 1]) << 8 | row[size_t(x) * 3 + 2]);
      }
    }
    jpeg_finish_decompress(&cinfo);
  }
  jpeg_destroy_decompress(&cinfo);
  std::fclose(f);
  return img;
}

// A colour in 0..1 with its alpha taken out.
struct Color {
  double r = 0, g = 0, b = 0;
};

Color Unpremultiplied(uint32_t argb) {
  double a = double(argb >> 24);
  if (a <= 0) return {};
  return {double((argb >> 16) & 255) / a, double((argb >> 8) & 255) / a, double(argb & 255) / a};
}

double Distance(const Color& a, const Color& b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

double Luminance(const Color& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

double Saturation(const Color& c) {
  double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi > 0 ? (hi - lo) / hi : 0;
}

// Hue in degrees, 0..360.
double Hue(const Color& c) {
  double h = std::atan2(std::sqrt(3.0) * (c.g - c.b), 2 * c.r - c.g - c.b) * 180 / M_PI;
  return h < 0 ? h + 360 : h;
}

double HueGap(double a, double b) {
  double d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

uint32_t U32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
         uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
  return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

struct Pcm {
  int rate = 0, channels = 0;
  std::vector<float> samples;  // first channel
};

Pcm DecodeOgg(const fs::path& path) {
  Pcm pcm;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return pcm;
  vorbis_info* vi = ov_info(&vf, -1);
  pcm.rate = int(vi->rate);
  pcm.channels = vi->channels;
  int section = 0;
  for (;;) {
    float** data;
    long n = ov_read_float(&vf, &data, 4096, &section);
    if (n <= 0) break;
    pcm.samples.insert(pcm.samples.end(), data[0], data[0] + n);
  }
  ov_clear(&vf);
  return pcm;
}

double Rms(const std::vector<float>& v, size_t from, size_t count) {
  double sum = 0;
  for (size_t i = from; i < from + count && i < v.size(); ++i) sum += double(v[i]) * v[i];
  return std::sqrt(sum / double(count));
}

std::vector<float> DecodeWav(const fs::path& path) {
  std::string b = ReadAll(path);
  std::vector<float> v;
  for (size_t i = 44; i + 1 < b.size(); i += 2) v.push_back(float(int16_t(U16(b, i))) / 32768.0f);
  return v;
}

// Music decodes slowly; every test that needs a track shares one decoding.
const Pcm& Music(const std::string& path) {
  static std::map<std::string, Pcm> decoded;
  auto it = decoded.find(path);
  if (it == decoded.end()) it = decoded.emplace(path, DecodeOgg(kContent / path)).first;
  return it->second;
}

double Mean(const std::vector<float>& v) {
  double sum = 0;
  for (float s : v) sum += s;
  return v.empty() ? 0 : sum / double(v.size());
}

double LargestStep(const std::vector<float>& v) {
  double m = 0;
  for (size_t i = 1; i < v.size(); ++i) m = std::max(m, double(std::fabs(v[i] - v[i - 1])));
  return m;
}

// Loudness in dB RMS as heard at a slot volume of 0..255.
double GameDb(const std::vector<float>& v, int volume) {
  return 20 * std::log10(Rms(v, 0, v.size())) + 10 * std::log10(volume / 255.0);
}

// The RMS frequency of a sound, a measure of how bright it is: the RMS of
// its slope over the RMS of the signal.
double RmsHz(const std::vector<float>& v, int rate) {
  double slope = 0, level = 0;
  for (size_t i = 1; i < v.size(); ++i) {
    slope += double(v[i] - v[i - 1]) * (v[i] - v[i - 1]);
    level += double(v[i]) * v[i];
  }
  return level > 0 ? rate / (2 * M_PI) * std::sqrt(slope / level) : 0;
}

// ------------------------------------------------------------------- tests

TEST(Content, EveryFileTheGameNamesExists) {
  for (const std::string& path : ExpectedPaths()) {
    EXPECT_TRUE(fs::is_regular_file(kContent / path)) << path;
  }
}

TEST(Content, GeneratorManifestMatchesTheGamesList) {
  std::vector<std::string> manifest = content::RequiredPaths();
  std::set<std::string> generated(manifest.begin(), manifest.end());
  EXPECT_EQ(generated.size(), manifest.size()) << "the manifest names a file twice";
  EXPECT_EQ(generated, ExpectedPaths());
}

TEST(Content, SheetsHaveTheirCellSizesAndEveryCellIsDrawn) {
  for (const Sheet& s : kSheets) {
    SCOPED_TRACE(s.path);
    Image img = LoadPng(kContent / s.path);
    ASSERT_GT(img.width, 0) << "does not decode";
    if (s.cells == 0) continue;
    EXPECT_EQ(img.width, s.cells * s.cellW);
    EXPECT_EQ(img.height, s.cellH);
    for (int c = 0; c < s.cells; ++c) {
      int opaque = 0;
      for (int y = 0; y < s.cellH && y < img.height; ++y) {
        for (int x = c * s.cellW; x < (c + 1) * s.cellW && x < img.width; ++x) {
          opaque += img.Alpha(x, y) > 128;
        }
      }
      EXPECT_GT(opaque, s.cellW * s.cellH / 50) << "cell " << c << " is nearly empty";
    }
  }
}

TEST(Content, AnimationCellsDiffer) {
  for (const Sheet& s : kSheets) {
    if (s.cells < 2) continue;
    SCOPED_TRACE(s.path);
    Image img = LoadPng(kContent / s.path);
    ASSERT_EQ(img.width, s.cells * s.cellW);
    for (int c = 0; c + 1 < s.cells; ++c) {
      int changed = 0;
      for (int y = 0; y < s.cellH; ++y) {
        for (int x = 0; x < s.cellW; ++x) {
          changed += img.At(c * s.cellW + x, y) != img.At((c + 1) * s.cellW + x, y);
        }
      }
      EXPECT_GT(changed, 20) << "cells " << c << " and " << c + 1 << " are alike";
    }
  }
}

TEST(Content, PictureSizesFitHowTheGameDrawsThem) {
  struct Size {
    const char* path;
    int minW, maxW, minH, maxH;
  };
  const Size sizes[] = {
      // Full-screen pictures.
      {"dat/img/title/quenta.png", 640, 640, 480, 480},
      {"dat/img/title/gameover.png", 640, 640, 480, 480},
      {"dat/img/title/fin.png", 640, 640, 480, 480},
      {"dat/img/title/start_back.png", 640, 640, 480, 480},
      // The footer spans the screen's width; the slices stretch to 16 px rows.
      {"dat/img/char/foot.png", 640, 640, 20, 40},
      {"dat/img/char/pelune_status/pelune_tairyoku.png", 1, 16, 16, 16},
      {"dat/img/stage1/boss_status/boss_tairyoku.png", 1, 16, 16, 16},
      // Digits are drawn 20 px apart, combo digits 50 px apart.
      {"dat/img/char/number/number_0.png", 10, 20, 12, 30},
      {"dat/img/char/conbo_number/conbo_0.png", 30, 50, 40, 80},
      // Buttons centred on x 150 must fit left of the screen's middle.
      {"dat/img/title/start_bottan.png", 100, 300, 30, 90},
      {"dat/img/title/end_bottan_on.png", 100, 300, 30, 90},
      // The text box is stretched to 560 x 100.
      {"dat/img/adv/adv_textbox.png", 280, 1120, 50, 200},
      // Layers of the shooting stage: 700 px tiles, and a moon layer that
      // slides 1280 px and must still cover the screen.
      {"dat/img/stg/back/shoot_back.png", 700, 700, 480, 600},
      {"dat/img/stg/back/kumo2.png", 700, 700, 480, 600},
      {"dat/img/stg/back/tsuki.png", 1920, 4096, 480, 600},
      // Beams and columns of about the reach of their attacks.
      {"dat/img/eff/hiken_eff2.png", 500, 700, 40, 200},
      {"dat/img/eff/optic_eff.png", 500, 700, 30, 200},
      {"dat/img/eff/pg_eff.png", 120, 300, 500, 700},
      {"dat/img/stg/char/ch_bullet1.png", 64, 112, 64, 112},
      {"dat/img/eff/go.png", 100, 428, 40, 200},
  };
  for (const Size& s : sizes) {
    SCOPED_TRACE(s.path);
    Image img = LoadPng(kContent / s.path);
    EXPECT_GE(img.width, s.minW);
    EXPECT_LE(img.width, s.maxW);
    EXPECT_GE(img.height, s.minH);
    EXPECT_LE(img.height, s.maxH);
  }
}

TEST(Content, StageBackgroundAndTiles) {
  // The background scrolls at 1/11 and 1/7 of a 20480 x 1440 world.
  auto [bw, bh] = DecodeJpeg(kContent / "dat/img/stage1/back.jpg");
  EXPECT_GE(bw, 2450);
  EXPECT_GE(bh, 620);
  for (const char* jpg : {"block01.jpg", "block02.jpg"}) {
    EXPECT_EQ(DecodeJpeg(kContent / "dat/img/stage1/block" / jpg), std::make_pair(80, 80)) << jpg;
  }
  for (const char* name : {"warakabe", "block_kuutyuu"}) {
    Image img = LoadPng(kContent / "dat/img/stage1/block" / (std::string(name) + ".png"));
    EXPECT_EQ(img.width, 80) << name;
    EXPECT_EQ(img.height, 80) << name;
  }
}

// The floor line of each slope tile (y at the left and right edge, in tile
// pixels): solid earth just below the line, clear sky well above it.
TEST(Content, SlopeTilesFollowTheirFloorLines) {
  struct Slope {
    const char* name;
    double y0, y1;
  };
  const Slope slopes[] = {
      {"nobori/nobori01", 80, 40}, {"nobori/nobori02", 40, 0},  {"nobori/nobori03", 80, 60},
      {"nobori/nobori04", 60, 40}, {"nobori/nobori05", 40, 20}, {"nobori/nobori06", 20, 0},
      {"kudari/kudari01", 0, 40},  {"kudari/kudari02", 40, 80}, {"kudari/kudari03", 0, 20},
      {"kudari/kudari04", 20, 40}, {"kudari/kudari05", 40, 60}, {"kudari/kudari06", 60, 80},
  };
  for (const Slope& s : slopes) {
    SCOPED_TRACE(s.name);
    Image img = LoadPng(kContent / "dat/img/stage1/block" / (std::string(s.name) + ".png"));
    ASSERT_EQ(img.width, 80);
    ASSERT_EQ(img.height, 80);
    for (int x = 4; x < 80; x += 12) {
      double line = s.y0 + (s.y1 - s.y0) * x / 80.0;
      int below = int(line) + 4;
      int above = int(line) - 12;
      if (below < 80) {
        EXPECT_EQ(img.Alpha(x, below), 255) << "x " << x;
      }
      if (above >= 0) {
        EXPECT_EQ(img.Alpha(x, above), 0) << "x " << x;
      }
    }
    // Every slope tile's bottom row is earth, so it sits on the fill below.
    EXPECT_EQ(img.Alpha(40, 79), 255);
  }
}

TEST(Content, PortraitsAreBustsOnAClearGround) {
  for (const char* name : kPortraits) {
    SCOPED_TRACE(name);
    Image img = LoadPng(kContent / "dat/img/adv" / (std::string(name) + ".png"));
    ASSERT_GT(img.width, 0);
    EXPECT_GE(img.height, 240);
    EXPECT_LE(img.height, 300);
    EXPECT_EQ(img.Alpha(0, 0), 0);
    EXPECT_EQ(img.Alpha(img.width - 1, 0), 0);
    EXPECT_GT(img.Alpha(img.width / 2, img.height / 2), 250);
  }
}

TEST(Content, ExpressionsOfOneCharacterDiffer) {
  std::map<std::string, std::string> seen;  // bytes -> name
  for (const char* name : kPortraits) {
    std::string bytes = ReadAll(kContent / "dat/img/adv" / (std::string(name) + ".png"));
    auto [it, fresh] = seen.emplace(bytes, name);
    EXPECT_TRUE(fresh) << name << " is the same picture as " << it->second;
  }
}

// Each character has a fringe and eyes of her own, not one face in other
// colours: the outlines across the fringe's edge and the eyes (colour left
// aside) differ between any two characters' portraits.
TEST(Content, CharactersHaveFacesOfTheirOwn) {
  // Outline pixels (dark and opaque) over the band of fringe edge and eyes.
  auto outline = [](const Image& img) {
    std::vector<bool> mask;
    for (int y = 96; y < 160; ++y) {
      for (int x = 66; x < 194; ++x) {
        uint32_t px = img.At(x, y);
        mask.push_back((px >> 24) > 200 && Luminance(Unpremultiplied(px)) < 0.3);
      }
    }
    return mask;
  };
  std::map<std::string, std::vector<std::pair<std::string, std::vector<bool>>>> byCharacter;
  for (const char* name : kPortraits) {
    std::string who = std::string(name).substr(0, std::string(name).find('/'));
    Image img = LoadPng(kContent / "dat/img/adv" / (std::string(name) + ".png"));
    ASSERT_GE(img.width, 194) << name;
    byCharacter[who].push_back({name, outline(img)});
  }
  for (auto a = byCharacter.begin(); a != byCharacter.end(); ++a) {
    for (auto b = std::next(a); b != byCharacter.end(); ++b) {
      for (const auto& [nameA, maskA] : a->second) {
        for (const auto& [nameB, maskB] : b->second) {
          size_t differ = 0, lines = 0;
          for (size_t i = 0; i < maskA.size(); ++i) {
            differ += maskA[i] != maskB[i];
            lines += maskA[i] || maskB[i];
          }
          EXPECT_GE(double(differ), 0.5 * double(lines))
              << nameA << " and " << nameB << " share most of their outlines";
        }
      }
    }
  }
}

TEST(Content, SoundEffectsArePcmWavesWithSound) {
  for (const char* path : kSounds) {
    SCOPED_TRACE(path);
    std::string b = ReadAll(kContent / path);
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(U16(b, 20), 1) << "not PCM";
    int channels = U16(b, 22), bits = U16(b, 34);
    uint32_t rate = U32(b, 24);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(rate, 44100u);
    EXPECT_EQ(b.substr(36, 4), "data");
    uint32_t bytes = U32(b, 40);
    EXPECT_EQ(bytes, b.size() - 44);
    double seconds = double(bytes) / (rate * channels * 2);
    EXPECT_GT(seconds, 0.03);
    EXPECT_LT(seconds, 3.0);
    int peak = 0;
    for (size_t i = 44; i + 1 < b.size(); i += 2)
      peak = std::max(peak, std::abs(int(int16_t(U16(b, i)))));
    // Effects for loud slots are quieter in the file (the mix rule below),
    // but none is a whisper.
    EXPECT_GT(peak, 6000) << "nearly silent";
  }
}

TEST(Content, SoundEffectsDifferFromEachOther) {
  std::map<std::string, std::string> seen;
  for (const char* path : kSounds) {
    auto [it, fresh] = seen.emplace(ReadAll(kContent / path), path);
    EXPECT_TRUE(fresh) << path << " is the same sound as " << it->second;
  }
}

TEST(Content, MusicDecodesAndLoopsWithoutASilentSeam) {
  for (const auto& [path, loopMs] : kMusic) {
    SCOPED_TRACE(path);
    const Pcm& pcm = Music(path);
    ASSERT_GT(pcm.rate, 0) << "does not decode";
    EXPECT_EQ(pcm.rate, 44100);
    double seconds = double(pcm.samples.size()) / pcm.rate;
    double loop = loopMs / 1000.0;
    // A loop body of at least a minute after the loop point, so a stage does
    // not hear it over and over, and not endless.
    EXPECT_GE(seconds, loop + 60);
    EXPECT_LT(seconds, loop + 150);
    // The end flows back into the loop point: music right up to the end and
    // right after the loop point, no fade-out and no gap.
    size_t window = size_t(pcm.rate / 4);
    size_t loopAt = size_t(loop * pcm.rate);
    EXPECT_GT(Rms(pcm.samples, pcm.samples.size() - window, window), 0.02) << "silent at the end";
    EXPECT_GT(Rms(pcm.samples, loopAt, window), 0.02) << "silent at the loop point";
  }
}

TEST(Content, SoundEffectsAreCentredClickFreeAndFadeOut) {
  for (const char* path : kSounds) {
    SCOPED_TRACE(path);
    std::vector<float> v = DecodeWav(kContent / path);
    ASSERT_GT(v.size(), 200u);
    EXPECT_LE(std::fabs(Mean(v)), 0.005) << "DC offset";
    EXPECT_LE(LargestStep(v), 0.5) << "a click: one sample jumps by half the scale";
    // An end fade: the last 2 ms are next to silent.
    double tail = 0;
    for (size_t i = v.size() - 88; i < v.size(); ++i)
      tail = std::max(tail, double(std::fabs(v[i])));
    EXPECT_LE(tail, 0.01) << "ends loud";
  }
}

TEST(Content, MusicIsCentredClickFreeAndLoopsWithoutAJump) {
  for (const auto& [path, loopMs] : kMusic) {
    SCOPED_TRACE(path);
    const Pcm& pcm = Music(path);
    ASSERT_GT(pcm.samples.size(), 44100u);
    EXPECT_LE(std::fabs(Mean(pcm.samples)), 0.005) << "DC offset";
    EXPECT_LE(LargestStep(pcm.samples), 0.5);
    // The game plays on from the loop point after the last sample: the two
    // must join like neighbouring samples of one wave.
    size_t loopAt = size_t(std::lround(loopMs * 44.1));
    ASSERT_LT(loopAt, pcm.samples.size());
    EXPECT_LT(std::fabs(pcm.samples.back() - pcm.samples[loopAt]), 0.01)
        << "seam at the loop point";
  }
}

// Every effect, at its slot's volume, is about as loud as the music at the
// music's: none is buried under a track, none drowns one.
TEST(Content, EffectsSitWithinSixDecibelsOfEveryTrack) {
  std::map<std::string, double> music;
  for (const auto& [path, loopMs] : kMusic) music[path] = GameDb(Music(path).samples, kMusicVolume);
  for (size_t slot = 0; slot < std::size(kSounds); ++slot) {
    double effect = GameDb(DecodeWav(kContent / kSounds[slot]), kSoundVolumes[slot]);
    for (const auto& [path, db] : music) {
      EXPECT_LE(std::fabs(effect - db), 6.0)
          << kSounds[slot] << " at " << effect << " dB against " << path << " at " << db << " dB";
    }
  }
}

// A boss fight must sound harder than the stage before it: a brighter band
// (saws, open filters, busier hats) than the stage's music.
TEST(Content, BossMusicIsBrighterThanItsStage) {
  const std::pair<const char*, const char*> pairs[] = {
      {"dat/bgm/stg_0.ogg", "dat/bgm/boss_0.ogg"}, {"dat/bgm/stg_1.ogg", "dat/bgm/boss_1.ogg"},
      {"dat/bgm/stg_2.ogg", "dat/bgm/boss_2.ogg"}, {"dat/bgm/stg_3.ogg", "dat/bgm/boss_3.ogg"},
      {"dat/bgm/stg_4.ogg", "dat/bgm/boss_4.ogg"},
  };
  for (const auto& [stage, boss] : pairs) {
    double s = RmsHz(Music(stage).samples, 44100), b = RmsHz(Music(boss).samples, 44100);
    EXPECT_GT(b, s * 1.15) << boss << " (" << b << " Hz) against " << stage << " (" << s << " Hz)";
  }
}

// Light a picture adds (additive) or covers the scene with (alpha): its
// premultiplied brightness, 0..1.
double Light(uint32_t argb) {
  return std::max({(argb >> 16) & 255u, (argb >> 8) & 255u, argb & 255u}) / 255.0;
}

// The hit spark piles up 7 to 14 deep on a boss, and the ship's small shots
// fly a hundred at a time: piled up, each must still burn out to full light
// only over a small core, with its light fading out well inside the picture.
TEST(Content, SparksAndShipShotsStaySmallAndDim) {
  struct Spot {
    const char* path;
    double stack;        // how many lie over each other in a busy fight
    double maxDiameter;  // px, of the part that reaches full light so stacked
    double litRadius;    // beyond this part of the way to the edge (an ellipse the picture's
                         // shape) hardly any light is left
  };
  const Spot spots[] = {
      {"dat/img/eff/damage_eff.png", 10, 48, 0.75},
      {"dat/img/stg/char/ch_bullet0.png", 3, 10, 1.0},
  };
  for (const Spot& s : spots) {
    SCOPED_TRACE(s.path);
    Image img = LoadPng(kContent / s.path);
    ASSERT_GT(img.width, 0);
    int full = 0;
    double outside = 0;
    const double cx = img.width / 2.0, cy = img.height / 2.0;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        double l = Light(img.At(x, y));
        full += l * s.stack >= 1;
        if (std::hypot((x + 0.5 - cx) / cx, (y + 0.5 - cy) / cy) > s.litRadius) {
          outside = std::max(outside, l);
        }
      }
    }
    EXPECT_LE(2 * std::sqrt(full / M_PI), s.maxDiameter) << "burns out too wide";
    EXPECT_LE(outside, 0.04) << "light reaches the edge";
  }
}

// Fire is drawn additively, many pictures over each other. Stacked six
// deep it must stay red, orange and yellow: never white, never green.
TEST(Content, FireStaysRedAndYellowWhenStacked) {
  const char* fires[] = {"dat/img/eff/hiken_eff2.png", "dat/img/eff/pg_eff.png",
                         "dat/img/eff/hinoko_eff.png", "dat/img/eff/baku_eff.png"};
  const double depth = 6;
  for (const char* path : fires) {
    SCOPED_TRACE(path);
    Image img = LoadPng(kContent / path);
    ASSERT_GT(img.width, 0);
    int white = 0, greenish = 0, yellow = 0;
    for (uint32_t px : img.argb) {
      double r = std::min(1.0, depth * double((px >> 16) & 255) / 255);
      double g = std::min(1.0, depth * double((px >> 8) & 255) / 255);
      double b = std::min(1.0, depth * double(px & 255) / 255);
      white += b > 0.5;
      greenish += g > r + 0.02;
      yellow += r >= 1 && g >= 0.75;
    }
    EXPECT_EQ(white, 0) << "turns white";
    EXPECT_EQ(greenish, 0) << "turns green";
    EXPECT_GT(yellow, 0) << "has no yellow heart";
  }
}

// Hostile bullets: a saturated core inside a dark rim, in a hue the
// heroine's own effects never use, and against every background they fly
// over either the core or the rim stands out.
TEST(Content, HostileBulletsStandOutFromThePlayersEffectsAndEveryBackground) {
  const std::vector<std::string> side = {
      "dat/img/stage1/back.jpg", "dat/img/stage1/block/block01.jpg",
      "dat/img/stage1/block/block02.jpg", "dat/img/stage1/block/warakabe.png"};
  const std::vector<std::string> shooter = {"dat/img/stg/back/shoot_back.png",
                                            "dat/img/stg/back/kumo2.png",
                                            "dat/img/stg/back/tsuki.png"};
  std::vector<std::string> both = side;
  both.insert(both.end(), shooter.begin(), shooter.end());
  struct Bullet {
    const char* path;
    int cell;  // 32 px cell of a sheet, or -1 for the whole picture
    const std::vector<std::string>* backgrounds;
  };
  const Bullet bullets[] = {
      {"dat/img/enemy/enemy_bullet.png", -1, &both},
      {"dat/img/stage1/pomi_action/ninjin.png", -1, &side},
      {"dat/img/stage3/olvade_action/chuusha.png", -1, &side},
      {"dat/img/stage4/yumeli_action/ookii_tama.png", -1, &both},
      {"dat/img/stage4/yumeli_action/5tama.png", 0, &both},
      {"dat/img/stage4/yumeli_action/5tama.png", 1, &both},
      {"dat/img/stage4/yumeli_action/5tama.png", 2, &both},
      {"dat/img/stage4/yumeli_action/5tama.png", 3, &both},
      {"dat/img/stage4/yumeli_action/5tama.png", 4, &both},
  };
  // The hues of the heroine's effects and shots.
  std::vector<double> playerHues;
  for (const char* path :
       {"dat/img/eff/damage_eff.png", "dat/img/eff/baku_eff.png", "dat/img/eff/hiken_eff2.png",
        "dat/img/eff/hinoko_eff.png", "dat/img/eff/pg_eff.png", "dat/img/eff/hikari_eff.png",
        "dat/img/eff/tame_eff1.png", "dat/img/eff/tame_eff2.png", "dat/img/stg/char/ch_bullet0.png",
        "dat/img/stg/char/ch_bullet1.png"}) {
    Image img = LoadPng(kContent / path);
    ASSERT_GT(img.width, 0) << path;
    for (uint32_t px : img.argb) {
      Color c = Unpremultiplied(px);
      if ((px >> 24) >= 32 && Saturation(c) >= 0.35) playerHues.push_back(Hue(c));
    }
  }
  ASSERT_FALSE(playerHues.empty());
  std::map<std::string, Image> images;
  auto load = [&](const std::string& path) -> const Image& {
    auto it = images.find(path);
    if (it == images.end()) {
      bool jpeg = path.size() > 4 && path.substr(path.size() - 4) == ".jpg";
      it = images.emplace(path, jpeg ? LoadJpeg(kContent / path) : LoadPng(kContent / path)).first;
    }
    return it->second;
  };
  for (const Bullet& bullet : bullets) {
    SCOPED_TRACE(std::string(bullet.path) + " cell " + std::to_string(bullet.cell));
    const Image& img = load(bullet.path);
    ASSERT_GT(img.width, 0);
    int x0 = bullet.cell < 0 ? 0 : bullet.cell * 32;
    int x1 = bullet.cell < 0 ? img.width : x0 + 32;
    Color core, rim;
    int coreCount = 0, rimCount = 0;
    for (int y = 0; y < img.height; ++y) {
      for (int x = x0; x < x1; ++x) {
        uint32_t px = img.At(x, y);
        Color c = Unpremultiplied(px);
        int a = int(px >> 24);
        if (a >= 250 && Saturation(c) >= 0.5 && Luminance(c) >= 0.25) {
          core = {core.r + c.r, core.g + c.g, core.b + c.b};
          ++coreCount;
        } else if (a >= 200 && Luminance(c) <= 0.2) {
          rim = {rim.r + c.r, rim.g + c.g, rim.b + c.b};
          ++rimCount;
        }
      }
    }
    ASSERT_GE(coreCount, 8) << "no saturated core";
    ASSERT_GE(rimCount, 8) << "no dark rim";
    core = {core.r / coreCount, core.g / coreCount, core.b / coreCount};
    rim = {rim.r / rimCount, rim.g / rimCount, rim.b / rimCount};
    EXPECT_GE(Luminance(core) - Luminance(rim), 0.25) << "the rim is not darker than the core";
    double hue = Hue(core);
    size_t near = 0;
    for (double h : playerHues) near += HueGap(h, hue) < 25;
    EXPECT_LE(double(near), 0.01 * double(playerHues.size()))
        << "the core's hue " << hue << " is one of the heroine's effects";
    for (const std::string& back : *bullet.backgrounds) {
      const Image& bg = load(back);
      ASSERT_GT(bg.width, 0) << back;
      size_t seen = 0, lost = 0;
      for (size_t i = 0; i < bg.argb.size(); i += 3) {
        if ((bg.argb[i] >> 24) < 128) continue;
        Color c = Unpremultiplied(bg.argb[i]);
        ++seen;
        lost += std::max(Distance(core, c), Distance(rim, c)) < 0.35;
      }
      EXPECT_LE(double(lost), 0.001 * double(seen)) << "hard to see against " << back;
    }
  }
}

// Through a pit the stage's background shows: its lower band must read as
// a dark drop, not as a floor to walk on.
TEST(Content, StageBackgroundEndsInADarkRavine) {
  Image bg = LoadJpeg(kContent / "dat/img/stage1/back.jpg");
  ASSERT_GE(bg.height, 618);
  auto band = [&](int y0, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < bg.width; ++x) sum += Luminance(Unpremultiplied(bg.At(x, y)));
    }
    return sum / (double(y1 - y0) * bg.width);
  };
  double sky = band(0, 200), low = band(540, 618);
  EXPECT_LE(low, 0.12) << "the bottom band is not dark";
  EXPECT_GE(sky - low, 0.4);
}

TEST(Content, GeneratorIsDeterministic) {
#ifdef PELUNE_SANITIZED
  // Five minutes under the sanitizers, whose build has just run the same
  // generator once to make its content.
  GTEST_SKIP() << "left to the normal build";
#endif
  fs::path dir = fs::temp_directory_path() / ("pelune_content_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::string cmd =
      std::string("\"") + PELUNE_CONTENT_TOOL + "\" \"" + dir.string() + "\" >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // The build's own run is the first; this one must give the same bytes.
  size_t compared = 0;
  for (const std::string& path : ExpectedPaths()) {
    EXPECT_TRUE(ReadAll(dir / path) == ReadAll(kContent / path)) << path << " differs";
    ++compared;
  }
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir / "dat"))
    files += entry.is_regular_file();
  EXPECT_EQ(files, compared) << "the generator writes files the game does not name";
  fs::remove_all(dir);
}

}  // namespace
