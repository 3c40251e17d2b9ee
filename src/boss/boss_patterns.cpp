// The bosses' attack patterns: fixed timelines over the boss's frame
// counter, each steering the boss only through its speed, jumps, hovering,
// facing and pose, and starting volleys and strikes on cue.
#include <cmath>

#include "boss/boss.h"
#include "boss/boss_attacks.h"
#include "effects/effect.h"
#include "state/player.h"
#include "state/sound.h"

namespace {

BossRecord& B() { return Boss; }

// Where the boss is in a cycle of this many frames.
int Clock(int cycle) { return B().frame % cycle; }
bool Within(int t, int from, int to) { return t >= from && t <= to; }

void Face() { B().facingRight = PlayerIsRightOfBoss() ? 1 : 0; }
void Stop() { B().vx = 0; }
void Jump(double speed) {
  B().jumpPending = 1;
  B().jumpSpeed = speed;
  B().vy = speed;
}
// How far the player stands, either side.
double PlayerDistance() { return std::fabs(B().x - Player.x); }
// A fresh random drift in [-spread, spread], facing the way it goes.
void Wander(double spread) {
  B().vx = RandomSpread(spread);
  B().facingRight = B().vx >= 0 ? 1 : 0;
}
// Speeds up toward the player by `step` a frame.
void Approach(double step) {
  if (PlayerIsRightOfBoss()) {
    B().facingRight = 1;
    B().vx += step;
  } else {
    B().facingRight = 0;
    B().vx -= step;
  }
}
void Hover() {
  Face();
  B().vx = B().vy = 0;
}

}  // namespace

// Pomi walks the arena, throws carrots from a distance and hops.
void PatternPomiA() {
  BossRecord& b = B();
  const int t = Clock(720);
  if (Within(t, 0, 59)) {
    // She backs off to the left facing right.
    b.facingRight = 1;
    b.vx = -3;
    b.pose = kBossRun;
  }
  if (Within(t, 60, 89) || Within(t, 360, 389)) {
    Stop();
    Face();
    b.pose = kBossIdle;
  }
  if (t == 120 || t == 270) StartBossBullets(kBossCarrotFan);
  if (t == 180) {
    // Away from the player, covering the distance between them in 90
    // frames.
    Face();
    b.vx = (b.x - Player.x) / 90;
    b.pose = kBossRun;
  }
  if (Within(t, 270, 299)) b.facingRight = 1;
  if (Within(t, 300, 359)) {
    b.vx = b.facingRight == 1 ? -3 : 3;
    b.pose = kBossRun;
  }
  if (Within(t, 390, 479) && t % 15 == 0) StartBossBullets(kBossCarrotFan);
  if (t == 480) {
    Jump(-18);
    SoundRequest[SePlayerJump] = 1;
    b.pose = kBossJump;
    b.vx = b.facingRight == 1 ? 3 : -3;
  }
  if (Within(t, 540, 569) || Within(t, 690, 719)) {
    Stop();
    b.pose = kBossIdle;
  }
  if (t == 570 || t == 600) {
    Face();
    StartBossBullets(kBossCarrotFan);
  }
  if (Within(t, 630, 689)) {
    b.vx = 3;
    b.pose = kBossRun;
  }
}

// Pomi, angry: runs up to the player and swings her mallet, leaps at her.
void PatternPomiB() {
  const int t = Clock(500);
  if (t == 0 || t == 400) FaceAndRun(PlayerDistance() / 50);
  if (t == 40 || t == 440) {
    Stop();
    SetStrikeA();
  }
  if (t == 100) {
    Jump(-18);
    SoundRequest[SePlayerJump] = 1;
    FaceAndRun(PlayerDistance() / 60);
  }
  if (t == 180) {
    Stop();
    SetStrikeA();
    SoundRequest[SeOlvadeKusuri] = 1;
  }
  if (t == 220) StartBossBullets(kBossCarrotFan);
  if (t == 475) {
    Face();
    SetStrikeA();
  }
}

// Sarune runs, casts carrot fans, dashes and flies on her ears.
void PatternSaruneA() {
  BossRecord& b = B();
  const int t = Clock(600);
  if (Within(t, 0, 59)) {
    b.vx = -4;
    b.facingRight = 0;
    b.pose = kBossRun;
  }
  if (Within(t, 60, 119)) {
    Stop();
    b.pose = kBossIdle;
    if (t == 90) {
      Face();
      StartBossBullets(kBossCarrotBarrage);
    }
  }
  if (Within(t, 120, 149)) {
    b.vx = -3;
    b.facingRight = 0;
    b.pose = kBossRun;
  }
  if (t == 150) {
    Stop();
    Face();
    b.pose = kBossIdle;
  }
  if (t == 180) StartBossBullets(kBossCarrotBarrage);
  if (t == 210) FaceAndRun(8);
  if (Within(t, 210, 269)) b.pose = kBossDash;
  if (Within(t, 270, 299)) {
    b.pose = kBossIdle;
    if (t == 270) Stop();
  }
  if (t == 300) {
    // Up at 5 pixels a frame, gravity off.
    Jump(-5);
    b.floating = 1;
    SoundRequest[SeSaruneFly] = 1;
  }
  if (t == 360) {
    Face();
    FaceAndRun(3);
    b.vy = 0;
  }
  if (Within(t, 300, 479)) b.pose = kBossFloat;
  if (t == 480) {
    Stop();
    b.floating = 0;
  }
  if (Within(t, 480, 509)) b.pose = kBossIdle;
  if (t == 510) {
    Face();
    StartBossBullets(kBossCarrotBarrage);
  }
  if (t == 540) {
    b.vx = 3;
    b.facingRight = 1;
  }
  if (Within(t, 540, 569)) b.pose = kBossRun;
  if (t == 570) {
    b.vx = 8;
    b.facingRight = 0;
  }
  if (Within(t, 570, 599)) b.pose = kBossDash;
}

// Sarune, angry: the long optic beam, a slowing dash at the player, then
// a hover drifting at random.
void PatternSaruneB() {
  BossRecord& b = B();
  const int t = Clock(600);
  if (t == 0) {
    SetStrikeB();
    SpawnBossBeamEffect();
  }
  if (Within(t, 100, 149)) {
    // Recomputed every frame, so she closes in ever more slowly.
    FaceAndRun(PlayerDistance() / 50);
    b.pose = kBossDash;
  }
  if (t == 150) {
    b.pose = kBossIdle;
    Stop();
    Face();
    StartBossBullets(kBossCarrotBarrage);
  }
  if (t == 200) {
    Jump(-5);
    b.floating = 1;
    SoundRequest[SeSaruneFly] = 1;
  }
  if (t == 250) b.vy = 0;
  if (Within(t, 280, 499) && t % 30 == 0) Wander(5);
  if (Within(t, 200, 499)) b.pose = kBossFloat;
  if (Within(t, 500, 529)) {
    Face();
    Stop();
    b.pose = kBossIdle;
    b.floating = 0;
  }
}

// Olvade wanders about, then stands and throws syringes.
void PatternOlvadeA() {
  BossRecord& b = B();
  const int t = Clock(600);
  if (Within(t, 0, 239)) {
    if (t % 60 == 0) Wander(10);
    b.pose = kBossRun;
  }
  if (t == 300) StartBossBullets(kBossSyringeStream);
  if (Within(t, 300, 599)) {
    Stop();
    Face();
  }
}

// Olvade, angry: a splash of potion about her, then a dodging syringe.
void PatternOlvadeB() {
  BossRecord& b = B();
  const int t = Clock(500);
  if (t == 0) {
    Face();
    Stop();
    SetStrikeC();
    SpawnPotionEffect();
  }
  if (t == 200) {
    Face();
    StartBossBullets(kBossSyringeDodge);
  }
  if (t == 300 || t == 400) Wander(8);
  if (Within(t, 260, 499)) b.pose = kBossRun;
}

namespace {

// The opening both of Yumeli's patterns share: she rises, hovers, fans
// orbs down, closes in by `approach`, fans orbs ahead, drifts by `drift`
// and spins an orb spiral about the player.
void YumeliOpening(int t, double approach, double drift) {
  BossRecord& b = B();
  if (t == 0) {
    Jump(-5);
    b.floating = 1;
    FaceAndRun(10);
  }
  if (Within(t, 0, 99)) {
    b.vy += 0.05;
    if (b.vx > 0) {
      b.vx -= 0.1;
    } else {
      b.vx += 0.1;
    }
    b.pose = kBossFloat;
  }
  if (Within(t, 100, 149)) {
    Hover();
    StartBossBullets(kBossOrbFanDown);
  }
  if (Within(t, 150, 249)) {
    Approach(approach);
    b.vy += 0.02;
  }
  if (Within(t, 250, 299)) {
    Hover();
    StartBossBullets(kBossOrbFanAhead);
  }
  if (Within(t, 300, 449)) {
    Approach(drift);
    b.vy -= 0.01;
  }
  if (t == 450) StartBossBullets(kBossOrbSpiral);
  if (Within(t, 450, 649)) Hover();
}

}  // namespace

// Yumeli: the shared opening, then she drops to the floor.
void PatternYumeliA() {
  const int t = Clock(700);
  YumeliOpening(t, 0.7, 0.07);
  if (Within(t, 650, 699)) B().floating = 0;
}

// Yumeli, angry: a quicker opening, a long glide at the player, the wheel
// of big orbs, then the drop.
void PatternYumeliB() {
  BossRecord& b = B();
  const int t = Clock(1050);
  YumeliOpening(t, 0.8, 0.1);
  if (Within(t, 650, 799)) {
    Face();
    b.vx += PlayerIsRightOfBoss() ? 0.07 : -0.07;
  }
  if (t == 800) StartBossBullets(kBossBigOrbWheel);
  if (Within(t, 800, 999)) Hover();
  if (Within(t, 1000, 1049)) b.floating = 0;
}

const BossAction BossPatterns[kBossPatterns] = {
    PatternPomiA,   PatternPomiB,   PatternSaruneA, PatternSaruneB,
    PatternOlvadeA, PatternOlvadeB, PatternYumeliA, PatternYumeliB,
};
