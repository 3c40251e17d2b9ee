// pelune_content OUTDIR [FAMILY...]
//
// Writes the game's pictures, sound effects, music, stages, schedule and
// scripts under OUTDIR/dat. With no families named it writes everything and
// then checks the result against the list of files the game loads; naming
// families (player, enemy, effects, stage, boss, shooter, screens, portraits,
// sounds, music, stages, schedule, scripts, icons) writes only those, which is
// handy while drawing or writing. A complete run also writes the marker file
// that tells the game a real content folder from a stray dat/.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "content/families.h"

namespace {

struct Family {
  const char* name;
  void (*write)(content::Output&);
};

const Family kFamilies[] = {
    {"player", content::WritePlayerArt},  {"enemy", content::WriteEnemyArt},
    {"effects", content::WriteEffectArt}, {"stage", content::WriteStageArt},
    {"boss", content::WriteBossArt},      {"shooter", content::WriteShooterArt},
    {"screens", content::WriteScreenArt}, {"portraits", content::WritePortraitArt},
    {"sounds", content::WriteSounds},     {"music", content::WriteMusic},
    {"stages", content::WriteStages},     {"schedule", content::WriteSchedule},
    {"scripts", content::WriteScripts},   {"icons", content::WriteIcons},
};

struct Task {
  std::string name;
  std::function<void(content::Output&)> run;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTDIR [FAMILY...]\n", argv[0]);
    return 2;
  }
  std::vector<std::string> chosen;
  for (int i = 2; i < argc; ++i) {
    bool known = false;
    for (const Family& f : kFamilies) known = known || argv[i] == std::string(f.name);
    if (!known) {
      std::fprintf(stderr, "unknown family: %s\n", argv[i]);
      return 2;
    }
    chosen.push_back(argv[i]);
  }
  const bool everything = chosen.empty();
  auto wanted = [&](const std::string& name) {
    if (everything) return true;
    for (const std::string& c : chosen) {
      if (c == name) return true;
    }
    return false;
  };

  // The music tracks are the slowest jobs (encoding), so they go first and
  // one by one; the two workers then share the pictures.
  std::vector<Task> tasks;
  if (wanted("music")) {
    for (int i = 0; i < content::MusicTrackCount(); ++i) {
      tasks.push_back({"music", [i](content::Output& out) { content::WriteMusicTrack(out, i); }});
    }
  }
  for (const Family& f : kFamilies) {
    if (std::string(f.name) != "music" && wanted(f.name)) tasks.push_back({f.name, f.write});
  }

  auto start = std::chrono::steady_clock::now();
  content::Output out(argv[1]);
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto worker = [&] {
    for (size_t i; (i = next++) < tasks.size();) {
      try {
        tasks[i].run(out);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", tasks[i].name.c_str(), e.what());
        failed = true;
      }
    }
  };
  // Every task draws into its own surfaces and writes its own files, so
  // they share nothing but the output's list of written files.
  std::thread second(worker);
  worker();
  second.join();
  if (failed) return 1;

  if (everything) {
    auto written = out.Written();
    int missing = 0;
    for (const std::string& path : content::RequiredPaths()) {
      if (!written.count(path)) {
        std::fprintf(stderr, "not generated: %s\n", path.c_str());
        ++missing;
      }
    }
    if (missing) return 1;
    // The marker that makes this a content folder, and the content's licence.
    out.Text("pelune-content.txt",
             "pelune content: this folder's dat/ was written whole by pelune_content\n"
             "\n"
             "To the extent possible under law, The pelune developers have waived all\n"
             "copyright and related or neighboring rights to this content, the files\n"
             "under dat/ and the icons written with them, under CC0 1.0 Universal\n"
             "(CC0-1.0): https://creativecommons.org/publicdomain/zero/1.0/\n"
             "The game's code is under the MIT licence (LICENSE in its source).\n");
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("pelune_content: %zu files in %.2f s\n", out.Written().size(), seconds);
  return 0;
}
