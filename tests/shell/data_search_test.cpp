// The program finding its content by itself, and saying where it looked
// when it cannot.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// Started where there is no dat/, the program in the build tree plays the
// build's content and keeps its files in the user folder, out of both the
// working folder and the content.
TEST(DataSearch, WithoutDatHereTheBuildTreesContentPlays) {
  ScratchDir dir;
  const fs::path content = PELUNE_CONTENT_DIR;
  ASSERT_TRUE(fs::exists(content / "pelune-content.txt")) << "the generator writes its marker";
  const auto contentPacer = content / "txt.txt";
  const auto before =
      fs::exists(contentPacer) ? fs::last_write_time(contentPacer) : fs::file_time_type::min();
  const ProgramRun run =
      RunPelune({"--headless", "--frames", "120", "--seed", "1", "--trace-state", "t.jsonl"},
                dir.path(), {"PELUNE_DATA_DIR", "PELUNE_USER_DIR=" + (dir / "user").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadLines(dir / "t.jsonl").size(), 120u) << "named files stay where the run started";
  EXPECT_FALSE(fs::exists(dir / "Log.txt"));
  EXPECT_FALSE(fs::exists(dir / "txt.txt"));
  EXPECT_EQ(ReadLines(dir / "user/txt.txt").size(), 120u);
  const std::string log = dir.Read("user/Log.txt");
  EXPECT_EQ(log.find("read error"), std::string::npos) << log;
  EXPECT_EQ(log.find("cannot"), std::string::npos) << log;
  const auto after =
      fs::exists(contentPacer) ? fs::last_write_time(contentPacer) : fs::file_time_type::min();
  EXPECT_EQ(before, after) << "the run wrote into the content folder";
}

// A copy of the program with nothing beside it and nowhere to search.
TEST(DataSearch, NothingFoundListsEveryPlaceAndFails) {
  ScratchDir dir;
  fs::create_directories(dir / "bin");
  fs::create_directories(dir / "here");
  fs::copy_file(PELUNE_BINARY, dir / "bin/pelune");
  fs::permissions(dir / "bin/pelune", fs::perms::owner_exec, fs::perm_options::add);
  // A folder with dat/ but no marker, on the search path.
  fs::create_directories(dir / "xdg/pelune/dat");
  const ProgramRun run =
      RunProgram((dir / "bin/pelune").string(), {"--headless", "--frames", "1"}, dir / "here",
                 {"PELUNE_DATA_DIR", "PELUNE_USER_DIR=" + (dir / "user").string(),
                  "XDG_DATA_DIRS=" + (dir / "xdg").string() + ":" + (dir / "none").string()});
  if (run.exitCode == 0) GTEST_SKIP() << "the game is installed in its configured folder here";
  EXPECT_EQ(run.exitCode, 1);
  for (const fs::path& place :
       {dir / "here", dir / "bin/content", dir / "xdg/pelune", dir / "none/pelune"})
    EXPECT_NE(run.err.find(place.string()), std::string::npos) << place << "\n" << run.err;
  EXPECT_NE(run.err.find("pelune-content.txt"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("PELUNE_DATA_DIR"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir / "here/Log.txt"));
}

}  // namespace
