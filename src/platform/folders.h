// Where the game's files are: the content folder it reads `dat/` from, the
// user folder it keeps settings and screenshots in, and the folder Log.txt
// and txt.txt are written to. No SDL types here.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The file the content generator writes beside a complete `dat/`; a folder
// found by searching must hold it, so that a stray `dat/` is passed over.
constexpr const char* kContentMarker = "pelune-content.txt";

enum class DataSource {
  Option,       // --data DIR
  Environment,  // PELUNE_DATA_DIR
  WorkingDir,   // the current folder holds dat/
  BuildTree,    // content/ beside the program
  Installed,    // the install's data folder, relative to the program
  CompiledIn,   // the data folder chosen when the game was configured
  XdgDataDirs,  // each folder of $XDG_DATA_DIRS + /pelune
  None,
};

// Everything the search looks at, so that it can be run on made-up folders.
struct DataSearch {
  std::string option;       // --data, empty when not given
  std::string environment;  // PELUNE_DATA_DIR, empty when unset
  std::string workingDir;
  std::string programDir;         // the folder the program file is in
  std::string installedRelative;  // from the program's folder to the install's data folder
  std::string compiledIn;
  std::string xdgDataDirs;  // colon-separated; empty means /usr/local/share:/usr/share
};

struct DataFolder {
  DataSource source = DataSource::None;
  std::string folder;              // the folder that holds dat/
  std::vector<std::string> tried;  // every place looked at, in order, with what was wrong
};

// The first of: the option, the environment variable (both taken as they
// are), the working folder when it holds dat/, then the searched places,
// which must hold dat/ and the marker.
DataFolder FindDataFolder(const DataSearch& search);
// The search as this program sees it: environment, working folder, the
// program's own folder and the folders compiled in.
DataSearch SystemDataSearch(const std::string& option);
const char* DataSourceName(DataSource source);
// True when the game may write its own files into the content folder: the
// player named it (--data, PELUNE_DATA_DIR) or started the game in it.
bool WritesBesideData(DataSource source);

// The user folder, with a trailing slash, made when missing: PELUNE_USER_DIR
// when set, otherwise SDL's per-user folder for "pelune"
// ($XDG_DATA_HOME/pelune/ on Linux). Empty when none can be made.
std::string UserFolder();

// Every path the game handles is UTF-8. A std::filesystem::path made from a
// plain std::string takes the bytes in the C library's narrow encoding, which
// on Windows is not UTF-8, so paths cross into and out of std::filesystem
// through these two (the same bytes on Linux).
std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

// Log.txt and txt.txt go into this folder; empty (the default) means the
// working directory. Set before the first log line.
void SetOutputFolder(const std::string& folder);
// `name` inside the output folder.
std::string OutputPath(const char* name);

}  // namespace platform
