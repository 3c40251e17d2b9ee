// The game's own trig: its results to the bit at the edges, its accuracy
// against the C library's long double versions, and the fingerprint that
// every build on every processor must print.
#include "math/trig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "math/trig_digest.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDigestFile =
    fs::path(PELUNE_TEST_FIXTURES).parent_path() / "math" / "trig_digest.txt";

uint64_t Bits(double x) { return std::bit_cast<uint64_t>(x); }

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kInf = INFINITY;

struct OneArgument {
  double x;
  uint64_t sin, cos, tan;
};

// Zeros keep their sign, tiny arguments come back unchanged, the multiples
// of pi/2 land on the right side of zero, and the game's own rounded pi
// (3.14159263) gives what the game has always drawn with.
const OneArgument kOneArgument[] = {
    {0.0, 0x0000000000000000, 0x3ff0000000000000, 0x0000000000000000},
    {-0.0, 0x8000000000000000, 0x3ff0000000000000, 0x8000000000000000},
    {1e-300, 0x01a56e1fc2f8f359, 0x3ff0000000000000, 0x01a56e1fc2f8f359},
    {-5e-324, 0x8000000000000001, 0x3ff0000000000000, 0x8000000000000001},
    {kPi, 0x3ca1a62633145c07, 0xbff0000000000000, 0xbca1a62633145c07},
    {kHalfPi, 0x3ff0000000000000, 0x3c91a62633145c07, 0x434d02967c31cdb5},
    {-kHalfPi, 0xbff0000000000000, 0x3c91a62633145c07, 0xc34d02967c31cdb5},
    {0.7853981633974483, 0x3fe6a09e667f3bcc, 0x3fe6a09e667f3bcd, 0x3fefffffffffffff},
    {1.0, 0x3feaed548f090cee, 0x3fe14a280fb5068c, 0x3ff8eb245cbee3a6},
    {0.5, 0x3fdeaee8744b05f0, 0x3fec1528065b7d50, 0x3fe17b4f5bf3474a},
    {100.0, 0xbfe03425b78c4db8, 0x3feb981dbf665fdf, 0xbfe2ca74d62b5d38},
    {-7.25, 0xbfea56adb62a27b9, 0x3fe22c6f50dc3fbe, 0xbff7303fbb8a82eb},
    {12345.678, 0xbfe687d5890974a5, 0x3fe6b94c3bbe24b8, 0xbfefba5836323a4e},
    {1e6, 0xbfd6664b2568d867, 0x3fedf9df9906d32c, 0xbfd7e9768ab734c0},
    {3.14159263, 0x3e5954502234c4c6, 0xbfeffffffffffffd, 0xbe5954502234c4c8},
    {1.570796315, 0x3fefffffffffffff, 0x3e4954502234c4c6, 0x419436b577632d0a},
    {0.7853981575, 0x3fe6a09e6442188b, 0x3fe6a09e68bc5f0e, 0x3feffffff9aaebf8},
    // Beyond 2^20 * pi/2 whole turns are taken away in rounded steps: not
    // the true values, but at most 1 in size and the same everywhere.
    {2e6, 0xbfe4fb9c968b9380, 0x3fe82908d6766775, 0xbfebcaa1b890fc0c},
    {3.5e9, 0xbfecd02690558124, 0x3fdbd7c45c9f34fe, 0xc0008ebc1116db45},
    {1e22, 0x0000000000000000, 0x3ff0000000000000, 0x0000000000000000},
};

TEST(Trig, OneArgumentFunctionsGiveTheseBitsAtTheEdges) {
  for (const OneArgument& c : kOneArgument) {
    SCOPED_TRACE(testing::Message() << "x = " << c.x);
    EXPECT_EQ(Bits(trig::Sin(c.x)), c.sin);
    EXPECT_EQ(Bits(trig::Cos(c.x)), c.cos);
    EXPECT_EQ(Bits(trig::Tan(c.x)), c.tan);
  }
  for (double x : {kInf, -kInf, static_cast<double>(NAN)}) {
    EXPECT_TRUE(std::isnan(trig::Sin(x)));
    EXPECT_TRUE(std::isnan(trig::Cos(x)));
    EXPECT_TRUE(std::isnan(trig::Tan(x)));
  }
}

struct TwoArguments {
  double y, x;
  uint64_t atan2;
};

const TwoArguments kTwoArguments[] = {
    {0.0, 0.0, 0x0000000000000000},       {-0.0, 0.0, 0x8000000000000000},
    {0.0, -0.0, 0x400921fb54442d18},      {-0.0, -0.0, 0xc00921fb54442d18},
    {0.0, -1.0, 0x400921fb54442d18},      {-0.0, -1.0, 0xc00921fb54442d18},
    {1.0, 0.0, 0x3ff921fb54442d18},       {-1.0, -0.0, 0xbff921fb54442d18},
    {1.0, 1.0, 0x3fe921fb54442d18},       {1.0, -1.0, 0x4002d97c7f3321d2},
    {-1.0, -1.0, 0xc002d97c7f3321d2},     {kInf, kInf, 0x3fe921fb54442d18},
    {kInf, -kInf, 0x4002d97c7f3321d2},    {-kInf, -kInf, 0xc002d97c7f3321d2},
    {1.0, kInf, 0x0000000000000000},      {-1.0, kInf, 0x8000000000000000},
    {1.0, -kInf, 0x400921fb54442d18},     {-1.0, -kInf, 0xc00921fb54442d18},
    {kInf, 1.0, 0x3ff921fb54442d18},      {1e300, 1e-300, 0x3ff921fb54442d18},
    {1e-300, -1e300, 0x400921fb54442d18}, {1e-300, 1e300, 0x0000000000000000},
    {3.0, 4.0, 0x3fe4978fa3269ee1},       {-3.0, -4.0, 0xc003fc176b7a8560},
    {400.0, -0.5, 0x3ff9271a0c695b61},    {-2.5, 7.0, 0xbfd5f41aaf7686bc},
};

TEST(Trig, Atan2GivesTheseBitsAtTheEdges) {
  for (const TwoArguments& c : kTwoArguments) {
    SCOPED_TRACE(testing::Message() << "atan2(" << c.y << ", " << c.x << ")");
    EXPECT_EQ(Bits(trig::Atan2(c.y, c.x)), c.atan2);
  }
  EXPECT_TRUE(std::isnan(trig::Atan2(NAN, 1.0)));
  EXPECT_TRUE(std::isnan(trig::Atan2(1.0, NAN)));
}

// The error of `value` against the exact `reference`, in units of the last
// place of the reference rounded to double.
double UlpError(double value, long double reference) {
  const double rounded = static_cast<double>(reference);
  const double ulp = std::nextafter(std::fabs(rounded), kInf) - std::fabs(rounded);
  return static_cast<double>(std::fabs(static_cast<long double>(value) - reference) / ulp);
}

struct Range {
  const char* name;
  double limit;  // arguments in [-limit, limit)
};

// Where the game's angles live, a long way round, and the edge of the
// accurate range.
const Range kRanges[] = {{"a turn", 8.0}, {"far out", 20000.0}, {"the limit", 1.6e6}};

TEST(Trig, WithinOneUnitInTheLastPlaceOfTheTrueValue) {
  std::mt19937_64 random(20261214);
  for (const Range& range : kRanges) {
    SCOPED_TRACE(range.name);
    std::uniform_real_distribution<double> argument(-range.limit, range.limit);
    double worstSin = 0, worstCos = 0, worstTan = 0;
    for (int i = 0; i < 200000; ++i) {
      const double x = argument(random);
      const long double lx = x;
      worstSin = std::max(worstSin, UlpError(trig::Sin(x), sinl(lx)));
      worstCos = std::max(worstCos, UlpError(trig::Cos(x), cosl(lx)));
      worstTan = std::max(worstTan, UlpError(trig::Tan(x), tanl(lx)));
    }
    EXPECT_LE(worstSin, 1.0);
    EXPECT_LE(worstCos, 1.0);
    EXPECT_LE(worstTan, 1.0);
  }
  // atan2 over every quadrant and over sizes from 2^-40 to 2^40, where the
  // quotient's own rounding would cost a full unit without its correction.
  std::uniform_real_distribution<double> size(-40.0, 40.0);
  double worst = 0;
  for (int i = 0; i < 400000; ++i) {
    const double y = std::ldexp(1.0 + 0.5 * size(random) / 40.0, static_cast<int>(size(random))) *
                     (i % 2 ? -1 : 1);
    const double x = std::ldexp(1.0 + 0.5 * size(random) / 40.0, static_cast<int>(size(random))) *
                     (i % 4 < 2 ? -1 : 1);
    worst = std::max(worst, UlpError(trig::Atan2(y, x), atan2l(y, x)));
  }
  EXPECT_LE(worst, 1.0);
}

// Known answers: one block, the empty message, and a message whose padding
// spills into a second block.
TEST(Trig, Sha256GivesTheKnownAnswers) {
  const struct {
    std::string message;
    const char* hex;
  } cases[] = {
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        trig::Sha256Hex(reinterpret_cast<const unsigned char*>(c.message.data()), c.message.size()),
        c.hex)
        << '"' << c.message << '"';
  }
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The committed fingerprint is what every target must print: the Windows,
// ARM and browser builds compare their own `--trig-digest` with this file.
TEST(Trig, FingerprintMatchesTheCommittedOneInTheLibraryAndTheProgram) {
  const std::string expected = ReadFile(kDigestFile);
  ASSERT_FALSE(expected.empty()) << kDigestFile;
  EXPECT_EQ(trig::DigestReport(), expected);
  ScratchDir dir;
  const ProgramRun run = RunPelune({"--trig-digest"}, dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, expected);
}

}  // namespace
