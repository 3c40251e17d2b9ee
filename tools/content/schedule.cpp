/*
 * Parses the shooting stage's wave table, expands each wave into one row per enemy, and writes the
 * result as a fixed-size CSV. BuildSchedule checks each line as it reads it, then checks the table
 * as a whole, sorts it by start frame and pads it to 512 rows. ScheduleFile only formats, so it
 * relies on rows that have already passed those checks. A failure throws with the source name and
 * line before any text reaches the output.
 */
#include "content/schedule.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <stdexcept>

#include "content/families.h"
#include "content/text_source.h"

namespace content {

namespace {

constexpr int kPatterns = 17;
constexpr int kEnemySize = 48;

[[noreturn]] void Fail(const std::string& name, int line, const std::string& what) {
  throw std::runtime_error(name + ":" + std::to_string(line) + ": " + what);
}

// Default stream formatting drops trailing zeros and keeps six significant digits: 320.0 becomes
// "320" and 12.5 stays "12.5", where std::to_string would give "320.000000".
std::string Number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

std::vector<ScheduleRow> BuildSchedule(const std::string& waves, const std::string& name) {
  std::vector<ScheduleRow> rows;
  std::istringstream in(waves);
  std::string raw;
  int line = 0;
  std::set<int> patterns, sets, bullets;
  while (std::getline(in, raw)) {
    ++line;
    // Without a '#', find returns npos and substr keeps the whole line. Blank and comment-only
    // lines then yield no first word and are skipped, but still count in the line number.
    std::istringstream words(raw.substr(0, raw.find('#')));
    std::string op;
    if (!(words >> op)) continue;
    if (op != "wave") Fail(name, line, "unknown command \"" + op + "\"");
    // FRAME PATTERN SET COUNT EVERY X Y DX DY HP FIRE BULLET
    int frame, pattern, set, count, every, hp, fire, bullet;
    double x, y, dx, dy;
    if (!(words >> frame >> pattern >> set >> count >> every >> x >> y >> dx >> dy >> hp >> fire >>
          bullet)) {
      Fail(name, line, "expected: wave FRAME PATTERN SET COUNT EVERY X Y DX DY HP FIRE BULLET");
    }
    // Also catches a fraction in the last integer field: "3.5" reads as 3 and leaves ".5" here.
    std::string extra;
    if (words >> extra) Fail(name, line, "unexpected \"" + extra + "\"");
    if (pattern < 0 || pattern >= kPatterns) Fail(name, line, "movement patterns are 0..16");
    if (set < 0 || set > 2) Fail(name, line, "the shooting stage draws image sets 0..2");
    if (bullet < 0 || bullet > 7) Fail(name, line, "bullet patterns are 0..7 (0 never fires)");
    if ((bullet == 0) != (fire == 0)) {
      Fail(name, line, "a wave that fires has both a fire frame and a bullet pattern");
    }
    if (count < 1 || every < 0 || hp < 1) Fail(name, line, "count >= 1, every >= 0, hp >= 1");
    // As every is not negative, the last enemy has the latest frame. Five enemies 30 frames apart
    // from 11900 end at 12020 and fail; from 11870 they end at 11990 and pass.
    if (frame < 0 || frame + (count - 1) * every >= kScheduleFrames) {
      Fail(name, line, "every enemy enters within frames 0..11999");
    }
    for (int i = 0; i < count; ++i) {
      ScheduleRow r;
      r.startFrame = frame + i * every;
      r.pattern = pattern;
      r.imageSet = set;
      r.x = x + i * dx;
      r.y = y + i * dy;
      // Off-screen entries are removed at once by the game: past -100/740
      // across or -100/580 down.
      if (r.x < -100 || r.x > 740 || r.y < -100 || r.y > 580) {
        Fail(name, line, "enemy " + std::to_string(i) + " would enter off the screen's margin");
      }
      r.fireFrame = fire;
      r.bulletPattern = bullet;
      r.bulletImage = 0;  // the one enemy bullet picture
      r.hitPoints = hp;
      r.width = r.height = kEnemySize;
      rows.push_back(r);
    }
    patterns.insert(pattern);
    sets.insert(set);
    if (bullet > 0) bullets.insert(bullet);
  }
  // This must come before the resize below, which would silently drop rows past 512.
  if (rows.size() > kScheduleRows) {
    Fail(name, line, std::to_string(rows.size()) + " enemies: the table holds 512");
  }
  // The ranges were checked per line, so the number of distinct values alone proves that none is
  // absent.
  if (patterns.size() != kPatterns) Fail(name, line, "the waves use all 17 movement patterns");
  if (sets.size() != 3) Fail(name, line, "the waves use all three image sets");
  if (bullets.size() != 7) Fail(name, line, "the waves use bullet patterns 1..7");
  // After the checkpoint the stage is harder: more enemies, more hit points,
  // more of them firing.
  int early = 0, late = 0, earlyHp = 0, lateHp = 0, earlyFire = 0, lateFire = 0;
  // These are totals, not averages: 10 enemies of 5 hit points before and 12 of 4 after fail,
  // since 48 is not more than 50.
  for (const ScheduleRow& r : rows) {
    const bool after = r.startFrame >= kCheckpointFrame;
    (after ? late : early) += 1;
    (after ? lateHp : earlyHp) += r.hitPoints;
    (after ? lateFire : earlyFire) += r.bulletPattern > 0;
  }
  if (late <= early || lateHp <= earlyHp || lateFire <= earlyFire) {
    Fail(name, line, "the waves after frame 6000 must be harder than those before");
  }
  // A stable sort keeps enemies that share a start frame in wave table order.
  std::stable_sort(rows.begin(), rows.end(), [](const ScheduleRow& a, const ScheduleRow& b) {
    return a.startFrame < b.startFrame;
  });
  // The added rows start at 99999, so appending them after the sort keeps the order.
  rows.resize(kScheduleRows);
  return rows;
}

std::string ScheduleFile(const std::vector<ScheduleRow>& rows) {
  std::string out = "shooting stage schedule: 512 rows; rows starting at 99999 never enter\n";
  out +=
      "startFrame,type,imageSet,x,y,vx,vy,fireFrame,bulletPattern,bulletImage,hitPoints,spare,"
      "spare,width,height\n";
  for (const ScheduleRow& r : rows) {
    out += std::to_string(r.startFrame) + "," + std::to_string(r.pattern) + "," +
           std::to_string(r.imageSet) + "," + Number(r.x) + "," + Number(r.y) + "," + Number(r.vx) +
           "," + Number(r.vy) + "," + std::to_string(r.fireFrame) + "," +
           std::to_string(r.bulletPattern) + "," + std::to_string(r.bulletImage) + "," +
           std::to_string(r.hitPoints) + ",0,0," + std::to_string(r.width) + "," +
           std::to_string(r.height) + "\n";
  }
  return out;
}

void WriteSchedule(Output& out) {
  const std::string source = "stages/shooter.txt";
  out.Text("dat/csv/stg_stage.csv", ScheduleFile(BuildSchedule(ReadSourceFile(source), source)));
}

}  // namespace content
