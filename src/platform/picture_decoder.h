// Pictures decoded on a worker thread between their load and their first
// draw. A scene loads its pictures in one frame and draws them in the next;
// decoding them there made that frame late (up to a tenth of a second for a
// talk's backdrop and portraits). The worker runs at low priority, so on a
// paced game it uses the time the main thread spends waiting for the next
// frame. Nothing of the game's state is touched: only pixels are made.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Surface;

namespace platform::internal {

// A picture as the worker leaves it: ARGB8888 pixels, or null and the
// decoder's error text.
struct DecodedPicture {
  SDL_Surface* argb = nullptr;
  bool hasAlpha = false;
  std::string error;
};

// Decodes one picture file; must be safe to call from any thread.
using PictureDecodeFunction = DecodedPicture (*)(const std::string& path);

// Queues a picture for decoding and returns its ticket (never 0). The worker
// starts with the first ticket. The newest ticket is decoded first: a scene
// draws what it has just loaded, while the pictures loaded at start-up for
// later scenes can wait.
uint64_t QueuePictureDecode(const std::string& path, PictureDecodeFunction decode);

// Takes the picture of a ticket, which is used up: decoded already, or
// waited for while the worker decodes it. False when the worker has not got
// to it yet: the caller decodes it itself, at once.
bool TakeDecodedPicture(uint64_t ticket, DecodedPicture* picture);

// Gives up a ticket whose picture is no longer wanted.
void DropPictureDecode(uint64_t ticket);

// Stops the worker (after the picture it is on) and forgets every ticket.
void StopPictureDecoder();

}  // namespace platform::internal
