// The pictures, sound effects and music: every file the game loads exists
// and decodes, and the sheets the game cuts into cells hold whole cells.
#include <cstdint>
#include <cstring>
#include <string>

#include "content_check/content_check.h"
#include "content_check/content_check_internal.h"
#include "dialogue/dialogue.h"
#include "platform/platform.h"
#include "state/sound.h"

namespace {

using content_check::ReadWholeFile;

// Cells lie side by side in a single row, so 6 cells of 96 x 96 call for a sheet of exactly 576 x
// 96. When cells is 0 the size is not checked and the cell measures are unused.
struct Picture {
  const char* path;
  int cells;  // 0: loaded whole
  int cellW, cellH;
};

// How the game's loaders take each picture.
const Picture kPictures[] = {
    {"dat/img/char/pelu_teishi.png", 2, 96, 96},
    {"dat/img/char/pelu_run.png", 6, 96, 96},
    {"dat/img/char/pelu_dash.png", 4, 96, 96},
    {"dat/img/char/pelu_jab.png", 4, 128, 96},
    {"dat/img/char/pelu_huck.png", 4, 128, 96},
    {"dat/img/char/pelu_hiken.png", 4, 128, 96},
    {"dat/img/char/pelu_power.png", 4, 128, 96},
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
    {"dat/img/enemy/dobrin.png", 4, 96, 96},
    {"dat/img/enemy/kelsoa.png", 4, 96, 96},
    {"dat/img/enemy/yousei.png", 4, 96, 96},
    {"dat/img/enemy/kedama.png", 4, 96, 96},
    {"dat/img/enemy/kedama_jump.png", 0, 0, 0},
    {"dat/img/enemy/zunarabi.png", 2, 96, 96},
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
    {"dat/img/eff/hikari.png", 4, 32, 32},
    {"dat/img/stage1/back.jpg", 0, 0, 0},
    {"dat/img/stage1/block/block01.jpg", 0, 0, 0},
    {"dat/img/stage1/block/block02.jpg", 0, 0, 0},
    {"dat/img/stage1/block/warakabe.png", 0, 0, 0},
    {"dat/img/stage1/block/block_kuutyuu.png", 0, 0, 0},
    {"dat/img/stage1/block/nobori/nobori01.png", 0, 0, 0},
    {"dat/img/stage1/block/nobori/nobori02.png", 0, 0, 0},
    {"dat/img/stage1/block/nobori/nobori03.png", 0, 0, 0},
    {"dat/img/stage1/block/nobori/nobori04.png", 0, 0, 0},
    {"dat/img/stage1/block/nobori/nobori05.png", 0, 0, 0},
    {"dat/img/stage1/block/nobori/nobori06.png", 0, 0, 0},
    {"dat/img/stage1/block/kudari/kudari01.png", 0, 0, 0},
    {"dat/img/stage1/block/kudari/kudari02.png", 0, 0, 0},
    {"dat/img/stage1/block/kudari/kudari03.png", 0, 0, 0},
    {"dat/img/stage1/block/kudari/kudari04.png", 0, 0, 0},
    {"dat/img/stage1/block/kudari/kudari05.png", 0, 0, 0},
    {"dat/img/stage1/block/kudari/kudari06.png", 0, 0, 0},
    {"dat/img/stage1/pomi_action/pomi_teishi.png", 2, 96, 96},
    {"dat/img/stage1/pomi_action/pomi_run.png", 6, 96, 96},
    {"dat/img/stage1/pomi_action/pomi_jump.png", 0, 0, 0},
    {"dat/img/stage1/pomi_action/pomi_ninjin_nage.png", 4, 96, 96},
    {"dat/img/stage1/pomi_action/pomi_kiduti.png", 4, 128, 96},
    {"dat/img/stage1/pomi_action/ninjin.png", 0, 0, 0},
    {"dat/img/stage2/sarune_action/sarune_teishi.png", 2, 96, 96},
    {"dat/img/stage2/sarune_action/sarune_run.png", 6, 96, 96},
    {"dat/img/stage2/sarune_action/sarune_dash.png", 4, 96, 96},
    {"dat/img/stage2/sarune_action/sarune_mimitobi.png", 4, 96, 96},
    {"dat/img/stage2/sarune_action/sarune_ninjindan.png", 0, 0, 0},
    {"dat/img/stage2/sarune_action/sarune_optick.png", 0, 0, 0},
    {"dat/img/stage3/olvade_action/olvade_teishi.png", 2, 96, 96},
    {"dat/img/stage3/olvade_action/olvade_run.png", 6, 96, 96},
    {"dat/img/stage3/olvade_action/olvade_optick.png", 4, 96, 96},
    {"dat/img/stage3/olvade_action/olvade_chuusha.png", 4, 96, 96},
    {"dat/img/stage3/olvade_action/chuusha.png", 0, 0, 0},
    {"dat/img/stage4/yumeli_action/yumeli_teishi.png", 2, 96, 96},
    {"dat/img/stage4/yumeli_action/yumeli_idou.png", 4, 96, 96},
    {"dat/img/stage4/yumeli_action/yumeli_5color.png", 4, 96, 96},
    {"dat/img/stage4/yumeli_action/yumeli_ryoute.png", 0, 0, 0},
    {"dat/img/stage4/yumeli_action/ookii_tama.png", 0, 0, 0},
    {"dat/img/stage4/yumeli_action/5tama.png", 5, 32, 32},
    {"dat/img/stage1/boss_status/boss_status.png", 0, 0, 0},
    {"dat/img/stage1/boss_status/boss_tairyoku.png", 0, 0, 0},
    {"dat/img/stg/back/shoot_back.png", 0, 0, 0},
    {"dat/img/stg/back/kumo2.png", 0, 0, 0},
    {"dat/img/stg/back/tsuki.png", 0, 0, 0},
    {"dat/img/stg/char/pelu_fly.png", 4, 96, 96},
    {"dat/img/stg/char/pelu_fly_sita.png", 4, 96, 96},
    {"dat/img/stg/char/pelu_fly_ue.png", 4, 96, 96},
    {"dat/img/stg/char/ch_bullet0.png", 0, 0, 0},
    {"dat/img/stg/char/ch_bullet1.png", 0, 0, 0},
    {"dat/img/stg/boss/yumeli2/yumeli_usirotobi.png", 4, 96, 96},
    {"dat/img/stg/boss/yumeli2/yumeli_jouge.png", 4, 96, 96},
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

const char* const kMusic[] = {
    "dat/bgm/ttl_0.ogg",  "dat/bgm/stg_0.ogg", "dat/bgm/boss_0.ogg", "dat/bgm/stg_1.ogg",
    "dat/bgm/boss_1.ogg", "dat/bgm/stg_2.ogg", "dat/bgm/boss_2.ogg", "dat/bgm/stg_3.ogg",
    "dat/bgm/boss_3.ogg", "dat/bgm/stg_4.ogg", "dat/bgm/boss_4.ogg",
};

// Reads four bytes, lowest first: 10 27 00 00 in hex is 10000. Each byte goes through unsigned
// char because a plain char may be signed, and a byte of 0x80 or more would then fill the higher
// bits with ones. The caller makes sure that all four bytes lie inside the string.
uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// The two-byte form of Le32, with the same need for unsigned bytes and for a caller that has
// checked the range.
uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               static_cast<unsigned char>(b[at + 1]) << 8);
}

// Adds at most one problem per picture: it could not be loaded, it is too small for its cells, or
// it is larger than they need.
void CheckPicture(const Picture& p, ContentReport& report) {
  const int image = platform::LoadImage(p.path);
  // A picture that does not decode shows up here only because CheckContentFolder has switched on
  // decoding at load time.
  if (image <= 0) {
    // The file is opened a second time just to tell the two causes apart. An empty file can be
    // opened, so it is reported as not decoding rather than missing.
    report.Add(p.path, 0, ReadWholeFile(p.path) ? "does not decode as a picture" : "missing");
    return;
  }
  int width = 0, height = 0;
  platform::GetImageSize(image, &width, &height);
  // Released before any size test can return, so the pictures do not pile up over the whole table.
  platform::DeleteImage(image);
  if (p.cells == 0) return;
  // Too small in either direction costs the game every cell, so this case comes first and has its
  // own message: 4 cells of 128 x 96 need 512 pixels, and a sheet 500 wide gives none.
  if (width < p.cells * p.cellW || height < p.cellH) {
    report.Add(p.path, 0,
               "is " + std::to_string(width) + " x " + std::to_string(height) + ": the game cuts " +
                   std::to_string(p.cells) + " cells of " + std::to_string(p.cellW) + " x " +
                   std::to_string(p.cellH) + " from it and gets none");
  } else if (width != p.cells * p.cellW || height != p.cellH) {
    // Both measures are at least large enough here, and one is larger. A sheet 600 wide for 6
    // cells of 96 is 24 pixels over.
    report.Add(p.path, 0,
               "is " + std::to_string(width) + " x " + std::to_string(height) + ", not " +
                   std::to_string(p.cells) + " cells of " + std::to_string(p.cellW) + " x " +
                   std::to_string(p.cellH) + " in a row: the cells are cut from the wrong places");
  }
}

// A RIFF WAVE file of PCM samples whose chunks fit the file.
void CheckWave(const std::string& path, ContentReport& report) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) {
    report.Add(path, 0, "missing");
    return;
  }
  const std::string& b = *bytes;
  // Bytes 4 to 7 hold the length the file claims for itself, which is not compared. The size test
  // comes first because std::string::compare throws when its start lies past the end.
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    report.Add(path, 0, "is not a RIFF WAVE file");
    return;
  }
  bool format = false, data = false;
  // Each chunk has an 8-byte header, a four-letter id and a size, followed by that many bytes.
  // Fewer than 8 bytes left over end the walk without a problem.
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const uint32_t size = Le32(b, at + 4);
    // The loop condition keeps the subtraction from going below zero. Adding the size to the
    // position instead could wrap around where size_t has 32 bits.
    if (size > b.size() - at - 8) {
      report.Add(path, 0, "its \"" + id + "\" chunk runs past the end of the file");
      return;
    }
    // The chunk's content starts at at + 8: the format tag comes first, the channel count 2 bytes
    // in and the bits per sample 14 bytes in, hence at + 22. A format chunk shorter than 16 bytes
    // is passed over, and the file is then reported at the end as having no format.
    if (id == "fmt " && size >= 16) {
      const uint16_t tag = Le16(b, at + 8);
      const uint16_t channels = Le16(b, at + 10);
      const uint16_t bits = Le16(b, at + 22);
      // Tag 1 is plain PCM; compressed and floating-point samples carry other tags.
      if (tag != 1 || channels < 1 || channels > 2 || (bits != 8 && bits != 16)) {
        report.Add(path, 0, "is not 8- or 16-bit PCM in one or two channels");
        return;
      }
      format = true;
    } else if (id == "data") {
      // An empty data chunk counts as no samples. If there are several, the last one decides.
      data = size > 0;
    }
    // RIFF pads a chunk of odd size with one byte that its size leaves out: a size of 5 moves on
    // by 8 + 5 + 1 = 14. Without the extra byte the next id would be read one byte early.
    at += 8 + size + (size & 1);
  }
  if (!format || !data) report.Add(path, 0, "has no PCM format or no samples");
}

// An Ogg stream whose first packets are the Vorbis identification and
// comment headers.
void CheckVorbis(const std::string& path, ContentReport& report) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) {
    report.Add(path, 0, "missing");
    return;
  }
  const std::string& b = *bytes;
  // Payloads are joined because a header packet need not begin or end with a page; searching each
  // page alone could miss a signature split between two.
  std::string packets;  // the payload of the first pages
  size_t at = 0;
  int pages = 0;
  // A page header has 27 fixed bytes before its segment table. Three pages at most are read, so
  // the rest of the music is not examined.
  while (at + 27 <= b.size() && pages < 3) {
    if (b.compare(at, 4, "OggS") != 0) break;
    // Byte 26 gives the number of segments, and one length byte for each follows the fixed header.
    // Their sum is the size of the payload: a single segment of 30 puts the payload at at + 28 and
    // the next page at at + 58.
    const int segments = static_cast<unsigned char>(b[at + 26]);
    if (at + 27 + size_t(segments) > b.size()) break;
    size_t body = 0;
    for (int i = 0; i < segments; ++i) body += static_cast<unsigned char>(b[at + 27 + size_t(i)]);
    const size_t start = at + 27 + size_t(segments);
    // A page cut off by the end of the file stops the walk uncounted, and the pages before it are
    // still judged.
    if (start + body > b.size()) break;
    packets += b.substr(start, body);
    at = start + body;
    ++pages;
  }
  // With no whole page there is nothing to look into. Otherwise the identification header must
  // open the first payload, while the comment header is searched for, since it follows a packet
  // and its place is not fixed here.
  if (pages == 0) {
    report.Add(path, 0, "is not an Ogg stream");
  } else if (packets.size() < 7 || packets.compare(0, 7, "\x01vorbis") != 0 ||
             packets.find("\x03vorbis") == std::string::npos) {
    report.Add(path, 0, "is not Ogg Vorbis");
  }
}

}  // namespace

// Expects the platform to be started, since every picture goes through its loader. Sounds and
// music are read straight from their bytes and need no device.
void CheckAssetFiles(ContentReport& report) {
  for (const Picture& p : kPictures) CheckPicture(p, report);
  // The portraits and the sound effects from the loaders' own tables.
  for (int i = 0; i < PortraitFileCount(); ++i)
    CheckPicture({PortraitFilePath(i), 0, 0, 0}, report);
  for (int d = 0; d <= 9; ++d) {
    // The two paths are named variables because Picture holds only a pointer: the strings must
    // outlive the calls that use it. Ten digits in two styles make 20 pictures.
    const std::string number = "dat/img/char/number/number_" + std::to_string(d) + ".png";
    const std::string combo = "dat/img/char/conbo_number/conbo_" + std::to_string(d) + ".png";
    CheckPicture({number.c_str(), 0, 0, 0}, report);
    CheckPicture({combo.c_str(), 0, 0, 0}, report);
  }
  // Taking the paths from the loader's table means that a sound effect added there is checked here
  // without a second list to keep in step; the music has its own list above.
  for (const SoundEffectFile& file : kSoundEffectFiles) CheckWave(file.path, report);
  for (const char* path : kMusic) CheckVorbis(path, report);
}
