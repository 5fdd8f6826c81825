/*
 * Builds the tune by adding sine tones, sample by sample, into one circular buffer of
 * floating-point values. SynthesiseMusic walks the 16 bars and gives each a held chord, four bass
 * notes, two kicks and its melody, every voice shaped by a rise and a fade. Voices are summed, so
 * they may overlap and be added in any order. Conversion to 16-bit samples comes last, because
 * notes of the final bar still add to the first samples.
 */
#include "tools/MusicSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "tools/Synth.h"

namespace tools {
namespace {

struct Note {
  int pitch;      // MIDI number: 60 is middle C
  double beats;   // length
};

struct Chord {
  int bass;                       // MIDI number of the root in the bass
  std::array<int, 4> tones;       // 0 for none
};

// Twelve steps double the frequency: 69 gives 440 Hz, 57 gives 220 Hz and 60 about 261.6 Hz.
double Frequency(int pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12.0); }

// C, Am, F, G, C, Am, Dm, G, F, G, Em, Am, F, G, C, G7: back to C at the top.
const std::array<Chord, 16> kChords = {{
    {48, {60, 64, 67, 0}}, {45, {57, 60, 64, 0}}, {41, {57, 60, 65, 0}}, {43, {55, 59, 62, 0}},
    {48, {60, 64, 67, 0}}, {45, {57, 60, 64, 0}}, {50, {57, 62, 65, 0}}, {43, {55, 59, 62, 0}},
    {41, {57, 60, 65, 0}}, {43, {55, 59, 62, 0}}, {40, {55, 59, 64, 0}}, {45, {57, 60, 64, 0}},
    {41, {57, 60, 65, 0}}, {43, {55, 59, 62, 0}}, {48, {60, 64, 67, 0}}, {43, {55, 59, 62, 65}},
}};

// Four beats a bar.
const std::array<std::initializer_list<Note>, 16> kMelody = {{
    {{76, 1}, {79, 1}, {77, 0.5}, {76, 0.5}, {74, 1}},
    {{72, 1.5}, {76, 0.5}, {69, 2}},
    {{72, 1}, {74, 1}, {76, 1}, {77, 1}},
    {{79, 3}, {74, 1}},
    {{76, 1}, {79, 1}, {84, 1}, {83, 0.5}, {81, 0.5}},
    {{79, 1.5}, {76, 0.5}, {72, 2}},
    {{74, 1}, {77, 1}, {81, 1}, {79, 0.5}, {77, 0.5}},
    {{76, 1}, {74, 1}, {71, 2}},
    {{69, 1}, {72, 1}, {77, 1.5}, {76, 0.5}},
    {{74, 1}, {71, 1}, {79, 2}},
    {{76, 1}, {79, 1}, {83, 1}, {79, 1}},
    {{81, 2}, {76, 1}, {72, 1}},
    {{77, 1}, {76, 0.5}, {74, 0.5}, {72, 1}, {69, 1}},
    {{71, 1}, {74, 1}, {79, 2}},
    {{76, 1}, {74, 0.5}, {72, 0.5}, {72, 2}},
    {{74, 1}, {77, 1}, {71, 1}, {67, 1}},
}};

// The tune is circular: a sample written past the end lands at the start.
class Loop {
 public:
  explicit Loop(std::size_t length) : signal_(length, 0.0) {}
  // The length must not be 0, as the index is taken modulo it. In the tune's 712448 samples, index
  // 712450 adds to sample 2.
  void Add(std::size_t at, double value) { signal_[at % signal_.size()] += value; }
  const std::vector<double>& Signal() const { return signal_; }

 private:
  std::vector<double> signal_;
};

// Attack, a fall to the sustain level, and a release after the note's end.
double NoteEnvelope(double t, double length, double attack, double decay, double sustain, double release) {
  double level;
  if (t < attack) {
    level = t / attack;
  } else if (t < attack + decay) {
    level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
  } else {
    level = sustain;
  }
  // The release scales whatever level the note has reached, so a note that ends during its decay
  // fades from there without a jump, down to 0 at length + release.
  if (t > length) level *= std::max(0.0, 1.0 - (t - length) / release);
  return level;
}

void AddMelodyNote(Loop& loop, std::size_t start, const Note& note) {
  // A note is held for 92 per cent of its written time: one beat is 11132 / 22050 = 0.505 s,
  // giving 0.464 s. With the 0.12 s release its tail runs about 0.08 s into the next note.
  const double length = note.beats * kMusicBeatSamples / kSoundRate * 0.92;
  const double release = 0.12;
  const double frequency = Frequency(note.pitch);
  const std::size_t samples = SamplesFor(length + release);
  for (std::size_t i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / kSoundRate;
    const double vibrato = 1 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.3);
    const double phase = 2 * kPi * frequency * vibrato * t;
    const double tone = std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
    loop.Add(start + i, 0.24 * NoteEnvelope(t, length, 0.012, 0.15, 0.65, release) * tone);
  }
}

void AddBassNote(Loop& loop, std::size_t start, int pitch, double beats) {
  const double length = beats * kMusicBeatSamples / kSoundRate * 0.85;
  const double release = 0.08;
  const double frequency = Frequency(pitch);
  const std::size_t samples = SamplesFor(length + release);
  for (std::size_t i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / kSoundRate;
    const double phase = 2 * kPi * frequency * t;
    const double tone = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
    loop.Add(start + i, 0.3 * NoteEnvelope(t, length, 0.008, 0.2, 0.55, release) * tone);
  }
}

void AddChord(Loop& loop, std::size_t start, const Chord& chord) {
  const double length = 4.0 * kMusicBeatSamples / kSoundRate;
  const double release = 0.3;
  const std::size_t samples = SamplesFor(length + release);
  for (int pitch : chord.tones) {
    if (pitch == 0) continue;
    const double frequency = Frequency(pitch);
    for (std::size_t i = 0; i < samples; ++i) {
      const double t = static_cast<double>(i) / kSoundRate;
      // Two slightly detuned tones beat gently against each other.
      const double tone = std::sin(2 * kPi * frequency * 0.998 * t) + std::sin(2 * kPi * frequency * 1.002 * t);
      // The envelope's note ends one release early, so the fade reaches 0 at the bar's end, where
      // the next chord rises from 0.
      loop.Add(start + i, 0.035 * NoteEnvelope(t, length - release, 0.25, 0.5, 0.8, release) * tone);
    }
  }
}

// A soft kick: a short sine that falls in pitch.
void AddKick(Loop& loop, std::size_t start) {
  const std::size_t samples = SamplesFor(0.15);
  double phase = 0;
  for (std::size_t i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / kSoundRate;
    // Phase is summed step by step because the frequency slides from 120 Hz towards 50 Hz; the
    // current frequency times t would give another pitch curve.
    phase += 2 * kPi * (50 + 70 * std::exp(-t / 0.03)) / kSoundRate;
    loop.Add(start + i, 0.22 * std::sin(phase) * std::exp(-t / 0.05) * std::min(1.0, t / 0.002));
  }
}

}  // namespace

std::vector<int16_t> SynthesiseMusic() {
  const std::size_t beat = kMusicBeatSamples;
  Loop loop(beat * kMusicBeats);
  for (std::size_t bar = 0; bar < kChords.size(); ++bar) {
    const std::size_t barStart = bar * 4 * beat;
    const Chord& chord = kChords[bar];
    AddChord(loop, barStart, chord);
    // Root, fifth, octave, fifth.
    const std::array<int, 4> bassLine = {chord.bass, chord.bass + 7, chord.bass + 12, chord.bass + 7};
    // In the opening C bar the line is 48, 55, 60, 55. Steps 0 and 2, the first and third beats,
    // also get a kick.
    for (std::size_t step = 0; step < 4; ++step) {
      AddBassNote(loop, barStart + step * beat, bassLine[step], 1);
      if (step % 2 == 0) AddKick(loop, barStart + step * beat);
    }
    // Positions count from the bar's own start, so a bar whose notes did not add up to four beats
    // would leave later bars in place. Beat 1.5 falls on sample 16698 of the bar.
    double at = 0;
    for (const Note& note : kMelody[bar]) {
      AddMelodyNote(loop, barStart + static_cast<std::size_t>(at * beat), note);
      at += note.beats;
    }
  }
  return ToPcm(loop.Signal(), 0.6);
}

}  // namespace tools
