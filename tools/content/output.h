// Where the generator's files go. Every family writes through one Output,
// which makes the folders, encodes the formats the game reads and remembers
// what was written, so the generator can check itself against its manifest.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "content/canvas.h"

namespace content {

// Audio for the Ogg writer; an empty `right` means mono.
struct StereoBuffer {
  int rate = 44100;
  std::vector<float> left, right;
};

class Output {
 public:
  explicit Output(std::string root) : root_(std::move(root)) {}

  // `path` is relative to the root, e.g. "dat/img/char/pelu_run.png".
  void Png(const std::string& path, const Canvas& canvas);
  // JPEG has no alpha: the picture is flattened onto black first.
  void Jpeg(const std::string& path, const Canvas& canvas, int quality = 92);
  // 16-bit PCM mono.
  void Wav(const std::string& path, const std::vector<float>& samples, int rate);
  // Ogg Vorbis; quality as libvorbisenc's VBR quality (-0.1 .. 1.0).
  void Ogg(const std::string& path, const StereoBuffer& audio, float quality);
  // An Ogg Vorbis file already encoded by EncodeOgg.
  void OggBytes(const std::string& path, const std::string& bytes);
  // A data file written as given (text in the game's own encoding).
  void Text(const std::string& path, const std::string& bytes);

  std::set<std::string> Written() const;
  const std::string& root() const { return root_; }

 private:
  std::string Prepare(const std::string& path);
  std::string root_;
  mutable std::mutex mutex_;
  std::set<std::string> written_;
};

// Ogg Vorbis in memory, with a fixed stream serial so the bytes never vary;
// quality as libvorbisenc's VBR quality (-0.1 .. 1.0).
std::string EncodeOgg(const std::string& title, const StereoBuffer& audio, float quality);

// Every file the game names under dat/: the generator's own list, checked
// after a run so that a family that forgets a file fails loudly.
std::vector<std::string> RequiredPaths();

}  // namespace content
