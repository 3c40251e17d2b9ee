/*
 * Formats the game state as one JSON object and appends it to a file as one line per frame.
 * FormatStateLine reads the global records, tables and pools without changing them, building the
 * text through Field and the Put overloads; StateTrace owns the file and the reused line buffer.
 * Field writes its comma in front, so the first member of each object must pass false for it. Open
 * has to succeed before WriteFrame does anything.
 */
#include "shell/state_trace.h"

#include <charconv>
#include <cmath>

#include "boss/boss.h"
#include "effects/effect.h"
#include "enemy/bullet.h"
#include "enemy/enemy.h"
#include "math/number_text.h"
#include "player/player.h"
#include "player/player_attack.h"
#include "shell/sound.h"
#include "state/dialogue.h"
#include "state/scene.h"
#include "state/shots.h"
#include "state/stage.h"

namespace {

// The longest value, -9223372036854775808, takes 20 characters, so 24 always suffice and the error
// code can be ignored. to_chars writes no terminator, hence the append by range.
void Put(std::string& out, long long v) {
  char buf[24];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;
  out.append(buf, ptr);
}

// Shortest form that reads back to the same double, as to_chars writes it
// (number_text.h: the same characters where the C++ library has no
// floating-point to_chars).
void Put(std::string& out, double v) {
  // JSON has no notation for NaN or infinity.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  number_text::AppendShortest(out, v);
}

// Without this overload an int would convert equally well to long long and double, and the call
// would be ambiguous.
void Put(std::string& out, int v) { Put(out, static_cast<long long>(v)); }

// `name` is written without escaping, so it must not contain quotes, backslashes or control
// characters.
template <typename T>
void Field(std::string& out, const char* name, T v, bool comma = true) {
  if (comma) out += ',';
  out += '"';
  out += name;
  out += "\":";
  Put(out, v);
}

void PutJsonString(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      static const char hex[] = "0123456789abcdef";
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// Looks only at the first GroupReach(g) bullets of each group in use; live flags left in a free
// group do not count.
int CountEnemyBullets() {
  int n = 0;
  for (const BulletGroup& g : BulletGroupPool) {
    if (g.state == kGroupFree) continue;
    for (int i = 0; i < GroupReach(g); ++i) n += g.bullets[i].alive != 0;
  }
  return n;
}

// Counts groups in use even when none of their bullets is alive.
int CountGroups() {
  int n = 0;
  for (const BulletGroup& g : BulletGroupPool) n += g.state != kGroupFree;
  return n;
}

}  // namespace

void FormatStateLine(long long frame, std::string& out) {
  out.clear();
  out += '{';
  Field(out, "f", frame, false);
  Field(out, "scene", SceneNumber);
  Field(out, "stage", StageIndex);
  Field(out, "sceneFrame", SceneFrame);
  Field(out, "brightness", ScreenBrightness);
  Field(out, "bgmState", BgmState);
  out += ",\"music\":";
  // An empty path is written as null, so readers can tell "no music asked for yet" from a file
  // name.
  if (LastMusicPath.empty()) {
    out += "null";
  } else {
    PutJsonString(out, LastMusicPath);
  }
  out += ",\"sounds\":[";
  bool first = true;
  for (int i = 0; i < kSoundSlots; ++i) {
    // Lists every non-zero request, whereas PlayRequestedSounds plays only those equal to 1. Slots
    // 2 and 5 give "sounds":[2,5]. The flags must still be set when this runs, so it belongs
    // before ClearSoundRequests.
    if (SoundRequest[i] == 0) continue;
    if (!first) out += ',';
    first = false;
    Put(out, i);
  }
  out += ']';

  const PlayerRecord& p = Player;
  out += ",\"player\":{";
  Field(out, "state", p.state, false);
  Field(out, "pose", p.pose);
  Field(out, "x", p.x);
  Field(out, "y", p.y);
  Field(out, "vx", p.vx);
  Field(out, "vy", p.vy);
  Field(out, "life", p.life);
  Field(out, "maxLife", p.maxLife);
  Field(out, "lives", p.lives);
  Field(out, "score", p.score);
  Field(out, "combo", p.combo);
  Field(out, "jumpCount", p.jumpCount);
  Field(out, "comboStep", p.comboStep);
  Field(out, "facingRight", static_cast<int>(p.facingRight));
  Field(out, "stateTimer", p.stateTimer);
  Field(out, "charge", p.charge);
  out += '}';

  const PlayerAttackRecord& a = PlayerAttack;
  out += ",\"attack\":{";
  Field(out, "active", a.active, false);
  Field(out, "kind", a.kind);
  Field(out, "frame", a.frame);
  Field(out, "duration", a.duration);
  Field(out, "power", a.power);
  out += '}';

  out += ",\"camera\":[";
  Put(out, CameraX);
  out += ',';
  Put(out, CameraY);
  out += ']';
  Field(out, "section", SectionIndex);
  Field(out, "stageState", StageState);
  Field(out, "sectionCleared", SectionCleared);

  out += ",\"enemies\":[";
  first = true;
  for (int i = 0; i < kEnemySlots; ++i) {
    const Enemy& e = EnemyTable[i];
    if (e.state == kEnemyFree) continue;
    if (!first) out += ',';
    first = false;
    out += '[';
    // Free slots are skipped, so the position in the array is not the slot and the slot number is
    // written first. Readers depend on the order slot, state, type, x, y, hp.
    Put(out, i);
    out += ',';
    Put(out, e.state);
    out += ',';
    Put(out, e.type);
    out += ',';
    Put(out, e.x);
    out += ',';
    Put(out, e.y);
    out += ',';
    Put(out, e.hp);
    out += ']';
  }
  out += ']';
  Field(out, "enemyBullets", CountEnemyBullets());
  Field(out, "groups", CountGroups());

  const BossRecord& b = Boss;
  out += ",\"boss\":{";
  Field(out, "state", b.state, false);
  Field(out, "hp", b.hp);
  Field(out, "maxHp", b.maxHp);
  Field(out, "x", b.x);
  Field(out, "y", b.y);
  Field(out, "vx", b.vx);
  Field(out, "vy", b.vy);
  Field(out, "pattern", b.pattern);
  Field(out, "frame", b.frame);
  Field(out, "pose", b.pose);
  Field(out, "hitTimer", b.hitTimer);
  Field(out, "facingRight", static_cast<int>(b.facingRight));
  out += '}';

  // Counts live bullets whatever the group's state, which is why that state is written next to the
  // count.
  int bossBullets = 0;
  for (const Bullet& bullet : BossBulletGroup.bullets) bossBullets += bullet.alive != 0;
  Field(out, "bossBullets", bossBullets);
  Field(out, "bossGroupState", BossBulletGroup.state);
  Field(out, "strike", BossStrike.active);

  int effects = 0;
  for (const Effect& e : EffectPool) effects += e.active != 0;
  Field(out, "effects", effects);
  int shots = 0;
  for (const Shot& s : ShotTable) shots += s.alive != 0;
  Field(out, "shots", shots);

  out += ",\"dialogue\":{";
  Field(out, "line", LineIndex, false);
  Field(out, "charPos", CharPos);
  Field(out, "shownLine", ShownLine);
  // Closes the dialogue object and then the whole line's object.
  out += "}}";
}

StateTrace::~StateTrace() {
  if (file_) std::fclose(file_);
}

bool StateTrace::Open(const std::string& path) {
  // Mode "wb" empties an existing file and keeps each newline a single byte on Windows too.
  file_ = std::fopen(path.c_str(), "wb");
  return file_ != nullptr;
}

void StateTrace::WriteFrame(long long frame) {
  // Without an open file this is a no-op, so callers need not check IsOpen first.
  if (!file_) return;
  FormatStateLine(frame, line_);
  line_ += '\n';
  std::fwrite(line_.data(), 1, line_.size(), file_);
}
