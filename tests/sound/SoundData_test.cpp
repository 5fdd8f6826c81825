// The default sounds: the layout of "sfx.dat" and "music.dat", the encoder's
// promises, and our decoding of the generated files against ffmpeg's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/MemoryClip.h"
#include "sound/SoundId.h"
#include "sound/StreamedClip.h"
#include "sound/WaveFile.h"
#include "tests/sound/SoundFixtures.h"
#include "tools/AdpcmEncoder.h"
#include "tools/MusicSynth.h"
#include "tools/SoundData.h"

namespace {

using sound::MemoryClip;

uint32_t ReadU32(const std::vector<uint8_t>& bytes, std::size_t at) {
  // Little-endian. The top byte is made unsigned before its shift, since a value of 0x80 or more
  // moved up by 24 bits would reach the sign bit of an int.
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, not an error.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The sound files, made once for all the tests here.
class SoundDataTest : public ::testing::Test {
 protected:
  // Static, so the files are generated once and shared. The tests read them and add files of their
  // own beside them, but leave sfx.dat and music.dat as they are.
  static void SetUpTestSuite() {
    folder_ = new SoundFolder;
    ASSERT_TRUE(tools::WriteSoundData(folder_->Path()));
    sfx_ = new std::vector<uint8_t>(ReadFile(folder_->Path() / "sfx.dat"));
  }
  static void TearDownTestSuite() {
    delete sfx_;
    delete folder_;
  }

  // The effect's own RIFF/WAVE bytes cut out of sfx.dat.
  static std::vector<uint8_t> EffectBytes(std::size_t index) {
    const uint32_t offset = sound::kEffectClips[index].offset;
    // A RIFF size leaves out the 4-byte id and the size field itself, hence the 8: a stored size
    // of 100 means 108 bytes in all.
    const uint32_t size = ReadU32(*sfx_, offset + 4) + 8;
    return {sfx_->begin() + offset, sfx_->begin() + offset + size};
  }

  static SoundFolder* folder_;
  static std::vector<uint8_t>* sfx_;
};

SoundFolder* SoundDataTest::folder_ = nullptr;
std::vector<uint8_t>* SoundDataTest::sfx_ = nullptr;

TEST_F(SoundDataTest, SfxHoldsSixEffectsAtTheirOffsetsEachInsideItsSlot) {
  const std::vector<uint8_t>& sfx = *sfx_;
  // Where the previous effect stopped. It starts at 0, so the first zero check covers everything
  // ahead of the first effect.
  std::size_t end = 0;
  for (std::size_t index = 0; index < sound::kEffectClips.size(); ++index) {
    SCOPED_TRACE(index + 1);
    const uint32_t offset = sound::kEffectClips[index].offset;
    // Zeros before the first and between any two.
    EXPECT_TRUE(std::all_of(sfx.begin() + end, sfx.begin() + offset, [](uint8_t b) { return b == 0; }));
    ASSERT_EQ(std::string(sfx.begin() + offset, sfx.begin() + offset + 4), "RIFF");
    end = offset + ReadU32(sfx, offset + 4) + 8;
    if (index + 1 < sound::kEffectClips.size()) {
      // An effect may fill its slot up to the next offset but not run into it. The last one has no
      // next offset and is held to the file's end after the loop.
      EXPECT_LE(end, sound::kEffectClips[index + 1].offset);
    }
    MemoryClip clip;
    ASSERT_EQ(clip.Load(folder_->Device("sfx.dat"), offset), 0);
    EXPECT_GT(clip.Length(), 0);
    // Something to hear.
    EXPECT_GT(*std::max_element(clip.Samples().begin(), clip.Samples().end()), 8000);
  }
  EXPECT_EQ(end, sfx.size());
}

TEST_F(SoundDataTest, MusicLastsOver30SecondsInWholeBlocksAndLoopsWithoutAClick) {
  MemoryClip music;
  ASSERT_EQ(music.Load(folder_->Device("music.dat"), 0), 0);
  const std::span<const int16_t> samples = music.Samples();
  // 661,500 samples, which takes at least 654 blocks of 1012.
  EXPECT_GE(samples.size(), 30u * 22050u);
  EXPECT_EQ(music.Format().samplesPerBlock, 1012);
  EXPECT_EQ(samples.size() % 1012, 0u);
  // The step across the loop is no bigger than the tune's own steps.
  std::vector<int> steps;
  for (std::size_t i = 1; i < samples.size(); ++i) steps.push_back(std::abs(samples[i] - samples[i - 1]));
  // Puts the 99th percentile in its place without sorting all the steps. The largest step would be
  // too lenient a measure, as a single sharp note could set it.
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
  const int typicalLargeStep = steps[steps.size() * 99 / 100];
  EXPECT_LE(std::abs(samples.front() - samples.back()), typicalLargeStep);
  EXPECT_GT(typicalLargeStep, 100);  // and the tune is not silence

  // Streamed, voice refill by voice refill, it is the same and wraps seamlessly.
  sound::StreamedClip clip;
  ASSERT_EQ(clip.Open(folder_->Device("music.dat"), 0), 0);
  sound::StreamedClip voice;
  ASSERT_EQ(voice.InitVoiceFrom(clip), 0);
  voice.SetLoop(true);
  std::vector<int16_t> streamed;
  // 3000 samples past the end reach into the third block of the second pass. The inner loop
  // empties each refill, so the result may be somewhat longer than asked for, and the checks below
  // compare only the parts they need.
  while (streamed.size() < samples.size() + 3000 && voice.Refill() == 0) {
    while (!voice.AtEnd()) streamed.push_back(static_cast<int16_t>(voice.TakeSample()));
  }
  ASSERT_GE(streamed.size(), samples.size() + 3000);
  EXPECT_TRUE(std::equal(samples.begin(), samples.end(), streamed.begin()));
  EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + 3000, streamed.begin() + samples.size()));
}

TEST(AdpcmEncoder, KeepsItsStepsBelow32768AndComesCloseToTheInput) {
  // A tune and a full-scale square wave, which drives the steps up hard.
  std::vector<int16_t> square(5000);
  for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 40) % 2 ? 32767 : -32768;
  std::vector<int16_t> music = tools::SynthesiseMusic();
  music.resize(1012 * 40);
  for (const std::vector<int16_t>* input : {&square, &music}) {
    const tools::AdpcmEncoding encoding = tools::EncodeAdpcm(*input);
    ASSERT_EQ(encoding.blockAlign, 512);
    ASSERT_EQ(encoding.samplesPerBlock, 1012);
    // Rounded up to whole blocks: 5000 samples need 5 blocks, which is 2560 bytes, and decode to
    // 5060 samples.
    ASSERT_EQ(encoding.data.size(), (input->size() + 1011) / 1012 * 512);
    ASSERT_EQ(encoding.sampleCount, encoding.data.size() / 512 * 1012);
    sound::AdpcmChannelState state;
    std::vector<int16_t> decoded(encoding.sampleCount);
    uint16_t largestStep = 0;
    for (std::size_t block = 0; block < encoding.data.size() / 512; ++block) {
      const uint8_t* bytes = encoding.data.data() + block * 512;
      // The step lies in bytes 1 and 2 of the block, low byte first, and is read unsigned so that
      // a value of 32768 or more would show as such.
      largestStep = std::max<uint16_t>(largestStep, static_cast<uint16_t>(bytes[1] | (bytes[2] << 8)));
      ASSERT_EQ(sound::DecodeAdpcmBlocks({bytes, 512}, 512, 1012, sound::kStandardAdpcmCoefficients,
                                         std::span(decoded).subspan(block * 1012, 1012), state),
                1012);
      // After a block the state holds the step its last code led to, which the next header need
      // not repeat.
      largestStep = std::max(largestStep, state.delta);
    }
    // Below this limit the header's 16 bits mean the same number to a decoder that reads them as
    // signed.
    EXPECT_LT(largestStep, 32768);
    double signal = 0;
    double noise = 0;
    // Runs over the input's length only, so the samples that fill up the last block do not count
    // as noise.
    for (std::size_t i = 0; i < input->size(); ++i) {
      signal += double((*input)[i]) * (*input)[i];
      // The difference can reach 65535, whose square does not fit an int, so one factor is made a
      // double before multiplying.
      noise += double((*input)[i] - decoded[i]) * ((*input)[i] - decoded[i]);
    }
    // 20 dB means that the noise has less than a hundredth of the signal's power.
    EXPECT_GT(10 * std::log10(signal / noise), 20.0);  // dB
  }
}

// ffmpeg's decoding of a file to 16-bit samples; empty when it fails.
std::vector<int16_t> DecodeWithFfmpeg(const std::filesystem::path& file) {
  const std::string command = "ffmpeg -v error -i '" + file.string() + "' -f s16le -acodec pcm_s16le -";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  // A failed run gives nothing, even if some samples had already come through the pipe.
  if (::pclose(pipe) != 0) return {};
  // The bytes become samples only once all are read, since a chunk may end in the middle of a
  // sample.
  return Samples16(bytes);
}

TEST_F(SoundDataTest, FfmpegDecodesEveryGeneratedFileSampleForSampleAsWeDo) {
  if (std::system("ffmpeg -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
  // The index goes one past the last effect, and that extra turn is the music.
  for (std::size_t index = 0; index <= sound::kEffectClips.size(); ++index) {
    const bool isMusic = index == sound::kEffectClips.size();
    SCOPED_TRACE(isMusic ? "music" : "effect " + std::to_string(index + 1));
    const std::string name = isMusic ? "music.dat" : "effect" + std::to_string(index + 1) + ".wav";
    // ffmpeg reads from the start of a file, so each effect gets a file of its own. The music
    // already starts at 0.
    if (!isMusic) folder_->Write(name, EffectBytes(index));
    MemoryClip ours;
    ASSERT_EQ(ours.Load(folder_->Device(name), 0), 0);
    const std::vector<int16_t> theirs = DecodeWithFfmpeg(folder_->Path() / name);
    // The sizes have to match first, because the comparison below runs by the length of ffmpeg's
    // samples alone.
    ASSERT_EQ(theirs.size(), ours.Samples().size());
    EXPECT_TRUE(std::equal(theirs.begin(), theirs.end(), ours.Samples().begin()));
  }
}

}  // namespace
