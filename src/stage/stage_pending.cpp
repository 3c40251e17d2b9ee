// Stage steps not written yet: the scenes call these until they are.
#include "stage/stage_flow.h"

int StageBackground = 0;

namespace {
void NoStageWork() {}
}  // namespace

const StageOperation LoadStageAssets[4] = {NoStageWork, NoStageWork, NoStageWork, NoStageWork};
const StageOperation ReadStageMap[4] = {NoStageWork, NoStageWork, NoStageWork, NoStageWork};
const StageOperation RestartStage[4] = {NoStageWork, NoStageWork, NoStageWork, NoStageWork};
void UpdateStage() {}
void DrawStageScene() {}
void CheckSectionCleared() {}
void CheckSectionExit() {}
