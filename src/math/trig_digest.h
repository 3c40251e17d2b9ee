// A fingerprint of the game's trig functions: the SHA-256 of their results
// over a million seeded arguments each. Two machines that print the same
// fingerprints compute the same angles, bit for bit (`pelune --trig-digest`,
// docs/harness.md).
#pragma once

#include <string>

namespace trig {

// "sin <hex>\ncos <hex>\ntan <hex>\natan2 <hex>\n".
std::string DigestReport();

// The SHA-256 of `size` bytes, as 64 lowercase hex digits.
std::string Sha256Hex(const unsigned char* data, size_t size);

}  // namespace trig
