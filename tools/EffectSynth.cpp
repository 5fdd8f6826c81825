#include "tools/EffectSynth.h"

#include <algorithm>
#include <cmath>

#include "tools/Synth.h"

namespace tools {
namespace {

// Rises over attack seconds, holds, and falls over release seconds.
double Envelope(double t, double length, double attack, double release) {
  if (t < attack) return t / attack;
  if (t > length - release) return std::max(0.0, (length - t) / release);
  return 1.0;
}

// A pea whistle: a bright tone whose pitch and loudness the pea shakes some
// thirty times a second, with a little breath.
std::vector<int16_t> Whistle(double seconds, uint32_t seed) {
  const std::size_t count = SamplesFor(seconds);
  std::vector<double> signal(count);
  Noise noise(seed);
  BandPass breath(3200, 1.5);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSoundRate;
    const double trill = std::sin(2 * kPi * 31 * t);
    const double glide = std::min(1.0, t / 0.04);  // the pitch settles as the blow starts
    const double frequency = 2600 + 250 * glide + 90 * trill;
    phase += 2 * kPi * frequency / kSoundRate;
    const double tone = std::sin(phase) + 0.18 * std::sin(2 * phase) + 0.05 * std::sin(3 * phase);
    const double loudness = 0.8 + 0.2 * std::sin(2 * kPi * 31 * t + 1.3);
    signal[i] = Envelope(t, seconds, 0.015, 0.06) * (loudness * tone + 0.12 * breath.Process(noise.Next()));
  }
  return ToPcm(signal, 0.7);
}

// A crowd: shaped noise in three bands, many short shouts on top, and a swell
// that rises fast and fades slowly.
std::vector<int16_t> Cheer(double seconds) {
  const std::size_t count = SamplesFor(seconds);
  std::vector<double> signal(count, 0.0);
  Noise noise(20240601);
  BandPass low(450, 0.8);
  BandPass middle(1100, 0.9);
  BandPass high(2600, 1.2);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSoundRate;
    const double swell = std::min(1.0, t / 0.25) * std::min(1.0, std::max(0.0, (seconds - t) / 1.8));
    const double flutter = 0.85 + 0.15 * std::sin(2 * kPi * 3.1 * t) * std::sin(2 * kPi * 1.7 * t + 0.4);
    const double white = noise.Next();
    signal[i] = swell * flutter * (0.9 * low.Process(white) + 0.7 * middle.Process(white) + 0.35 * high.Process(white));
  }
  // Shouts: vowel-like tones with vibrato, each a fraction of a second.
  Noise pick(77);
  for (int shout = 0; shout < 60; ++shout) {
    const double start = (pick.Next() * 0.5 + 0.5) * (seconds - 1.2);
    const double length = 0.25 + 0.35 * (pick.Next() * 0.5 + 0.5);
    const double pitch = 230 + 260 * (pick.Next() * 0.5 + 0.5);
    const double rise = 1.0 + 0.25 * (pick.Next() * 0.5 + 0.5);
    const double level = 0.05 + 0.05 * (pick.Next() * 0.5 + 0.5);
    double phase = 0;
    const std::size_t first = static_cast<std::size_t>(std::max(0.0, start) * kSoundRate);
    const std::size_t samples = SamplesFor(length);
    for (std::size_t k = 0; k < samples && first + k < count; ++k) {
      const double t = static_cast<double>(k) / kSoundRate;
      const double frequency = pitch * (1 + (rise - 1) * std::min(1.0, t / 0.08)) * (1 + 0.02 * std::sin(2 * kPi * 6 * t));
      phase += 2 * kPi * frequency / kSoundRate;
      const double voice = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.3 * std::sin(3 * phase) + 0.15 * std::sin(5 * phase);
      signal[first + k] += level * Envelope(t, length, 0.03, 0.12) * voice;
    }
  }
  return ToPcm(signal, 0.6);
}

// Wood on a ball: a sharp noise burst, a short knock and a low thump.
std::vector<int16_t> Crack() {
  const double seconds = 0.06;
  const std::size_t count = SamplesFor(seconds);
  std::vector<double> signal(count);
  Noise noise(4242);
  BandPass snap(2200, 1.0);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSoundRate;
    const double burst = snap.Process(noise.Next()) * std::exp(-t / 0.004);
    const double knock = std::sin(2 * kPi * 900 * t) * std::exp(-t / 0.012);
    const double thump = std::sin(2 * kPi * 170 * t) * std::exp(-t / 0.02);
    signal[i] = Envelope(t, seconds, 0.0005, 0.01) * (1.4 * burst + 0.6 * knock + 0.5 * thump);
  }
  return ToPcm(signal, 0.75);
}

// A light, high tick.
std::vector<int16_t> Tick() {
  const double seconds = 0.03;
  const std::size_t count = SamplesFor(seconds);
  std::vector<double> signal(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSoundRate;
    const double tone = std::sin(2 * kPi * 3000 * t) + 0.4 * std::sin(2 * kPi * 1500 * t);
    signal[i] = Envelope(t, seconds, 0.0005, 0.005) * tone * std::exp(-t / 0.005);
  }
  return ToPcm(signal, 0.5);
}

// A short, lower click with a touch of noise.
std::vector<int16_t> Click() {
  const double seconds = 0.02;
  const std::size_t count = SamplesFor(seconds);
  std::vector<double> signal(count);
  Noise noise(99);
  BandPass body(1800, 1.2);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSoundRate;
    const double tone = std::sin(2 * kPi * 1200 * t) + 0.8 * body.Process(noise.Next());
    signal[i] = Envelope(t, seconds, 0.0003, 0.004) * tone * std::exp(-t / 0.003);
  }
  return ToPcm(signal, 0.6);
}

}  // namespace

std::vector<int16_t> SynthesiseEffect(sound::SoundId id) {
  using sound::SoundId;
  switch (id) {
    case SoundId::kPeriodEnd: return Whistle(1.1, 1);
    case SoundId::kGoal: return Cheer(3.5);
    case SoundId::kStrike: return Crack();
    case SoundId::kListStep: return Tick();
    case SoundId::kClick: return Click();
    case SoundId::kReferee: return Whistle(0.35, 6);
    default: return {};
  }
}

}  // namespace tools
