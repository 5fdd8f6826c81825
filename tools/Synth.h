#pragma once
// Small pieces shared by the synthesisers of the default sounds: a repeatable
// noise source, a resonant band-pass filter and the conversion to 16 bits.
#include <cstdint>
#include <span>
#include <vector>

namespace tools {

inline constexpr int kSoundRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;

// White noise in -1..1 from a fixed seed, the same on every build.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 1) {}
  double Next();

 private:
  uint32_t state_;
};

// A two-pole band-pass filter (constant peak gain) at a centre frequency.
class BandPass {
 public:
  BandPass(double frequency, double q);
  double Process(double input);

 private:
  double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Samples of a whole number of seconds' worth of the rate.
inline std::size_t SamplesFor(double seconds) { return static_cast<std::size_t>(seconds * kSoundRate + 0.5); }

// Scales the signal so that its loudest sample reaches peak (0..1 of full
// scale) and rounds it to 16 bits.
std::vector<int16_t> ToPcm(std::span<const double> signal, double peak);

}  // namespace tools
