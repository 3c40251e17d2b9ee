// A copy of everything a frame can change, taken and put back in one call:
// the scripted player looks ahead with it, and tests use it to replay a
// stretch of play twice. Loaded pictures, sounds and fonts are handles that
// stay as they are; the frame pacer's clock readings are not game state.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

struct GameSnapshot {
  // Grown on first use and reused: a snapshot taken every frame allocates
  // nothing once it has seen the largest state.
  std::vector<unsigned char> bytes;
  size_t used = 0;
};

void SaveGameState(GameSnapshot& snapshot);
void RestoreGameState(const GameSnapshot& snapshot);

// A global record the snapshot covers, by the name the linker gives it and
// its size in bytes.
struct StateBlockInfo {
  const char* name;
  size_t size;
};
std::span<const StateBlockInfo> SnapshotBlocks();

// The game's other globals and why they are not state (a test holds both
// lists against the linker's view of the game library, so a new global
// that is in neither fails it).
struct NotStateInfo {
  const char* name;
  const char* why;
};
std::span<const NotStateInfo> NotStateGlobals();
