// A dialogue script as LoadDialogue reads it, and as the text box will show
// it: one-byte portrait fields, portraits that exist and stay on the screen,
// whole two-byte characters, pages of at most four lines that end with "C",
// lines that fit the box, and no "X" that ends the script early.
#include <cstdio>
#include <string>
#include <vector>

#include "content_check/content_check.h"
#include "content_check/content_check_internal.h"
#include "dialogue/dialogue.h"

namespace {

using content_check::IsCp932Lead;
using content_check::IsCp932Trail;

constexpr int kCharacters = 6;
// Portraits that exist, per character (the portrait table's expressions).
constexpr int kExpressions[kCharacters] = {10, 9, 6, 4, 7, 2};
// The text starts at x 50 and the box ends at 600.
constexpr int kTextWidth = 550;
constexpr int kPageLinesShown = 4;
// Portraits are 260 x 280; at least three quarters of one stays on screen.
constexpr int kPortraitWidth = 260, kPortraitHeight = 280;
constexpr int kScreenWidth = 640, kScreenHeight = 480;

// What the bytes of one record looked like before the reader turned them
// into fields.
struct RawRecord {
  // Line where the name starts, taken again after each comment line, so a report points at the
  // record and not at the comments above it.
  int line = 0;
  bool nameUnended = false;         // 50 bytes without a comma
  std::vector<std::string> faults;  // field-layout problems
};

// Walks the file by LoadDialogue's rules, noting where each record starts
// and which fields are out of place.
std::vector<RawRecord> LocateRecords(const std::string& bytes) {
  std::vector<RawRecord> records;
  size_t pos = 0;
  int line = 1;
  // Hands out one byte at a time, or -1 at the end. The line count goes up once the LF is
  // consumed, so `line` names the line of the next byte.
  auto next = [&]() -> int {
    if (pos >= bytes.size()) return -1;
    const int c = static_cast<unsigned char>(bytes[pos++]);
    if (c == '\n') ++line;
    return c;
  };
  while (pos < bytes.size()) {
    RawRecord r;
    // The name, with comment lines before it.
    int length = 0;
    bool ended = false, endOfFile = false;
    r.line = line;
    // Only a comma ends the name early. A line feed counts as a name byte like any other, so a
    // name without its comma runs on into the next line until kNameBytes are taken.
    while (length < kNameBytes) {
      int c = next();
      if (c < 0) {
        endOfFile = true;
        break;
      }
      // A slash anywhere in the name, not just at the line's start, drops what was read so far and
      // starts the name again on the next line.
      if (c == '/') {
        do c = next();
        while (c >= 0 && c != '\n');
        if (c < 0) {
          endOfFile = true;
          break;
        }
        length = 0;
        r.line = line;
        continue;
      }
      if (c == ',') {
        ended = true;
        break;
      }
      ++length;
    }
    // Bytes that run out inside a name make no record, so blank or comment lines at the end of the
    // file are not counted.
    if (endOfFile) break;
    r.nameUnended = !ended;
    const char* const digitNames[] = {"character", "shown", "speaking", "expression"};
    // Takes four fields of one byte and a comma each. A non-digit is noted and the walk goes on,
    // but a wrong separator stops it: in "12," the "2" stands where the comma belongs, and all
    // later fields are off by one.
    auto digits = [&](int portrait) {
      for (const char* field : digitNames) {
        const int c = next();
        const int separator = next();
        const std::string name = std::string("portrait ") + char('0' + portrait) + " " + field;
        if (c < '0' || c > '9') {
          r.faults.push_back(name + " is not a single digit: it reads as 0");
        }
        if (separator != ',') {
          r.faults.push_back(name +
                             " is not one character and a comma: every field after it shifts");
          return false;
        }
      }
      return true;
    };
    auto number = [&](int portrait, const char* field) {
      int read = 0;
      // The comma must be among five bytes: "1234," passes, "12345," stops at the "5". An empty
      // field passes too, as only the length is judged here.
      for (; read < 5; ++read) {
        const int c = next();
        if (c == ',') return true;
        if (c == '\n' || c < 0) break;
      }
      r.faults.push_back(std::string("portrait ") + char('0' + portrait) + " " + field +
                         " is not a number of at most four characters and a comma: every field "
                         "after it shifts");
      return false;
    };
    const int recordLine = line;
    // Fields in file order. The chain stops at the first one that shifts the rest, so one slip is
    // not reported again for every field behind it.
    if (digits(1) && number(1, "x") && number(1, "y") && digits(2) && number(2, "x"))
      number(2, "y");
    // The line count moves here only if a field swallowed a line feed, since the text has not been
    // read yet.
    if (line != recordLine) {
      r.faults.push_back("its fields run over the line's end: the next line is read into them");
    }
    // The text: the rest of the line.
    int c;
    // The end of the file closes the text as well, so a last line without a line feed is still a
    // record.
    do c = next();
    while (c >= 0 && c != '\n');
    records.push_back(r);
  }
  return records;
}

// Stands in when the caller gives no measuring function: 15 px for a two-byte character, 8 for a
// single byte. 36 two-byte characters make 540 and fit the 550 box, 37 make 555 and do not. A lead
// byte right before the terminator counts as single, which keeps the pointer from stepping past
// the end.
int EstimateWidth(const char* cp932) {
  int width = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(cp932); *p;) {
    if (IsCp932Lead(*p) && p[1] != 0) {
      width += 15;
      p += 2;
    } else {
      width += 8;
      ++p;
    }
  }
  return width;
}

}  // namespace

// Sets two readings of one file side by side: LocateRecords gives the line numbers and layout
// faults, LoadDialogue the values the game will use. Record r of the first must be row r of
// DialogueLines. The global table is overwritten and keeps this script afterwards.
void CheckScriptFile(int a, int b, ContentReport& report, TextWidth textWidth) {
  char pathBuffer[64];
  std::snprintf(pathBuffer, sizeof pathBuffer, "dat/csv/%d_%d.csv", a, b);
  const std::string path = pathBuffer;
  const auto bytes = content_check::ReadWholeFile(path);
  if (!bytes) {
    report.Add(path, 0, "missing: the scene plays the script before it again");
    return;
  }
  const std::vector<RawRecord> raw = LocateRecords(*bytes);
  for (DialogueLine& d : DialogueLines) d = DialogueLine{};
  LoadDialogue(a, b);
  int records = 0;
  while (records < kDialogueLines - 1 && DialogueLines[records].text[0] != 'X') ++records;
  if (raw.empty()) {
    report.Add(path, 0, "holds no lines: the scene ends at once");
    return;
  }
  // The first dropped record sits at index kDialogueLines - 1, and the size test guarantees that
  // it exists.
  if (raw.size() > size_t(kDialogueLines - 1)) {
    report.Add(path, raw[kDialogueLines - 1].line,
               "a script holds 98 lines: this one and those after it are dropped");
  }
  int pageLines = 0;
  const int count = std::min<int>(int(raw.size()), kDialogueLines - 1);
  for (int r = 0; r < count; ++r) {
    const RawRecord& rr = raw[size_t(r)];
    const DialogueLine& d = DialogueLines[r];
    const int line = rr.line;
    if (r >= records) {
      report.Add(path, line, "its text begins with \"X\", the end marker: the script ends here");
      break;
    }
    if (rr.nameUnended)
      report.Add(path, line,
                 "the name runs 50 bytes without a comma: it is cut and the fields shift");
    for (const std::string& fault : rr.faults) report.Add(path, line, fault);
    // Portraits.
    const int portraits[2][5] = {{d.character1, d.shown1, d.expression1, d.x1, d.y1},
                                 {d.character2, d.shown2, d.expression2, d.x2, d.y2}};
    for (int p = 0; p < 2; ++p) {
      const auto& q = portraits[p];
      // q holds character, shown, expression, x, y in that order; a portrait that is not shown may
      // hold anything.
      if (q[1] != 1) continue;
      const std::string which = p == 0 ? "the first portrait" : "the second portrait";
      // The character is tested first, which keeps kExpressions from being read past its six
      // entries. Character 5 has two expressions, so expression 2 is reported.
      if (q[0] >= kCharacters || q[2] >= kExpressions[q[0]]) {
        report.Add(path, line,
                   which + " (character " + std::to_string(q[0]) + ", expression " +
                       std::to_string(q[2]) + ") has no picture: nothing is drawn");
      }
      // x and y name the portrait's centre. With these limits x may run from 65 to 575 and y from
      // 140 to 480.
      const int left = q[3] - kPortraitWidth / 2, top = q[4] - kPortraitHeight / 2;
      if (top < 0 || left < -kPortraitWidth / 4 ||
          left + kPortraitWidth > kScreenWidth + kPortraitWidth / 4 || q[4] > kScreenHeight) {
        report.Add(path, line,
                   which + " centred at (" + std::to_string(q[3]) + ", " + std::to_string(q[4]) +
                       ") is cut off by the screen's edge");
      }
    }
    // The text, two bytes at a time as the reveal takes it.
    const unsigned char* t = reinterpret_cast<const unsigned char*>(d.text);
    bool pageEnd = false;
    std::string shown;
    for (int i = 0; t[i] != 0;) {
      // The marker counts only at an even byte: in "abC" it ends the page, in "aC" it is shown as
      // a letter. Two-byte characters are stepped over whole, so a second byte equal to "C" is
      // never taken for it.
      if (i % 2 == 0 && t[i] == 'C') {
        pageEnd = true;
        if (t[i + 1] != 0)
          report.Add(path, line, "text after the page's end marker \"C\" is never shown");
        break;
      }
      if (IsCp932Lead(t[i])) {
        if (i % 2 != 0) {
          report.Add(path, line,
                     "a two-byte character starts at an odd byte: single-byte characters come in "
                     "pairs, or the reveal splits characters and may read a \"C\" that is none");
          break;
        }
        if (!IsCp932Trail(t[i + 1])) {
          report.Add(path, line, "is not code page 932 text: a lead byte without its second byte");
          break;
        }
        shown += char(t[i]);
        shown += char(t[i + 1]);
        i += 2;
      } else {
        // Printable ASCII, or the half-width katakana range A1..DF.
        const bool single = (t[i] >= 0x20 && t[i] < 0x7F) || (t[i] >= 0xA1 && t[i] <= 0xDF);
        if (!single) {
          report.Add(path, line,
                     "byte " + std::to_string(int(t[i])) + " is not code page 932 text");
          break;
        }
        shown += char(t[i]);
        ++i;
      }
    }
    const int width = textWidth ? textWidth(shown.c_str()) : EstimateWidth(shown.c_str());
    if (width > kTextWidth) {
      report.Add(
          path, line,
          "is " + std::to_string(width) + " px wide: the text box holds 550 at the dialogue font");
    }
    ++pageLines;
    // Equality rather than "more than" reports a page once, at its fifth line, however many
    // follow.
    if (pageLines == kPageLinesShown + 1) {
      report.Add(path, line, "a page's fifth line is drawn below the screen");
    }
    if (pageEnd) pageLines = 0;
    if (r == count - 1 && !pageEnd) {
      report.Add(path, line, "the last page does not end with \"C\": it is never waited on");
    }
  }
}
