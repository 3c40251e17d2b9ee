// The music: eleven short pieces from a small sequencer (lead, arpeggio,
// pad, bass and drums over a chord progression), each an intro exactly as
// long as the game's loop point followed by a loop body of whole bars. The
// body's last bar leads back into its first, and whatever rings past the end
// (note releases, the echo) is folded onto the start of the body, so the
// part from the loop point to the end repeats without a seam.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "content/families.h"
#include "content/rng.h"
#include "content/synth.h"

namespace content {

namespace {

struct Piece {
  const char* file;
  int loopMs;        // where the game's loop restarts
  double targetBpm;  // the tempo is adjusted so the intro is whole beats
  int root;          // MIDI note of the key
  bool minor;
  int bars;                       // loop body length in bars of four beats
  std::vector<int> progA, progB;  // scale degrees (0-based) per bar, cycled
  uint64_t seed;
  double energy;  // 0 calm .. 1 driving
};

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

struct Note {
  double start, length;  // seconds
  double midi;
  double velocity;
};

struct Score {
  std::vector<Note> lead, arp, pad, bass;
  std::vector<std::pair<double, int>> drums;  // time, kind (0 kick, 1 snare, 2 hat, 3 crash)
};

int ScaleNote(const Piece& p, int degree, int octave) {
  const int* scale = p.minor ? kMinor : kMajor;
  int d = ((degree % 7) + 7) % 7;
  int o = (degree - d) / 7;
  return p.root + 12 * (octave + o) + scale[d];
}

// The degrees of the triad on a chord degree.
std::vector<int> Triad(int chord) { return {chord, chord + 2, chord + 4}; }

// Builds the score: the intro fills [0, intro), the body [intro, intro + body).
Score Compose(const Piece& p, double beat, int introBeats) {
  Score s;
  Rng rng(p.seed);
  const double bar = 4 * beat;
  const double intro = introBeats * beat;
  auto chordAt = [&](int barIndex) {
    const std::vector<int>& prog = (barIndex / 8) % 2 ? p.progB : p.progA;
    return prog[size_t(barIndex) % prog.size()];
  };

  // Melody: two-bar phrases; the second phrase of each pair answers the
  // first with the same rhythm and a new ending.
  const std::vector<std::vector<double>> rhythms = {{1, 0.5, 0.5, 1, 1, 1.5, 0.5, 2},
                                                    {0.5, 0.5, 1, 0.5, 0.5, 1, 2, 1, 1},
                                                    {1.5, 0.5, 1, 1, 0.5, 0.5, 0.5, 0.5, 2},
                                                    {0.75, 0.75, 0.5, 1, 1, 1, 1, 2},
                                                    {0.5, 0.5, 0.5, 0.5, 1, 1, 0.5, 0.5, 1, 2}};
  int degree = 4;
  for (int group = 0; group < p.bars / 4; ++group) {
    const std::vector<double>& r = rhythms[size_t(rng.Below(int(rhythms.size())))];
    std::vector<int> contour;
    for (size_t k = 0; k < r.size(); ++k) {
      int step = rng.Below(5) - 2;
      if (rng.Chance(0.25)) step *= 2;
      degree = std::clamp(degree + step, 0, 11);
      contour.push_back(degree);
    }
    for (int half = 0; half < 2; ++half) {
      double t = intro + (group * 4 + half * 2) * bar;
      for (size_t k = 0; k < r.size(); ++k) {
        int d = contour[k];
        int barIndex = int((t - intro) / bar);
        if (k + 1 == r.size()) {
          // Land the phrase on a tone of the chord under it: the answer on
          // the root, the question on the third.
          d = Triad(chordAt(barIndex))[half ? 0 : 1] + 7;
        } else if (half == 1 && k + 3 >= r.size()) {
          d = contour[k] + (rng.Chance(0.5) ? 1 : -1);
        }
        s.lead.push_back({t, r[k] * beat * 0.92, double(ScaleNote(p, d, 0)), 0.8});
        t += r[k] * beat;
      }
    }
  }

  // Harmony, bass and drums for every bar of intro and body.
  const int introBars = (introBeats + 3) / 4;
  auto section = [&](double start, int barIndex, bool inIntro, int beatsInBar) {
    int chord = chordAt(barIndex);
    std::vector<int> triad = Triad(chord);
    double len = beatsInBar * beat;
    // Pad: the triad held for the bar.
    for (int d : triad) s.pad.push_back({start, len, double(ScaleNote(p, d, -1)), 0.5});
    // Arpeggio in eighths (sixteenths when driving).
    double stepLen = p.energy > 0.6 ? beat / 4 : beat / 2;
    int steps = int(len / stepLen + 0.5);
    for (int k = 0; k < steps; ++k) {
      int d = triad[size_t(k % 3)] + (k / 3 % 2 ? 7 : 0);
      s.arp.push_back({start + k * stepLen, stepLen * 0.8, double(ScaleNote(p, d, 0)), 0.35});
    }
    // Bass: root on the beat, octave on the off-beat when driving. A short
    // bar is a pickup: it holds the last beats of a bar.
    const int first = 4 - beatsInBar;
    for (int b = first; b < 4; ++b) {
      int note = ScaleNote(p, chord, -2);
      double t = start + (b - first) * beat;
      s.bass.push_back({t, beat * 0.48, double(note), 0.9});
      if (p.energy > 0.3) {
        s.bass.push_back({t + beat / 2, beat * 0.4, double(note + (b % 2 ? 12 : 7)), 0.7});
      }
    }
    // Drums.
    bool fill = !inIntro && (barIndex % 8 == 7);
    for (int b = first; b < 4; ++b) {
      double t = start + (b - first) * beat;
      if (p.energy > 0.2 || b % 2 == 0) {
        if (b % 2 == 0) s.drums.push_back({t, 0});
        if (b % 2 == 1) s.drums.push_back({t, 1});
      }
      if (p.energy > 0.5 && b == 3) s.drums.push_back({t + beat / 2, 0});
      for (int h = 0; h < 2; ++h) s.drums.push_back({t + h * beat / 2, 2});
      if (fill && b >= 2) {
        for (int k = 1; k < 4; ++k) s.drums.push_back({t + k * beat / 4, 1});
      }
    }
    if (!inIntro && barIndex % 8 == 0) s.drums.push_back({start, 3});
  };
  // The intro: the last chords of the progression leading into the body.
  double t = 0;
  for (int i = 0; i < introBars; ++i) {
    int beats = i == 0 ? introBeats - 4 * (introBars - 1) : 4;
    section(t, p.bars - introBars + i, true, beats);
    t += beats * beat;
  }
  for (int i = 0; i < p.bars; ++i) section(intro + i * bar, i, false, 4);
  return s;
}

// ------------------------------------------------------------- rendering

struct Stereo {
  std::vector<double> l, r;
  void Add(size_t i, double v, double pan) {
    if (i >= l.size()) return;
    l[i] += v * (1 - pan) * 0.5 * 2;
    r[i] += v * (1 + pan) * 0.5 * 2;
  }
};

using Voice = double (*)(double t, double hz, double length, Noise& n);

double LeadVoice(double t, double hz, double length, Noise&) {
  double vib = 1 + 0.006 * Sine(5.5 * t) * std::min(1.0, t * 4);
  double ph = hz * vib * t;
  double env = std::min(1.0, t / 0.01) *
               (t < length ? 0.75 + 0.25 * std::exp(-t * 6) : std::exp(-(t - length) / 0.06));
  return (Square(ph, 0.25) * 0.6 + Saw(ph * 1.003) * 0.3) * env;
}

double ArpVoice(double t, double hz, double length, Noise&) {
  double env = Env(t, 0.003, 0.12) * (t < length ? 1 : std::exp(-(t - length) / 0.03));
  return Triangle(hz * t) * env;
}

double PadVoice(double t, double hz, double length, Noise&) {
  double env = std::min(1.0, t / 0.15) * (t < length ? 1 : std::exp(-(t - length) / 0.25));
  return (Saw(hz * t) + Saw(hz * 1.006 * t)) * 0.5 * env;
}

double BassVoice(double t, double hz, double length, Noise&) {
  double env = std::min(1.0, t / 0.004) *
               (t < length ? 0.8 + 0.2 * std::exp(-t * 10) : std::exp(-(t - length) / 0.03));
  return (Saw(hz * t) * 0.5 + Square(hz * t, 0.5) * 0.3 + Sine(hz * t) * 0.6) * env;
}

void RenderNotes(Stereo& out, const std::vector<Note>& notes, Voice voice, double gain, double pan,
                 double cutoff, double tail, uint32_t seed) {
  Noise n(seed);
  std::vector<double> buf(out.l.size(), 0);
  for (const Note& note : notes) {
    size_t start = size_t(note.start * kRate);
    size_t count = size_t((note.length + tail) * kRate);
    double hz = NoteHz(note.midi);
    for (size_t i = 0; i < count && start + i < buf.size(); ++i) {
      double t = double(i) / kRate;
      buf[start + i] += voice(t, hz, note.length, n) * note.velocity;
    }
  }
  LowPass lp1, lp2;
  for (size_t i = 0; i < buf.size(); ++i)
    out.Add(i, lp2.Run(lp1.Run(buf[i], cutoff), cutoff) * gain, pan);
}

void RenderDrums(Stereo& out, const std::vector<std::pair<double, int>>& hits, double gain,
                 uint32_t seed) {
  Noise n(seed);
  for (auto [time, kind] : hits) {
    size_t start = size_t(time * kRate);
    double len = kind == 0 ? 0.3 : kind == 1 ? 0.2 : kind == 2 ? 0.05 : 1.0;
    HighPass hp;
    BandPass bp;
    double phase = 0;
    for (size_t i = 0; i < size_t(len * kRate) && start + i < out.l.size(); ++i) {
      double t = double(i) / kRate;
      double v = 0, pan = 0;
      switch (kind) {
        case 0:
          phase += (45 + 110 * std::exp(-t * 30)) / kRate;
          v = Sine(phase) * Env(t, 0.001, 0.12) * 1.1;
          break;
        case 1:
          phase += 190.0 / kRate;
          v = (bp.Run(n.Next(), 2500, 0.8) * 1.2 + Sine(phase) * 0.4) * Env(t, 0.001, 0.06);
          pan = 0.1;
          break;
        case 2:
          v = hp.Run(n.Next(), 7000) * Env(t, 0.001, 0.012) * 0.45;
          pan = -0.3;
          break;
        default:
          v = hp.Run(n.Next(), 4000) * Env(t, 0.002, 0.35) * 0.5;
          pan = 0.3;
          break;
      }
      out.Add(start + i, v * gain, pan);
    }
  }
}

StereoBuffer RenderPiece(const Piece& p) {
  // Tempo: the intro must be a whole number of beats of the piece's tempo.
  int introBeats = 0;
  double beat = 60.0 / p.targetBpm;
  if (p.loopMs > 0) {
    introBeats = std::max(1, int(std::lround(p.loopMs / 1000.0 / beat)));
    beat = p.loopMs / 1000.0 / introBeats;
  }
  const size_t introSamples = size_t(std::lround(p.loopMs * kRate / 1000.0));
  const size_t bodySamples = size_t(std::lround(p.bars * 4 * beat * kRate));
  const size_t total = introSamples + bodySamples;
  const size_t tail = size_t(2.0 * kRate);

  Score score = Compose(p, beat, introBeats);
  Stereo mix{std::vector<double>(total + tail, 0), std::vector<double>(total + tail, 0)};
  RenderNotes(mix, score.pad, PadVoice, 0.07, 0.0, 1800, 0.8, 1);
  RenderNotes(mix, score.arp, ArpVoice, 0.10, -0.35, 5000, 0.1, 2);
  RenderNotes(mix, score.bass, BassVoice, 0.22, 0.0, 900, 0.1, 3);
  RenderNotes(mix, score.lead, LeadVoice, 0.17, 0.25, 4500, 0.3, 4);
  RenderDrums(mix, score.drums, 0.30, 5);

  // A dotted-eighth echo, fed from the dry mix.
  const size_t delay = size_t(0.75 * beat * kRate);
  for (size_t i = total + tail; i-- > delay;) {
    mix.l[i] += mix.r[i - delay] * 0.22;
    mix.r[i] += mix.l[i - delay] * 0.22;
  }
  // Fold what rings past the end onto the start of the loop body.
  for (size_t i = 0; i < tail; ++i) {
    mix.l[introSamples + i] += mix.l[total + i];
    mix.r[introSamples + i] += mix.r[total + i];
  }
  // Written as mono: it halves the encoding time, and the little stereo
  // spread of the mix is not worth it.
  StereoBuffer out;
  out.rate = kRate;
  out.left.resize(total);
  double peak = 0;
  for (size_t i = 0; i < total; ++i) peak = std::max(peak, std::fabs(mix.l[i] + mix.r[i]));
  double g = peak > 0 ? 0.89 / peak : 1;
  for (size_t i = 0; i < total; ++i) out.left[i] = float((mix.l[i] + mix.r[i]) * g);
  return out;
}

}  // namespace

namespace {

// Loop points are the game's (stage and boss music per stage; the shooting
// stage inherits the fourth stage's).
const Piece kPieces[] = {
    {"ttl_0", 0, 96, 60, false, 12, {0, 5, 3, 4}, {5, 3, 0, 4}, 101, 0.15},
    {"stg_0", 1280, 150, 67, false, 16, {0, 4, 5, 3}, {3, 4, 0, 0}, 102, 0.5},
    {"boss_0", 14250, 160, 64, true, 16, {0, 5, 6, 4}, {3, 4, 0, 6}, 103, 0.8},
    {"stg_1", 3020, 140, 62, false, 16, {0, 3, 4, 5}, {1, 4, 0, 3}, 104, 0.45},
    {"boss_1", 23210, 165, 59, true, 16, {0, 6, 5, 4}, {3, 6, 0, 4}, 105, 0.85},
    {"stg_2", 13090, 135, 57, true, 16, {0, 3, 6, 2}, {5, 3, 4, 4}, 106, 0.4},
    {"boss_2", 12280, 170, 66, true, 16, {0, 5, 3, 4}, {5, 6, 4, 4}, 107, 0.85},
    {"stg_3", 3060, 145, 65, false, 16, {0, 5, 1, 4}, {3, 4, 5, 4}, 108, 0.55},
    {"boss_3", 9130, 175, 60, true, 16, {0, 6, 5, 6}, {3, 4, 0, 4}, 109, 0.9},
    {"stg_4", 3060, 160, 70, false, 16, {0, 4, 5, 3}, {0, 3, 4, 4}, 110, 0.7},
    {"boss_4", 9130, 180, 62, true, 16, {0, 5, 6, 4}, {5, 3, 6, 4}, 111, 0.95},
};

}  // namespace

int MusicTrackCount() { return int(std::size(kPieces)); }

void WriteMusicTrack(Output& out, int index) {
  const Piece& p = kPieces[index];
  out.Ogg(std::string("dat/bgm/") + p.file + ".ogg", RenderPiece(p), 0.2f);
}

void WriteMusic(Output& out) {
  for (int i = 0; i < MusicTrackCount(); ++i) WriteMusicTrack(out, i);
}

}  // namespace content
