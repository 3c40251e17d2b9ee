// The side stages' data files: lines, tiles, sections and placements, from
// the descriptions in tools/stages.
#include <string>

#include "content/families.h"
#include "content/stage_map.h"
#include "content/text_source.h"

namespace content {

void WriteStages(Output& out) {
  // Each stage is built and checked before its first output, but a throw at stage 3 comes after
  // stages 1 and 2 went to `out`.
  for (int n = 1; n <= 4; ++n) {
    const std::string source = "stages/stage" + std::to_string(n) + ".txt";
    const StageMap map = BuildStageMap(ReadSourceFile(source), source);
    // The output names below come from `n`, so a description numbered differently would land under
    // another stage's name.
    if (map.number != n)
      throw std::runtime_error(source + ": describes stage " + std::to_string(map.number));
    // The csv names count stages from 0: stage 1 gives stage1map.txt but field0.csv and
    // stage0-0.csv to stage0-10.csv.
    const std::string s = std::to_string(n - 1);
    out.Text("dat/mapdat/stage" + std::to_string(n) + "map.txt", StageLineFile(map));
    out.Text("dat/blockmat/stage" + std::to_string(n) + ".txt", StageTileFile(map));
    out.Text("dat/csv/field" + s + ".csv", StageSectionFile(map));
    for (int k = 0; k < kSectionsPerStage; ++k) {
      out.Text("dat/csv/stage" + s + "-" + std::to_string(k) + ".csv", StagePlacementFile(map, k));
    }
  }
}

}  // namespace content
