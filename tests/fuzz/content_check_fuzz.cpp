// libFuzzer target: the content checker, and the game's own readers under
// it, fed arbitrary bytes as one of the files they read. Whatever the bytes,
// nothing may crash, hang or touch memory it does not own.
//
// The first byte picks the file: 0 a stage's lines, 1 its tiles, 2 its
// sections, 3 a section's placements, 4 a dialogue script, 5 the shooting
// stage's schedule; the rest is the file. The other files of the first stage
// stay a small valid stage, so the checks that put the files together run on
// every input too.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content_check/content_check.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

struct File {
  const char* path;
  std::string baseline;
};

std::string Lines() {
  return "0, 960, 18800, 960\n18800, 960, 18880, 967\n18880, 967, 20480, 967\n"
         "0, -1000, 0, 1700\n20480, -1000, 20480, 1700\n";
}

std::string Tiles() {
  std::string out;
  for (int r = 0; r < 18; ++r) out += std::string(256, r < 12 ? '.' : r == 12 ? 'A' : 'B') + "\n";
  return out;
}

std::string Sections() {
  std::string out = "sections\nx,y,width,height,startY\n";
  for (int k = 0; k < 11; ++k) {
    out += std::to_string(k * 1840) + ",0," + std::to_string(k == 10 ? 2080 : 1840) + ",1440,912\n";
  }
  return out;
}

std::string Placements() {
  return "enemies\nslot,type,imageSet,x,y,hitPoints,height,width,startFrame\n"
         "0,3,3,800,916,3,84,48,0\n1,0,0,1200,865,3,56,56,40\n";
}

// Code page 932: the player's name and two short lines, the second ending
// its page.
std::string Script() {
  return "\x83\x79\x83\x8B\x83\x6C,0,1,1,6,140,300,5,1,0,1,500,300,\x82\xA0\x82\xA2\n"
         "\x83\x79\x83\x8B\x83\x6C,0,1,1,6,140,300,5,1,0,1,500,300,\x82\xA4\x82\xA6"
         "C\n";
}

std::string Schedule() {
  std::string out = "schedule\ncolumns\n";
  for (int r = 0; r < 512; ++r) {
    out += r < 4 ? std::to_string(100 * r) + ",0,1,700,200,0,0,30,1,0,3,0,0,48,48\n"
                 : "99999,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
  }
  return out;
}

File g_files[] = {
    {"dat/mapdat/stage1map.txt", Lines()}, {"dat/blockmat/stage1.txt", Tiles()},
    {"dat/csv/field0.csv", Sections()},    {"dat/csv/stage0-3.csv", Placements()},
    {"dat/csv/0_0.csv", Script()},         {"dat/csv/stg_stage.csv", Schedule()},
};

void Write(const char* path, const char* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A folder of its own, holding dat/ like a content folder.
  static char pattern[] = "/tmp/pelune_fuzz_XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (dir == nullptr) std::abort();
  fs::current_path(dir);
  std::atexit([] {
    std::error_code ignored;
    fs::current_path("/", ignored);
    fs::remove_all(pattern, ignored);
  });
  for (const char* folder : {"dat/mapdat", "dat/blockmat", "dat/csv"})
    fs::create_directories(folder);
  for (const File& f : g_files) Write(f.path, f.baseline.data(), f.baseline.size());
  for (int k = 0; k < 11; ++k) {
    const std::string path = "dat/csv/stage0-" + std::to_string(k) + ".csv";
    const std::string rows =
        k == 10 ? Placements().substr(0, Placements().find("\n0,") + 1) : Placements();
    Write(path.c_str(), rows.data(), rows.size());
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t kind = data[0] % (sizeof g_files / sizeof g_files[0]);
  const File& file = g_files[kind];
  Write(file.path, reinterpret_cast<const char*>(data + 1), size - 1);
  ContentReport report;
  if (kind <= 3) {
    CheckStageFiles(0, report);
  } else if (kind == 4) {
    CheckScriptFile(0, 0, report);
  } else {
    CheckScheduleFile(report);
  }
  // Every problem is a line of its own.
  for (const ContentProblem& p : report.problems()) {
    if (p.what.find('\n') != std::string::npos) std::abort();
  }
  Write(file.path, file.baseline.data(), file.baseline.size());
  platform::CloseLog();
  return 0;
}
