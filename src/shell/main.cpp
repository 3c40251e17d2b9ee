// pelune: the program entry.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "content_check/content_check.h"
#include "math/trig_digest.h"
#include "platform/folders.h"
#include "platform/platform.h"
#include "platform/preferences.h"
#include "shell/command_line.h"
#include "shell/frame_loop.h"
#include "shell/settings.h"

namespace {

// Files named on the command line are taken from where the program was
// started, even when --data moves the working directory.
void MakeAbsolute(std::string& path) {
  if (!path.empty())
    path = platform::Utf8FromPath(std::filesystem::absolute(platform::PathFromUtf8(path)));
}

}  // namespace

int main(int argc, char** argv) {
  platform::AttachToConsole();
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
  // The same fingerprint on every machine shows that its angles are the
  // same to the bit; it needs no content.
  if (options.trigDigest) {
    std::fputs(trig::DigestReport().c_str(), stdout);
    return 0;
  }
  MakeAbsolute(options.replayPath);
  MakeAbsolute(options.recordPath);
  MakeAbsolute(options.tracePath);
  MakeAbsolute(options.frameTimesPath);
  for (auto& shot : options.screenshots) MakeAbsolute(shot.second);
  // The game reads dat/... from the working directory: the content folder.
  const platform::DataFolder data =
      platform::FindDataFolder(platform::SystemDataSearch(options.dataDir));
  if (data.source == platform::DataSource::None) {
    std::fprintf(stderr, "pelune: no content folder (one that holds dat/) found; looked in:\n");
    for (const std::string& place : data.tried) std::fprintf(stderr, "  %s\n", place.c_str());
    std::fprintf(stderr, "name one with --data DIR or PELUNE_DATA_DIR\n");
    return 1;
  }
  if (data.source != platform::DataSource::WorkingDir) {
    std::error_code error;
    std::filesystem::current_path(platform::PathFromUtf8(data.folder), error);
    if (error) {
      std::fprintf(stderr, "pelune: cannot enter %s: %s\n%s", data.folder.c_str(),
                   error.message().c_str(), UsageText());
      return 2;
    }
  }
  // Log.txt and txt.txt stay in a folder the player chose; a folder the
  // game found by itself (an install) is never written into.
  const std::string userFolder = platform::UserFolder();
  if (!platform::WritesBesideData(data.source))
    platform::SetOutputFolder(!userFolder.empty()
                                  ? userFolder
                                  : platform::Utf8FromPath(std::filesystem::temp_directory_path()));
  // The check reads the folder the game would play from, and nothing else runs.
  if (options.checkContent) return RunContentCheck();

  SettingsFile& settings = PlayerSettings();
  if (!userFolder.empty()) {
    settings.Load(userFolder + "pelune.ini");
    ScreenshotFolder = userFolder + "screenshots";
    platform::SetControllerMappingFile(userFolder + "gamecontrollerdb.txt");
  }
  if (options.screen == RunOptions::Screen::Ask && settings.values.fullscreen)
    options.screen =
        *settings.values.fullscreen ? RunOptions::Screen::Fullscreen : RunOptions::Screen::Windowed;
  ApplyPlayerSettings(!options.headless,
                      !options.replayPath.empty() || !options.recordPath.empty());
  return RunGame(options);
}
