// The content folder search: which place wins, what a searched place must
// hold, and what the player is told when nothing is found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/folders.h"
#include "platform/platform_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::DataSource;

// The places a case fills in, each with dat/ and (unless left out) the marker.
enum Place { kOption, kEnvironment, kWorkingDir, kBuildTree, kInstalled, kCompiledIn, kXdgSecond };

// A place listed in neither vector gets no dat/ folder at all; one listed in withoutMarker still
// counts as given when it is the option or the environment.
struct Case {
  const char* name;
  std::vector<Place> present;
  std::vector<Place> withoutMarker;  // dat/ but no marker
  DataSource expected;
};

// Builds a small tree of candidate folders under one root, so that a single test can wipe it and
// start again for each case.
class DataFolderSearch : public platform_test::ScratchDirTest {
 protected:
  fs::path root() const { return dir_ / "case"; }
  // These paths must agree with what Search() passes in: the build tree is "content" under the
  // program folder, the install is "../share/pelune" from there, and an XDG entry has "pelune"
  // added to it.
  fs::path PlaceFolder(Place place) {
    switch (place) {
      case kOption:
        return root() / "option";
      case kEnvironment:
        return root() / "environment";
      case kWorkingDir:
        return root() / "work";
      case kBuildTree:
        return root() / "prefix/bin/content";
      case kInstalled:
        return root() / "prefix/share/pelune";
      case kCompiledIn:
        return root() / "configured/pelune";
      case kXdgSecond:
        return root() / "xdg2/pelune";
    }
    return {};
  }

  void Make(Place place, bool marker) {
    const fs::path folder = PlaceFolder(place);
    fs::create_directories(folder / "dat");
    // The stream is a temporary, so the marker is flushed and closed by the end of this statement,
    // before any search looks for it.
    if (marker) std::ofstream(folder / platform::kContentMarker) << "content\n";
  }

  // Describes the tree to the search. The option and the environment are filled in only when the
  // case uses them; the other places are always passed, whether or not they exist, so the search
  // itself has to find out which ones qualify.
  platform::DataSearch Search(const Case& c) {
    auto has = [&](Place p) {
      return std::find(c.present.begin(), c.present.end(), p) != c.present.end() ||
             std::find(c.withoutMarker.begin(), c.withoutMarker.end(), p) != c.withoutMarker.end();
    };
    fs::create_directories(root() / "work");
    // The program folder must exist even when the case puts nothing in it, because
    // "../share/pelune" is resolved through it and a missing folder on the way would make the
    // install unreachable.
    fs::create_directories(root() / "prefix/bin");
    platform::DataSearch s;
    if (has(kOption)) s.option = PlaceFolder(kOption).string();
    if (has(kEnvironment)) s.environment = PlaceFolder(kEnvironment).string();
    s.workingDir = PlaceFolder(kWorkingDir).string();
    s.programDir = (root() / "prefix/bin").string();
    s.installedRelative = "../share/pelune";
    s.compiledIn = PlaceFolder(kCompiledIn).string();
    // Nothing is ever created under xdg1, so finding xdg2 shows that the search goes on past an
    // entry without content.
    s.xdgDataDirs = (root() / "xdg1").string() + ":" + (root() / "xdg2").string();
    return s;
  }
};

// Most rows also fill places further down the order, so a wrong priority shows up as a wrong
// source. In the third row the working folder has only dat/ and still beats a build tree that has
// the marker, while in the stray dat/ row two unmarked folders lose to the XDG one.
const Case kCases[] = {
    {"option wins over everything",
     {kOption, kEnvironment, kWorkingDir, kBuildTree},
     {},
     DataSource::Option},
    {"environment next", {kEnvironment, kWorkingDir, kInstalled}, {}, DataSource::Environment},
    {"working folder with dat/ needs no marker",
     {kBuildTree},
     {kWorkingDir},
     DataSource::WorkingDir},
    {"build tree beside the program",
     {kBuildTree, kInstalled, kCompiledIn},
     {},
     DataSource::BuildTree},
    {"install relative to the program",
     {kInstalled, kCompiledIn, kXdgSecond},
     {},
     DataSource::Installed},
    {"configured folder", {kCompiledIn, kXdgSecond}, {}, DataSource::CompiledIn},
    {"a later XDG_DATA_DIRS entry", {kXdgSecond}, {}, DataSource::XdgDataDirs},
    {"a stray dat/ without the marker is passed over",
     {kXdgSecond},
     {kBuildTree, kInstalled},
     DataSource::XdgDataDirs},
    {"only stray dat/ folders: nothing",
     {},
     {kBuildTree, kInstalled, kCompiledIn, kXdgSecond},
     DataSource::None},
    {"nothing at all", {}, {}, DataSource::None},
};

TEST_F(DataFolderSearch, TakesTheFirstPlaceThatQualifies) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Leftovers would decide later cases: the first case makes work/dat, which would then win over
    // the configured folder in its own row.
    fs::remove_all(root());
    fs::create_directories(root());
    for (Place p : c.present) Make(p, true);
    for (Place p : c.withoutMarker) Make(p, false);
    const platform::DataSearch search = Search(c);
    const platform::DataFolder found = platform::FindDataFolder(search);
    EXPECT_EQ(found.source, c.expected) << platform::DataSourceName(found.source);
    if (c.expected != DataSource::None) {
      const Place winner = c.expected == DataSource::Option        ? kOption
                           : c.expected == DataSource::Environment ? kEnvironment
                           : c.expected == DataSource::WorkingDir  ? kWorkingDir
                           : c.expected == DataSource::BuildTree   ? kBuildTree
                           : c.expected == DataSource::Installed   ? kInstalled
                           : c.expected == DataSource::CompiledIn  ? kCompiledIn
                                                                   : kXdgSecond;
      // Compares the folders on disk and not their spelling, since the install may be reported
      // with ".." still in its path.
      EXPECT_TRUE(fs::equivalent(found.folder, PlaceFolder(winner))) << found.folder;
    } else {
      // Every searched place is named: the working folder, the build tree,
      // the install, the configured folder and both XDG folders.
      EXPECT_EQ(found.tried.size(), 6u);
      // A single entry has to hold both the folder's last name and the marker's name. When nothing
      // was created at all this loop has no work, and only the count above is checked.
      for (Place p : c.withoutMarker) {
        bool named = false;
        for (const std::string& t : found.tried)
          named = named || (t.find(PlaceFolder(p).filename().string()) != std::string::npos &&
                            t.find(platform::kContentMarker) != std::string::npos);
        EXPECT_TRUE(named) << PlaceFolder(p) << " is not reported as missing the marker";
      }
    }
  }
}

// The split follows the search order: the first three sources allow writing beside the data, the
// four after them do not. DataSource::None has no row here.
TEST(DataFolderWrites, OnlyIntoAFolderThePlayerChose) {
  const struct {
    DataSource source;
    bool writes;
  } cases[] = {{DataSource::Option, true},      {DataSource::Environment, true},
               {DataSource::WorkingDir, true},  {DataSource::BuildTree, false},
               {DataSource::Installed, false},  {DataSource::CompiledIn, false},
               {DataSource::XdgDataDirs, false}};
  for (const auto& c : cases)
    EXPECT_EQ(platform::WritesBesideData(c.source), c.writes) << platform::DataSourceName(c.source);
}

TEST_F(DataFolderSearch, UserFolderComesFromTheEnvironmentAndIsMade) {
  // Two levels are missing, so the parent has to be created as well.
  const fs::path user = dir_ / "user/deeper";
  setenv("PELUNE_USER_DIR", user.c_str(), 1);
  const std::string folder = platform::UserFolder();
  // Cleared before the checks, so that the setting does not reach later tests in the same process.
  unsetenv("PELUNE_USER_DIR");
  // The trailing slash lets a caller append a file name directly.
  EXPECT_EQ(folder, user.string() + "/");
  EXPECT_TRUE(fs::is_directory(user));
}

TEST_F(DataFolderSearch, LogGoesToTheOutputFolder) {
  fs::create_directories(dir_ / "out");
  platform::SetOutputFolder((dir_ / "out").string());
  platform::WriteLog("hello\n");
  // The output folder is state shared by the whole process. Emptying it here keeps later tests out
  // of this scratch folder, and the OutputPath check below depends on it: with no folder set, a
  // name comes back unchanged.
  platform::SetOutputFolder("");
  EXPECT_EQ(ReadFile((dir_ / "out/Log.txt").string()), "hello\n");
  EXPECT_FALSE(fs::exists(dir_ / "Log.txt"));
  EXPECT_EQ(platform::OutputPath("txt.txt"), "txt.txt");
}

}  // namespace
