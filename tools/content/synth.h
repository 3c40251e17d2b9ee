// Small synthesis kit for the sound effects and the music: oscillators,
// envelopes, filters and a deterministic noise source.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace content {

constexpr int kRate = 44100;

inline double Sine(double phase) { return std::sin(2 * M_PI * phase); }
inline double Square(double phase, double duty = 0.5) {
  double f = phase - std::floor(phase);
  return f < duty ? 1.0 : -1.0;
}
inline double Saw(double phase) {
  double f = phase - std::floor(phase);
  return 2 * f - 1;
}
inline double Triangle(double phase) {
  double f = phase - std::floor(phase);
  return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
}

// Band-limited versions (polyBLEP): `dt` is the phase step per sample
// (hz / rate). The jumps of the naive waveforms are smoothed over two
// samples, which keeps aliasing and sample-to-sample clicks down.
inline double PolyBlep(double f, double dt) {
  if (dt <= 0) return 0;
  if (f < dt) {
    f /= dt;
    return f + f - f * f - 1;
  }
  if (f > 1 - dt) {
    f = (f - 1) / dt;
    return f * f + f + f + 1;
  }
  return 0;
}
inline double SawBL(double phase, double dt) {
  double f = phase - std::floor(phase);
  return 2 * f - 1 - PolyBlep(f, dt);
}
// A pulse of the given duty with its DC removed (a 25% pulse would
// otherwise sit at -0.5 on average).
inline double PulseBL(double phase, double dt, double duty = 0.5) {
  double f = phase - std::floor(phase);
  double v = f < duty ? 1.0 : -1.0;
  v += PolyBlep(f, dt);
  double g = f + 1 - duty;
  v -= PolyBlep(g - std::floor(g), dt);
  return v - (2 * duty - 1);
}
inline double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// White noise from a fixed seed.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
  double Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return (s_ / 4294967295.0) * 2 - 1;
  }

 private:
  uint32_t s_;
};

// One-pole low-pass; `cutoff` in Hz may change per sample.
class LowPass {
 public:
  double Run(double x, double cutoff) {
    if (cutoff != cutoff_) {  // the coefficient costs an exp; keep it
      cutoff_ = cutoff;
      a_ = 1 - std::exp(-2 * M_PI * cutoff / kRate);
    }
    y_ += a_ * (x - y_);
    return y_;
  }

 private:
  double y_ = 0, cutoff_ = -1, a_ = 0;
};

class HighPass {
 public:
  double Run(double x, double cutoff) { return x - lp_.Run(x, cutoff); }

 private:
  LowPass lp_;
};

// State-variable band-pass.
class BandPass {
 public:
  double Run(double x, double freq, double q) {
    if (freq != freq_) {
      freq_ = freq;
      f_ = 2 * std::sin(M_PI * std::min(freq, kRate / 6.0) / kRate);
    }
    double f = f_;
    low_ += f * band_;
    double high = x - low_ - band_ / q;
    band_ += f * high;
    return band_;
  }

 private:
  double low_ = 0, band_ = 0, freq_ = -1, f_ = 0;
};

// Attack, then exponential decay with time constant `decay` seconds.
inline double Env(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Scales so the loudest sample is `peak`.
inline void Normalize(std::vector<float>& v, double peak) {
  double m = 0;
  for (float s : v) m = std::max(m, double(std::fabs(s)));
  if (m <= 0) return;
  for (float& s : v) s = float(s * peak / m);
}

}  // namespace content
