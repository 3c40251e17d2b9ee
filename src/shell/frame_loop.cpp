#include "shell/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "dialogue/dialogue.h"
#include "platform/folders.h"
#include "platform/platform.h"
#include "screens/screens.h"
#include "shell/input.h"
#include "shell/pacer.h"
#include "shell/replay.h"
#include "shell/scene_machine.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/state_trace.h"
#include "state/scene.h"

namespace {

void DrawFrameRate() {
  if (Pacer.AverageFrameTime == 0) return;
  platform::DrawText(0, 464, platform::PackColor(127, 127, 127), "[%.1f]",
                     1000 / Pacer.AverageFrameTime);
}

uint32_t ClockSeed() {
  return static_cast<uint32_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

// What the harness's options add around the frames (docs/harness.md): the
// replay's input, the recording, the state trace, the screenshots and the
// frame-time file. Without those options every step does nothing, so a
// played game runs the same frames.
class Instruments {
 public:
  // Reads the replay and opens the files the options name; false, with the
  // reason on stderr, when one cannot be read or written.
  bool Open(const RunOptions& options) {
    options_ = &options;
    if (!options.replayPath.empty()) {
      ReplayParse parsed = LoadReplay(options.replayPath);
      if (!parsed.ok) {
        std::fprintf(stderr, "pelune: %s\n", parsed.error.c_str());
        return false;
      }
      replay_ = std::make_unique<ReplayScript>(std::move(parsed.script));
    }
    if (!options.recordPath.empty()) recorder_ = std::make_unique<ReplayRecorder>();
    if (!options.tracePath.empty() && !trace_.Open(options.tracePath)) {
      std::fprintf(stderr, "pelune: cannot write %s\n", options.tracePath.c_str());
      return false;
    }
    if (!options.frameTimesPath.empty()) {
      frameTimes_.reset(std::fopen(options.frameTimesPath.c_str(), "wb"));
      if (!frameTimes_) {
        std::fprintf(stderr, "pelune: cannot write %s\n", options.frameTimesPath.c_str());
        return false;
      }
      std::fputs("frame scene update_us draw_us paced_us\n", frameTimes_.get());
      platform::EnableDrawClock(true);
    }
    return true;
  }

  // Before the frame's messages: the replay hands the platform the frame's
  // keys and pad.
  void BeginFrame(long long frame) {
    if (frameTimes_) {
      frameScene_ = SceneNumber;
      frameStart_ = platform::ThreadCpuNanos();
      platform::TakeDrawNanos();
    }
    if (replay_) platform::InjectInput(replay_->FrameInput(frame));
  }

  // After the frame's messages, before anything reads them: the recording
  // keeps what the window saw, a close request included.
  void AfterMessages(long long frame, bool closing) {
    if (!recorder_) return;
    char keys[256] = {};
    platform::ReadKeyboard(keys);
    recorder_->Record(frame, keys, platform::ReadPad(), closing);
  }

  // After the frame's work: its trace line and any screenshot asked for it.
  void AfterWork(long long frame) {
    trace_.WriteFrame(frame);
    for (const auto& [shotFrame, path] : options_->screenshots)
      if (shotFrame == frame && platform::SaveScreenshot(path.c_str()) != 0)
        std::fprintf(stderr, "pelune: cannot save %s\n", path.c_str());
  }

  // Around the pacer's wait, which the frame times leave out.
  void BeforePace() {
    if (frameTimes_) paceStart_ = platform::ThreadCpuNanos();
  }
  void AfterPace() {
    if (!frameTimes_) return;
    paceEnd_ = platform::ThreadCpuNanos();
    paced_ = std::chrono::steady_clock::now();
  }

  // After presentation: the frame's line of the frame-time file.
  void EndFrame(long long frame) {
    if (!frameTimes_) return;
    const long long total = platform::ThreadCpuNanos() - frameStart_ - (paceEnd_ - paceStart_);
    const long long draw = std::min(platform::TakeDrawNanos(), total);
    if (frame == 0) firstPaced_ = paced_;
    const long long pacedUs =
        std::chrono::duration_cast<std::chrono::microseconds>(paced_ - firstPaced_).count();
    std::fprintf(frameTimes_.get(), "%lld %d %lld %lld %lld\n", frame, frameScene_,
                 (total - draw) / 1000, draw / 1000, pacedUs);
  }

  // After the last frame: the recording is saved.
  void Finish() {
    if (recorder_ && !recorder_->Save(options_->recordPath))
      std::fprintf(stderr, "pelune: cannot write %s\n", options_->recordPath.c_str());
  }

 private:
  const RunOptions* options_ = nullptr;
  std::unique_ptr<ReplayScript> replay_;
  std::unique_ptr<ReplayRecorder> recorder_;
  StateTrace trace_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> frameTimes_{nullptr, std::fclose};
  int frameScene_ = 0;
  long long frameStart_ = 0, paceStart_ = 0, paceEnd_ = 0;
  std::chrono::steady_clock::time_point firstPaced_, paced_;
};

// Opens the window, or the headless backend, and asks the start-up question;
// the program's exit status when the run ends there.
std::optional<int> StartPlatform(const RunOptions& options) {
  // The start-up question is asked in the game's window, which opens as a
  // window with the question in it; No keeps the window, Yes makes it full
  // screen.
  const bool ask = !options.headless && options.screen == RunOptions::Screen::Ask;
  if (options.headless) {
    platform::SelectBackend(platform::Backend::Headless);
  } else if (options.screen != RunOptions::Screen::Fullscreen) {
    platform::ChangeWindowMode(1);
  }
  platform::SetWindowTitle("フルペルネにしてやんよ！");
  platform::SetDialogStyle(
      platform::DialogStyle{kDialogueFace, 20, kTextBoxPicture, kTextBoxAlpha});
  if (platform::InitPlatform() == -1) {
    if (!options.headless)
      std::fprintf(stderr,
                   "pelune: no display to open a window on (use --headless to run without one)\n");
    return -1;
  }
  if (ask) {
    const int answer = platform::AskYesNo("フルスクリーンモードで起動しますか?", "スクリーン設定");
    if (answer < 0) {
      // The window was closed during the question: nothing else runs.
      platform::EndPlatform();
      return 0;
    }
    if (answer == 1) platform::ChangeWindowMode(0);
  }
  if (platform::SetDrawTargetBack() != 0) return -1;
  platform::SetDrawingEnabled(!options.logicOnly);
  return std::nullopt;
}

// The pacer on the platform's clock, with its timing trace. The sleep waits
// until the millisecond the pacer's wait was reckoned to, not for that many
// milliseconds from whenever it starts.
struct PlatformPacing {
  explicit PlatformPacing(bool sleepEnabled) {
    hooks.now = [this] { return now = platform::NowMillis(); };
    hooks.sleep = [this](int wait) { platform::SleepUntilMillis(now + wait); };
    hooks.sleepEnabled = sleepEnabled;
    trace.path = tracePath.c_str();
  }
  PlatformPacing(const PlatformPacing&) = delete;
  PlatformPacing& operator=(const PlatformPacing&) = delete;

  int now = 0;
  PacerHooks hooks;
  const std::string tracePath = platform::OutputPath("txt.txt");
  PaceTrace trace;
};

}  // namespace

bool RunFrameWork() {
  ClearSoundRequests();
  RunSceneWork();
  // The quit scene shuts the platform down; nothing else of the frame runs.
  if (!platform::PlatformRunning()) return false;
  DrawFrameRate();
  UpdateBgm();
  PlayRequestedSounds();
  CheckPause();
  return true;
}

bool AdvanceFrame(const std::function<void(bool closing)>& afterMessages) {
  const bool closing = platform::ProcessMessages() != 0;
  if (afterMessages) afterMessages(closing);
  if (closing || platform::ClearScreen() != 0) return false;
  ReadKeyboardCounts();
  ReadPadCounts();
  return RunFrameWork();
}

int RunGame(const RunOptions& options) {
  platform::SeedRandom(options.seed ? *options.seed : ClockSeed());
  DirectStartStage = options.stage;
  Instruments instruments;
  if (!instruments.Open(options)) return 2;
  if (const std::optional<int> status = StartPlatform(options)) return *status;
  PlatformPacing pacing(!options.unpaced);

  for (long long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    instruments.BeginFrame(frame);
    if (!AdvanceFrame([&](bool closing) { instruments.AfterMessages(frame, closing); })) break;
    instruments.AfterWork(frame);
    RunUserFrameWork();
    instruments.BeforePace();
    PaceFrame(Pacer, pacing.hooks, pacing.trace);
    instruments.AfterPace();
    platform::PresentFrame();
    instruments.EndFrame(frame);
  }
  instruments.Finish();
  platform::EndPlatform();
  return 0;
}
