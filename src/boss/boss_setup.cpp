// Each side stage's boss at the start of its fight: at the arena's right
// end, facing left, standing 50 above the arena's floor line.
#include "boss/boss.h"

namespace {

constexpr double kStartX = 20400;
constexpr double kWidth = 50, kHeight = 96;
// The first query of the fight uses these narrower feet; from then on the
// boss's own are used.
constexpr double kStartFootSpread = 20;
constexpr double kStartFootDrop = 40;
constexpr double kStartFootRadius = 10;

void SetUp(double y, int hp, int pattern) {
  ClearBoss();
  BossRecord& b = Boss;
  b.x = kStartX;
  b.y = y;
  b.hp = b.maxHp = hp;
  b.pattern = pattern;
  b.state = kBossFighting;
  b.facingRight = 0;
  b.floating = 0;
  b.pose = kBossIdle;
  b.frame = 0;
  b.width = kWidth;
  b.height = kHeight;
  b.left = b.x - kWidth / 2;
  b.top = b.y - kHeight / 2;
  b.right = b.x + kWidth / 2;
  b.bottom = b.y + kHeight / 2;
  const double side[2] = {-kStartFootSpread, kStartFootSpread};
  for (int i = 0; i < 2; ++i) {
    b.feet[i].x = kStartX + side[i];
    b.feet[i].y = y + kStartFootDrop;
    b.feet[i].radius = kStartFootRadius;
  }
}

}  // namespace

void SetUpPomi() { SetUp(917, 1000, kPatternPomiA); }
void SetUpSarune() { SetUp(1077, 1200, kPatternSaruneA); }
void SetUpOlvade() { SetUp(595, 1400, kPatternOlvadeA); }
void SetUpYumeli() { SetUp(835, 2000, kPatternYumeliA); }

void (*const SetUpBoss[4])() = {SetUpPomi, SetUpSarune, SetUpOlvade, SetUpYumeli};

void ClearBoss() { Boss = BossRecord{}; }
