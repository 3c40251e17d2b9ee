// The shooting stage's schedule, "dat/csv/stg_stage.csv", built from the wave
// table in tools/stages/shooter.txt (format in docs/stages.md).
#pragma once

#include <string>
#include <vector>

namespace content {

constexpr int kScheduleRows = 512;
constexpr int kScheduleFrames = 12000;
constexpr int kCheckpointFrame = 6000;
// Rows the waves do not use start at a frame the stage never reaches, so
// that no row left over from the side stages' placements enters.
constexpr int kUnusedStartFrame = 99999;

struct ScheduleRow {
  int startFrame = kUnusedStartFrame;
  int pattern = 0;
  int imageSet = 0;
  double x = 0, y = 0;
  double vx = 0, vy = 0;
  int fireFrame = 0;
  int bulletPattern = 0;
  int bulletImage = 0;
  int hitPoints = 0;
  int width = 0, height = 0;
};

// All 512 rows, in the order of their start frames; throws
// std::runtime_error("name:line: what is wrong") on a bad wave table.
std::vector<ScheduleRow> BuildSchedule(const std::string& waves, const std::string& name);
std::string ScheduleFile(const std::vector<ScheduleRow>& rows);

}  // namespace content
