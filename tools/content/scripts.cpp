/*
 * Converts dialogue scripts from a small text language into CSV files with one record per
 * displayed line. An unindented line is a command that changes a portrait or starts a speaker's
 * page, and an indented line continues that page. Each record is a snapshot of both portraits, the
 * speaker and the shown name, so a command affects only the records added after it. Pages end with
 * a "C" appended to their last record, which happens when the next speaker begins or the script
 * ends.
 */
#include "content/scripts.h"

#include <optional>
#include <sstream>
#include <stdexcept>

#include "content/families.h"
#include "content/text_source.h"

namespace content {

namespace {

struct Speaker {
  const char* id;
  const char* name;  // as shown in the box, UTF-8
  int character;     // the portrait table's character number
  int expressions;   // portraits that exist: expression 0..expressions-1
};

// The player has to stay first and keep character number 0: the builder takes entry 0 for the left
// place, and Command picks the side by that number. Entries are referred to by pointer, so a
// speaker's identity is its address here.
const Speaker kSpeakers[] = {
    {"pelune", "ペルネ", 0, 10},    {"pomi", "ポミ", 1, 9},     {"sarune", "サルネ", 2, 6},
    {"olvade", "オルヴァデ", 3, 4}, {"yumeli", "ユメリ", 4, 7}, {"zephine", "ゼフィーヌ", 5, 2},
};

// A null who means the place is empty.
struct Portrait {
  const Speaker* who = nullptr;
  int expression = 0;
};

[[noreturn]] void Fail(const std::string& name, int line, const std::string& what) {
  throw std::runtime_error(name + ":" + std::to_string(line) + ": " + what);
}

// Only ASCII blanks are removed, so full-width spaces survive and can indent the displayed text.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// In CP932, the bytes between these two ranges, 0xA1 to 0xDF, are single-byte half-width katakana.
bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Checks a converted line the way the two-byte reveal will walk it, and
// returns its width in full-width characters.
double CheckLine(const std::string& cp932, const std::string& name, int line) {
  double width = 0;
  for (size_t i = 0; i < cp932.size();) {
    const unsigned char b = static_cast<unsigned char>(cp932[i]);
    if (IsLeadByte(b)) {
      // "AB" before a full-width character passes, as that character starts at offset 2. A lone
      // "A" would put it at offset 1, across two reveal steps.
      if (i % 2 != 0) {
        Fail(name, line, "single-byte characters come in pairs, or the reveal splits the next one");
      }
      i += 2;
      width += 1;
    } else {
      // Only single-byte characters are compared. The second byte of a full-width character may
      // equal 'C' or 'X', but the two-byte step above has already passed over it.
      if (b == 'C' || b == 'X') {
        Fail(name, line, "\"C\" and \"X\" are the script's markers; write them full-width");
      }
      i += 1;
      width += 0.5;
    }
  }
  // The loop tests parity only where a full-width character starts, so a stray single byte at the
  // end is caught here.
  if (cp932.size() % 2 != 0) Fail(name, line, "an odd number of single-byte characters");
  return width;
}

const Speaker* FindSpeaker(const std::string& id) {
  for (const Speaker& s : kSpeakers) {
    if (id == s.id) return &s;
  }
  return nullptr;
}

// Holds the state of one pass over one script. Nothing is reset between calls to Build, so each
// script needs a new builder.
class ScriptBuilder {
 public:
  // The player is in every scene: she stands on the left from the start.
  explicit ScriptBuilder(const std::string& name) : name_(name) { left_.who = &kSpeakers[0]; }

  std::vector<ScriptRecord> Build(const std::string& utf8) {
    std::istringstream in(utf8);
    std::string raw;
    while (std::getline(in, raw)) {
      ++line_;
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      const std::string text = Trim(raw);
      if (text.empty() || text[0] == '#') continue;
      // Indentation is tested on raw because Trim has removed it from text. Comments are skipped
      // before this, so an indented '#' line is not taken as a continuation.
      if (raw[0] == ' ' || raw[0] == '\t') {
        if (pageLines_ == 0) Fail(name_, line_, "a continued line needs a page before it");
        AddLine(text);
      } else {
        Command(text);
      }
    }
    // No later speaker line closes the last page, so it is closed here, before the records are
    // returned.
    EndPage();
    if (records_.empty()) Fail(name_, line_, "a script says something");
    if (records_.size() > kScriptLinesMax) {
      Fail(name_, line_, std::to_string(records_.size()) + " lines: a script holds 98");
    }
    return records_;
  }

 private:
  void Command(const std::string& text) {
    std::istringstream words(text);
    std::string first;
    words >> first;
    if (first == "right" || first == "left") {
      std::string who;
      words >> who;
      // A portrait command adds no record and leaves the page open, so an indented line after it
      // continues the same page with the changed portrait.
      Portrait& p = first == "left" ? left_ : right_;
      if (who == "none") {
        p = Portrait{};
        return;
      }
      p.who = FindSpeaker(who);
      if (!p.who) Fail(name_, line_, "nobody called \"" + who + "\"");
      int expression = 0;
      if (words >> expression) Expression(*p.who, expression);
      p.expression = expression;
      return;
    }
    // SPEAKER EXPRESSION [SHOWN NAME]: text
    const size_t colon = text.find(':');
    if (colon == std::string::npos) Fail(name_, line_, "expected \"speaker expression: text\"");
    std::istringstream head(text.substr(0, colon));
    std::string id;
    // The -1 survives when nothing follows the id, as in "pomi: text", and so reveals a missing
    // number.
    int expression = -1;
    head >> id >> expression;
    const Speaker* who = FindSpeaker(id);
    if (!who) Fail(name_, line_, "nobody called \"" + id + "\"");
    if (expression < 0) Fail(name_, line_, "the speaker needs an expression number");
    Expression(*who, expression);
    std::string shown;
    std::getline(head, shown);
    shown = Trim(shown);
    if (!shown.empty() && (shown.front() != '[' || shown.back() != ']')) {
      Fail(name_, line_, "a shown name goes in brackets: [name]");
    }
    shown = shown.empty() ? who->name : shown.substr(1, shown.size() - 2);

    // The old page has to be closed before AddLine below, or the new line would count towards it
    // and the marker would end up in the wrong record.
    EndPage();
    // The player stands on the left, whoever she talks to on the right.
    Portrait& place = who->character == 0 ? left_ : right_;
    place.who = who;
    place.expression = expression;
    speaker_ = who;
    shownName_ = ToCp932(shown, name_ + ":" + std::to_string(line_));
    // The limit counts converted bytes, so it allows 24 full-width characters, or 49 single-byte
    // ones.
    if (shownName_.size() >= 50) Fail(name_, line_, "a name holds at most 49 bytes");
    if (shownName_.find(',') != std::string::npos || shownName_.find('/') != std::string::npos) {
      Fail(name_, line_, "a name holds no \",\" or \"/\"");
    }
    AddLine(Trim(text.substr(colon + 1)));
  }

  void Expression(const Speaker& who, int expression) const {
    if (expression < 0 || expression >= who.expressions) {
      Fail(name_, line_,
           std::string(who.id) + " has portraits 0.." + std::to_string(who.expressions - 1));
    }
  }

  void AddLine(const std::string& utf8) {
    if (utf8.empty()) Fail(name_, line_, "an empty line");
    if (++pageLines_ > kPageLinesMax) {
      Fail(name_, line_, "a page holds four lines; the fifth is drawn below the screen");
    }
    const std::string where = name_ + ":" + std::to_string(line_);
    const std::string text = ToCp932(utf8, where);
    if (CheckLine(text, name_, line_) > kLineWidthMax) {
      Fail(name_, line_, "wider than the text box (32 full-width characters)");
    }
    ScriptRecord r{};
    r.name = shownName_;
    // An empty place writes character 0, which is also the player's number; only the shown column
    // tells them apart.
    r.character1 = left_.who ? left_.who->character : 0;
    r.shown1 = left_.who ? 1 : 0;
    r.speaking1 = left_.who && left_.who == speaker_ ? 1 : 0;
    r.expression1 = left_.expression;
    r.x1 = kPortraitLeftX;
    r.y1 = kPortraitY;
    r.character2 = right_.who ? right_.who->character : 0;
    r.shown2 = right_.who ? 1 : 0;
    // If a command has removed or replaced the speaker's portrait, neither side is marked as
    // speaking.
    r.speaking2 = right_.who && right_.who == speaker_ ? 1 : 0;
    r.expression2 = right_.expression;
    r.x2 = kPortraitRightX;
    r.y2 = kPortraitY;
    r.text = text;
    records_.push_back(r);
  }

  void EndPage() {
    // An open page has at least one record, so back() is valid. Adding the marker after CheckLine
    // keeps it out of the width and the ban on "C", and as the checked text has an even length, it
    // starts on a pair boundary.
    if (pageLines_ > 0) records_.back().text += "C";
    pageLines_ = 0;
  }

  std::string name_;
  int line_ = 0;
  Portrait left_, right_;
  const Speaker* speaker_ = nullptr;
  std::string shownName_;
  int pageLines_ = 0;
  std::vector<ScriptRecord> records_;
};

}  // namespace

std::vector<ScriptRecord> BuildScript(const std::string& utf8, const std::string& name) {
  return ScriptBuilder(name).Build(utf8);
}

// There is no header row, and the text is the last column.
std::string ScriptFile(const std::vector<ScriptRecord>& records) {
  std::string out;
  for (const ScriptRecord& r : records) {
    out += r.name + "," + std::to_string(r.character1) + "," + std::to_string(r.shown1) + "," +
           std::to_string(r.speaking1) + "," + std::to_string(r.expression1) + "," +
           std::to_string(r.x1) + "," + std::to_string(r.y1) + "," + std::to_string(r.character2) +
           "," + std::to_string(r.shown2) + "," + std::to_string(r.speaking2) + "," +
           std::to_string(r.expression2) + "," + std::to_string(r.x2) + "," + std::to_string(r.y2) +
           "," + r.text + "\n";
  }
  return out;
}

void WriteScripts(Output& out) {
  const char* const kScripts[] = {"0_0", "0_1", "0_2", "0_3", "1_1", "1_2", "1_3", "2_1", "2_2",
                                  "2_3", "3_1", "3_2", "3_3", "4_1", "4_2", "4_3", "4_4"};
  // The id names both source and output. Scripts are converted one by one, so a bad one throws
  // after those before it have been passed to out.
  for (const char* id : kScripts) {
    const std::string source = std::string("scripts/") + id + ".txt";
    out.Text(std::string("dat/csv/") + id + ".csv",
             ScriptFile(BuildScript(ReadSourceFile(source), source)));
  }
}

}  // namespace content
