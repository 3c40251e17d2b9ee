// The 31 sound effects, each synthesised from a short recipe.
#include <algorithm>
#include <cmath>
#include <functional>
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
    return Square(ph.Step(f), duty) * Env(t, 0.003, decay) * 0.6;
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
    return (Square(ph.Step(f), 0.3) * 0.5 + Saw(ph.p * 1.005) * 0.3) * Env(t, 0.002, len * 0.4);
  });
}

std::vector<float> Mix(std::vector<float> a, const std::vector<float>& b, double gain) {
  if (b.size() > a.size()) a.resize(b.size(), 0);
  for (size_t i = 0; i < b.size(); ++i) a[i] += float(b[i] * gain);
  Normalize(a, 0.9);
  return a;
}

}  // namespace

void WriteSounds(Output& out) {
  const std::string se = "dat/se/";
  auto wav = [&](const std::string& path, const std::vector<float>& v) {
    out.Wav(se + path, v, kRate);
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
          return (Triangle(ph.Step(f)) + 0.3 * Square(ph.p * 2, 0.5)) * Env(t, 0.05, 0.3) *
                 (0.7 + 0.3 * Sine(t * 30));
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
          double beam = t >= 0.3 ? (Saw(b.Step(110)) * 0.5 + Square(b.p * 4.01, 0.5) * 0.25) *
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
