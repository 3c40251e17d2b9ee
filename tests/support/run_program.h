// Runs the game's program in a scratch folder and collects what it wrote.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ProgramRun {
  int exitCode = -1;
  std::string out, err;
};

// A fresh empty folder under the system's temporary folder, removed with the
// object.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  void Write(const std::string& name, const std::string& text) const;
  std::string Read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Runs PELUNE_BINARY with the arguments in `dir` as working directory and
// content folder (PELUNE_DATA_DIR=.); `env` entries "NAME=value" are set,
// "NAME" alone is unset.
ProgramRun RunPelune(const std::vector<std::string>& args, const std::filesystem::path& dir,
                     const std::vector<std::string>& env = {});

// The same with another copy of the program.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& dir, const std::vector<std::string>& env = {});

std::vector<std::string> ReadLines(const std::filesystem::path& file);
