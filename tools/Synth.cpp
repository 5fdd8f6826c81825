/*
 * Generates noise, filters it one sample at a time and converts finished signals to 16 bits.
 */
#include "tools/Synth.h"

#include <algorithm>
#include <cmath>

namespace tools {

// A nonzero state never becomes zero under these shifts, while zero would stay zero; hence the
// constructor's replacement of seed 0.
double Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

BandPass::BandPass(double frequency, double q) {
  const double omega = 2 * kPi * frequency / kSoundRate;
  const double alpha = std::sin(omega) / (2 * q);
  const double a0 = 1 + alpha;
  b0_ = alpha / a0;
  b2_ = -alpha / a0;
  a1_ = -2 * std::cos(omega) / a0;
  a2_ = (1 - alpha) / a0;
}

double BandPass::Process(double input) {
  const double output = b0_ * input + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older value moves first, or it would be lost.
  x2_ = x1_;
  x1_ = input;
  y2_ = y1_;
  y1_ = output;
  return output;
}

std::vector<int16_t> ToPcm(std::span<const double> signal, double peak) {
  double loudest = 0;
  for (double value : signal) loudest = std::max(loudest, std::abs(value));
  // Silence gets scale 0, avoiding a division by zero. A loudest sample of 0.5 with peak 0.8
  // becomes 26214.
  const double scale = loudest > 0 ? peak * 32767.0 / loudest : 0;
  std::vector<int16_t> pcm(signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i) {
    pcm[i] = static_cast<int16_t>(std::clamp(std::lround(signal[i] * scale), -32768L, 32767L));
  }
  return pcm;
}

}  // namespace tools
