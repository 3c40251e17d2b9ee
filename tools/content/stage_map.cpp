#include "content/stage_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <sstream>
#include <stdexcept>

#include "content/text_source.h"

namespace content {

namespace {

constexpr int kPitDepth = 1700;      // pit faces reach below the point where a fall kills (1640)
constexpr int kEdgeWallTop = -1000;  // the world's edge walls stand far above any jump
constexpr int kBoundaryColumns = 5;  // flat ground on both sides of every section boundary
constexpr int kBossX = 20400;
constexpr int kBossApproachX = 19880;
constexpr int kEntryOffset = 320;
constexpr int kCameraTop = 240,
              kCameraBottom = 1200;  // where a full-height section's camera follows
constexpr int kStandHeight = 45;     // player centre above the floor line when standing
constexpr int kBesideReach = 40;     // ground beside a higher floor to jump up from

struct EnemyKind {
  const char* name;
  int type;
  int width, height;
  bool floats;
};

// Each behaviour has the picture that suits it: the imp drifts, the lantern
// stands guard and shoots, the fairy stalks, the fuzzball hops, the frog leaps.
// Walkers' boxes are 84 high so that their feet, drawn near the bottom of the
// 96-pixel cell, rest in the grass where the box stands.
const EnemyKind kEnemyKinds[] = {
    {"drifter", 0, 56, 56, true}, {"turret", 1, 56, 56, true},  {"stalker", 2, 52, 56, true},
    {"hopper", 3, 48, 84, false}, {"leaper", 4, 60, 84, false},
};

struct Column {
  bool ground = false;
  int tileRow = 0;
  char tile = '.';
  int yStart = 0, yEnd = 0;  // the floor line's height at the column's left and right edge
  int pillarTop = -1;        // tile row of a pillar's top, -1 without one
  bool gate = false;         // the pillar is the arena's gate, reaching the sky
  bool sunk = false;
};

struct Block {
  int column, row, count;
  bool solid;
  int line;
};

struct Pillar {
  int column, top;
  int line;
  bool gate = false;
};

struct PendingEnemy {
  const EnemyKind* kind;
  double column;  // absolute, in tile columns
  int hitPoints;
  int lift;
  std::optional<int> startFrame;
  bool high;  // on the highest floor at its column, not the lowest
  int line;
};

struct PendingSection {
  int column;
  std::optional<int> startY;
  std::vector<PendingEnemy> enemies;
  int line;
};

struct Floor {
  double x1, y1, x2, y2;
  double At(double x) const { return y1 + (y2 - y1) * (x - x1) / (x2 - x1); }
};

class Builder {
 public:
  Builder(const std::string& name, const JumpLimits& limits) : name_(name), limits_(limits) {}

  StageMap Build(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
      ++line_;
      std::vector<std::string> words = Words(raw);
      if (!words.empty()) Command(words);
    }
    Finish();
    return map_;
  }

 private:
  [[noreturn]] void Fail(const std::string& what, int line = -1) const {
    throw std::runtime_error(name_ + ":" + std::to_string(line < 0 ? line_ : line) + ": " + what);
  }

  static std::vector<std::string> Words(const std::string& raw) {
    std::string text = raw.substr(0, raw.find('#'));
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
  }

  int Integer(const std::string& word) const {
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0') Fail("\"" + word + "\" is not a whole number");
    return static_cast<int>(v);
  }

  double Decimal(const std::string& word) const {
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0') Fail("\"" + word + "\" is not a number");
    return v;
  }

  // "key=value" options after the positional words.
  std::map<std::string, int> Options(const std::vector<std::string>& words, size_t from,
                                     std::vector<std::string>& flags) const {
    std::map<std::string, int> options;
    for (size_t i = from; i < words.size(); ++i) {
      size_t eq = words[i].find('=');
      if (eq == std::string::npos) {
        flags.push_back(words[i]);
      } else {
        options[words[i].substr(0, eq)] = Integer(words[i].substr(eq + 1));
      }
    }
    return options;
  }

  void Need(const std::vector<std::string>& words, size_t count, const char* usage) const {
    if (words.size() < count) Fail(std::string("expected: ") + usage);
  }

  PendingSection& CurrentSection() {
    if (sections_.empty()) Fail("needs a \"section\" first");
    return sections_.back();
  }

  int SectionColumn(const std::string& word) { return CurrentSection().column + Integer(word); }

  void NeedGround() const {
    if (!started_) Fail("needs \"ground ROW\" first");
    if (sunk_) Fail("nothing may follow sunk ground: it ends the stage");
  }

  Column& Next() {
    if (cursor_ >= kStageColumns) Fail("the ground runs past column 255");
    return columns_[cursor_++];
  }

  void Slope(const char* shape, int direction) {
    NeedGround();
    std::string s = shape;
    if (s != "gentle" && s != "shallow") Fail("a slope is \"gentle\" or \"shallow\"");
    const bool gentle = s == "gentle";
    // Tile letters of the pieces, left to right (docs/content.md).
    const char* letters = direction < 0 ? (gentle ? "EK" : "CDLM") : (gentle ? "NH" : "FGOP");
    const int pieces = gentle ? 2 : 4;
    const int tileRow = direction < 0 ? row_ - 1 : row_;
    const int step = kTile / pieces;
    int y = row_ * kTile;
    for (int i = 0; i < pieces; ++i) {
      Column& c = Next();
      c.ground = true;
      c.tileRow = tileRow;
      c.tile = letters[i];
      c.yStart = y;
      y += direction * step;
      c.yEnd = y;
    }
    row_ += direction;
  }

  void Command(const std::vector<std::string>& w) {
    const std::string& op = w[0];
    std::vector<std::string> flags;
    if (op == "stage") {
      Need(w, 2, "stage N");
      map_.number = Integer(w[1]);
      if (map_.number < 1 || map_.number > 4) Fail("stages are numbered 1..4");
    } else if (op == "title") {
      map_.title = w.size() > 1 ? w[1] : "";
      for (size_t i = 2; i < w.size(); ++i) map_.title += " " + w[i];
    } else if (op == "boss") {
      Need(w, 2, "boss Y");
      map_.bossFloorY = Integer(w[1]);
      bossLine_ = line_;
    } else if (op == "ground") {
      Need(w, 2, "ground ROW");
      if (started_) Fail("the ground starts once");
      started_ = true;
      row_ = Integer(w[1]);
    } else if (op == "section") {
      auto options = Options(w, 1, flags);
      PendingSection s{cursor_, std::nullopt, {}, line_};
      if (options.count("start")) s.startY = options["start"];
      sections_.push_back(s);
    } else if (op == "flat") {
      Need(w, 2, "flat N [sink=PX]");
      NeedGround();
      auto options = Options(w, 2, flags);
      const int sink = options.count("sink") ? options["sink"] : 0;
      if (sink < 0 || sink > 10) Fail("sink keeps the line inside the grass band: 0..10 px");
      const int n = Integer(w[1]);
      if (n < 1) Fail("flat needs at least one column");
      const int top = row_ * kTile;
      for (int i = 0; i < n; ++i) {
        Column& c = Next();
        c.ground = true;
        c.tileRow = row_;
        c.tile = 'A';
        // The sink's first column slopes down into the grass so that nothing
        // walking along meets a step without a wall.
        c.yStart = i == 0 ? top : top + sink;
        c.yEnd = top + sink;
        c.sunk = sink > 0;
      }
      sunk_ = sink > 0;
    } else if (op == "rise" || op == "fall") {
      Need(w, 2, "rise|fall gentle|shallow [COUNT]");
      const int count = w.size() > 2 ? Integer(w[2]) : 1;
      for (int i = 0; i < count; ++i) Slope(w[1].c_str(), op == "rise" ? -1 : 1);
    } else if (op == "step") {
      Need(w, 2, "step ROW");
      NeedGround();
      row_ = Integer(w[1]);
    } else if (op == "pit") {
      Need(w, 2, "pit N [ROW]");
      NeedGround();
      const int n = Integer(w[1]);
      if (n < 1) Fail("a pit is at least one column wide");
      for (int i = 0; i < n; ++i) Next().ground = false;
      if (w.size() > 2) row_ = Integer(w[2]);
    } else if (op == "block") {
      Need(w, 3, "block COL ROW [COUNT] [solid]");
      CurrentSection();
      const int count = w.size() > 3 && w[3] != "solid" ? Integer(w[3]) : 1;
      const bool solid = std::find(w.begin() + 3, w.end(), "solid") != w.end();
      blocks_.push_back({SectionColumn(w[1]), Integer(w[2]), count, solid, line_});
    } else if (op == "pillar") {
      Need(w, 3, "pillar COL ROW");
      CurrentSection();
      pillars_.push_back({SectionColumn(w[1]), Integer(w[2]), line_});
    } else if (op == "gate") {
      Need(w, 2, "gate COL");
      CurrentSection();
      pillars_.push_back({SectionColumn(w[1]), 0, line_, true});
    } else {
      for (const EnemyKind& kind : kEnemyKinds) {
        if (op != kind.name) continue;
        Need(w, 2, "ENEMY COL [hp=N] [lift=PX] [frame=N]");
        PendingSection& s = CurrentSection();
        auto options = Options(w, 2, flags);
        PendingEnemy e{
            &kind, s.column + Decimal(w[1]), 0, kind.floats ? 50 : 0, std::nullopt, false, line_};
        if (!options.count("hp")) Fail("an enemy needs its hit points: hp=N");
        e.hitPoints = options["hp"];
        if (options.count("lift")) e.lift = options["lift"];
        if (options.count("frame")) e.startFrame = options["frame"];
        for (const std::string& flag : flags) {
          if (flag != "high") Fail("unexpected \"" + flag + "\"");
          e.high = true;
        }
        s.enemies.push_back(e);
        return;
      }
      Fail("unknown command \"" + op + "\"");
    }
    if (!flags.empty() && op != "block") Fail("unexpected \"" + flags[0] + "\"");
  }

  // ------------------------------------------------------------ building

  void AddLine(int x1, int y1, int x2, int y2) { map_.lines.push_back({x1, y1, x2, y2}); }

  void AddWall(int x, int yTop, int yBottom) {
    // Drawn top to bottom: a wall blocks from both sides either way.
    if (yTop != yBottom) AddLine(x, std::min(yTop, yBottom), x, std::max(yTop, yBottom));
  }

  // The ground's floor pieces column by column, joined where they continue
  // in one straight line, with a wall wherever the ground breaks.
  void BuildGround() {
    struct Piece {
      int x1, y1, x2, y2;
    };
    std::optional<Piece> run;
    auto flush = [&] {
      if (run) {
        AddLine(run->x1, run->y1, run->x2, run->y2);
        floors_.push_back({double(run->x1), double(run->y1), double(run->x2), double(run->y2)});
      }
      run.reset();
    };
    for (int c = 0; c < kStageColumns; ++c) {
      const Column& col = columns_[c];
      const int x = c * kTile;
      if (c > 0) {
        const Column& prev = columns_[c - 1];
        if (prev.ground && col.ground && prev.yEnd != col.yStart) {
          flush();
          AddWall(x, prev.yEnd, col.yStart);
        } else if (prev.ground && !col.ground) {
          flush();
          AddWall(x, prev.yEnd, kPitDepth);
        } else if (!prev.ground && col.ground) {
          AddWall(x, col.yStart, kPitDepth);
        }
      }
      if (!col.ground) continue;
      if (col.pillarTop >= 0) {
        // The pillar's top is the floor here; its faces stop whoever walks
        // into it.
        flush();
        if (col.gate) {
          AddWall(x, kEdgeWallTop, col.yStart);
          AddWall(x + kTile, kEdgeWallTop, col.yEnd);
          continue;
        }
        const int top = col.pillarTop * kTile;
        AddWall(x, top, col.yStart);
        AddLine(x, top, x + kTile, top);
        floors_.push_back({double(x), double(top), double(x + kTile), double(top)});
        AddWall(x + kTile, top, col.yEnd);
        continue;
      }
      Piece p{x, col.yStart, x + kTile, col.yEnd};
      if (run && run->x2 == p.x1 && run->y2 == p.y1 &&
          (run->y2 - run->y1) * (p.x2 - p.x1) == (p.y2 - p.y1) * (run->x2 - run->x1)) {
        run->x2 = p.x2;
        run->y2 = p.y2;
      } else {
        flush();
        run = p;
      }
    }
    flush();
  }

  void DrawGroundTiles() {
    for (int c = 0; c < kStageColumns; ++c) {
      const Column& col = columns_[c];
      if (!col.ground) continue;
      if (col.tileRow < 0 || col.tileRow >= kStageRows) {
        Fail("the ground at column " + std::to_string(c) + " leaves the 18 drawn rows", lastLine_);
      }
      map_.tiles[col.tileRow][c] = col.tile;
      for (int r = col.tileRow + 1; r < kStageRows; ++r) map_.tiles[r][c] = 'B';
      if (col.pillarTop >= 0) {
        for (int r = col.pillarTop; r < col.tileRow; ++r) map_.tiles[r][c] = 'I';
      }
    }
  }

  void PlacePillars() {
    for (const Pillar& p : pillars_) {
      const int last = sections_.back().column;
      if (p.gate && (p.column < last || p.column >= last + kEntryOffset / kTile - 1)) {
        Fail("the gate stands in the last section, left of where the player enters", p.line);
      }
      if (p.column < 1 || p.column >= kStageColumns - 1)
        Fail("a pillar stands inside the world", p.line);
      Column& col = columns_[p.column];
      const Column& left = columns_[p.column - 1];
      const Column& right = columns_[p.column + 1];
      if (!col.ground || col.tile != 'A' || col.sunk || !left.ground || !right.ground ||
          left.yEnd != col.yStart || right.yStart != col.yEnd) {
        Fail("a pillar stands on flat ground with ground on both sides", p.line);
      }
      if (!p.gate && (p.top >= col.tileRow || p.top < 3)) {
        Fail("a pillar's top is above its ground, at row 3 or lower", p.line);
      }
      if (col.pillarTop >= 0) Fail("two pillars in one column", p.line);
      col.pillarTop = p.top;
      col.gate = p.gate;
    }
  }

  void PlaceBlocks() {
    for (const Block& b : blocks_) {
      if (b.count < 1 || b.column < 0 || b.column + b.count > kStageColumns) {
        Fail("the blocks lie outside the world", b.line);
      }
      if (b.row < 3 || b.row >= kStageRows) Fail("blocks sit in rows 3..17", b.line);
      const int top = b.row * kTile;
      for (int c = b.column; c < b.column + b.count; ++c) {
        const Column& col = columns_[c];
        if (map_.tiles[b.row][c] != '.') Fail("a block overlaps something drawn", b.line);
        // One clear row below a block, so that the player passes under it.
        if (col.ground && top + 2 * kTile > std::min(col.yStart, col.yEnd)) {
          Fail("a block needs a clear row between it and the ground", b.line);
        }
        if (col.pillarTop >= 0 && top + 2 * kTile > col.pillarTop * kTile) {
          Fail("a block needs a clear row above a pillar", b.line);
        }
        map_.tiles[b.row][c] = 'J';
      }
      const int x1 = b.column * kTile, x2 = (b.column + b.count) * kTile;
      AddLine(x1, top, x2, top);
      floors_.push_back({double(x1), double(top), double(x2), double(top)});
      // The underside, drawn right to left, stops a jump from below.
      if (b.solid) AddLine(x2, top + 70, x1, top + 70);
    }
  }

  // The highest floor at x, or none.
  std::optional<double> TopFloorAt(double x) const {
    std::optional<double> best;
    for (const Floor& f : floors_) {
      if (x > f.x1 && x < f.x2) {
        double y = f.At(x);
        if (!best || y < *best) best = y;
      }
    }
    return best;
  }

  // The lowest floor at x (the ground, or a block over a pit), or none.
  std::optional<double> LowestFloorAt(double x) const {
    std::optional<double> best;
    for (const Floor& f : floors_) {
      if (x > f.x1 && x < f.x2) {
        double y = f.At(x);
        if (!best || y > *best) best = y;
      }
    }
    return best;
  }

  // The first floor at or below y at x, or none.
  std::optional<double> FloorBelow(double x, double y) const {
    std::optional<double> best;
    for (const Floor& f : floors_) {
      if (x > f.x1 && x < f.x2) {
        double fy = f.At(x);
        if (fy >= y && (!best || fy < *best)) best = fy;
      }
    }
    return best;
  }

  // ------------------------------------------------------- reachability

  struct Node {
    double x1, x2;
    Floor f;
  };

  // Can a player standing on a reach b with one double jump (or a step
  // off), with the walls in between in mind?
  bool Jumpable(const Node& a, const Node& b) const {
    const double gap = std::max({0.0, b.x1 - a.x2, a.x1 - b.x2});
    double rise;
    double left, right;  // the stretch the jump crosses
    if (gap == 0) {
      const double lo = std::max(a.x1, b.x1), hi = std::min(a.x2, b.x2);
      rise = std::min(a.f.At(lo) - b.f.At(lo), a.f.At(hi) - b.f.At(hi));
      left = right = lo;
      // A higher floor counts as reached only with lower floor beside it
      // to jump from: nothing relies on rising through a floor from below.
      if (rise > 0 && a.x1 > b.x1 - kBesideReach && a.x2 < b.x2 + kBesideReach) return false;
    } else if (b.x1 >= a.x2) {
      rise = a.f.At(a.x2) - b.f.At(b.x1);
      left = a.x2;
      right = b.x1;
    } else {
      rise = a.f.At(a.x1) - b.f.At(b.x2);
      left = b.x2;
      right = a.x1;
    }
    const double from = gap == 0 ? a.f.At(left) : (b.x1 >= a.x2 ? a.f.At(a.x2) : a.f.At(a.x1));
    // A wall standing between the two floors must be cleared as well.
    for (const StageLine& l : map_.lines) {
      if (l.x1 != l.x2) continue;
      if (l.x1 < left || l.x1 > right) continue;
      rise = std::max(rise, from - std::min(l.y1, l.y2));
    }
    if (rise > limits_.maxRise) return false;
    return gap <= (rise > limits_.highRise ? limits_.maxGapHigh : limits_.maxGap);
  }

  void CheckSectionPath(size_t k, double left, double right, double entryX, double entryY,
                        double exitX, double exitY) const {
    std::vector<Node> nodes;
    for (const Floor& f : floors_) {
      const double x1 = std::max(f.x1, left), x2 = std::min(f.x2, right);
      if (x2 <= x1) continue;
      nodes.push_back({x1, x2, f});
    }
    const size_t n = nodes.size();
    std::vector<std::vector<size_t>> next(n);
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < n; ++j) {
        if (i == j) continue;
        const bool joined =
            (nodes[i].x2 == nodes[j].x1 &&
             std::abs(nodes[i].f.At(nodes[i].x2) - nodes[j].f.At(nodes[j].x1)) < 0.5) ||
            (nodes[j].x2 == nodes[i].x1 &&
             std::abs(nodes[j].f.At(nodes[j].x2) - nodes[i].f.At(nodes[i].x1)) < 0.5);
        if (joined || Jumpable(nodes[i], nodes[j])) next[i].push_back(j);
      }
    }
    auto reach = [&](size_t from) {
      std::vector<bool> seen(n, false);
      std::queue<size_t> q;
      q.push(from);
      seen[from] = true;
      while (!q.empty()) {
        size_t i = q.front();
        q.pop();
        for (size_t j : next[i]) {
          if (!seen[j]) {
            seen[j] = true;
            q.push(j);
          }
        }
      }
      return seen;
    };
    auto find = [&](double x, double y) -> std::optional<size_t> {
      std::optional<size_t> best;
      for (size_t i = 0; i < n; ++i) {
        if (x <= nodes[i].x1 || x >= nodes[i].x2) continue;
        double fy = nodes[i].f.At(x);
        if (fy >= y && (!best || fy < nodes[*best].f.At(x))) best = i;
      }
      return best;
    };
    const int line = sections_[k].line;
    auto entry = find(entryX, entryY);
    if (!entry) Fail("section " + std::to_string(k) + ": no floor under the entry", line);
    auto exit = find(exitX, exitY);
    if (!exit) Fail("section " + std::to_string(k) + ": no floor at the way out", line);
    std::vector<bool> fromEntry = reach(*entry);
    if (!fromEntry[*exit]) {
      Fail("section " + std::to_string(k) +
               ": the way out cannot be reached with the player's jumps",
           line);
    }
    for (size_t i = 0; i < n; ++i) {
      if (fromEntry[i] && !reach(i)[*exit]) {
        Fail("section " + std::to_string(k) + ": a dead end at x " +
                 std::to_string(int(nodes[i].x1)) + ".." + std::to_string(int(nodes[i].x2)),
             line);
      }
    }
  }

  // ------------------------------------------------------------ finishing

  void Finish() {
    lastLine_ = line_;
    if (map_.number == 0) Fail("missing \"stage N\"");
    if (!started_) Fail("missing \"ground ROW\"");
    if (cursor_ != kStageColumns) {
      Fail("the ground covers " + std::to_string(cursor_) + " columns, not 256");
    }
    if (sections_.size() != kSectionsPerStage) {
      Fail("a stage has 11 sections, not " + std::to_string(sections_.size()));
    }
    if (sections_[0].column != 0) Fail("the first section starts at column 0", sections_[0].line);
    for (const Column& c : columns_) {
      if (c.ground && (c.yStart < 4 * kTile || std::max(c.yStart, c.yEnd) > 16 * kTile + 10)) {
        Fail("the ground stays within rows 4..16, where the camera follows", lastLine_);
      }
    }

    for (auto& row : map_.tiles) row.assign(kStageColumns, '.');
    PlacePillars();
    DrawGroundTiles();
    BuildGround();
    PlaceBlocks();
    AddWall(0, kEdgeWallTop, kPitDepth);
    AddWall(kWorldWidth, kEdgeWallTop, kPitDepth);
    if (map_.lines.size() > kStageLineLimit) {
      Fail(std::to_string(map_.lines.size()) + " lines: the game holds 254", lastLine_);
    }

    for (size_t k = 0; k < sections_.size(); ++k) BuildSection(k);
    CheckArena();
  }

  bool FlatBetween(int from, int to, int* height) const {
    for (int c = from; c < to; ++c) {
      const Column& col = columns_[c];
      // The arena's gate stands where nobody walks back.
      if (!col.ground || col.tile != 'A' || (col.pillarTop >= 0 && !col.gate) ||
          col.yStart != col.yEnd) {
        return false;
      }
      if (c > from && col.yStart != *height) return false;
      *height = col.yStart;
    }
    return true;
  }

  void BuildSection(size_t k) {
    const PendingSection& p = sections_[k];
    const int end = k + 1 < sections_.size() ? sections_[k + 1].column : kStageColumns;
    StageSection s;
    s.column = p.column;
    s.columns = end - p.column;
    if (s.columns < 8) Fail("a section is at least 8 columns (640 px) wide", p.line);
    // Both sides of a boundary stand on one flat height: the walk out lands
    // where it left, and a walk back in finds the floor at the same height.
    int h = 0;
    if (k > 0 && !FlatBetween(p.column - kBoundaryColumns, p.column + kBoundaryColumns, &h)) {
      Fail("the ground is flat for 5 columns on both sides of a section boundary", p.line);
    }
    if (k == 0 && !FlatBetween(0, kBoundaryColumns + 1, &h)) {
      Fail("the first section begins on flat ground", p.line);
    }

    const double left = p.column * kTile, right = end * kTile;
    const double entryX = left + kEntryOffset;
    auto floor = TopFloorAt(entryX);
    if (!floor) Fail("no floor where the player enters", p.line);
    s.startY = p.startY ? *p.startY : int(*floor) - 48;
    auto below = FloorBelow(entryX, s.startY + kStandHeight);
    if (!below || *below - s.startY > 96) {
      Fail("start=" + std::to_string(s.startY) + " is not just above a floor", p.line);
    }
    if (s.startY < kCameraTop || s.startY > kCameraBottom) {
      Fail("start=" + std::to_string(s.startY) + " lies where the camera does not follow", p.line);
    }

    const bool last = k + 1 == sections_.size();
    if (last && !p.enemies.empty()) {
      Fail("the last section has no enemies: they would stand frozen", p.enemies[0].line);
    }
    if (!last && p.enemies.empty()) Fail("every section but the last has enemies", p.line);
    int slot = 0;
    for (const PendingEnemy& e : p.enemies) {
      // An enemy stands in the middle of the column it is given.
      const double x = (e.column + 0.5) * kTile;
      if (x < entryX + 240 || x > right - kTile) {
        Fail(
            "an enemy stands between 240 px past the entry and a column short of the section's end",
            e.line);
      }
      if (e.hitPoints < 1) Fail("an enemy has at least 1 hit point", e.line);
      // Over a pit a floater could only be reached by jumping out over it,
      // and a fight at a pit's brink ends in the pit: enemies keep two
      // columns of ground between them and any pit.
      if (!columns_[size_t(x / kTile)].ground)
        Fail("an enemy stands over the ground, not a pit", e.line);
      for (int c = std::max(0, int(x / kTile) - 2);
           c <= std::min(kStageColumns - 1, int(x / kTile) + 2); ++c) {
        if (!columns_[size_t(c)].ground)
          Fail("an enemy stands two columns clear of any pit", e.line);
      }
      auto f = e.high ? TopFloorAt(x) : LowestFloorAt(x);
      if (!f) Fail("an enemy needs a floor below it", e.line);
      const EnemyKind& kind = *e.kind;
      StageEnemy out;
      out.slot = slot;
      out.type = kind.type;
      out.imageSet = kind.type;
      out.x = x;
      out.width = kind.width;
      out.height = kind.height;
      // Walkers appear just above their floor and settle onto it; floaters
      // hover at the height of the player's blows.
      out.y = kind.floats ? *f - kStandHeight - e.lift : *f - kind.height / 2 - 2;
      out.hitPoints = e.hitPoints;
      out.startFrame = e.startFrame ? *e.startFrame : (slot * 97) % 300;
      s.enemies.push_back(out);
      ++slot;
    }
    map_.sections.push_back(s);

    // The way out: the ground at the section's right edge, or where the boss
    // approach begins.
    const double exitX = last ? kBossApproachX + 20 : right - 1;
    const Column& exitColumn = columns_[size_t(exitX) / kTile];
    CheckSectionPath(k, left, right, entryX, s.startY + kStandHeight - 3, exitX,
                     std::min(exitColumn.yStart, exitColumn.yEnd) - 1);
  }

  void CheckArena() {
    // The last section runs to the world's right edge, well past the 20200
    // the camera needs to follow the player to the boss approach.
    const StageSection& last = map_.sections.back();
    const int line = sections_.back().line;
    if (map_.bossFloorY == 0) Fail("missing \"boss Y\": the floor line the boss stands on");
    auto floor = TopFloorAt(kBossX);
    if (!floor || std::lround(*floor) != map_.bossFloorY) {
      Fail("the floor under x 20400 is not at the boss's y " + std::to_string(map_.bossFloorY),
           bossLine_);
    }
    // The fight and its knock-backs range over the whole last section.
    for (int c = last.column; c < kStageColumns; ++c) {
      const Column& col = columns_[c];
      if (!col.ground || (col.pillarTop >= 0 && !col.gate) ||
          (c > last.column && columns_[c - 1].yEnd != col.yStart)) {
        Fail("the last section is one unbroken floor, without pits, steps or pillars", line);
      }
    }
    for (const Block& b : blocks_) {
      if (b.column + b.count > last.column) Fail("no blocks over the boss's ground", b.line);
    }
    // Once the last section's walls open, only a gate behind the player's
    // entry keeps the boss (and the knock-backs) in the arena.
    int gates = 0;
    for (const Pillar& p : pillars_) gates += p.gate;
    if (gates != 1)
      Fail("the last section closes behind the player with one gate (gate COL)", line);
  }

  std::string name_;
  JumpLimits limits_;
  int line_ = 0;
  int lastLine_ = 0;
  int bossLine_ = 0;
  StageMap map_;
  bool started_ = false;
  bool sunk_ = false;
  int row_ = 0;
  int cursor_ = 0;
  std::array<Column, kStageColumns> columns_{};
  std::vector<PendingSection> sections_;
  std::vector<Block> blocks_;
  std::vector<Pillar> pillars_;
  std::vector<Floor> floors_;
};

std::string Number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

StageMap BuildStageMap(const std::string& description, const std::string& name,
                       const JumpLimits& limits) {
  return Builder(name, limits).Build(description);
}

std::string StageLineFile(const StageMap& map) {
  std::string out;
  for (const StageLine& l : map.lines) {
    out += std::to_string(l.x1) + ", " + std::to_string(l.y1) + ", " + std::to_string(l.x2) + ", " +
           std::to_string(l.y2) + "\n";
  }
  return out;
}

std::string StageTileFile(const StageMap& map) {
  std::string out;
  for (const std::string& row : map.tiles) out += row + "\n";
  return out;
}

std::string StageSectionFile(const StageMap& map) {
  std::string out = "stage " + std::to_string(map.number) + " sections\n";
  out += "x,y,width,height,startY\n";
  for (const StageSection& s : map.sections) {
    out += std::to_string(s.column * kTile) + ",0," + std::to_string(s.columns * kTile) + "," +
           std::to_string(kWorldHeight) + "," + std::to_string(s.startY) + "\n";
  }
  return out;
}

std::string StagePlacementFile(const StageMap& map, int section) {
  const StageSection& s = map.sections.at(size_t(section));
  std::string out =
      "stage " + std::to_string(map.number) + " section " + std::to_string(section) + " enemies\n";
  out += "slot,type,imageSet,x,y,hitPoints,height,width,startFrame\n";
  for (const StageEnemy& e : s.enemies) {
    out += std::to_string(e.slot) + "," + std::to_string(e.type) + "," +
           std::to_string(e.imageSet) + "," + Number(e.x) + "," + Number(e.y) + "," +
           std::to_string(e.hitPoints) + "," + std::to_string(e.height) + "," +
           std::to_string(e.width) + "," + std::to_string(e.startFrame) + "\n";
  }
  return out;
}

}  // namespace content
