// pelune: the program entry.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "shell/command_line.h"
#include "shell/content_check.h"
#include "shell/frame_loop.h"

namespace {

// Files named on the command line are taken from where the program was
// started, even when --data moves the working directory.
void MakeAbsolute(std::string& path) {
  if (!path.empty()) path = std::filesystem::absolute(path).string();
}

}  // namespace

int main(int argc, char** argv) {
  ParseResult parsed = ParseCommandLine(argc, argv);
  if (!parsed.ok) {
    std::fprintf(stderr, "pelune: %s\n%s", parsed.error.c_str(), UsageText());
    return 2;
  }
  RunOptions& options = parsed.options;
  if (options.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  MakeAbsolute(options.replayPath);
  MakeAbsolute(options.recordPath);
  MakeAbsolute(options.tracePath);
  for (auto& shot : options.screenshots) MakeAbsolute(shot.second);
  if (!options.dataDir.empty()) {
    std::error_code error;
    std::filesystem::current_path(options.dataDir, error);
    if (error) {
      std::fprintf(stderr, "pelune: cannot enter %s: %s\n%s", options.dataDir.c_str(),
                   error.message().c_str(), UsageText());
      return 2;
    }
  }
  // The check reads the folder the game would play from, and nothing else runs.
  if (options.checkContent) return RunContentCheck();
  return RunGame(options);
}
