/*
 * Gives a test a scratch folder that lives as long as its object, and runs a program there as a
 * child process. The child's output goes to .stdout and .stderr in the run's folder, and the
 * parent reads both once the child has ended. A second run in the same folder overwrites them.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
  std::random_device rd;
  path_ = fs::temp_directory_path() /
          ("pelune-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
  fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // With an error code a failed removal does not throw, which in a destructor would end the whole
  // test program. A symbolic link is removed itself, not what it points to.
  fs::remove_all(path_, ec);
}

void ScratchDir::Write(const std::string& name, const std::string& text) const {
  const fs::path p = path_ / name;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string ScratchDir::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

ProgramRun RunPelune(const std::vector<std::string>& args, const fs::path& dir,
                     const std::vector<std::string>& env) {
  return RunProgram(PELUNE_BINARY, args, dir, env);
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const fs::path& dir, const std::vector<std::string>& env) {
  ProgramRun run;
  const fs::path outPath = dir / ".stdout", errPath = dir / ".stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    // _exit leaves out the exit handlers and the buffered output that the child inherited from the
    // test program.
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The folder the run starts in is its content folder, whether it holds
    // dat/ or not, as before the game learnt to search for its content; a
    // test of the search unsets it.
    setenv("PELUNE_DATA_DIR", ".", 1);
    // Applied after the two defaults, so an entry can replace or unset them. The first "=" splits:
    // "A=b=c" sets A to "b=c".
    for (const std::string& e : env) {
      const auto eq = e.find('=');
      if (eq == std::string::npos) {
        unsetenv(e.c_str());
      } else {
        setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
      }
    }
    std::vector<char*> argv;
    std::string binary = program;
    argv.push_back(binary.data());
    // execv takes pointers to writable characters, so the arguments are copied; the copy must live
    // until the call.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A signal becomes 128 plus its number, as in a shell: signal 6 gives 134.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = Slurp(outPath);
  run.err = Slurp(errPath);
  return run;
}

std::vector<std::string> ReadLines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}
