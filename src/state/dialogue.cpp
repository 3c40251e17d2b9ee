#include "dialogue/dialogue_state.h"

int LineIndex = 0;
int CharPos = 0;
int ShownLine = 0;
