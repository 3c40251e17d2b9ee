/*
 * Checks reading data files through integer handles, on real files written into a scratch folder.
 * A test writes a file, opens it by its bare name, reads it by bytes or by lines until the end is
 * reported, and closes it. The line test takes its content, buffer size and expected lines from a
 * table; the later tests cover failed opens, handles that are not open, and two files read in
 * turn.
 */
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform_fixture.h"

namespace {

using platform_test::ScratchDirTest;

class DataFileTest : public ScratchDirTest {};

TEST_F(DataFileTest, ReadsEveryByteThenReportsTheEnd) {
  // The length is given because the content starts with a NUL, which would otherwise end the
  // string at once and leave an empty file.
  const std::string bytes("\x00\x41\xFF\x0D\x0A\x80", 6);
  WriteFile("bytes.bin", bytes);
  int file = platform::OpenDataFile("bytes.bin");
  ASSERT_GT(file, 0);
  for (unsigned char expected : bytes) {
    EXPECT_EQ(platform::DataFileAtEnd(file), 0);
    EXPECT_EQ(platform::ReadDataChar(file), static_cast<int>(expected));
  }
  EXPECT_NE(platform::DataFileAtEnd(file), 0);
  EXPECT_EQ(platform::ReadDataChar(file), -1);
  // A caller that keeps only the low byte sees the end as 255, just like a real 0xFF byte; only
  // the full int tells them apart.
  EXPECT_EQ(platform::ReadDataChar(file) & 0xFF, 0xFF);
  EXPECT_EQ(platform::CloseDataFile(file), 0);
}

struct LineCase {
  const char* name;
  std::string content;
  // Buffer size handed to the reader, terminator included: with 8, a longer line comes back as 7
  // characters.
  int size;
  std::vector<std::string> lines;
};

class DataFileLines : public ScratchDirTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(DataFileLines, SplitsLinesAndStopsAtTheEnd) {
  const LineCase& c = GetParam();
  WriteFile("lines.txt", c.content);
  int file = platform::OpenDataFile("lines.txt");
  ASSERT_GT(file, 0);
  std::vector<char> buffer(static_cast<size_t>(c.size) + 8, 'x');
  for (const std::string& expected : c.lines) {
    ASSERT_EQ(platform::DataFileAtEnd(file), 0) << "before " << expected;
    int got = platform::ReadDataLine(buffer.data(), c.size, file);
    EXPECT_EQ(std::string(buffer.data()), expected);
    // The length leaves out the line break and the terminator, so an empty line gives 0 and stays
    // distinct from the -1 at the end.
    EXPECT_EQ(got, static_cast<int>(expected.size()));
    // Nothing is written past the end of the buffer the caller gave.
    EXPECT_EQ(buffer[static_cast<size_t>(c.size)], 'x');
  }
  EXPECT_NE(platform::DataFileAtEnd(file), 0);
  EXPECT_EQ(platform::ReadDataLine(buffer.data(), c.size, file), -1);
  EXPECT_EQ(buffer[0], '\0');
  platform::CloseDataFile(file);
}

// In CutRightBeforeTheCr the 7 characters and the terminator fill the buffer exactly, and the CR
// LF still waiting must be consumed, or the next read would give an empty line instead of "h".
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileLines,
    ::testing::Values(
        LineCase{"CrLf", "first\r\nsecond\r\n\r\nlast\r\n", 64, {"first", "second", "", "last"}},
        LineCase{"LfAndNoFinalNewline", "one\ntwo", 64, {"one", "two"}},
        LineCase{"LoneCrStaysInTheLine", "a\rb\r\nc\r", 64, {"a\rb", "c\r"}},
        LineCase{
            "LongLineCutAndRestSkipped", "0123456789ABCDEF\r\nnext\r\n", 8, {"0123456", "next"}},
        LineCase{"CutRightBeforeTheCr", "abcdefg\r\nh\r\n", 8, {"abcdefg", "h"}},
        LineCase{"ShiftJisBytesKept", "\x82\xA0\x82\xA2\r\n", 64, {"\x82\xA0\x82\xA2"}},
        LineCase{"EmptyFile", "", 64, {}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST_F(DataFileTest, MissingFileAndBadHandlesFailQuietly) {
  EXPECT_EQ(platform::OpenDataFile("no such file.txt"), 0);
  char buffer[16] = "unchanged";
  // 0 is also what a failed open returns, so reading on without checking it must look like the end
  // of a file.
  for (int handle : {0, -1, 999}) {
    EXPECT_EQ(platform::ReadDataChar(handle), -1);
    EXPECT_EQ(platform::ReadDataLine(buffer, sizeof buffer, handle), -1);
    EXPECT_NE(platform::DataFileAtEnd(handle), 0);
    EXPECT_EQ(platform::CloseDataFile(handle), -1);
  }
}

TEST_F(DataFileTest, ClosedHandleNoLongerReads) {
  WriteFile("a.txt", "abc");
  int file = platform::OpenDataFile("a.txt");
  ASSERT_GT(file, 0);
  EXPECT_EQ(platform::CloseDataFile(file), 0);
  EXPECT_EQ(platform::ReadDataChar(file), -1);
  EXPECT_EQ(platform::CloseDataFile(file), -1);
}

TEST_F(DataFileTest, SeveralFilesReadIndependently) {
  WriteFile("a.txt", "ab");
  WriteFile("b.txt", "xy");
  int a = platform::OpenDataFile("a.txt");
  int b = platform::OpenDataFile("b.txt");
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(platform::ReadDataChar(a), 'a');
  EXPECT_EQ(platform::ReadDataChar(b), 'x');
  EXPECT_EQ(platform::ReadDataChar(a), 'b');
  EXPECT_EQ(platform::ReadDataChar(b), 'y');
  platform::CloseDataFile(a);
  platform::CloseDataFile(b);
}

}  // namespace
