// The keys the scripted player holds down in one frame.
#pragma once

namespace autoplay {

struct Keys {
  bool left = false, right = false, up = false, down = false, attack = false, jump = false,
       fastForward = false;
};

}  // namespace autoplay
