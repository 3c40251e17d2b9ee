// libFuzzer target: a dialogue script read by the game's reader and then
// played to its end (the reveal, page waits, fast-forward), as the talk
// scenes do. Whatever the bytes, playback stays inside the table and ends.
#include <cstring>

#include "dialogue/dialogue.h"
#include "fuzz/fuzz_folder.h"
#include "platform/platform.h"
#include "shell/input.h"
#include "state/scene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterScratchFolder({"dat/csv"});
  SetDefaultKeyConfig();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteBytes("dat/csv/0_0.csv", data, size);
  LoadDialogue(0, 0);
  LineIndex = CharPos = ShownLine = 0;
  std::memset(PageText, 0, sizeof PageText);
  ApplyDialogueLine();
  SceneNumber = SceneStageTalk;
  // 98 lines of at most 127 steps each, and a press for every page.
  int frame = 0;
  for (; frame < 20000 && SceneNumber == SceneStageTalk; ++frame) {
    std::memset(PadCount, 0, sizeof PadCount);
    // Now and then a press (which also fast-forwards), now and then a
    // held jump.
    if (frame % 37 == 36) PadCount[KeyConfig[ButtonAttack]] = 1;
    if (frame % 101 > 90) PadCount[KeyConfig[ButtonJump]] = frame % 101 - 90;
    RunDialogue(SceneStageStart);
    if (LineIndex < 0 || LineIndex >= kDialogueLines || ShownLine < 0 || ShownLine >= kPageLines ||
        CharPos < 0 || CharPos >= kTextBytes)
      std::abort();
  }
  if (SceneNumber == SceneStageTalk) std::abort();  // never ended
  platform::CloseLog();
  return 0;
}
