#include "platform/picture_decoder.h"

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace platform::internal {

namespace {

enum class JobState { Queued, Running, Done };

struct Job {
  std::string path;
  PictureDecodeFunction decode = nullptr;
  JobState state = JobState::Queued;
  // Given up while the worker was on it: the worker throws the pixels away.
  bool dropped = false;
  DecodedPicture result;
};

struct Decoder {
  std::mutex lock;
  std::condition_variable wake;      // work queued, or stop: for the worker
  std::condition_variable finished;  // a picture done: for a waiting taker
  std::deque<uint64_t> order;        // tickets not yet started, newest last
  std::unordered_map<uint64_t, Job> jobs;
  uint64_t nextTicket = 1;
  bool stopping = false;
  std::thread worker;
};

// Never destroyed: a worker still running when the process exits must not
// meet a destroyed (or joinable and destroyed) thread object.
Decoder& decoder() {
  static Decoder* const d = new Decoder;
  return *d;
}

void Free(DecodedPicture& picture) {
  if (picture.argb != nullptr) SDL_FreeSurface(picture.argb);
  picture.argb = nullptr;
}

// Below the main thread, so that on one core the worker takes the time the
// main thread leaves between frames rather than a frame's own; not so far
// below that other programs starve it while the main thread waits for it.
void LowerPriority() {
#ifdef __linux__
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
#else
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
#endif
}

void Work() {
  LowerPriority();
  Decoder& d = decoder();
  std::unique_lock<std::mutex> hold(d.lock);
  for (;;) {
    d.wake.wait(hold, [&] { return d.stopping || !d.order.empty(); });
    if (d.stopping) return;
    const uint64_t ticket = d.order.back();
    d.order.pop_back();
    auto found = d.jobs.find(ticket);
    // Taken (and decoded by the taker) or dropped before it was started.
    if (found == d.jobs.end() || found->second.state != JobState::Queued) continue;
    found->second.state = JobState::Running;
    const std::string path = found->second.path;
    const PictureDecodeFunction decode = found->second.decode;
    hold.unlock();
    DecodedPicture picture = decode(path);
    hold.lock();
    found = d.jobs.find(ticket);
    if (found->second.dropped) {
      Free(picture);
      d.jobs.erase(found);
    } else {
      found->second.result = std::move(picture);
      found->second.state = JobState::Done;
    }
    d.finished.notify_all();
  }
}

}  // namespace

uint64_t QueuePictureDecode(const std::string& path, PictureDecodeFunction decode) {
  Decoder& d = decoder();
  std::lock_guard<std::mutex> hold(d.lock);
  if (!d.worker.joinable()) d.worker = std::thread(Work);
  const uint64_t ticket = d.nextTicket++;
  Job& job = d.jobs[ticket];
  job.path = path;
  job.decode = decode;
  d.order.push_back(ticket);
  d.wake.notify_one();
  return ticket;
}

bool TakeDecodedPicture(uint64_t ticket, DecodedPicture* picture) {
  Decoder& d = decoder();
  std::unique_lock<std::mutex> hold(d.lock);
  auto found = d.jobs.find(ticket);
  if (found == d.jobs.end() || found->second.state == JobState::Queued) {
    // The worker skips a ticket it no longer finds.
    if (found != d.jobs.end()) d.jobs.erase(found);
    return false;
  }
  d.finished.wait(hold, [&] { return d.jobs.at(ticket).state == JobState::Done; });
  found = d.jobs.find(ticket);
  *picture = std::move(found->second.result);
  d.jobs.erase(found);
  return true;
}

void DropPictureDecode(uint64_t ticket) {
  Decoder& d = decoder();
  std::lock_guard<std::mutex> hold(d.lock);
  auto found = d.jobs.find(ticket);
  if (found == d.jobs.end()) return;
  if (found->second.state == JobState::Running) {
    found->second.dropped = true;
    return;
  }
  Free(found->second.result);
  d.jobs.erase(found);
}

void StopPictureDecoder() {
  Decoder& d = decoder();
  {
    std::lock_guard<std::mutex> hold(d.lock);
    d.stopping = true;
    d.wake.notify_all();
  }
  if (d.worker.joinable()) d.worker.join();
  std::lock_guard<std::mutex> hold(d.lock);
  for (auto& [ticket, job] : d.jobs) Free(job.result);
  d.jobs.clear();
  d.order.clear();
  d.stopping = false;
}

}  // namespace platform::internal
