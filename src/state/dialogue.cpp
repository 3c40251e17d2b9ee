/*
 * Defines the dialogue storage, constant-initialized so that record 0 holds the end marker before
 * any start-up code runs.
 */
#include "state/dialogue.h"

namespace {

constexpr DialogueLine InitialTable() {
  DialogueLine marker{};
  marker.text[0] = 'X';
  return marker;
}

}  // namespace

DialogueLine DialogueLines[kDialogueLines] = {InitialTable()};
PortraitState Portraits[2] = {};
char PageText[kPageLines][kTextBytes] = {};

int LineIndex = 0;
int CharPos = 0;
int ShownLine = 0;
