// The trig fingerprint: seeded arguments, the results' bits, SHA-256.
#include "math/trig_digest.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "math/bit_cast.h"
#include "math/trig.h"

namespace trig {

namespace {

// ------------------------------------------------------------ SHA-256

constexpr std::array<uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// Folds one block into state in place. It reads exactly 64 bytes from block, and each call builds
// on what the last one left, so blocks must come in message order.
void Compress(std::array<uint32_t, 8>& state, const unsigned char* block) {
  uint32_t w[64];
  for (int i = 0; i < 16; ++i) {
    // The bytes are joined high byte first by shifts, so the host's byte order plays no part. Each
    // is widened before shifting: a plain unsigned char would promote to int, and 0x80 << 24 would
    // reach its sign bit.
    w[i] = static_cast<uint32_t>(block[4 * i]) << 24 |
           static_cast<uint32_t>(block[4 * i + 1]) << 16 |
           static_cast<uint32_t>(block[4 * i + 2]) << 8 | static_cast<uint32_t>(block[4 * i + 3]);
  }
  // Each new word needs w[i - 2] already filled, so this runs upwards. The sums wrap modulo 2^32,
  // as the hash requires.
  for (int i = 16; i < 64; ++i) {
    const uint32_t s0 = std::rotr(w[i - 15], 7) ^ std::rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const uint32_t s1 = std::rotr(w[i - 2], 17) ^ std::rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  for (int i = 0; i < 64; ++i) {
    const uint32_t s1 = std::rotr(e, 6) ^ std::rotr(e, 11) ^ std::rotr(e, 25);
    const uint32_t choose = (e & f) ^ (~e & g);
    const uint32_t t1 = h + s1 + choose + kRound[i] + w[i];
    const uint32_t s0 = std::rotr(a, 2) ^ std::rotr(a, 13) ^ std::rotr(a, 22);
    const uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
    const uint32_t t2 = s0 + majority;
    // The order matters: each variable takes its neighbour's value before that neighbour is
    // overwritten, and e needs the old d.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

// ------------------------------------------------------------ arguments

// splitmix64: a tiny generator whose sequence is fixed by its seed.
struct Seeded {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // A double in [-limit, limit) from 53 random bits.
  double Within(double limit) {
    // The shift leaves 53 bits, which a double holds exactly, so unit lies in [0, 1) with no
    // rounding. With limit 8, a unit of 0.25 gives -4.
    const double unit = static_cast<double>(Next() >> 11) * 0x1p-53;
    return (2.0 * unit - 1.0) * limit;
  }
  // Most arguments where the game's angles and coordinates live; every
  // eighth a raw bit pattern, which reaches the huge, tiny, infinite and
  // NaN cases too.
  double Argument(double everyday) {
    // Every path takes two draws, one for the kind and one for the value. Adding a draw or
    // reordering them shifts all later arguments and changes the fingerprint.
    const uint64_t kind = Next() % 8;
    if (kind == 0) return math::BitCast<double>(Next());
    if (kind == 1) return Within(20000.0);
    return Within(everyday);
  }
};

constexpr int kArguments = 1000000;

// Writes the low byte first by shifting, whatever the host's byte order: 1.0 becomes six zero
// bytes, then f0 3f. Zero and negative zero stay distinct.
void AppendBits(std::vector<unsigned char>& out, double value) {
  // NaNs differ in sign and payload between processors; they count as one.
  const uint64_t bits = std::isnan(value) ? 0x7ff8000000000000ull : math::BitCast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

// The callable gets the generator by reference and draws as many arguments as it needs, so one
// result may use up several.
template <typename F>
std::string DigestOf(uint64_t seed, F&& result) {
  Seeded random{seed};
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<size_t>(kArguments) * 8);
  for (int i = 0; i < kArguments; ++i) AppendBits(bytes, result(random));
  return Sha256Hex(bytes.data(), bytes.size());
}

}  // namespace

std::string Sha256Hex(const unsigned char* data, size_t size) {
  std::array<uint32_t, 8> state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  // Whole blocks are hashed straight from data, leaving 0 to 63 bytes for the tail. With size 0
  // data is not read.
  size_t done = 0;
  for (; done + 64 <= size; done += 64) Compress(state, data + done);
  // The last block: the rest, a one bit, zeros, and the length in bits.
  unsigned char tail[128] = {};
  const size_t rest = size - done;
  for (size_t i = 0; i < rest; ++i) tail[i] = data[done + i];
  tail[rest] = 0x80;
  // The marker byte and the 8 length bytes need 9 bytes after the rest: 55 + 9 fills one block
  // exactly, while 56 + 9 = 65 spills into a second.
  const size_t tailSize = rest < 56 ? 64 : 128;
  const uint64_t bits = static_cast<uint64_t>(size) * 8;
  // The length goes in high byte first, ending at the tail's last byte: a 3-byte message puts 24
  // there.
  for (int i = 0; i < 8; ++i) tail[tailSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
  for (size_t at = 0; at < tailSize; at += 64) Compress(state, tail + at);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (uint32_t word : state) {
    // Going from the top four bits down keeps leading zeros, so each word gives eight digits.
    for (int shift = 28; shift >= 0; shift -= 4) hex += kHex[(word >> shift) & 0xf];
  }
  return hex;
}

std::string DigestReport() {
  std::string report;
  report += "sin " + DigestOf(1, [](Seeded& r) { return Sin(r.Argument(8.0)); }) + "\n";
  report += "cos " + DigestOf(2, [](Seeded& r) { return Cos(r.Argument(8.0)); }) + "\n";
  report += "tan " + DigestOf(3, [](Seeded& r) { return Tan(r.Argument(8.0)); }) + "\n";
  report += "atan2 " +
            DigestOf(4,
                     [](Seeded& r) {
                       // Drawn in its own statement because C++ leaves the order of evaluating
                       // call arguments open: with both draws inside the call, compilers could
                       // swap y and x and print different fingerprints.
                       const double y = r.Argument(1500.0);
                       return Atan2(y, r.Argument(1500.0));
                     }) +
            "\n";
  return report;
}

}  // namespace trig
