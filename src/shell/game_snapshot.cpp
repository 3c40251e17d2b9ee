/*
 * Copies the game's changeable globals into one flat byte buffer and puts them back. One macro
 * list names the plain records and is expanded into a compile-time check, the address table that
 * drives the copying, and the table of names and sizes that SnapshotBlocks hands out. Bullet
 * groups, the music path and the random state follow the plain records, each through its own
 * steps. The buffer carries no names or sizes for the plain records, so saving and restoring must
 * walk the same things in the same order.
 */
#include "shell/game_snapshot.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "boss/boss.h"
#include "dialogue/dialogue.h"
#include "effects/effect.h"
#include "enemy/bullet.h"
#include "enemy/enemy.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/player_attack.h"
#include "screens/screens.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "state/dialogue.h"
#include "state/placements.h"
#include "state/scene.h"
#include "state/shots.h"
#include "state/stage.h"
#include "world/collision.h"
#include "world/stage_files.h"

namespace {

// The records copied byte for byte, whole. The bullet pool, the boss's
// bullet group and the music path are copied by hand below.
// clang-format off (it folds a macro of this length differently each time)
#define PELUNE_PLAIN_STATE(X) \
  X(SceneNumber)              \
  X(StageIndex)               \
  X(SceneFrame)               \
  X(ScreenBrightness)         \
  X(DirectStartStage)         \
  X(FadeTimer)                \
  X(TitleCursor)              \
  X(PauseTalkCursor)          \
  X(PausePlayCursor)          \
  X(KeyCount)                 \
  X(PadCount)                 \
  X(KeyConfig)                \
  X(SoundRequest)             \
  X(BgmState)                 \
  X(BgmHandle)                \
  X(TitleLoopPoint)           \
  X(StageLoopPoint)           \
  X(BossLoopPoint)            \
  X(Player)                   \
  X(PlayerAttack)             \
  X(PlayerHitFromX)           \
  X(LastPlayerPosition)       \
  X(EnemyTable)               \
  X(EnemyPlacements)          \
  X(BossStrike)               \
  X(Boss)                     \
  X(EffectPool)               \
  X(ShotTable)                \
  X(StageSegments)            \
  X(SegmentCount)             \
  X(TileGrid)                 \
  X(SectionTable)             \
  X(CameraX)                  \
  X(CameraY)                  \
  X(CameraOffsetX)            \
  X(CameraOffsetY)            \
  X(MapWidth)                 \
  X(MapHeight)                \
  X(SectionIndex)             \
  X(LastSection)              \
  X(StageState)               \
  X(SectionCleared)           \
  X(SectionChangeFrame)       \
  X(SectionX)                 \
  X(SectionY)                 \
  X(SectionWidth)             \
  X(SectionHeight)            \
  X(DialogueLines)            \
  X(Portraits)                \
  X(PageText)                 \
  X(LineIndex)                \
  X(CharPos)                  \
  X(ShownLine)
// clang-format on

#define PELUNE_CHECK_PLAIN(name)                                                   \
  static_assert(std::is_trivially_copyable_v<std::remove_cvref_t<decltype(name)>>, \
                #name " is copied byte for byte");
// Stops the build when a listed record gains a member that raw copying would break, such as a
// std::string or std::vector. Such a record has to leave the list and be written by hand, as
// LastMusicPath is.
PELUNE_PLAIN_STATE(PELUNE_CHECK_PLAIN)
#undef PELUNE_CHECK_PLAIN

struct PlainBlock {
  void* address;
  // The size of the whole object; for an array that means all its elements.
  size_t size;
};

#define PELUNE_PLAIN_BLOCK(name) PlainBlock{static_cast<void*>(&name), sizeof(name)},
// SaveGameState and RestoreGameState both walk this table, so its order is the layout of the
// buffer's first part. A record added to the macro list is saved, restored and reported together.
const PlainBlock kPlainBlocks[] = {PELUNE_PLAIN_STATE(PELUNE_PLAIN_BLOCK)};
#undef PELUNE_PLAIN_BLOCK

#define PELUNE_BLOCK_INFO(name) StateBlockInfo{#name, sizeof(name)},
// The sizes are those of the objects in memory, not of their share of a snapshot: a bullet group
// counts here with its whole array, and LastMusicPath counts the same however long its text is.
// The random state has no entry, as it is fetched through platform calls.
const StateBlockInfo kBlockInfo[] = {
    PELUNE_PLAIN_STATE(PELUNE_BLOCK_INFO)
    // Copied group by group, each only as far as its reach.
    StateBlockInfo{"BulletGroupPool", sizeof(BulletGroupPool)},
    StateBlockInfo{"BossBulletGroup", sizeof(BossBulletGroup)},
    StateBlockInfo{"LastMusicPath", sizeof(LastMusicPath)},
};
#undef PELUNE_BLOCK_INFO

// The names are plain strings that the compiler cannot check. A global that is renamed, or moved
// into another function or namespace, needs its entry changed too, and one that play begins to
// change belongs in the snapshot list instead. Saving and restoring do not read this table.
const NotStateInfo kNotState[] = {
    // Loaded once (at start-up or with a stage's assets) and never changed by
    // play: the handles of pictures, fonts and sounds.
    {"BossBeamImage", "picture handle"},
    {"BossBulletImages", "picture handles"},
    {"BossCastImage", "picture handle"},
    {"BossDashCells", "picture handles"},
    {"BossFloatCells", "picture handles"},
    {"BossGaugeImage", "picture handle"},
    {"BossIdleCells", "picture handles"},
    {"BossJumpImage", "picture handle"},
    {"BossOrbCells", "picture handles"},
    {"BossRunCells", "picture handles"},
    {"BossStatusImage", "picture handle"},
    {"BossSwingCells", "picture handles"},
    {"BossThrowCells", "picture handles"},
    {"CloudImage", "picture handle"},
    {"DialogueFont", "font handle"},
    {"EffectImages", "picture handles"},
    {"EndButtonImage", "picture handle"},
    {"EndButtonOnImage", "picture handle"},
    {"EndingImage", "picture handle"},
    {"EnemyBulletImages", "picture handles"},
    {"EnemyImages", "picture handles"},
    {"GameOverImage", "picture handle"},
    {"MoonImage", "picture handle"},
    {"PauseCapture", "picture handle the pause menu draws the frozen frame into"},
    {"PauseTitleFont", "font handle"},
    {"PortraitImages", "picture handles"},
    {"ShipDownCells", "picture handles"},
    {"ShipFlyCells", "picture handles"},
    {"ShipUpCells", "picture handles"},
    {"ShooterBackImage", "picture handle"},
    {"ShooterBossGlideCells", "picture handles"},
    {"ShooterBossRiseDiveCells", "picture handles"},
    {"ShotImages", "picture handles"},
    {"SoundEffects", "sound handles"},
    {"SparkleImages", "picture handles"},
    {"SplashImage", "picture handle"},
    {"StageBackground", "picture handle"},
    {"StartButtonImage", "picture handle"},
    {"StartButtonOnImage", "picture handle"},
    {"TextBoxImage", "picture handle"},
    {"TileImages", "picture handles"},
    {"TitleBackImage", "picture handle"},
    {"(anonymous namespace)::Images", "the heroine's picture handles"},
    {"(anonymous namespace)::g_dialogueFont", "font handle"},
    // Tables of operations and constants, never written.
    {"BossPatterns", "operation table"},
    {"BossStunHandlers", "operation table"},
    {"ComboStarts", "operation table"},
    {"EnemyBehaviours", "operation table"},
    {"EnemyReactions", "operation table"},
    {"HurtHandlers", "operation table"},
    {"LoadStageAssets", "operation table"},
    {"ReadStageMap", "operation table"},
    {"RestartStage", "operation table"},
    {"SetUpBoss", "operation table"},
    {"kSoundEffectFiles", "constant table"},
    {"(anonymous namespace)::kAttackFrames", "constant table"},
    {"(anonymous namespace)::kColumns", "constant table"},
    {"(anonymous namespace)::kEffectImagePaths", "constant table"},
    {"(anonymous namespace)::kEffectRules", "constant table"},
    {"(anonymous namespace)::kEmitters", "operation table"},
    {"(anonymous namespace)::kHitRules", "constant table"},
    {"(anonymous namespace)::kImageSetPaths", "constant table"},
    {"(anonymous namespace)::kMovements", "operation table"},
    {"(anonymous namespace)::kMusic", "constant table"},
    {"(anonymous namespace)::kPatterns", "operation table"},
    {"(anonymous namespace)::kPictures", "constant table"},
    {"(anonymous namespace)::kPortraitFiles", "constant table"},
    {"(anonymous namespace)::kPoseDrawings", "operation table"},
    {"(anonymous namespace)::kPoseSlots", "constant table"},
    {"(anonymous namespace)::kSceneTable", "operation table"},
    {"(anonymous namespace)::kStagePictures", "constant table"},
    {"(anonymous namespace)::kTilePaths", "constant table"},
    {"(anonymous namespace)::kVolleys", "constant table"},
    {"ReadPlacementFile(char const*)::kColumns", "constant table"},
    {"ReadSectionFile(char const*)::kColumns", "constant table"},
    {"ReplayInputs()::{lambda()#1}::operator()() const::padNames", "constant table"},
    {"ReplayInputs()::inputs", "the replay reader's table of input names"},
    {"(anonymous namespace)::Texts()::texts", "the pause menu's texts, made once"},
    // The player's settings, read at start-up: bindings, the focus pause,
    // where screenshots go.
    {"ButtonKeys", "the keyboard key of each button, from the settings"},
    {"(anonymous namespace)::g_playerKeys", "the settings' key bindings"},
    {"(anonymous namespace)::g_playerSlots", "the settings' pad bindings"},
    {"PauseOnFocusLoss", "a setting"},
    {"PlayerSettings()::file", "the settings file as read"},
    {"ScreenshotFolder", "a setting"},
    {"kButtonNames", "constant table"},
    // Scratch and machinery.
    {"LoadDialogue(int, int)::dropped", "where a script's lines past the table are read and lost"},
    {"Pacer", "the frame pacer's clock readings"},
    {"(anonymous namespace)::kPlainBlocks", "this file's own list"},
    {"(anonymous namespace)::kBlockInfo", "this file's own list"},
    {"(anonymous namespace)::kNotState", "this list"},
    {"(anonymous namespace)::device", "the sound device the sound steps talk to"},
    {"(anonymous namespace)::platformSound", "the sound device the sound steps talk to"},
};

class Writer {
 public:
  // Only `used` goes back to zero; the buffer keeps its size, so the new snapshot overwrites the
  // old one in place.
  explicit Writer(GameSnapshot& s) : s_(s) { s_.used = 0; }
  // The source must not lie inside the snapshot's own buffer, since growing it can move the
  // storage before the copy.
  void Put(const void* data, size_t size) {
    // Grows to twice what is needed now, so that a run of small appends seldom reallocates: with
    // 100 bytes used, 50 more to add and room for 120, the buffer becomes 300.
    if (s_.used + size > s_.bytes.size()) s_.bytes.resize((s_.used + size) * 2);
    std::memcpy(s_.bytes.data() + s_.used, data, size);
    s_.used += size;
  }
  template <typename T>
  void Put(const T& value) {
    Put(&value, sizeof value);
  }

 private:
  GameSnapshot& s_;
};

// Reads back in the order Writer wrote. The position is kept here and not in the snapshot, so one
// snapshot can be restored many times.
class Reader {
 public:
  explicit Reader(const GameSnapshot& s) : s_(s) {}
  // The limit is `used`, not the buffer's size, because the bytes past it are spare room or left
  // over from a larger snapshot. A read that does not fit copies nothing and leaves the position
  // where it was.
  void Get(void* data, size_t size) {
    if (at_ + size > s_.used) return;  // a snapshot never taken restores nothing more
    std::memcpy(data, s_.bytes.data() + at_, size);
    at_ += size;
  }
  template <typename T>
  T Get() {
    // Set to its empty value first, so that a group header or a length that cannot be read comes
    // out as zeros, not as garbage.
    T value{};
    Get(&value, sizeof value);
    return value;
  }

 private:
  const GameSnapshot& s_;
  size_t at_ = 0;
};

struct GroupHeader {
  // `reach` tells RestoreGroup how many bullets follow the header in the buffer, which is why the
  // header is written first.
  int state, pattern, frame, owner, reach;
};

// A group's bullets from its reach on are all dead, and a dead bullet's
// other fields are never read, so only the leading `reach` bullets count.
void SaveGroup(Writer& w, const BulletGroup& g) {
  const int reach = GroupReach(g);
  w.Put(GroupHeader{g.state, g.pattern, g.frame, g.owner, reach});
  w.Put(g.bullets, sizeof(Bullet) * static_cast<size_t>(reach));
}

void RestoreGroup(Reader& r, BulletGroup& g) {
  // Taken before the group is overwritten, because the last loop needs to know how far the present
  // bullets extend. With 12 now and 5 in the snapshot, bullets 0 to 4 are read back and 5 to 11
  // are reset; with 5 now and 12 saved, the loop does nothing.
  const int liveReach = GroupReach(g);
  const GroupHeader h = r.Get<GroupHeader>();
  // Held to the array's bounds, since the copy below writes this many bullets into g.bullets.
  const int reach = h.reach < 0 ? 0 : (h.reach > kBulletsPerGroup ? kBulletsPerGroup : h.reach);
  g.state = h.state;
  g.pattern = h.pattern;
  g.frame = h.frame;
  g.owner = h.owner;
  g.reach = reach;
  r.Get(g.bullets, sizeof(Bullet) * static_cast<size_t>(reach));
  // What has flown since the snapshot is gone again.
  for (int i = reach; i < liveReach; ++i) g.bullets[i] = Bullet{};
}

}  // namespace

void SaveGameState(GameSnapshot& snapshot) {
  Writer w(snapshot);
  for (const PlainBlock& b : kPlainBlocks) w.Put(b.address, b.size);
  for (const BulletGroup& g : BulletGroupPool) SaveGroup(w, g);
  SaveGroup(w, BossBulletGroup);
  const uint32_t pathLength = static_cast<uint32_t>(LastMusicPath.size());
  // The length goes ahead of the characters because RestoreGameState has to size the string before
  // it can copy into it.
  w.Put(pathLength);
  w.Put(LastMusicPath.data(), pathLength);
  // Without the random state, a stretch played again from the snapshot could draw other random
  // numbers than the first time.
  w.Put(platform::SaveRandomState());
}

void RestoreGameState(const GameSnapshot& snapshot) {
  // Without this return an empty snapshot would still do damage: the group headers and the path
  // length would read as zeros, which clears the bullets and the music path.
  if (snapshot.used == 0) return;
  Reader r(snapshot);
  for (const PlainBlock& b : kPlainBlocks) r.Get(b.address, b.size);
  for (BulletGroup& g : BulletGroupPool) RestoreGroup(r, g);
  RestoreGroup(r, BossBulletGroup);
  const uint32_t pathLength = r.Get<uint32_t>();
  LastMusicPath.resize(pathLength);
  r.Get(LastMusicPath.data(), pathLength);
  platform::RestoreRandomState(r.Get<platform::RandomState>());
}

std::span<const StateBlockInfo> SnapshotBlocks() { return kBlockInfo; }

std::span<const NotStateInfo> NotStateGlobals() { return kNotState; }
