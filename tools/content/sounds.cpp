// The 31 sound effects, each synthesised from a short recipe and then
// finished the same way: no DC, levelled for its slot's volume against the
// music, band-limited enough that no sample jumps by half the scale, and
// faded in and out.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "content/families.h"
#include "content/synth.h"

namespace content {

namespace {

std::vector<float> Render(double seconds, const std::function<double(double)>& f) {
  std::vector<float> v(size_t(seconds * kRate));
  for (size_t i = 0; i < v.size(); ++i) v[i] = float(f(double(i) / kRate));
  // A few milliseconds of fade at the end, so no sound stops with a click.
  size_t fade = std::min<size_t>(v.size(), 220);
  for (size_t i = 0; i < fade; ++i) v[v.size() - 1 - i] *= float(i) / float(fade);
  Normalize(v, 0.9);
  return v;
}

// A phase accumulator for swept oscillators.
struct Phase {
  double p = 0;
  double Step(double hz) {
    p += hz / kRate;
    return p;
  }
};

// Band-passed noise swept from f0 to f1: swishes and whooshes.
std::vector<float> Whoosh(double len, double f0, double f1, double q, uint32_t seed,
                          double attack) {
  Noise n(seed);
  BandPass bp;
  return Render(len, [=, &n, &bp](double t) mutable {
    double f = f0 * std::pow(f1 / f0, t / len);
    double env = std::sin(M_PI * std::pow(std::min(1.0, t / len), attack));
    return bp.Run(n.Next(), f, q) * env;
  });
}

std::vector<float> Blip(double len, double f0, double f1, double duty, double decay) {
  Phase ph;
  return Render(len, [=, &ph](double t) mutable {
    double f = f0 * std::pow(f1 / f0, t / len);
    return PulseBL(ph.Step(f), f / kRate, duty) * Env(t, 0.003, decay) * 0.6;
  });
}

std::vector<float> Explosion(double len, double cutoff, double boom, uint32_t seed) {
  Noise n(seed);
  LowPass lp, lp2;
  Phase ph;
  return Render(len, [=, &n, &lp, &lp2, &ph](double t) mutable {
    double env = Env(t, 0.005, len * 0.3);
    double c = cutoff * (0.3 + 0.7 * std::exp(-t * 3));
    double noise = lp2.Run(lp.Run(n.Next(), c), c);
    double thump = Sine(ph.Step(boom * std::exp(-t * 6) + 30)) * Env(t, 0.002, 0.18);
    return (noise * 2.5 + thump) * env;
  });
}

std::vector<float> Hit(double len, double tone, double noiseCut, uint32_t seed) {
  Noise n(seed);
  LowPass lp;
  Phase ph;
  return Render(len, [=, &n, &lp, &ph](double t) mutable {
    double body = Sine(ph.Step(tone * std::exp(-t * 18) + tone * 0.4)) * Env(t, 0.001, len * 0.3);
    double crack = lp.Run(n.Next(), noiseCut) * Env(t, 0.0005, 0.025);
    return body + crack * 1.5;
  });
}

std::vector<float> Fire(double len, double rumble, uint32_t seed) {
  Noise n(seed), crackle(seed + 7);
  LowPass lp;
  BandPass bp;
  return Render(len, [=, &n, &crackle, &lp, &bp](double t) mutable {
    double env = Env(t, 0.02, len * 0.35);
    double roar = lp.Run(n.Next(), 900 + 1500 * std::exp(-t * 4)) * 2.0;
    double hiss = bp.Run(n.Next(), 3000, 1.5) * 0.5;
    double pop = crackle.Next() > 0.995 ? crackle.Next() * 1.5 : 0;
    double low = Sine(t * rumble) * 0.3 * std::exp(-t * 2);
    return (roar + hiss + pop + low) * env;
  });
}

std::vector<float> Chime(const std::vector<double>& notes, double step, double decay) {
  double len = step * double(notes.size()) + decay * 3;
  return Render(len, [=](double t) {
    double s = 0;
    for (size_t k = 0; k < notes.size(); ++k) {
      double tt = t - step * double(k);
      if (tt < 0) continue;
      double f = NoteHz(notes[k]);
      s += (Sine(f * tt) + 0.35 * Sine(2 * f * tt) + 0.15 * Sine(3.01 * f * tt)) *
           Env(tt, 0.002, decay);
    }
    return s;
  });
}

std::vector<float> Laser(double len, double f0, double f1, double wobble) {
  Phase ph;
  return Render(len, [=, &ph](double t) mutable {
    double f = f0 * std::pow(f1 / f0, t / len) * (1 + wobble * Sine(t * 40));
    double dt = f / kRate;
    return (PulseBL(ph.Step(f), dt, 0.3) * 0.5 + SawBL(ph.p * 1.005, dt * 1.005) * 0.3) *
           Env(t, 0.002, len * 0.4);
  });
}

std::vector<float> Mix(std::vector<float> a, const std::vector<float>& b, double gain) {
  if (b.size() > a.size()) a.resize(b.size(), 0);
  for (size_t i = 0; i < b.size(); ++i) a[i] += float(b[i] * gain);
  Normalize(a, 0.9);
  return a;
}

// Loudness of an effect at its slot volume, in dB RMS: about the music's
// at the game's music volume (music.cpp), so a hit is heard over it.
constexpr double kEffectGameDb = -27;

// The knee the levelling rounds peaks off with: linear below 0.6, never
// above 0.95.
double SoftClip(double x) {
  double a = std::fabs(x);
  return a <= 0.6 ? x : std::copysign(0.6 + 0.35 * std::tanh((a - 0.6) / 0.35), x);
}

double RmsOf(const std::vector<float>& v) {
  double e = 0;
  for (float s : v) e += double(s) * s;
  return v.empty() ? 0 : std::sqrt(e / double(v.size()));
}

double MaxStep(const std::vector<float>& v) {
  double m = 0;
  for (size_t i = 1; i < v.size(); ++i) m = std::max(m, double(std::fabs(v[i] - v[i - 1])));
  return m;
}

// Levels, band-limits, fades and centres one effect for a slot of the game
// volume `volume` (0..255, heard as an amplitude of sqrt(volume / 255)).
std::vector<float> Finish(const std::vector<float>& raw, int volume) {
  // Below 20 Hz nothing is heard; it would only push the wave off centre.
  std::vector<float> base(raw.size());
  {
    HighPass hp;
    for (size_t i = 0; i < raw.size(); ++i) base[i] = float(hp.Run(raw[i], 20));
  }
  std::vector<float> y;
  // A quiet slot needs a dense sound; driving it into the knee sharpens its
  // edges, so first the highs are rounded off, and only if that is not
  // enough the sound settles for being a little quieter.
  for (double trim = 0; trim <= 4; trim += 1) {
    const double target =
        std::pow(10.0, (kEffectGameDb - trim - 10 * std::log10(volume / 255.0)) / 20);
    for (double cutoff : {0.0, 12000.0, 9000.0, 7000.0, 5000.0, 3500.0, 2500.0, 1800.0}) {
      std::vector<float> w = base;
      if (cutoff > 0) {
        LowPass a, b;
        for (float& s : w) s = float(b.Run(a.Run(s, cutoff), cutoff));
      }
      double peak = 0;
      for (float s : w) peak = std::max(peak, double(std::fabs(s)));
      if (peak <= 0) return w;
      // The gain that brings the rounded-off sound to the target loudness,
      // with at most 14 dB driven into the knee.
      auto level = [&](double g) {
        std::vector<float> o(w.size());
        for (size_t i = 0; i < w.size(); ++i) o[i] = float(SoftClip(w[i] * g));
        return o;
      };
      double lo = 0, hi = 0.6 / peak * 5;
      if (RmsOf(level(hi)) > target) {
        for (int k = 0; k < 24; ++k) {
          double mid = (lo + hi) / 2;
          (RmsOf(level(mid)) < target ? lo : hi) = mid;
        }
      }
      y = level(hi);
      // Fade in over 1 ms and out over the last 15 ms (raised cosine).
      const size_t in = std::min<size_t>(y.size() / 4, 44);
      const size_t out = std::min<size_t>(y.size() / 3, 662);
      for (size_t i = 0; i < in; ++i) {
        y[i] *= float(0.5 - 0.5 * std::cos(M_PI * double(i) / double(in)));
      }
      for (size_t i = 0; i < out; ++i) {
        y[y.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(M_PI * double(i) / double(out)));
      }
      // Take out what is left of the mean with a smooth hump, zero at both
      // ends, so neither the fades nor the edges move.
      double sum = 0, hump = 0;
      for (float s : y) sum += s;
      std::vector<double> window(y.size());
      for (size_t i = 0; i < y.size(); ++i) {
        window[i] = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(y.size() - 1));
        hump += window[i];
      }
      for (size_t i = 0; i < y.size(); ++i) y[i] -= float(sum / hump * window[i]);
      if (MaxStep(y) <= 0.45) return y;
    }
  }
  return y;
}

}  // namespace

void WriteSounds(Output& out) {
  const std::string se = "dat/se/";
  // The slot volumes the game sets for each file.
  const std::map<std::string, int> volumes = {
      {"pelune/attack.wav", 8},         {"pelune/hiken.wav", 16},      {"pelune/geyser.wav", 128},
      {"pelune/jump.wav", 16},          {"pelune/dash.wav", 2},        {"pelune/damage.wav", 32},
      {"pelune/death.wav", 128},        {"e_damage.wav", 32},          {"enemy/death.wav", 32},
      {"vantre_shot.wav", 2},           {"boss/death.wav", 48},        {"button_kettei.wav", 32},
      {"button_sentaku.wav", 32},       {"kyotu/dageki1.wav", 32},     {"kyotu/dageki2.wav", 32},
      {"kyotu/fire_dam.wav", 32},       {"enemy/shot.wav", 16},        {"stg_pelune/shot.wav", 8},
      {"stg_pelune/tame_shot.wav", 16}, {"stg_pelune/tame.wav", 8},    {"pomi/jump.wav", 16},
      {"pomi/ninjin.wav", 16},          {"pomi/kiduti.wav", 16},       {"olvade/kusuri.wav", 32},
      {"olvade/tyuusha_hi.wav", 32},    {"olvade/tyuusha_lo.wav", 32}, {"sarune/fly.wav", 32},
      {"sarune/ninjin2.wav", 32},       {"sarune/optic3.wav", 64},     {"yumeli/tama_sho.wav", 32},
      {"yumeli/tama_dai.wav", 32},
  };
  auto wav = [&](const std::string& path, const std::vector<float>& v) {
    out.Wav(se + path, Finish(v, volumes.at(path)), kRate);
  };

  // The player.
  wav("pelune/attack.wav", Whoosh(0.16, 900, 3200, 2.5, 1, 0.8));
  wav("pelune/hiken.wav", Mix(Fire(0.7, 300, 2), Whoosh(0.5, 400, 2400, 1.5, 3, 0.5), 0.8));
  wav("pelune/geyser.wav", Mix(Fire(1.2, 120, 4), Explosion(1.0, 500, 90, 5), 0.7));
  wav("pelune/jump.wav", Blip(0.16, 300, 900, 0.25, 0.08));
  wav("pelune/dash.wav", Whoosh(0.22, 2400, 700, 1.2, 6, 0.4));
  wav("pelune/damage.wav", Mix(Hit(0.2, 220, 2500, 7), Blip(0.25, 700, 180, 0.5, 0.1), 0.7));
  {
    // Defeat: a falling arpeggio over a soft crash.
    auto fall = Chime({79, 75, 72, 67, 63, 60}, 0.09, 0.25);
    wav("pelune/death.wav", Mix(fall, Explosion(1.2, 900, 70, 8), 0.5));
  }
  // Enemies and bosses being hit or beaten.
  wav("e_damage.wav", Hit(0.16, 520, 6000, 9));
  wav("enemy/death.wav", Mix(Explosion(0.5, 2500, 120, 10), Blip(0.2, 900, 200, 0.5, 0.08), 0.4));
  wav("vantre_shot.wav", Laser(0.2, 1800, 600, 0.02));
  wav("boss/death.wav", Explosion(1.6, 1400, 60, 11));
  // Menus.
  wav("button_kettei.wav", Chime({76, 83}, 0.07, 0.12));
  wav("button_sentaku.wav", Blip(0.07, 1200, 1200, 0.5, 0.025));
  // Shared hits.
  wav("kyotu/dageki1.wav", Hit(0.12, 180, 3000, 12));
  wav("kyotu/dageki2.wav", Hit(0.2, 120, 1800, 13));
  wav("kyotu/fire_dam.wav", Mix(Hit(0.12, 200, 2500, 14), Fire(0.35, 200, 15), 0.8));
  wav("enemy/shot.wav", Laser(0.12, 1400, 700, 0));
  // The flying player.
  wav("stg_pelune/shot.wav", Blip(0.07, 1800, 900, 0.25, 0.03));
  wav("stg_pelune/tame_shot.wav", Mix(Fire(0.6, 180, 16), Laser(0.4, 600, 120, 0.05), 0.8));
  {
    Phase ph;
    wav("stg_pelune/tame.wav", Render(0.45, [&ph](double t) {
          double f = 200 + 900 * t / 0.45;
          return (Triangle(ph.Step(f)) + 0.3 * PulseBL(ph.p * 2, 2 * f / kRate)) *
                 Env(t, 0.05, 0.3) * (0.7 + 0.3 * Sine(t * 30));
        }));
  }
  // Pomi.
  {
    Phase ph;
    wav("pomi/jump.wav", Render(0.32, [&ph](double t) {
          double f = 180 + 420 * (1 - std::exp(-t * 12)) + 40 * Sine(t * 25);
          return Sine(ph.Step(f)) * Env(t, 0.003, 0.12);
        }));
  }
  wav("pomi/ninjin.wav", Mix(Whoosh(0.2, 700, 2000, 3, 17, 0.6), Hit(0.08, 400, 1500, 18), 0.4));
  {
    // A wooden bonk: two detuned resonances that die fast.
    wav("pomi/kiduti.wav",
        Mix(Render(0.3,
                   [](double t) {
                     return (Sine(320 * t) + 0.6 * Sine(742 * t) + 0.3 * Sine(1130 * t)) *
                            Env(t, 0.001, 0.05);
                   }),
            Hit(0.25, 90, 900, 19), 0.8));
  }
  // Olvade.
  {
    Noise n(20);
    BandPass bp;
    auto bubbles = Render(0.5, [&n, &bp](double t) {
      double f = 600 + 500 * std::fabs(Sine(t * 9));
      return bp.Run(n.Next(), f, 8) * Env(t, 0.05, 0.2);
    });
    wav("olvade/kusuri.wav", Mix(Chime({91, 96}, 0.04, 0.08), bubbles, 0.8));
  }
  wav("olvade/tyuusha_hi.wav",
      Mix(Laser(0.22, 2600, 1500, 0.01), Whoosh(0.2, 5000, 3000, 4, 21, 0.5), 0.6));
  wav("olvade/tyuusha_lo.wav",
      Mix(Laser(0.3, 900, 500, 0.01), Whoosh(0.25, 2000, 1200, 4, 22, 0.5), 0.6));
  // Sarune.
  {
    Noise n(23);
    LowPass lp;
    wav("sarune/fly.wav", Render(0.6, [&n, &lp](double t) {
          double flap = std::pow(std::fabs(Sine(t * 9)), 3);
          return lp.Run(n.Next(), 700 + 1500 * flap) * (0.3 + flap) * Env(t, 0.05, 0.4) * 3;
        }));
  }
  {
    auto volley = Whoosh(0.12, 900, 2200, 3, 24, 0.6);
    std::vector<float> three(size_t(0.34 * kRate), 0);
    for (int k = 0; k < 3; ++k) {
      size_t at = size_t(k * 0.09 * kRate);
      for (size_t i = 0; i < volley.size() && at + i < three.size(); ++i)
        three[at + i] += volley[i];
    }
    Normalize(three, 0.9);
    wav("sarune/ninjin2.wav", three);
  }
  {
    // Optic beam: a rising charge, then a steady humming laser.
    Phase a, b;
    wav("sarune/optic3.wav", Render(1.6, [&a, &b](double t) {
          double charge = t < 0.35 ? Sine(a.Step(300 + 2500 * t)) * t / 0.35 : 0;
          double beam = t >= 0.3 ? (SawBL(b.Step(110), 110.0 / kRate) * 0.5 +
                                    PulseBL(b.p * 4.01, 441.0 / kRate) * 0.25) *
                                       (0.8 + 0.2 * Sine(t * 18)) * Env(t - 0.3, 0.02, 0.7)
                                 : 0;
          return charge * 0.6 + beam;
        }));
  }
  // Yumeli.
  wav("yumeli/tama_sho.wav", Chime({84, 88, 91}, 0.03, 0.08));
  {
    Phase ph;
    auto whoom = Render(0.55, [&ph](double t) {
      double f = 90 + 200 * std::exp(-t * 5);
      return (Sine(ph.Step(f)) + 0.4 * Triangle(ph.p * 2)) * Env(t, 0.01, 0.2);
    });
    wav("yumeli/tama_dai.wav", Mix(whoom, Chime({72, 79, 84}, 0.05, 0.15), 0.5));
  }
}

}  // namespace content
