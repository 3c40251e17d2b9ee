// The content folder search, the user folder and the output folder.
#include "platform/folders.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/platform.h"

#ifndef PELUNE_INSTALLED_DATA_RELATIVE
// A build may define this itself. It is joined to the program's own folder, so a program in
// /usr/bin/ looks in /usr/share/pelune.
#define PELUNE_INSTALLED_DATA_RELATIVE "../share/pelune"
#endif
#ifndef PELUNE_COMPILED_DATA_DIR
#define PELUNE_COMPILED_DATA_DIR "/usr/local/share/pelune"
#endif

namespace fs = std::filesystem;

namespace platform {
namespace {

// Read through OutputPath each time a file is opened, so a change does not move a log that is
// already open; see SetOutputFolder.
std::string g_outputFolder;

fs::path P(const std::string& utf8) { return PathFromUtf8(utf8); }

// An unset variable and one set to nothing both come back as "", so callers need only test
// empty().
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsFolder(const fs::path& path) {
  // With an error_code the query does not throw: a folder that cannot be examined simply counts as
  // absent.
  std::error_code error;
  return fs::is_directory(path, error);
}

bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// A searched place must hold dat/ and the generator's marker; the reason
// it was passed over goes into the list of places tried.
bool Candidate(const std::string& folder, const char* what, bool needMarker, DataFolder& found) {
  // An empty name would turn into the relative path "dat" and test the working directory instead.
  // It is skipped without an entry in the tried list.
  if (folder.empty()) return false;
  const fs::path root = P(folder);
  std::string why;
  if (!IsFolder(root / "dat")) {
    why = "no dat/";
  } else if (needMarker && !IsFile(root / kContentMarker)) {
    why = std::string("dat/ without ") + kContentMarker;
  } else {
    return true;
  }
  found.tried.push_back(folder + " (" + what + ": " + why + ")");
  return false;
}

}  // namespace

const char* DataSourceName(DataSource source) {
  switch (source) {
    case DataSource::Option:
      return "--data";
    case DataSource::Environment:
      return "PELUNE_DATA_DIR";
    case DataSource::WorkingDir:
      return "the current folder";
    case DataSource::BuildTree:
      return "the build tree";
    case DataSource::Installed:
      return "the install beside the program";
    case DataSource::CompiledIn:
      return "the configured data folder";
    case DataSource::XdgDataDirs:
      return "XDG_DATA_DIRS";
    case DataSource::None:
      break;
  }
  return "nowhere";
}

bool WritesBesideData(DataSource source) {
  return source == DataSource::Option || source == DataSource::Environment ||
         source == DataSource::WorkingDir;
}

DataFolder FindDataFolder(const DataSearch& search) {
  DataFolder found;
  // Returns a copy of found, including the reasons collected so far for the places that were
  // passed over.
  auto take = [&](DataSource source, const std::string& folder) {
    found.source = source;
    found.folder = folder;
    return found;
  };
  // Named by the player: taken as it is, as --data always was.
  if (!search.option.empty()) return take(DataSource::Option, search.option);
  // Neither named folder is checked here, so a wrong one does not quietly fall through to other
  // content, and the tried list stays empty.
  if (!search.environment.empty()) return take(DataSource::Environment, search.environment);
  // No marker is asked for here, but a working folder without dat/ is still noted in the tried
  // list.
  if (Candidate(search.workingDir, "the current folder", false, found))
    return take(DataSource::WorkingDir, search.workingDir);

  struct Place {
    DataSource source;
    std::string folder;
    const char* what;
  };
  // The order of insertion is the order of preference, since the loop at the end takes the first
  // place that passes.
  std::vector<Place> places;
  if (!search.programDir.empty()) {
    const fs::path program = P(search.programDir);
    places.push_back({DataSource::BuildTree, Utf8FromPath((program / "content").lexically_normal()),
                      "the build tree"});
    // lexically_normal folds the ".." by text alone, without touching the disk. An absolute
    // installedRelative would replace the program's folder in the join.
    if (!search.installedRelative.empty())
      places.push_back({DataSource::Installed,
                        Utf8FromPath((program / P(search.installedRelative)).lexically_normal()),
                        "installed beside the program"});
  }
  places.push_back({DataSource::CompiledIn, search.compiledIn, "the configured data folder"});
  std::string dirs =
      search.xdgDataDirs.empty() ? "/usr/local/share:/usr/share" : search.xdgDataDirs;
  size_t start = 0;
  // For "/a::/b" the passes start at 0, 3 and 4 and give "/a", an empty entry that is skipped, and
  // "/b". The last one sets start to 7, past the size of 6, which ends the loop.
  while (start <= dirs.size()) {
    size_t colon = dirs.find(':', start);
    if (colon == std::string::npos) colon = dirs.size();
    const std::string dir = dirs.substr(start, colon - start);
    if (!dir.empty())
      places.push_back({DataSource::XdgDataDirs, Utf8FromPath(P(dir) / "pelune"), "XDG_DATA_DIRS"});
    start = colon + 1;
  }
  for (const Place& place : places) {
    if (Candidate(place.folder, place.what, true, found)) return take(place.source, place.folder);
  }
  found.source = DataSource::None;
  return found;
}

DataSearch SystemDataSearch(const std::string& option) {
  DataSearch search;
  search.option = option;
  search.environment = Env("PELUNE_DATA_DIR");
  std::error_code error;
  // On failure this gives an empty path, which Candidate skips.
  search.workingDir = Utf8FromPath(fs::current_path(error));
  // SDL hands over a string that must be freed. On null programDir stays empty, and FindDataFolder
  // leaves out the build tree and the installed place.
  if (char* base = SDL_GetBasePath()) {
    search.programDir = base;
    SDL_free(base);
  }
  search.installedRelative = PELUNE_INSTALLED_DATA_RELATIVE;
  search.compiledIn = PELUNE_COMPILED_DATA_DIR;
  search.xdgDataDirs = Env("XDG_DATA_DIRS");
  return search;
}

std::string UserFolder() {
  std::string folder = Env("PELUNE_USER_DIR");
  if (!folder.empty()) {
    std::error_code error;
    fs::create_directories(P(folder), error);
    // This test decides, not the error above, so a folder that already existed passes as well as a
    // new one.
    if (!IsFolder(P(folder))) return "";
    if (folder.back() != '/') folder += '/';
    return folder;
  }
  char* pref = SDL_GetPrefPath("", "pelune");
  if (pref == nullptr) return "";
  folder = pref;
  SDL_free(pref);
  return folder;
}

void SetOutputFolder(const std::string& folder) {
  g_outputFolder = folder;
  // The next log line reopens Log.txt in the new folder. If a line was already written in this
  // run, LogFile appends there instead of starting the file afresh.
  CloseLog();
}

std::string OutputPath(const char* name) {
  if (g_outputFolder.empty()) return name;
  return Utf8FromPath(P(g_outputFolder) / name);
}

fs::path PathFromUtf8(const std::string& utf8) {
  // The char8_t string is what tells std::filesystem that the bytes are UTF-8.
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8FromPath(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace platform
