#include <iterator>

#include "dialogue/dialogue.h"
#include "platform/platform.h"
#include "state/buttons.h"
#include "state/scene.h"

int PortraitImages[kPortraitImages] = {};
int TextBoxImage = 0;
int DialogueFont = 0;

namespace {

constexpr int kDimmed = 123;

struct PortraitFile {
  int index;
  const char* path;
};

constexpr PortraitFile kPortraitFiles[] = {
    {0, "dat/img/adv/pelune/pelune_muhyoujou.png"},
    {1, "dat/img/adv/pelune/pelune_gimon.png"},
    {2, "dat/img/adv/pelune/pelune_aseri.png"},
    {3, "dat/img/adv/pelune/pelune_aosuji_egao.png"},
    {4, "dat/img/adv/pelune/pelune_akuyaku_egao.png"},
    {5, "dat/img/adv/pelune/pelune_baka_egao.png"},
    {6, "dat/img/adv/pelune/pelune_egao.png"},
    {7, "dat/img/adv/pelune/pelune_odoroki.png"},
    {8, "dat/img/adv/pelune/pelune_ikari.png"},
    {9, "dat/img/adv/pelune/pelune_tukare.png"},
    {10, "dat/img/adv/pomi/pomi_takuramiwarai.png"},
    {11, "dat/img/adv/pomi/pomi_aseri.png"},
    {12, "dat/img/adv/pomi/pomi_akire.png"},
    {13, "dat/img/adv/pomi/pomi_burikko.png"},
    {14, "dat/img/adv/pomi/pomi_hannaki.png"},
    {15, "dat/img/adv/pomi/pomi_hannaki_aosuji.png"},
    {16, "dat/img/adv/pomi/pomi_yorokobi.png"},
    {17, "dat/img/adv/pomi/pomi_zetsubou.png"},
    {18, "dat/img/adv/pomi/pomi_bakushou.png"},
    {20, "dat/img/adv/sarune/sarune_muhyoujou.png"},
    {21, "dat/img/adv/sarune/sarune_mikudashi.png"},
    {22, "dat/img/adv/sarune/sarune_kimegao.png"},
    {23, "dat/img/adv/sarune/sarune_egao.png"},
    {24, "dat/img/adv/sarune/sarune_kanasimi.png"},
    {25, "dat/img/adv/sarune/sarune_konwaku.png"},
    {30, "dat/img/adv/olvade/olvade_konwaku.png"},
    {31, "dat/img/adv/olvade/olvade_egao.png"},
    {32, "dat/img/adv/olvade/olvade_sitauti.png"},
    {33, "dat/img/adv/olvade/olvade_hiroukan.png"},
    {40, "dat/img/adv/yumeli/yumeli_mikudasiwarai.png"},
    {41, "dat/img/adv/yumeli/yumeli_konwakuwarai.png"},
    {42, "dat/img/adv/yumeli/yumeli_aseri.png"},
    {43, "dat/img/adv/yumeli/yumeli_konwaku.png"},
    {44, "dat/img/adv/yumeli/yumeli_donari.png"},
    {45, "dat/img/adv/yumeli/yumeli_kaomakka.png"},
    {46, "dat/img/adv/yumeli/yumeli_muhyoujou.png"},
    {50, "dat/img/adv/zephine/zephine_akire.png"},
    {51, "dat/img/adv/zephine/zephine_yorokobi.png"},
};

// The last record always counts as an end, so playback never leaves the
// table even if a marker went missing.
bool IsEndRecord(int line) {
  return line < 0 || line >= kDialogueLines - 1 || DialogueLines[line].text[0] == 'X';
}

// The byte at offset pos of the current record's text; zero past the kept
// text, so every line ends inside its field.
unsigned char TextAt(int pos) {
  if (LineIndex < 0 || LineIndex >= kDialogueLines || pos < 0 || pos >= kTextKept) return 0;
  return static_cast<unsigned char>(DialogueLines[LineIndex].text[pos]);
}

// A page ends at a "C", or when its fifth line is done: there is no sixth
// line to reveal into, so such a page waits for the player as if it held one.
bool PageComplete() {
  const unsigned char t = TextAt(CharPos);
  return t == 'C' || (t == 0 && ShownLine >= kPageLines - 1);
}

void RevealTwoBytes() {
  if (ShownLine < 0 || ShownLine >= kPageLines || CharPos + 2 >= kTextBytes) return;
  char* out = PageText[ShownLine];
  out[CharPos] = static_cast<char>(TextAt(CharPos));
  out[CharPos + 1] = static_cast<char>(TextAt(CharPos + 1));
  out[CharPos + 2] = '\0';
}

// A press on a complete page turns it; on a page still revealing it shows
// the rest at once.
void ConfirmPage() {
  if (IsEndRecord(LineIndex)) return;
  if (PageComplete()) {
    ++LineIndex;
    CharPos = 0;
    ShownLine = 0;
    return;
  }
  do {
    if (TextAt(CharPos) == 0) {
      ++LineIndex;
      ++ShownLine;
      CharPos = 0;
      if (IsEndRecord(LineIndex)) return;
    }
    RevealTwoBytes();
    CharPos += 2;
  } while (!PageComplete());
}

void RevealStep() {
  const unsigned char t = TextAt(CharPos);
  if (t == 0) {
    if (ShownLine >= kPageLines - 1) return;
    ++ShownLine;
    ++LineIndex;
    CharPos = 0;
    PageText[ShownLine][0] = '\0';
  } else if (t != 'C') {
    RevealTwoBytes();
    CharPos += 2;
  }
}

}  // namespace

void LoadPortraitImages() {
  for (const PortraitFile& f : kPortraitFiles)
    PortraitImages[f.index] = platform::LoadImage(f.path);
  TextBoxImage = platform::LoadImage(kTextBoxPicture);
}

void CreateDialogueFont() {
  DialogueFont = platform::CreateFontToHandle(kDialogueFace, 15, 2, platform::kFontAntialiasedEdge);
}

void DrawPortraits() {
  for (const PortraitState& p : Portraits) {
    if (p.shown != 1) continue;
    // Character and expression come from one digit each; pairs past the
    // table have no picture.
    const int index = p.character * 10 + p.expression;
    const bool known =
        p.character >= 0 && p.expression >= 0 && p.expression < 10 && index < kPortraitImages;
    const int image = known ? PortraitImages[index] : 0;
    const bool dimmed = p.speaking != 1;
    if (dimmed) platform::SetDrawBrightness(kDimmed, kDimmed, kDimmed);
    platform::DrawImageRotated(p.x, p.y, 1.0, 0.0, image, 1, p.mirrored == 1 ? 1 : 0);
    if (dimmed) platform::SetDrawBrightness(255, 255, 255);
  }
}

void RunDialogue(int next) {
  if (ButtonPressed(ButtonAttack)) ConfirmPage();
  // Holding the fast-forward button confirms once more every frame, so a
  // page is shown whole in one frame and turned in the next.
  if (ButtonHeld(ButtonSub)) ConfirmPage();
  RevealStep();

  if (IsEndRecord(LineIndex)) {
    SceneNumber = next;
    LineIndex = 0;
    CharPos = 0;
    ShownLine = 0;
    Portraits[0].shown = 0;
    Portraits[1].shown = 0;
    return;
  }

  ApplyDialogueLine();
  const int b = ScreenBrightness;
  platform::SetDrawBrightness(b, b, b);
  DrawPortraits();
  platform::SetDrawBrightness(255, 255, 255);

  platform::SetBlendMode(platform::kBlendAlpha, kTextBoxAlpha);
  platform::DrawImageQuad(40, 380, 600, 380, 600, 480, 40, 480, TextBoxImage, 1);
  platform::SetBlendMode(platform::kBlendNone, 255);

  const unsigned white = platform::PackColor(255, 255, 255);
  platform::DrawTextWithFont(50, 390, white, DialogueFont, "%s", DialogueLines[LineIndex].name);
  // The fifth line lands at y = 490, below the screen; it has always been
  // revealed there unseen.
  for (int k = 0; k <= ShownLine && k < kPageLines; ++k)
    platform::DrawTextWithFont(50, 410 + 20 * k, white, DialogueFont, "%s", PageText[k]);
}

int PortraitFileCount() { return static_cast<int>(std::size(kPortraitFiles)); }

const char* PortraitFilePath(int index) {
  return index >= 0 && index < PortraitFileCount() ? kPortraitFiles[index].path : nullptr;
}
