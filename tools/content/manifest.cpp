/*
 * Builds the list of output paths that a full run is held to. The paths are relative to the output
 * folder and start with dat/, in the same form as the paths the writers hand to the output, such
 * as dat/bgm/ttl_0.ogg from the music writer. After all tasks have finished without an exception,
 * main looks up each path in the set of written files, reports the absent ones and exits with 1
 * before the marker file is written. A run limited to named families skips this check. Nothing
 * here touches the disk or shares state with the writers, so a file renamed, added or dropped in a
 * writer has to be changed here by hand.
 */
#include <string>
#include <vector>

#include "content/output.h"

namespace content {

// Starts from a literal list of names that follow no number pattern, then appends the numbered and
// prefixed ones in loops. The vector is built afresh on each call and belongs to the caller. The
// check in main works in one direction: a listed path that was not written fails the run, while a
// written file that is not listed passes unnoticed. A path entered twice would be reported and
// counted twice when missing.
std::vector<std::string> RequiredPaths() {
  // The comparison is on the exact string, so case, spelling and the .jpg or .png ending must
  // agree with the writer. Order does not affect the result; it only sets the order in which
  // missing files are reported.
  std::vector<std::string> p = {
      // The player's sprites and the status display.
      "dat/img/char/pelu_teishi.png",
      "dat/img/char/pelu_run.png",
      "dat/img/char/pelu_dash.png",
      "dat/img/char/pelu_jump.png",
      "dat/img/char/pelu_jab.png",
      "dat/img/char/pelu_huck.png",
      "dat/img/char/pelu_hiken.png",
      "dat/img/char/pelu_power.png",
      "dat/img/char/pelu_jumpkougeki.png",
      "dat/img/char/pelu_damage.png",
      "dat/img/char/pelune_status/pelune_status_back.png",
      "dat/img/char/pelune_status/pelune_status.png",
      "dat/img/char/pelune_status/pelune_tairyoku.png",
      "dat/img/char/foot.png",
      "dat/img/char/text/score.png",
      "dat/img/char/text/life.png",
      "dat/img/char/text/stage.png",
      // Enemies.
      "dat/img/enemy/dobrin.png",
      "dat/img/enemy/kelsoa.png",
      "dat/img/enemy/yousei.png",
      "dat/img/enemy/kedama.png",
      "dat/img/enemy/kedama_jump.png",
      "dat/img/enemy/zunarabi.png",
      "dat/img/enemy/enemy_bullet.png",
      // Effects.
      "dat/img/eff/damage_eff.png",
      "dat/img/eff/baku_eff.png",
      "dat/img/eff/hiken_eff2.png",
      "dat/img/eff/hinoko_eff.png",
      "dat/img/eff/pg_eff.png",
      "dat/img/eff/hikari_eff.png",
      "dat/img/eff/optic_eff.png",
      "dat/img/eff/optic_eff2.png",
      "dat/img/eff/tame_eff1.png",
      "dat/img/eff/tame_eff2.png",
      "dat/img/eff/kusuri1.png",
      "dat/img/eff/kusuri3.png",
      "dat/img/eff/go.png",
      "dat/img/eff/hikari.png",
      // The side stages' background and tiles.
      "dat/img/stage1/back.jpg",
      "dat/img/stage1/block/block01.jpg",
      "dat/img/stage1/block/block02.jpg",
      "dat/img/stage1/block/warakabe.png",
      "dat/img/stage1/block/block_kuutyuu.png",
      "dat/img/stage1/block/nobori/nobori01.png",
      "dat/img/stage1/block/nobori/nobori02.png",
      "dat/img/stage1/block/nobori/nobori03.png",
      "dat/img/stage1/block/nobori/nobori04.png",
      "dat/img/stage1/block/nobori/nobori05.png",
      "dat/img/stage1/block/nobori/nobori06.png",
      "dat/img/stage1/block/kudari/kudari01.png",
      "dat/img/stage1/block/kudari/kudari02.png",
      "dat/img/stage1/block/kudari/kudari03.png",
      "dat/img/stage1/block/kudari/kudari04.png",
      "dat/img/stage1/block/kudari/kudari05.png",
      "dat/img/stage1/block/kudari/kudari06.png",
      // Bosses, their bullets and the boss status bar.
      "dat/img/stage1/pomi_action/pomi_teishi.png",
      "dat/img/stage1/pomi_action/pomi_run.png",
      "dat/img/stage1/pomi_action/pomi_jump.png",
      "dat/img/stage1/pomi_action/pomi_ninjin_nage.png",
      "dat/img/stage1/pomi_action/pomi_kiduti.png",
      "dat/img/stage1/pomi_action/ninjin.png",
      "dat/img/stage2/sarune_action/sarune_teishi.png",
      "dat/img/stage2/sarune_action/sarune_run.png",
      "dat/img/stage2/sarune_action/sarune_dash.png",
      "dat/img/stage2/sarune_action/sarune_mimitobi.png",
      "dat/img/stage2/sarune_action/sarune_ninjindan.png",
      "dat/img/stage2/sarune_action/sarune_optick.png",
      "dat/img/stage3/olvade_action/olvade_teishi.png",
      "dat/img/stage3/olvade_action/olvade_run.png",
      "dat/img/stage3/olvade_action/olvade_optick.png",
      "dat/img/stage3/olvade_action/olvade_chuusha.png",
      "dat/img/stage3/olvade_action/chuusha.png",
      "dat/img/stage4/yumeli_action/yumeli_teishi.png",
      "dat/img/stage4/yumeli_action/yumeli_idou.png",
      "dat/img/stage4/yumeli_action/yumeli_5color.png",
      "dat/img/stage4/yumeli_action/yumeli_ryoute.png",
      "dat/img/stage4/yumeli_action/ookii_tama.png",
      "dat/img/stage4/yumeli_action/5tama.png",
      "dat/img/stage1/boss_status/boss_status.png",
      "dat/img/stage1/boss_status/boss_tairyoku.png",
      // The shooting stage.
      "dat/img/stg/back/shoot_back.png",
      "dat/img/stg/back/kumo2.png",
      "dat/img/stg/back/tsuki.png",
      "dat/img/stg/char/pelu_fly.png",
      "dat/img/stg/char/pelu_fly_sita.png",
      "dat/img/stg/char/pelu_fly_ue.png",
      "dat/img/stg/char/ch_bullet0.png",
      "dat/img/stg/char/ch_bullet1.png",
      "dat/img/stg/boss/yumeli2/yumeli_usirotobi.png",
      "dat/img/stg/boss/yumeli2/yumeli_jouge.png",
      // Title, still screens and dialogue.
      "dat/img/title/quenta.png",
      "dat/img/title/gameover.png",
      "dat/img/title/fin.png",
      "dat/img/title/start_back.png",
      "dat/img/title/start_bottan.png",
      "dat/img/title/start_bottan_on.png",
      "dat/img/title/end_bottan.png",
      "dat/img/title/end_bottan_on.png",
      "dat/img/adv/adv_textbox.png",
      // Sound effects, in slot order.
      "dat/se/pelune/attack.wav",
      "dat/se/pelune/hiken.wav",
      "dat/se/pelune/geyser.wav",
      "dat/se/pelune/jump.wav",
      "dat/se/pelune/dash.wav",
      "dat/se/pelune/damage.wav",
      "dat/se/pelune/death.wav",
      "dat/se/e_damage.wav",
      "dat/se/enemy/death.wav",
      "dat/se/vantre_shot.wav",
      "dat/se/boss/death.wav",
      "dat/se/button_kettei.wav",
      "dat/se/button_sentaku.wav",
      "dat/se/kyotu/dageki1.wav",
      "dat/se/kyotu/dageki2.wav",
      "dat/se/kyotu/fire_dam.wav",
      "dat/se/enemy/shot.wav",
      "dat/se/stg_pelune/shot.wav",
      "dat/se/stg_pelune/tame_shot.wav",
      "dat/se/stg_pelune/tame.wav",
      "dat/se/pomi/jump.wav",
      "dat/se/pomi/ninjin.wav",
      "dat/se/pomi/kiduti.wav",
      "dat/se/olvade/kusuri.wav",
      "dat/se/olvade/tyuusha_hi.wav",
      "dat/se/olvade/tyuusha_lo.wav",
      "dat/se/sarune/fly.wav",
      "dat/se/sarune/ninjin2.wav",
      "dat/se/sarune/optic3.wav",
      "dat/se/yumeli/tama_sho.wav",
      "dat/se/yumeli/tama_dai.wav",
  };
  // Two separate digit sets, one picture per decimal digit, twenty paths in all: d = 7 adds
  // number_7.png and conbo_7.png.
  for (int d = 0; d <= 9; ++d) {
    p.push_back("dat/img/char/number/number_" + std::to_string(d) + ".png");
    p.push_back("dat/img/char/conbo_number/conbo_" + std::to_string(d) + ".png");
  }
  // Entries hold only the character's folder and the base name; the loop below adds the common
  // folder and the extension, so neither belongs here.
  const char* portraits[] = {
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
  // The std::string around the prefix is needed because two C strings cannot be joined with +. The
  // entry pomi/pomi_aseri becomes dat/img/adv/pomi/pomi_aseri.png.
  for (const char* name : portraits) p.push_back(std::string("dat/img/adv/") + name + ".png");
  // Music: the title, and the stage and boss music of side stages 0..3 and
  // the shooting stage 4.
  p.push_back("dat/bgm/ttl_0.ogg");
  // Five stages with two tracks each make ten paths, eleven with the title, which matches the
  // entries of kPieces in music.cpp. Raising the bound without adding the pieces there makes every
  // full run fail; a piece added only there is written but not checked.
  for (int s = 0; s <= 4; ++s) {
    p.push_back("dat/bgm/stg_" + std::to_string(s) + ".ogg");
    p.push_back("dat/bgm/boss_" + std::to_string(s) + ".ogg");
  }
  // The side stages' files, the shooting stage's schedule and the scripts.
  for (int n = 1; n <= 4; ++n) {
    // The map and block files count stages from 1, while the csv files below count the same stages
    // from 0, hence the n - 1. For n = 1 the loop asks for stage1map.txt and stage1.txt, but
    // field0.csv and stage0-0.csv.
    p.push_back("dat/mapdat/stage" + std::to_string(n) + "map.txt");
    p.push_back("dat/blockmat/stage" + std::to_string(n) + ".txt");
    p.push_back("dat/csv/field" + std::to_string(n - 1) + ".csv");
    // The bound is inclusive, so each side stage needs eleven of these files, numbered without
    // zero padding: n = 4 gives stage3-0.csv to stage3-10.csv.
    for (int k = 0; k <= 10; ++k) {
      p.push_back("dat/csv/stage" + std::to_string(n - 1) + "-" + std::to_string(k) + ".csv");
    }
  }
  p.push_back("dat/csv/stg_stage.csv");
  // Added on its own because the loops below start their second number at 1 and would not produce
  // it.
  p.push_back("dat/csv/0_0.csv");
  // Covers first numbers 0 to 3 with second numbers 1 to 3, twelve files from 0_1.csv to 3_3.csv.
  for (int s = 0; s <= 3; ++s) {
    for (int b = 1; b <= 3; ++b)
      p.push_back("dat/csv/" + std::to_string(s) + "_" + std::to_string(b) + ".csv");
  }
  // First number 4 has its own loop because it runs to 4_4.csv, one file more than the others.
  for (int b = 1; b <= 4; ++b) p.push_back("dat/csv/4_" + std::to_string(b) + ".csv");
  return p;
}

}  // namespace content
