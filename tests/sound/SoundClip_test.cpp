// Reading RIFF/WAVE files into clips and decoding their ADPCM blocks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ProgramFolder.h"
#include "sound/MemoryClip.h"
#include "sound/SoundFilePath.h"
#include "sound/StreamedClip.h"
#include "tests/sound/SoundFixtures.h"
#include "tools/WaveWriter.h"

namespace {

using sound::MemoryClip;
using sound::StreamedClip;

std::vector<int16_t> Decoded(const MemoryClip& clip) { return {clip.Samples().begin(), clip.Samples().end()}; }

// Plays a streamed clip through a voice of it, refill by refill, up to limit
// samples or the voice's end.
std::vector<int16_t> Stream(const StreamedClip& clip, bool loop, std::size_t limit) {
  // The voice is a second StreamedClip set up from the opened one; the samples are taken from the
  // voice and the clip itself stays const.
  StreamedClip voice;
  std::vector<int16_t> out;
  // A voice that cannot be set up gives an empty result, which no caller here expects.
  if (voice.InitVoiceFrom(clip) != 0) return out;
  voice.SetLoop(loop);
  // Refill comes before the first sample is taken, and a result other than 0 ends the stream. A
  // looping voice need not end by itself, so the limit is what stops it.
  while (out.size() < limit && voice.Refill() == 0) {
    while (!voice.AtEnd() && out.size() < limit) out.push_back(static_cast<int16_t>(voice.TakeSample()));
  }
  return out;
}

struct DecodeCase {
  const char* name;
  std::vector<uint8_t> block;
  // Counts the two samples kept in the block's header plus two for each byte of codes, so a block
  // with two code bytes holds 6.
  uint16_t samplesPerBlock;
  std::vector<std::array<int16_t, 2>> coefficients;  // empty: the standard pairs
  std::vector<int16_t> expected;
};

TEST(AdpcmDecoding, HandMadeBlocksDecodeAsTheFormatSays) {
  // Each expected list starts with the block header's two samples, the older one first: the fourth
  // argument of AdpcmBlock, then the third. In the unsigned case the code 1 clamps 36864 to 32767
  // and the step adapts to 33120; the code F is -1, so the last sample is 32767 - 33120 = -353.
  const std::vector<DecodeCase> cases = {
      // Pair 3 (192, 64): -192 / 256 truncates to 0, not -1; codes 0 and 1
      // keep the step at its floor of 16; 7 then -8 adapt it to 38, then 114.
      {"truncation and step floor", AdpcmBlock(3, 16, -1, 0, {0x01, 0x78}), 6, {}, {0, -1, 0, 16, 124, -207}},
      // 30000 + 7 x 4000 clamps high; 32767 - 8 x 9593 clamps low.
      {"clamping", AdpcmBlock(0, 4000, 30000, 0, {0x78}), 4, {}, {0, 30000, 32767, -32768}},
      // A header step of 0x9000 is 36864, read unsigned.
      {"unsigned header step", AdpcmBlock(0, 0x9000, 0, 0, {0x1F}), 4, {}, {0, 0, 32767, -353}},
      // The file's own first pair (128, 0) halves the prediction.
      {"the file's own pairs", AdpcmBlock(0, 16, 1000, 7, {0x00}), 4,
       {{128, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}}, {7, 1000, 500, 250}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SoundFolder folder;
    tools::WaveFileSpec spec;
    // The block align is the block's own size, so each file holds exactly one whole block.
    spec.blockAlign = static_cast<uint16_t>(c.block.size());
    spec.samplesPerBlock = c.samplesPerBlock;
    spec.coefficients = c.coefficients;
    spec.data = c.block;
    MemoryClip clip;
    ASSERT_EQ(clip.Load(folder.Write("clip.wav", tools::WriteWave(spec)), 0), 0);
    EXPECT_EQ(Decoded(clip), c.expected);
  }
}

TEST(AdpcmDecoding, OnlyWholeBlocksPlayAndAnOddSamplesPerBlockDropsTheLastNibble) {
  SoundFolder folder;
  tools::WaveFileSpec spec;
  spec.blockAlign = 8;
  // Seven header bytes and one code byte make the block align of 8. From 0x1F only the 1 is used:
  // 10 + 1 x 16 = 26. Decoding the F as well would add a fourth sample to the block.
  spec.samplesPerBlock = 3;  // the header's two and the high nibble of the byte
  spec.data = AdpcmBlock(0, 16, 10, 20, {0x1F});
  const std::vector<uint8_t> second = AdpcmBlock(0, 16, 30, 40, {0x00});
  spec.data.insert(spec.data.end(), second.begin(), second.end());
  spec.data.insert(spec.data.end(), {0, 1, 2, 3, 4});  // a partial block
  MemoryClip clip;
  ASSERT_EQ(clip.Load(folder.Write("clip.wav", tools::WriteWave(spec)), 0), 0);
  // Three samples from each of the two whole blocks; the five bytes left over add nothing.
  EXPECT_EQ(Decoded(clip), (std::vector<int16_t>{20, 10, 26, 40, 30, 30}));
}

TEST(WaveReading, FindsTheDataAfterAnyFmtSizeAndOtherChunksAtAnOffset) {
  const std::vector<int16_t> samples = {5, -5, 300, -300};
  // 50 bytes just hold the ADPCM fields with seven coefficient pairs. The larger sizes leave extra
  // bytes that the reader has to step over by the chunk's size.
  for (const uint32_t formatSize : {50u, 80u, 96u}) {
    SCOPED_TRACE(formatSize);
    SoundFolder folder;
    tools::WaveFileSpec spec;
    spec.blockAlign = 7;
    spec.samplesPerBlock = 2;
    spec.formatSize = formatSize;
    // The LIST chunk carries the letters "data" in its body. Walking from chunk to chunk passes
    // over them, while a search for the letters would stop there.
    spec.extraChunks = std::vector<tools::WaveChunk>{{{'f', 'a', 'c', 't'}, {4, 0, 0, 0}},
                                                    {{'L', 'I', 'S', 'T'}, {'d', 'a', 't', 'a', 1, 2}}};
    // A block of 7 bytes is all header, so its two samples come out exactly as given, with no
    // codes to decode.
    spec.data = AdpcmBlock(0, 16, -5, 5);
    const std::vector<uint8_t> second = AdpcmBlock(0, 16, -300, 300);
    spec.data.insert(spec.data.end(), second.begin(), second.end());
    // The wave sits between 1000 bytes of filler and 40 more, as one sound among others in a
    // larger file. Chunk positions have to count from the offset, and the data has to end by its
    // own size and not at the end of the file.
    std::vector<uint8_t> file(1000, 0xAA);
    const std::vector<uint8_t> wave = tools::WriteWave(spec);
    file.insert(file.end(), wave.begin(), wave.end());
    file.resize(file.size() + 40, 0xAA);
    const std::u16string path = folder.Write("sounds.dat", file);

    MemoryClip memory;
    ASSERT_EQ(memory.Load(path, 1000), 0);
    EXPECT_EQ(Decoded(memory), samples);
    StreamedClip streamed;
    ASSERT_EQ(streamed.Open(path, 1000), 0);
    EXPECT_EQ(Stream(streamed, false, 100), samples);
  }
}

struct BadFile {
  const char* name;
  std::vector<uint8_t> bytes;
};

// Takes the bytes by value, so the caller's copy stays as it was. The position has to lie inside
// them.
std::vector<uint8_t> WithByte(std::vector<uint8_t> bytes, std::size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}

TEST(WaveReading, RefusesMalformedFiles) {
  tools::WaveFileSpec good;
  // 7 header bytes and 2 code bytes give 2 + 2 x 2 = 6 samples, the most this block can hold. The
  // cases with 7 samples and with 1 step just outside the allowed range.
  good.blockAlign = 9;
  good.samplesPerBlock = 6;
  good.data = AdpcmBlock(0, 16, 0, 0, {0x12, 0x34});
  // Each call changes a fresh copy of the good file's description, so every case built with it
  // differs from the good file only in what its lambda sets.
  const auto variant = [&](auto change) {
    tools::WaveFileSpec spec = good;
    change(spec);
    return tools::WriteWave(spec);
  };
  const std::vector<uint8_t> valid = tools::WriteWave(good);
  // Without the fact chunk the data chunk's id lies at 70; renamed, it is skipped.
  const std::vector<uint8_t> noData =
      WithByte(variant([](auto& s) { s.extraChunks = std::vector<tools::WaveChunk>{}; }), 70, 'D');
  std::vector<uint8_t> truncated = valid;
  // One byte less leaves 8 of the only block's 9.
  truncated.resize(truncated.size() - 1);
  // The cuts and changed bytes follow from the layout: the RIFF head takes 12 bytes, so byte 12
  // begins the fmt chunk's id, and its 8-byte header and 50-byte body end at 70. A 12-byte fact
  // chunk puts the data chunk at 82, so a cut at 86 keeps its id and loses its size. Predictor 7
  // is one past the last of the seven pairs, which count from 0.
  const std::vector<BadFile> cases = {
      {"empty file", {}},
      {"first chunk not fmt", WithByte(valid, 12, 'F')},
      {"stereo", variant([](auto& s) { s.channels = 2; })},
      {"3 bits per sample", variant([](auto& s) { s.bitsPerSample = 3; })},
      {"16-bit PCM", variant([](auto& s) { s.formatTag = 1, s.bitsPerSample = 16; })},
      {"fmt shorter than the fields", variant([](auto& s) { s.formatSize = 40; })},
      {"fmt shorter than its head", variant([](auto& s) { s.formatSize = 12; })},
      {"6 coefficient pairs", variant([](auto& s) { s.coefficientCount = 6; })},
      {"block align 0", variant([](auto& s) { s.blockAlign = 0; })},
      {"more samples than the block holds", variant([](auto& s) { s.samplesPerBlock = 7; })},
      {"fewer samples than the header holds", variant([](auto& s) { s.samplesPerBlock = 1; })},
      {"no data chunk", noData},
      {"empty data", variant([](auto& s) { s.data.clear(); })},
      {"data past the end of the file, not one whole block", truncated},
      {"fmt chunk cut short", std::vector<uint8_t>(valid.begin(), valid.begin() + 30)},
      {"data chunk header cut short", std::vector<uint8_t>(valid.begin(), valid.begin() + 86)},
      {"predictor 7", variant([](auto& s) { s.data[0] = 7; })},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    SoundFolder folder;
    const std::u16string path = folder.Write("bad.wav", c.bytes);
    MemoryClip memory;
    EXPECT_EQ(memory.Load(path, 0), 1);
  }
  // The streamed clip refuses what it reads at opening, and a voice cannot
  // play another format than ADPCM.
  SoundFolder folder;
  StreamedClip stereo;
  EXPECT_EQ(stereo.Open(folder.Write("a.wav", variant([](auto& s) { s.channels = 2; })), 0), 1);
  StreamedClip zeroAlign;
  EXPECT_EQ(zeroAlign.Open(folder.Write("b.wav", variant([](auto& s) { s.blockAlign = 0; })), 0), 1);
  StreamedClip pcm;
  // Unlike MemoryClip, which refuses 16-bit PCM in Load, a streamed clip opens it, and the refusal
  // comes only when a voice is set up from it.
  ASSERT_EQ(pcm.Open(folder.Write("c.wav", variant([](auto& s) { s.formatTag = 1, s.bitsPerSample = 16; })), 0), 0);
  StreamedClip voice;
  EXPECT_EQ(voice.InitVoiceFrom(pcm), 1);
  MemoryClip missing;
  // Device gives the path without writing a file there, so this is the case of a file that does
  // not exist.
  EXPECT_EQ(missing.Load(folder.Device("missing.wav"), 0), 1);
}

// A file cut inside its data plays its whole blocks, in memory and streamed.
TEST(WaveReading, AFileCutShortPlaysTheWholeBlocksItHolds) {
  tools::WaveFileSpec spec;
  spec.blockAlign = 9;
  spec.samplesPerBlock = 6;
  for (int block = 0; block < 3; ++block) {
    const std::vector<uint8_t> bytes = AdpcmBlock(0, 16, static_cast<int16_t>(100 * block), 0, {0x12, 0x34});
    spec.data.insert(spec.data.end(), bytes.begin(), bytes.end());
  }
  std::vector<uint8_t> file = tools::WriteWave(spec);
  // 27 bytes of data become 23: two whole blocks of 9 and 5 bytes of the third, so 2 x 6 = 12
  // samples are left to play.
  file.resize(file.size() - 4);  // the third block cut
  SoundFolder folder;
  const std::u16string path = folder.Write("cut.wav", file);

  MemoryClip memory;
  ASSERT_EQ(memory.Load(path, 0), 0);
  EXPECT_EQ(memory.Length(), 12);
  StreamedClip streamed;
  ASSERT_EQ(streamed.Open(path, 0), 0);
  StreamedClip voice;
  ASSERT_EQ(voice.InitVoiceFrom(streamed), 0);
  int32_t played = 0;
  // The count of refills is bounded, so a voice that failed to end would fail the check below
  // instead of hanging the test.
  for (int refill = 0; refill < 8; ++refill) {
    while (!voice.AtEnd()) {
      voice.TakeSample();
      ++played;
    }
    if (voice.Refill() != 0) break;
  }
  EXPECT_EQ(played, 12);
}

TEST(WaveReading, RefusesDecodedSamplesThatOverflow32Bits) {
  SoundFolder folder;
  tools::WaveFileSpec spec;
  spec.blockAlign = 256;
  spec.samplesPerBlock = 500;
  spec.data = AdpcmBlock(0, 16, 0, 0, {}, 256);
  // At 500 samples a block this makes 8,388,480,000 samples, more than 32 bits can count. A
  // wrapped product would look like a smaller, possible size.
  spec.dataSize = 0xFFFF0000u;  // 16,776,960 blocks: 16.7 GB of samples
  const std::vector<uint8_t> head = tools::WriteWave(spec);
  // The written file holds one real block of 256 bytes. Its length is then raised to match the
  // claimed size, so a file that is too short cannot be the reason for the refusal.
  folder.Write("huge.wav", head);
  // A sparse file as long as the data chunk claims.
  std::filesystem::resize_file(folder.Path() / "huge.wav", head.size() - 256 + 0xFFFF0000ull);
  MemoryClip clip;
  EXPECT_EQ(clip.Load(folder.Device("huge.wav"), 0), 1);
}

TEST(StreamedClip, LoopsFromTheLastWholeBlockToTheFirstWithoutAGap) {
  SoundFolder folder;
  tools::WaveFileSpec spec;
  spec.blockAlign = 7;
  spec.samplesPerBlock = 2;
  for (int block = 0; block < 5; ++block) {
    // Block number b decodes to 10b and 10b + 1, so a block that is skipped, repeated or out of
    // order shows in the numbers.
    const std::vector<uint8_t> bytes = AdpcmBlock(0, 16, block * 10 + 1, block * 10);
    spec.data.insert(spec.data.end(), bytes.begin(), bytes.end());
  }
  spec.data.insert(spec.data.end(), {9, 9, 9});  // a partial block, never played
  StreamedClip clip;
  ASSERT_EQ(clip.Open(folder.Write("loop.wav", tools::WriteWave(spec)), 0), 0);
  const std::vector<int16_t> once = {0, 1, 10, 11, 20, 21, 30, 31, 40, 41};
  EXPECT_EQ(Stream(clip, false, 1000), once);
  std::vector<int16_t> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  // One sample beyond two full passes, to see the second wrap as well as the first.
  twice.push_back(0);
  EXPECT_EQ(Stream(clip, true, twice.size()), twice);
}

TEST(StreamedClip, AVoiceEndsWhenItsDataHoldsNoWholeBlockOrItsFileIsCut) {
  SoundFolder folder;
  tools::WaveFileSpec spec;
  spec.blockAlign = 16;
  spec.samplesPerBlock = 2;
  // Opening accepts this data; it is the first Refill that finds no whole block.
  spec.data = {1, 2, 3, 4, 5};  // less than one block
  StreamedClip partial;
  ASSERT_EQ(partial.Open(folder.Write("partial.wav", tools::WriteWave(spec)), 0), 0);
  StreamedClip voice;
  ASSERT_EQ(voice.InitVoiceFrom(partial), 0);
  // With looping on, going back to the start finds no block either, so Refill has to give up and
  // not try again without end.
  voice.SetLoop(true);
  EXPECT_NE(voice.Refill(), 0);

  // The file shrinks under an open clip: the read finds nothing and the voice ends.
  spec.blockAlign = 7;
  spec.data = AdpcmBlock(0, 16, 1, 2);
  StreamedClip cut;
  ASSERT_EQ(cut.Open(folder.Write("cut.wav", tools::WriteWave(spec)), 0), 0);
  // 20 bytes end right after the fmt chunk's header, so none of the sound data is left. Setting up
  // the voice still succeeds, and only its Refill fails.
  std::filesystem::resize_file(folder.Path() / "cut.wav", 20);
  StreamedClip cutVoice;
  ASSERT_EQ(cutVoice.InitVoiceFrom(cut), 0);
  cutVoice.SetLoop(true);
  EXPECT_NE(cutVoice.Refill(), 0);
}

TEST(MemoryClip, RefillLoopsOnlyALoopingClipWithSamples) {
  SoundFolder folder;
  MemoryClip clip;
  ASSERT_EQ(clip.Load(folder.Write("c.wav", ExactWave({1, 2})), 0), 0);
  MemoryClip voice;
  ASSERT_EQ(voice.InitVoiceFrom(clip), 0);
  EXPECT_EQ(voice.Samples().data(), clip.Samples().data());  // shared, not copied
  EXPECT_NE(voice.Refill(), 0);
  voice.SetLoop(true);
  // Moves the position off 0, so that the check after Refill shows a real return to the start.
  voice.TakeSample();
  EXPECT_EQ(voice.Refill(), 0);
  EXPECT_EQ(voice.Position(), 0);
}

TEST(SoundFilePath, NamesLieInTheProgramFolderUnlessTheyBeginWithABackslash) {
  // The program folder is shared by the whole process, hence the reset at the end. Its slashes
  // come out as backslashes in the paths made from it.
  platform::SetProgramFolder("/opt/game");
  EXPECT_EQ(sound::MakeSoundFilePath(u"music.dat"), u"\\opt\\game\\music.dat");
  EXPECT_EQ(sound::MakeSoundFilePath(u"\\data\\sfx.dat"), u"\\data\\sfx.dat");
  // A path of 601 characters is refused with an empty result, not cut to a shorter name that could
  // be another file.
  EXPECT_EQ(sound::MakeSoundFilePath(u"\\" + std::u16string(600, u'a')), u"");
  platform::SetProgramFolder("");
  // With no program folder a plain name has nothing to stand under, so the result is empty and not
  // a relative path.
  EXPECT_EQ(sound::MakeSoundFilePath(u"music.dat"), u"");
  platform::ResetProgramFolder();
}

}  // namespace
