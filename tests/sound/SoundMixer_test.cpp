// The mixer: its output buffers, and one buffer's mix called directly while
// the output holds every buffer it was given (so the mixer thread stays idle).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/CaptureAudioOutput.h"
#include "sound/SoundMixer.h"
#include "tests/sound/SoundFixtures.h"

namespace {

using platform::CaptureAudioOutput;
using sound::SoundMixer;

// Members are destroyed in reverse order, so the mixer goes before the folder with its clip files
// is removed. The mixer owns the output; capture_ only borrows it, and stays usable after Close
// because the mixer keeps the object.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CaptureAudioOutput::Options options;
    options.returnsBuffers = false;
    auto output = std::make_unique<CaptureAudioOutput>(options);
    capture_ = output.get();
    mixer_ = std::make_unique<SoundMixer>(std::move(output));
    // Sixteen-bit output with 16 voices; Mix and the voice-limit test both depend on these two
    // values.
    ASSERT_TRUE(mixer_->OpenOutput(1, 1, 0, 16));
  }

  int Load(const std::vector<int16_t>& samples, bool loop = false) {
    // The counter gives each clip its own file name, so one test can load several. ExactWave works
    // in pairs, so samples must have an even count; an odd last one would be dropped.
    const int slot = mixer_->LoadMemoryClip(folder_.Write("clip" + std::to_string(clips_++) + ".wav", ExactWave(samples)), 0);
    // The flag has to be set before StartVoice, because a voice copies it when it starts.
    mixer_->SetSlotLoop(slot, loop);
    return slot;
  }

  std::vector<int16_t> Mix(std::size_t samples) {
    // The filler 0xEE shows up as a wrong sample wherever the mixer leaves bytes unwritten, so
    // silence must really be written. Two bytes per sample fits 16-bit output only.
    std::vector<uint8_t> buffer(samples * 2, 0xEE);
    mixer_->MixBuffer(buffer);
    return Samples16(buffer);
  }

  SoundFolder folder_;
  int clips_ = 0;
  CaptureAudioOutput* capture_ = nullptr;
  std::unique_ptr<SoundMixer> mixer_;
};

TEST(MixerOutput, BufferSizesHoldAbout135MillisecondsInMultiplesOf8Bytes) {
  struct Case {
    int rateIndex;
    int sixteenBit;
    uint32_t size;
  };
  // At one rate both depths hold the same number of samples: for index 1, 992 / 2 = 496 and 496 /
  // 1 = 496. Each step of the index doubles the size.
  for (const Case c : {Case{0, 1, 496}, Case{0, 0, 248}, Case{1, 1, 992}, Case{1, 0, 496}, Case{2, 1, 1984},
                       Case{2, 0, 992}}) {
    auto output = std::make_unique<CaptureAudioOutput>();
    CaptureAudioOutput* capture = output.get();
    SoundMixer mixer(std::move(output));
    ASSERT_TRUE(mixer.OpenOutput(c.rateIndex, c.sixteenBit, 0, 16));
    EXPECT_EQ(mixer.BufferSize(), c.size);
    EXPECT_EQ(capture->Format().sampleRate, sound::kSampleRateTable[c.rateIndex]);
    EXPECT_EQ(capture->Format().bitsPerSample, c.sixteenBit ? 16 : 8);
    EXPECT_EQ(capture->Format().channels, 1);
  }
}

TEST(MixerOutput, OpensWithSixPrimersAndRefusesASecondOpenOrNoDevice) {
  CaptureAudioOutput::Options holding;
  holding.returnsBuffers = false;
  auto output = std::make_unique<CaptureAudioOutput>(holding);
  CaptureAudioOutput* capture = output.get();
  SoundMixer mixer(std::move(output));
  mixer.Close();  // closed: nothing happens
  ASSERT_TRUE(mixer.OpenOutput(1, 1, 0, 16));
  // Parentheses matter here: this is six elements of value 8, not the two elements 6 and 8. The
  // output returns no buffer, so no later write can add to the list.
  EXPECT_EQ(capture->WriteLengths(), std::vector<uint32_t>(6, 8));
  EXPECT_FALSE(mixer.OpenOutput(1, 1, 0, 16));
  // The count stays at 1 because the second open is refused before it reaches the device.
  EXPECT_EQ(capture->OpenCount(), 1);
  mixer.Close();
  EXPECT_FALSE(capture->IsOpen());
  EXPECT_FALSE(mixer.IsOpen());

  // Two separate failures: no device at all, then three devices that refuse to open. Both must
  // leave the mixer closed and StartVoice answering -1.
  for (const bool noDevice : {true, false}) {
    CaptureAudioOutput::Options options;
    options.devices = noDevice ? 0 : 3;
    options.refuseOpen = !noDevice;
    SoundMixer refused(std::make_unique<CaptureAudioOutput>(options));
    EXPECT_FALSE(refused.OpenOutput(1, 1, 0, 16));
    EXPECT_FALSE(refused.IsOpen());
    EXPECT_EQ(refused.StartVoice(0), -1);
  }
  EXPECT_FALSE(SoundMixer(nullptr).OpenOutput(1, 1, 0, 16));
}

TEST_F(MixerTest, VolumesScaleAndTheSumClampsTo16Bits) {
  const int loud = Load(Constant(8, 30000));
  const int low = Load(Constant(8, -30000));
  ASSERT_EQ(mixer_->StartVoice(loud), 0);
  ASSERT_EQ(mixer_->StartVoice(loud), 1);
  // Volume 64 is full, so the sum is 30000 + 30000 = 60000, which clamps to 32767.
  EXPECT_EQ(Mix(2), (std::vector<int16_t>{32767, 32767}));  // not a wrapped value
  mixer_->SetVoiceVolume(0, 0);
  mixer_->SetVoiceVolume(1, 32);
  // Voice 0 is silent and voice 1 gives 30000 * 32 / 64 = 15000.
  EXPECT_EQ(Mix(1), std::vector<int16_t>{15000});
  ASSERT_EQ(mixer_->StartVoice(low), 2);
  ASSERT_EQ(mixer_->StartVoice(low), 3);
  EXPECT_EQ(Mix(1), std::vector<int16_t>{-32768});  // 15000 - 60000
  mixer_->SetMasterVolume(32);
  // The master volume applies before the clamp: half of 15000 - 60000 is -22500. Halving the
  // clamped -32768 would give -16384 instead.
  EXPECT_EQ(Mix(1), std::vector<int16_t>{7500 - 30000});
  mixer_->SetMasterVolume(0);
  EXPECT_EQ(Mix(1), std::vector<int16_t>{0});
  mixer_->SetMasterVolume(1000);
  EXPECT_EQ(mixer_->MasterVolume(), 64);
  mixer_->SetVoiceVolume(16, 10);  // outside the voices: ignored
  mixer_->SetVoiceVolume(-1, 10);
  EXPECT_EQ(mixer_->Voice(1)->Volume(), 32);
}

TEST_F(MixerTest, EightBitOutputIsUnsignedAroundTheMiddle) {
  // An open mixer refuses another open, so it closes first. Close also drops the clips, which is
  // why Load comes after the reopening.
  mixer_->Close();
  ASSERT_TRUE(mixer_->OpenOutput(1, 0, 0, 16));
  EXPECT_EQ(mixer_->BufferSize(), 496u);
  const int slot = Load({32767, -32768, 256, -16384});
  ASSERT_GE(mixer_->StartVoice(slot), 0);
  std::vector<uint8_t> buffer(6, 0xEE);
  mixer_->MixBuffer(buffer);
  // Each sample keeps its high byte and moves up by 128: 256 gives 1 + 128 = 129, and -16384 gives
  // -64 + 128 = 64. The two bytes after the clip's end are silence, 128.
  EXPECT_EQ(buffer, (std::vector<uint8_t>{255, 0, 129, 64, 128, 128}));
}

TEST_F(MixerTest, ASeventeenthVoiceIsRefusedAndNoVoiceChanges) {
  const int slot = Load(Constant(100, 1000));
  for (int voice = 0; voice < 16; ++voice) ASSERT_EQ(mixer_->StartVoice(slot), voice);
  Mix(10);
  EXPECT_EQ(mixer_->StartVoice(slot), -1);
  for (int voice = 0; voice < 16; ++voice) {
    EXPECT_TRUE(mixer_->Voice(voice)->IsPlaying());
    // Positions count samples, so the mix of 10 leaves each voice at 10; a refused start that took
    // over a voice would reset one.
    EXPECT_EQ(mixer_->Voice(voice)->Position(), 10);
  }
}

TEST_F(MixerTest, AClipEndsAtItsLastSampleAndFreesItsVoice) {
  const int slot = Load({100, 200, 300, 400});
  ASSERT_EQ(mixer_->StartVoice(slot), 0);
  EXPECT_EQ(Mix(6), (std::vector<int16_t>{100, 200, 300, 400, 0, 0}));
  EXPECT_TRUE(mixer_->Voice(0)->IsStopped());
  EXPECT_EQ(mixer_->StartVoice(slot), 0);
}

TEST_F(MixerTest, ALoopingClipRepeatsWithoutAGap) {
  const int slot = Load({1, 2, 3, 4}, true);
  ASSERT_EQ(mixer_->StartVoice(slot), 0);
  EXPECT_EQ(Mix(10), (std::vector<int16_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2}));
  // The loop flag was copied at the start: the clip's new one comes with the next voice.
  mixer_->SetSlotLoop(slot, 0);
  // Ten samples of a four-sample clip end two into the third pass, so the next are 3, 4 and, still
  // looping, 1.
  EXPECT_EQ(Mix(3), (std::vector<int16_t>{3, 4, 1}));
}

TEST_F(MixerTest, VoicesOfOneKindAreReusedAndAnIdleVoiceChangesKind) {
  const int effect = Load({7, 7});
  const int music = mixer_->LoadStreamedClip(folder_.Write("music.wav", ExactWave({5, 6, 7, 8})), 0);
  ASSERT_GE(music, 0);
  ASSERT_EQ(mixer_->StartVoice(music), 0);  // the idle voices are streamed ones
  ASSERT_EQ(mixer_->StartVoice(effect), 1);
  EXPECT_EQ(mixer_->Voice(1)->Kind(), sound::ClipKind::kMemory);
  // Both voices sound for two samples, 5 + 7 and 6 + 7; then the music goes on alone and ends
  // after four.
  EXPECT_EQ(Mix(5), (std::vector<int16_t>{12, 13, 7, 8, 0}));
  // Voice 0 is stopped as well, but it is a streamed one, so the search passes it by for voice 1.
  ASSERT_EQ(mixer_->StartVoice(effect), 1);  // the stopped voice of the same kind
  ASSERT_EQ(mixer_->StartVoice(music), 0);
}

TEST_F(MixerTest, ReleasingAClipStopsEveryVoiceThatPlaysIt) {
  const int first = Load(Constant(50, 10), true);
  const int second = Load(Constant(50, 1), true);
  ASSERT_EQ(mixer_->StartVoice(first), 0);
  ASSERT_EQ(mixer_->StartVoice(second), 1);
  ASSERT_EQ(mixer_->StartVoice(first), 2);
  // 10 + 1 + 10: two voices play the first clip and one plays the second.
  EXPECT_EQ(Mix(1), std::vector<int16_t>{21});
  mixer_->ReleaseSlot(first);
  EXPECT_EQ(mixer_->Slot(first), nullptr);
  EXPECT_TRUE(mixer_->Voice(0)->IsStopped());
  EXPECT_TRUE(mixer_->Voice(2)->IsStopped());
  EXPECT_TRUE(mixer_->Voice(1)->IsPlaying());
  EXPECT_EQ(Mix(2), (std::vector<int16_t>{1, 1}));
  EXPECT_EQ(mixer_->StartVoice(first), -1);  // the slot is empty now
}

TEST_F(MixerTest, ClosingReleasesEveryClipAndVoice) {
  const int slot = Load({1, 2});
  ASSERT_GE(mixer_->StartVoice(slot), 0);
  mixer_->Close();
  EXPECT_EQ(mixer_->Slot(slot), nullptr);
  EXPECT_EQ(mixer_->VoiceCount(), 0);
  // The output held the opening buffers all along, so Close itself has to clear them from the
  // queue.
  EXPECT_EQ(capture_->QueuedCount(), 0u);
}

}  // namespace
