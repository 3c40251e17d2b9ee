#include <cstdio>
#include <cstring>

#include "dialogue/dialogue.h"
#include "platform/platform.h"

namespace {

constexpr int kEndOfFile = -1;
// Records 0..97 take lines; the last record is kept for the end marker.
constexpr int kLineRecords = kDialogueLines - 1;
// "12345," does not fit: a number field is at most four digits and its comma.
constexpr int kNumberFieldBytes = 5;

int NextByte(int file) {
  const int c = platform::ReadDataChar(file);
  return c < 0 ? kEndOfFile : c & 0xFF;
}

// The name up to its comma. A "/" anywhere in it starts a comment line and
// the name starts again. False when the file ends first: a trailing comment
// or blank line gives no record.
bool ReadName(int file, char* name) {
  int length = 0;
  while (length < kNameBytes) {
    int c = NextByte(file);
    if (c == kEndOfFile) return false;
    if (c == '/') {
      do {
        c = NextByte(file);
        if (c == kEndOfFile) return false;
      } while (c != '\n');
      length = 0;
      continue;
    }
    if (c == ',') break;
    name[length++] = static_cast<char>(c);
  }
  name[length] = '\0';
  return true;
}

// One character, then one separator byte that nobody looks at.
int ReadDigitField(int file) {
  const int c = NextByte(file);
  NextByte(file);
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

int ParseDecimal(const char* s) {
  while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\v' || *s == '\f' || *s == '\r') ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  int value = 0;
  for (; *s >= '0' && *s <= '9'; ++s) value = value * 10 + (*s - '0');
  return negative ? -value : value;
}

int ReadNumberField(int file) {
  char digits[kNumberFieldBytes + 1] = {};
  int length = 0;
  for (int i = 0; i < kNumberFieldBytes; ++i) {
    const int c = NextByte(file);
    if (c == ',') break;
    digits[length++] = c == kEndOfFile ? '\0' : static_cast<char>(c);
  }
  digits[length] = '\0';
  return ParseDecimal(digits);
}

bool ReadRecord(int file, DialogueLine& record) {
  if (!ReadName(file, record.name)) return false;
  record.character1 = ReadDigitField(file);
  record.shown1 = ReadDigitField(file);
  record.speaking1 = ReadDigitField(file);
  record.expression1 = ReadDigitField(file);
  record.x1 = ReadNumberField(file);
  record.y1 = ReadNumberField(file);
  record.character2 = ReadDigitField(file);
  record.shown2 = ReadDigitField(file);
  record.speaking2 = ReadDigitField(file);
  record.expression2 = ReadDigitField(file);
  record.x2 = ReadNumberField(file);
  record.y2 = ReadNumberField(file);
  // Zeros after the text: an odd-length text's NUL sits at an odd offset,
  // and the two-byte reveal must find a zero at the next even one.
  std::memset(record.text, 0, sizeof record.text);
  if (platform::ReadDataLine(record.text, kTextKept + 1, file) < 0) record.text[0] = '\0';
  return true;
}

}  // namespace

void LoadDialogue(int a, int b) {
  char path[64];
  std::snprintf(path, sizeof path, "dat/csv/%d_%d.csv", a, b);
  const int file = platform::OpenDataFile(path);
  if (file <= 0) {
    platform::WriteLog("read error\n");
    return;
  }
  // Lines beyond the table are read and dropped, so an overlong script
  // still plays its first 98 lines and ends.
  static DialogueLine dropped;
  int n = 0;
  while (!platform::DataFileAtEnd(file)) {
    DialogueLine& record = n < kLineRecords ? DialogueLines[n] : dropped;
    if (!ReadRecord(file, record)) break;
    if (n < kLineRecords) ++n;
  }
  DialogueLines[n].text[0] = 'X';
  platform::CloseDataFile(file);
}

void ApplyDialogueLine() {
  const int line = LineIndex < 0 ? 0 : LineIndex >= kDialogueLines ? kDialogueLines - 1 : LineIndex;
  const DialogueLine& r = DialogueLines[line];
  // The first portrait always faces the second.
  Portraits[0] = {r.shown1, r.speaking1, 1, r.character1, r.expression1, r.x1, r.y1};
  Portraits[1] = {r.shown2, r.speaking2, 0, r.character2, r.expression2, r.x2, r.y2};
}
