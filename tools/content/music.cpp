// The music: eleven pieces from a small sequencer. Each piece has its own
// key, mode, tempo and band (lead, arpeggio, pad, bass and drum voices) and
// is built from eight-bar sections (themes, a breakdown, a theme an octave
// up) to a loop body of at least a minute.
//
// The loop body is rendered on a circle: a note or echo that rings past the
// end of the body wraps onto its start, so the body repeats without a seam.
// The file is then the last stretch of the body (exactly as long as the
// game's loop point) followed by the whole body: what plays after the file's
// last sample is, sample for sample, what the file holds at the loop point.
// The body starts about an eighth of a beat before a downbeat, away from any
// drum hit, at a smooth spot, so the codec has nothing sharp to smear across
// the seam; the encoded file is decoded again to check the join.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "content/families.h"
#include "content/output.h"
#include "content/rng.h"
#include "content/synth.h"

namespace content {

namespace {

enum class Lead { Pulse, Saw, Flute, Bell, Square };
enum class Bass { Round, Square, Fm, Acid };
enum class Arp { Triangle, Pluck, Bell };
enum class Pad { Saws, Organ, Strings };
enum class Beat { Pop, Four, Half, Break, Shuffle, Blast, March };

const int kIonian[7] = {0, 2, 4, 5, 7, 9, 11};
const int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
const int kAeolian[7] = {0, 2, 3, 5, 7, 8, 10};
const int kHarmonic[7] = {0, 2, 3, 5, 7, 8, 11};
const int kMixolydian[7] = {0, 2, 4, 5, 7, 9, 10};
const int kLydian[7] = {0, 2, 4, 6, 7, 9, 11};
const int kPhrygian[7] = {0, 1, 3, 5, 7, 8, 10};

struct Piece {
  const char* file;
  int loopMs;  // where the game's loop restarts
  double bpm;
  int root;  // MIDI note of the key (the bass plays two octaves lower)
  const int* mode;
  std::vector<std::vector<int>> progs;  // chord degrees per bar: themes A, B, breakdown C
  const char* plan;  // section types, cycled: A, B themes; C breakdown; D theme an octave up
  uint64_t seed;
  double energy;  // 0 calm .. 1 frantic
  Lead lead;
  Bass bass;
  Arp arp;
  Pad pad;
  Beat beat;
  double swing;  // 0 straight .. 1 triplet shuffle
};

struct Note {
  double start, length;  // seconds from the body's first downbeat
  double midi;
  double velocity;
};

// Drum kinds.
enum { kKick, kSnare, kHat, kCrash, kTom, kOpenHat };

struct Hit {
  double time;
  int kind;
  double velocity;
};

struct Score {
  std::vector<Note> lead, arp, pad, bass;
  std::vector<Hit> drums;
};

// Octave 0 is the melody's; low keys are lifted an octave so the bass
// does not sink below hearing and the melody stays in its range.
int ScaleNote(const Piece& p, int degree, int octave) {
  int d = ((degree % 7) + 7) % 7;
  int o = (degree - d) / 7;
  int lift = p.root < 57 ? 1 : 0;
  return p.root + 12 * (octave + o + lift) + p.mode[d];
}

// Shuffle: the second eighth of each beat comes late.
double Swung(const Piece& p, double t, double beat) {
  if (p.swing <= 0) return t;
  double b = std::floor(t / beat + 1e-9);
  double f = t / beat - b;
  double mid = 0.5 + p.swing / 6;
  double g = f < 0.5 ? f / 0.5 * mid : mid + (f - 0.5) / 0.5 * (1 - mid);
  return (b + g) * beat;
}

const std::vector<int>& Progression(const Piece& p, char type) {
  size_t i = type == 'B' ? 1 : type == 'C' ? 2 : 0;
  return p.progs[std::min(i, p.progs.size() - 1)];
}

// Eight bars of melody for one section type: two-bar questions, each
// answered with the same rhythm and a new ending on the chord's root.
std::vector<Note> Melody(const Piece& p, char type, double beat) {
  Rng rng(p.seed * 131 + uint64_t(type));
  const double bar = 4 * beat;
  const std::vector<int>& prog = Progression(p, type);
  std::vector<std::vector<double>> rhythms = {{1, 0.5, 0.5, 1, 1, 1.5, 0.5, 2},
                                              {0.5, 0.5, 1, 0.5, 0.5, 1, 2, 1, 1},
                                              {1.5, 0.5, 1, 1, 0.5, 0.5, 0.5, 0.5, 2},
                                              {0.75, 0.75, 0.5, 1, 1, 1, 1, 2},
                                              {2, 1, 1, 1.5, 0.5, 3}};
  if (p.energy > 0.6) {
    rhythms.push_back({0.5, 0.5, 0.5, 0.5, 0.75, 0.75, 0.5, 0.5, 0.5, 0.5, 0.5, 1.5});
    rhythms.push_back({0.25, 0.25, 0.5, 0.5, 0.5, 1, 0.25, 0.25, 0.5, 0.5, 0.5, 2});
    rhythms.push_back({0.75, 0.75, 0.5, 0.75, 0.75, 0.5, 0.5, 0.5, 0.5, 0.5, 1.5});
  }
  std::vector<Note> out;
  int degree = 4;
  for (int group = 0; group < 2; ++group) {
    const std::vector<double>& r = rhythms[size_t(rng.Below(int(rhythms.size())))];
    std::vector<int> contour;
    for (size_t k = 0; k < r.size(); ++k) {
      int step = rng.Below(5) - 2;
      if (rng.Chance(0.25)) step *= 2;
      degree = std::clamp(degree + step, 0, 11);
      contour.push_back(degree);
    }
    for (int half = 0; half < 2; ++half) {
      double t = (group * 4 + half * 2) * bar;
      for (size_t k = 0; k < r.size(); ++k) {
        int d = contour[k];
        int barIndex = int(t / bar + 1e-9);
        if (k + 1 == r.size()) {
          // The question ends on the chord's third, the answer on its root.
          d = prog[size_t(barIndex) % prog.size()] + (half ? 0 : 2) + 7;
        } else if (half == 1 && k + 3 >= r.size()) {
          d = contour[k] + (rng.Chance(0.5) ? 1 : -1);
        }
        double len = r[k] * beat * (p.energy > 0.6 ? 0.8 : 0.92);
        out.push_back({t, len, double(ScaleNote(p, d, 0)), k == 0 ? 0.9 : 0.78});
        t += r[k] * beat;
      }
    }
  }
  return out;
}

// One bar of drums on a sixteen-step grid.
void DrumBar(const Piece& p, Score& s, double start, double beat, bool breakdown, bool build,
             bool fill, bool crash) {
  const double step = beat / 4;
  auto at = [&](int k) { return Swung(p, start + k * step, beat); };
  auto hit = [&](int k, int kind, double v) { s.drums.push_back({at(k), kind, v}); };
  if (crash) hit(0, kCrash, 1.0);
  if (breakdown) {
    hit(0, kKick, 0.8);
    for (int k = 0; k < 16; k += 4) hit(k + 2, kHat, 0.5);
    if (build) {
      for (int k = 0; k < 16; k += (k < 8 ? 2 : 1)) hit(k, kSnare, 0.35 + 0.04 * k);
    }
    return;
  }
  std::vector<int> kicks, snares, hats, ghosts;
  switch (p.beat) {
    case Beat::Pop:
      kicks = {0, 8};
      if (p.energy > 0.45) kicks.push_back(10);
      snares = {4, 12};
      hats = {0, 2, 4, 6, 8, 10, 12, 14};
      break;
    case Beat::Four:
      kicks = {0, 4, 8, 12};
      snares = {4, 12};
      hats = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
      break;
    case Beat::Half:
      kicks = {0, 10};
      snares = {8};
      hats = {0, 4, 8, 12};
      break;
    case Beat::Break:
      kicks = {0, 6, 10};
      snares = {4, 12};
      ghosts = {7, 15};
      hats = {0, 2, 4, 6, 8, 10, 12, 14};
      if (p.energy > 0.8) hats = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
      break;
    case Beat::Shuffle:
      kicks = {0, 6, 8};
      snares = {4, 12};
      hats = {0, 2, 4, 6, 8, 10, 12, 14};
      break;
    case Beat::Blast:
      kicks = {0, 2, 4, 6, 8, 10, 12, 14};
      snares = {4, 12};
      ghosts = {14};
      hats = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
      break;
    case Beat::March:
      kicks = {0, 8};
      snares = {4, 12, 14};
      ghosts = {6, 15};
      hats = {0, 2, 4, 6, 8, 10, 12, 14};
      break;
  }
  for (int k : kicks) hit(k, kKick, 1.0);
  for (int k : hats) {
    bool open = p.beat == Beat::Four && k % 4 == 2;
    hit(k, open ? kOpenHat : kHat, k % 4 == 0 ? 0.8 : k % 2 == 0 ? 0.6 : 0.4);
  }
  if (!fill) {
    for (int k : snares) hit(k, kSnare, 1.0);
    for (int k : ghosts) hit(k, kSnare, 0.35);
  } else {
    for (int k : snares) {
      if (k < 8) hit(k, kSnare, 1.0);
    }
    // A fill over the last two beats: snare and toms.
    for (int k = 8; k < 16; ++k) hit(k, k % 3 == 2 ? kTom : kSnare, 0.5 + 0.06 * (k - 8));
  }
}

// The whole body: `sections` sections of eight bars from the first downbeat.
Score Compose(const Piece& p, double beat, int sections) {
  Score s;
  const double bar = 4 * beat;
  const double sectionLength = 8 * bar;
  std::map<char, std::vector<Note>> melodies;
  const size_t planLength = std::strlen(p.plan);
  for (int sec = 0; sec < sections; ++sec) {
    const char type = p.plan[size_t(sec) % planLength];
    const double t0 = sec * sectionLength;
    const bool breakdown = type == 'C';
    if (!breakdown) {
      const char theme = type == 'D' ? 'A' : type;
      auto it = melodies.find(theme);
      if (it == melodies.end()) it = melodies.emplace(theme, Melody(p, theme, beat)).first;
      for (Note n : it->second) {
        n.start = Swung(p, t0 + n.start, beat);
        if (type == 'D') n.midi += 12;
        s.lead.push_back(n);
      }
    }
    const std::vector<int>& prog = Progression(p, type);
    for (int b = 0; b < 8; ++b) {
      const double start = t0 + b * bar;
      const int chord = prog[size_t(b) % prog.size()];
      const int triad[3] = {chord, chord + 2, chord + 4};
      // Pad: the triad held for the bar.
      for (int d : triad) {
        s.pad.push_back({start, bar, double(ScaleNote(p, d, -1)), breakdown ? 0.7 : 0.5});
      }
      // Arpeggio: eighths, sixteenths when driving or in a theme an octave up.
      bool fast = p.energy > 0.6 || type == 'D';
      double stepLength = fast ? beat / 4 : beat / 2;
      int steps = fast ? 16 : 8;
      for (int k = 0; k < steps; ++k) {
        int pattern = (p.seed + uint64_t(k / 4)) % 2 ? k % 4 : (k % 4 == 3 ? 1 : k % 4);
        int d = triad[size_t(pattern % 3)] + (pattern == 3 ? 7 : 0) + ((k / 8) % 2 ? 7 : 0);
        double t = Swung(p, start + k * stepLength, beat);
        s.arp.push_back({t, stepLength * 0.7, double(ScaleNote(p, d, 0)), 0.35});
      }
      // Bass.
      const int root = ScaleNote(p, chord, -2);
      const int fifth = ScaleNote(p, chord + 4, -2);
      if (breakdown) {
        s.bass.push_back({start, bar * 0.95, double(root), 0.8});
      } else if (p.energy > 0.8) {
        for (int k = 0; k < 8; ++k) {
          int n = k % 4 == 2 ? root + 12 : k == 7 ? fifth : root;
          s.bass.push_back({Swung(p, start + k * beat / 2, beat), beat * 0.4, double(n), 0.85});
        }
      } else if (p.energy > 0.45) {
        for (int k = 0; k < 4; ++k) {
          s.bass.push_back({start + k * beat, beat * 0.45, double(root), 0.9});
          s.bass.push_back({Swung(p, start + (k + 0.5) * beat, beat), beat * 0.35,
                            double(k % 2 ? root + 12 : fifth), 0.7});
        }
      } else {
        // A walk: root, fifth, octave, a step toward the next chord.
        const int walk[4] = {root, fifth, root + 12, ScaleNote(p, chord + 1, -2)};
        for (int k = 0; k < 4; ++k) {
          s.bass.push_back({start + k * beat, beat * 0.8, double(walk[k]), 0.85});
        }
      }
      // Drums; the title keeps to a soft pulse.
      bool crash = b == 0 && (p.energy > 0.3 || sec > 0);
      DrumBar(p, s, start, beat, breakdown, breakdown && b >= 6, !breakdown && b == 7, crash);
      if (p.energy > 0.85 && b % 4 == 0 && b > 0) s.drums.push_back({start, kCrash, 0.6});
    }
  }
  return s;
}

// ---------------------------------------------------------------- voices

// A sine from a table: the music needs hundreds of millions of them, and the
// table is as exact as the ear can tell (and the same on every machine).
double Sin(double phase) {
  static const std::vector<double> table = [] {
    std::vector<double> t(4097);
    for (size_t i = 0; i < t.size(); ++i) t[i] = std::sin(2 * M_PI * double(i) / 4096);
    return t;
  }();
  double x = (phase - std::floor(phase)) * 4096;
  size_t i = size_t(x);
  return table[i] + (table[i + 1] - table[i]) * (x - double(i));
}

struct VoiceState {
  LowPass lp;
  Noise noise{7};
};

// An oscillator: time into the note, pitch, phase step per sample.
using Osc = double (*)(double t, double hz, double dt, VoiceState& st);

// An instrument: its oscillator and its envelope (attack, decay time to the
// sustain level, sustain level, release time after the note's length).
struct Instrument {
  Osc osc;
  double attack, decay, sustain, release;
};

// The phase of a note with a gentle vibrato that fades in.
double VibratoPhase(double t, double hz) {
  const double w = 2 * M_PI * 5.5;
  double depth = 0.005 * std::min(1.0, t * 2.5);
  return hz * (t - depth * std::cos(w * t) / w);
}

double LeadPulse(double t, double hz, double dt, VoiceState&) {
  double ph = VibratoPhase(t, hz);
  return 0.6 * PulseBL(ph, dt, 0.25) + 0.3 * SawBL(ph * 1.003, dt * 1.003);
}
double LeadSaw(double t, double hz, double dt, VoiceState&) {
  double ph = VibratoPhase(t, hz);
  return (SawBL(ph, dt) + 0.8 * SawBL(ph * 1.006, dt * 1.006) + 0.4 * PulseBL(ph * 0.5, dt * 0.5)) *
         0.45;
}
double LeadFlute(double t, double hz, double, VoiceState& st) {
  double ph = VibratoPhase(t, hz);
  double breath = t < 0.2 ? st.noise.Next() * 0.05 * (1 - t / 0.2) : 0;
  return Sin(ph) + 0.25 * Sin(2 * ph) + 0.08 * Sin(3 * ph) + breath;
}
double LeadBell(double t, double hz, double, VoiceState&) {
  double ph = hz * t;
  return Sin(ph + 0.25 * std::max(0.0, 1 - t * 3) * Sin(2 * ph));
}
double LeadSquare(double t, double hz, double dt, VoiceState&) {
  double ph = VibratoPhase(t, hz);
  return 0.5 * (PulseBL(ph, dt, 0.5) + PulseBL(ph * 1.004, dt * 1.004, 0.5));
}

double ArpTriangle(double t, double hz, double, VoiceState&) { return Triangle(hz * t); }
double ArpPluck(double t, double hz, double dt, VoiceState&) {
  return PulseBL(hz * t, dt, 0.125) * 0.6;
}
double ArpBell(double t, double hz, double, VoiceState&) {
  double ph = hz * t;
  return Sin(ph + 0.3 * std::max(0.0, 1 - t * 6) * Sin(3.5 * ph));
}

double BassRound(double t, double hz, double dt, VoiceState&) {
  double ph = hz * t;
  return SawBL(ph, dt) * 0.5 + PulseBL(ph, dt) * 0.3 + Sin(ph) * 0.6;
}
double BassSquare(double t, double hz, double dt, VoiceState&) {
  double ph = hz * t;
  return PulseBL(ph, dt) * 0.45 + Sin(ph) * 0.7;
}
double BassFm(double t, double hz, double, VoiceState&) {
  double ph = hz * t;
  return Sin(ph + 0.3 * std::max(0.0, 1 - t * 8) * Sin(ph)) * 1.1;
}
double BassAcid(double t, double hz, double dt, VoiceState& st) {
  double ph = hz * t;
  // The filter opens on the note and closes over a tenth of a second.
  double cutoff = 250 + 2600 * std::max(0.0, 1 - t * 9) * std::max(0.0, 1 - t * 9);
  return st.lp.Run(SawBL(ph, dt), std::round(cutoff / 25) * 25) * 1.6 + Sin(ph) * 0.4;
}

double PadSaws(double t, double hz, double dt, VoiceState&) {
  double ph = hz * t;
  return (SawBL(ph, dt) + SawBL(ph * 1.006, dt * 1.006)) * 0.5;
}
double PadOrgan(double t, double hz, double, VoiceState&) {
  double ph = hz * t;
  return (Sin(ph) + 0.5 * Sin(2 * ph) + 0.25 * Sin(4 * ph)) * 0.6 * (1 + 0.08 * Sin(6 * t));
}
double PadStrings(double t, double hz, double dt, VoiceState&) {
  double ph = hz * t;
  return (SawBL(ph, dt) + SawBL(ph * 1.004, dt * 1.004) + SawBL(ph * 0.996, dt * 0.996)) * 0.33;
}

const Instrument kLeads[] = {{LeadPulse, 0.01, 0.15, 0.75, 0.06},
                             {LeadSaw, 0.005, 0.2, 0.8, 0.05},
                             {LeadFlute, 0.04, 0.3, 0.85, 0.08},
                             {LeadBell, 0.003, 0.4, 0.45, 0.15},
                             {LeadSquare, 0.008, 0.12, 0.7, 0.05}};
const Instrument kArps[] = {{ArpTriangle, 0.003, 0.12, 0, 0.03},
                            {ArpPluck, 0.002, 0.08, 0, 0.03},
                            {ArpBell, 0.002, 0.25, 0, 0.1}};
const Instrument kBasses[] = {{BassRound, 0.004, 0.1, 0.8, 0.03},
                              {BassSquare, 0.004, 0.1, 0.8, 0.03},
                              {BassFm, 0.004, 0.2, 0.7, 0.04},
                              {BassAcid, 0.003, 0.2, 0.7, 0.03}};
const Instrument kPads[] = {
    {PadSaws, 0.15, 1, 1, 0.25}, {PadOrgan, 0.02, 1, 1, 0.1}, {PadStrings, 0.35, 1, 1, 0.4}};

// ------------------------------------------------------------- rendering

// A buffer that is one loop body long; writing past its end wraps around.
struct Circle {
  std::vector<float> v;
  size_t Wrap(size_t i) const { return i % v.size(); }
};

// Renders notes onto the circle, low-passed twice; the filters run around
// the circle twice so their state at the start is the state at the end.
void RenderNotes(Circle& out, Circle* send, double sendGain, const std::vector<Note>& notes,
                 const Instrument& in, double gain, double cutoff, double offset) {
  const size_t n = out.v.size();
  std::vector<float> buf(n, 0);
  // Envelope steps per sample: the decay and release fall exponentially.
  const double decayStep = std::exp(-1.0 / (in.decay * kRate));
  const double releaseStep = std::exp(-1.0 / (in.release * kRate));
  const size_t attack = std::max<size_t>(1, size_t(in.attack * kRate));
  for (const Note& note : notes) {
    size_t at = out.Wrap(size_t(std::lround((note.start + offset) * kRate)));
    const size_t held = size_t(note.length * kRate);
    // Ring until the release has fallen by 60 dB.
    const size_t count = held + size_t(in.release * 6.9 * kRate);
    double hz = NoteHz(note.midi);
    double dt = hz / kRate;
    VoiceState st;
    double fall = 1, env = 0;
    for (size_t i = 0; i < count; ++i) {
      if (i < held) {
        if (i < attack) {
          env = double(i) / double(attack);
        } else {
          env = in.sustain + (1 - in.sustain) * fall;
          fall *= decayStep;
        }
      } else {
        env *= releaseStep;
      }
      buf[at] += float(in.osc(double(i) / kRate, hz, dt, st) * env * note.velocity);
      if (++at == n) at = 0;
    }
  }
  LowPass lp1, lp2;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      double y = lp2.Run(lp1.Run(buf[i], cutoff), cutoff) * gain;
      if (pass == 1) {
        out.v[i] += float(y);
        if (send) send->v[i] += float(y * sendGain);
      }
    }
  }
}

void RenderDrums(Circle& out, const std::vector<Hit>& hits, double gain, double offset, bool hard,
                 uint32_t seed) {
  Noise n(seed);
  for (const Hit& h : hits) {
    size_t at = out.Wrap(size_t(std::lround((h.time + offset) * kRate)));
    const double len = h.kind == kKick      ? 0.35
                       : h.kind == kSnare   ? 0.25
                       : h.kind == kHat     ? 0.06
                       : h.kind == kOpenHat ? 0.25
                       : h.kind == kTom     ? 0.3
                                            : 1.2;
    HighPass hp;
    BandPass bp;
    LowPass lp;
    double phase = 0;
    for (size_t i = 0; i < size_t(len * kRate); ++i) {
      double t = double(i) / kRate;
      double v = 0;
      switch (h.kind) {
        case kKick:
          phase += (hard ? 50 + 150 * std::exp(-t * 35) : 45 + 110 * std::exp(-t * 30)) / kRate;
          v = Sin(phase) * Env(t, 0.001, hard ? 0.1 : 0.12) * 1.1 +
              (hard ? lp.Run(n.Next(), 3000) * Env(t, 0.0005, 0.004) * 0.8 : 0);
          break;
        case kSnare:
          phase += 190.0 / kRate;
          v = (bp.Run(n.Next(), 2500, 0.8) * 1.2 + Sin(phase) * 0.4) * Env(t, 0.001, 0.06);
          break;
        case kHat:
          v = hp.Run(n.Next(), 7000) * Env(t, 0.001, 0.012) * 0.45;
          break;
        case kOpenHat:
          v = hp.Run(n.Next(), 6000) * Env(t, 0.001, 0.06) * 0.35;
          break;
        case kTom:
          phase += (90 + 90 * std::exp(-t * 12)) / kRate;
          v = Sin(phase) * Env(t, 0.001, 0.1) * 0.9;
          break;
        default:
          v = hp.Run(n.Next(), 4000) * Env(t, 0.002, 0.35) * 0.5;
          break;
      }
      out.v[at] += float(v * gain * h.velocity);
      if (++at == out.v.size()) at = 0;
    }
  }
}

// RMS level of the finished music, in dB of full scale. The sound effects
// are levelled against it (see sounds.cpp).
constexpr double kStageMusicDb = -24.5;
constexpr double kBossMusicDb = -23.5;

// A finished loop body (a circle of samples) and where it would best start.
struct Body {
  std::vector<float> v;
  std::vector<size_t> starts;  // candidate starts, smoothest first
};

Body RenderPiece(const Piece& p) {
  const double beat = 60.0 / p.bpm;
  const double sectionLength = 32 * beat;
  const int sections = int(std::ceil(60.5 / sectionLength));
  const size_t body = size_t(std::lround(sections * sectionLength * kRate));
  // The body starts an eighth of a beat before its first downbeat.
  const double offset = beat / 8;
  const bool boss = std::strncmp(p.file, "boss", 4) == 0;

  Score score = Compose(p, beat, sections);
  Circle mix{std::vector<float>(body, 0)};
  Circle send{std::vector<float>(body, 0)};
  const double bright = boss ? 1.9 : 0.85;
  RenderNotes(mix, nullptr, 0, score.pad, kPads[int(p.pad)], 0.07, 1800 * bright, offset);
  RenderNotes(mix, &send, 0.8, score.arp, kArps[int(p.arp)], 0.09, 5000, offset);
  RenderNotes(mix, nullptr, 0, score.bass, kBasses[int(p.bass)], 0.22, 900 * bright, offset);
  RenderNotes(mix, &send, 1.0, score.lead, kLeads[int(p.lead)], boss ? 0.18 : 0.16, 4500 * bright,
              offset);
  RenderDrums(mix, score.drums, boss ? 0.34 : 0.28, offset, boss, uint32_t(p.seed));

  // A dotted-eighth echo of lead and arpeggio, darkened on every repeat;
  // run around the circle twice so its start hears the body's end.
  {
    const size_t delay = size_t(0.75 * beat * kRate);
    std::vector<float> echo(body, 0);
    LowPass dark;
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t i = 0; i < body; ++i) {
        double back = echo[(i + body - delay) % body];
        echo[i] = float(send.v[i] * 0.25 + dark.Run(back, 3000) * 0.32);
      }
    }
    for (size_t i = 0; i < body; ++i) mix.v[i] += echo[i];
  }

  // Mastering: the highs above the band rolled off (around the circle twice,
  // like the layers), no DC, a fixed loudness, peaks rounded off smoothly.
  {
    LowPass a, b;
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t i = 0; i < body; ++i) {
        double y = b.Run(a.Run(mix.v[i], 14000), 14000);
        if (pass == 1) mix.v[i] = float(y);
      }
    }
  }
  auto removeDc = [&] {
    double sum = 0;
    for (float v : mix.v) sum += v;
    float mean = float(sum / double(body));
    for (float& v : mix.v) v -= mean;
  };
  removeDc();
  double energy = 0;
  for (float v : mix.v) energy += double(v) * v;
  double rms = std::sqrt(energy / double(body));
  double target = std::pow(10.0, (boss ? kBossMusicDb : kStageMusicDb) / 20);
  float g = float(rms > 0 ? target / rms : 1);
  for (float& v : mix.v) {
    double x = v * g;
    double a = std::fabs(x);
    if (a > 0.8) x = std::copysign(0.8 + 0.15 * std::tanh((a - 0.8) / 0.15), x);
    v = float(x);
  }
  removeDc();

  // Where the body starts: near its planned start, at the smoothest spots
  // (the smallest steps between neighbouring samples), so that the seam
  // the game makes there is as quiet as the music around it.
  Body out;
  {
    const size_t reach = size_t(beat / 8 * kRate);
    std::vector<std::pair<double, size_t>> spots;
    for (size_t k = body - reach; k != reach; k = (k + 1) % body) {
      double rough = 0;
      for (size_t j = 0; j < 12; ++j) {
        size_t a = (k + body - 6 + j) % body;
        rough += std::fabs(mix.v[(a + 1) % body] - mix.v[a]);
      }
      spots.push_back({rough, k});
    }
    std::sort(spots.begin(), spots.end());
    for (const auto& [rough, k] : spots) {
      bool apart = true;
      for (size_t t : out.starts)
        apart = apart && std::min((k + body - t) % body, (t + body - k) % body) > 40;
      if (apart) out.starts.push_back(k);
      if (out.starts.size() == 8) break;
    }
  }
  out.v = std::move(mix.v);
  return out;
}

// The file for a body started at `start`: the body's last stretch as the
// intro (as long as the loop point), then the whole body.
StereoBuffer Arrange(const Body& b, size_t start, int loopMs) {
  const size_t body = b.v.size();
  const size_t intro = size_t(std::lround(loopMs * kRate / 1000.0));
  StereoBuffer out;
  out.rate = kRate;
  out.left.resize(intro + body);
  for (size_t i = 0; i < intro + body; ++i) {
    out.left[i] = b.v[(i + start + body - intro % body) % body];
  }
  // The first play starts in the middle of the music: fade it in.
  if (intro > 0) {
    const size_t fade = size_t(0.05 * kRate);
    for (size_t i = 0; i < fade; ++i) out.left[i] *= float(i) / float(fade);
  }
  return out;
}

// Decodes Ogg Vorbis bytes, as the game will.
std::vector<float> DecodeOgg(const std::string& bytes) {
  struct Source {
    const std::string* bytes;
    size_t pos;
  } src{&bytes, 0};
  ov_callbacks io{};
  io.read_func = [](void* ptr, size_t size, size_t n, void* from) -> size_t {
    Source* s = static_cast<Source*>(from);
    size_t want = std::min(size * n, s->bytes->size() - s->pos);
    std::memcpy(ptr, s->bytes->data() + s->pos, want);
    s->pos += want;
    return size ? want / size : 0;
  };
  std::vector<float> pcm;
  OggVorbis_File vf;
  if (ov_open_callbacks(&src, &vf, nullptr, 0, io) != 0) return pcm;
  int section = 0;
  for (;;) {
    float** data;
    long n = ov_read_float(&vf, &data, 4096, &section);
    if (n <= 0) break;
    pcm.insert(pcm.end(), data[0], data[0] + n);
  }
  ov_clear(&vf);
  return pcm;
}

// Loop points are the game's (stage and boss music per stage; the shooting
// stage inherits the fourth stage's). Stage music is lighter and slower;
// each boss brings a harder band, a darker mode and a faster beat.
const Piece kPieces[] = {
    {"ttl_0",
     0,
     92,
     60,
     kIonian,
     {{0, 5, 3, 4, 0, 5, 3, 4}, {5, 3, 0, 4, 5, 3, 1, 4}, {3, 4, 2, 5, 3, 4, 0, 4}},
     "ACB",
     101,
     0.15,
     Lead::Bell,
     Bass::Fm,
     Arp::Triangle,
     Pad::Strings,
     Beat::Half,
     0},
    {"stg_0",
     1280,
     136,
     55,
     kIonian,
     {{0, 4, 5, 3, 0, 4, 3, 4}, {3, 4, 2, 5, 3, 4, 0, 0}, {5, 3, 0, 4, 5, 3, 1, 4}},
     "ABACB",
     102,
     0.5,
     Lead::Pulse,
     Bass::Square,
     Arp::Triangle,
     Pad::Saws,
     Beat::Pop,
     0},
    {"boss_0",
     14250,
     168,
     52,
     kHarmonic,
     {{0, 5, 3, 4, 0, 5, 6, 4}, {3, 4, 0, 5, 3, 6, 4, 4}, {5, 5, 3, 3, 0, 0, 4, 4}},
     "ABCD",
     103,
     0.85,
     Lead::Saw,
     Bass::Acid,
     Arp::Pluck,
     Pad::Saws,
     Beat::Four,
     0},
    {"stg_1",
     3020,
     112,
     50,
     kDorian,
     {{0, 3, 0, 3, 6, 3, 4, 0}, {5, 6, 0, 3, 5, 6, 4, 4}, {3, 3, 0, 0, 6, 6, 4, 4}},
     "ABAC",
     104,
     0.4,
     Lead::Flute,
     Bass::Fm,
     Arp::Bell,
     Pad::Organ,
     Beat::Shuffle,
     0.6},
    {"boss_1",
     23210,
     176,
     47,
     kPhrygian,
     {{0, 1, 0, 6, 0, 1, 5, 6}, {5, 6, 0, 0, 3, 1, 0, 0}, {0, 0, 1, 1, 5, 5, 6, 6}},
     "ABDCAB",
     105,
     0.9,
     Lead::Square,
     Bass::Round,
     Arp::Pluck,
     Pad::Strings,
     Beat::Break,
     0},
    {"stg_2",
     13090,
     100,
     57,
     kAeolian,
     {{0, 3, 6, 2, 5, 3, 4, 4}, {5, 6, 0, 0, 3, 4, 0, 4}, {3, 6, 2, 5, 1, 4, 0, 4}},
     "ABCA",
     106,
     0.35,
     Lead::Bell,
     Bass::Round,
     Arp::Triangle,
     Pad::Organ,
     Beat::Shuffle,
     0.8},
    {"boss_2",
     12280,
     182,
     54,
     kHarmonic,
     {{0, 5, 3, 4, 0, 5, 1, 4}, {5, 6, 4, 4, 0, 3, 4, 4}, {0, 0, 5, 5, 3, 3, 4, 4}},
     "ABCDAB",
     107,
     0.9,
     Lead::Saw,
     Bass::Acid,
     Arp::Bell,
     Pad::Saws,
     Beat::Break,
     0},
    {"stg_3",
     3060,
     124,
     53,
     kLydian,
     {{0, 1, 0, 1, 4, 5, 1, 4}, {3, 4, 5, 4, 3, 1, 4, 4}, {5, 1, 0, 4, 5, 1, 3, 4}},
     "ABCA",
     108,
     0.55,
     Lead::Square,
     Bass::Fm,
     Arp::Bell,
     Pad::Strings,
     Beat::March,
     0},
    {"boss_3",
     9130,
     186,
     48,
     kHarmonic,
     {{0, 6, 5, 4, 0, 6, 5, 4}, {3, 4, 0, 5, 3, 4, 0, 4}, {5, 5, 6, 6, 0, 0, 4, 4}},
     "ABDCAB",
     109,
     0.95,
     Lead::Saw,
     Bass::Round,
     Arp::Pluck,
     Pad::Strings,
     Beat::Four,
     0},
    {"stg_4",
     3060,
     148,
     58,
     kMixolydian,
     {{0, 6, 3, 0, 0, 6, 3, 4}, {3, 4, 6, 0, 3, 4, 6, 6}, {5, 3, 6, 0, 5, 3, 4, 4}},
     "ABDCA",
     110,
     0.7,
     Lead::Pulse,
     Bass::Square,
     Arp::Pluck,
     Pad::Saws,
     Beat::Break,
     0},
    {"boss_4",
     9130,
     194,
     50,
     kPhrygian,
     {{0, 1, 6, 0, 0, 1, 5, 4}, {5, 6, 0, 1, 3, 1, 4, 4}, {0, 1, 0, 6, 5, 6, 4, 4}},
     "ABDCAD",
     111,
     1.0,
     Lead::Saw,
     Bass::Acid,
     Arp::Pluck,
     Pad::Strings,
     Beat::Blast,
     0},
};

}  // namespace

int MusicTrackCount() { return int(std::size(kPieces)); }

void WriteMusicTrack(Output& out, int index) {
  const Piece& p = kPieces[index];
  Body body = RenderPiece(p);
  // The codec's small errors land on both sides of the seam; of the
  // smoothest starts, the first whose decoded seam is as smooth as the
  // music around it is kept (or the best of them).
  const size_t loopAt = size_t(std::lround(p.loopMs * kRate / 1000.0));
  std::string best;
  double bestSeam = 1e9;
  for (size_t start : body.starts) {
    std::string bytes = EncodeOgg(p.file, Arrange(body, start, p.loopMs), 0.2f);
    std::vector<float> pcm = DecodeOgg(bytes);
    double seam = pcm.size() > loopAt ? std::fabs(pcm.back() - pcm[loopAt]) : 1e9;
    if (seam < bestSeam) {
      bestSeam = seam;
      best = std::move(bytes);
    }
    if (bestSeam < 0.004) break;
  }
  out.OggBytes(std::string("dat/bgm/") + p.file + ".ogg", best);
}

void WriteMusic(Output& out) {
  for (int i = 0; i < MusicTrackCount(); ++i) WriteMusicTrack(out, i);
}

}  // namespace content
