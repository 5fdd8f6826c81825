// The engine: clips under the caller's ids, volumes, and the running mixer
// thread feeding a capture output.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/CaptureAudioOutput.h"
#include "sound/SoundEngine.h"
#include "tests/sound/SoundFixtures.h"

namespace {

using platform::CaptureAudioOutput;
using sound::SoundEngine;

// Waits, for a few seconds at most, until the output has kept bytes.
bool WaitForCapture(const CaptureAudioOutput& capture, std::size_t bytes) {
  // At most 500 waits of 10 ms, about five seconds, so a stalled mixer fails the test and does not
  // hang it.
  for (int wait = 0; wait < 500 && capture.CapturedSize() < bytes; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return capture.CapturedSize() >= bytes;
}

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    CaptureAudioOutput::Options options;
    // This output does not hand its buffers back, so no returned buffer sets off more mixing while
    // a test looks at slots and voices.
    options.returnsBuffers = false;
    auto output = std::make_unique<CaptureAudioOutput>(options);
    // The engine takes ownership of the output; tests that need to look into it keep a plain
    // pointer from before the move.
    engine_ = std::make_unique<SoundEngine>(std::move(output));
    clip_ = folder_.Write("clip.wav", ExactWave({1, 2, 3, 4}));
  }

  SoundFolder folder_;
  std::u16string clip_;
  std::unique_ptr<SoundEngine> engine_;
};

TEST_F(EngineTest, IdsNameOneClipEachInThe32Slots) {
  // The last argument chooses between a clip held in memory and a streamed one; false gives the
  // streamed kind seen in slot 0 below.
  EXPECT_EQ(engine_->LoadClip(clip_, 0, 8, false), 8);
  EXPECT_EQ(engine_->FindClipSlot(8), 0);
  // An id in use keeps its clip, whatever the new file.
  EXPECT_EQ(engine_->LoadClip(folder_.Device("missing.wav"), 0, 8, true), 8);
  EXPECT_EQ(engine_->Mixer().Slot(0)->Kind(), sound::ClipKind::kStreamed);
  // A failed load leaves neither an id nor a slot taken, as the count of 32 further down depends
  // on.
  EXPECT_EQ(engine_->LoadClip(folder_.Device("missing.wav"), 0, 9, true), -1);
  EXPECT_EQ(engine_->FindClipSlot(9), -1);
  EXPECT_EQ(engine_->LoadClip(clip_, 0, -1, true), -1);  // -1 names nothing

  // 31 ids join id 8 in slot 0 and fill slots 1 to 31 in order, so id 115 lies in slot 16. Once
  // unloaded, that is the only free slot, and id 200 lands there.
  for (int id = 100; id < 131; ++id) ASSERT_EQ(engine_->LoadClip(clip_, 0, id, true), id);
  EXPECT_EQ(engine_->LoadClip(clip_, 0, 200, true), -1);  // a 33rd
  engine_->UnloadClip(115);
  EXPECT_EQ(engine_->FindClipSlot(115), -1);
  EXPECT_EQ(engine_->LoadClip(clip_, 0, 200, true), 200);
  EXPECT_EQ(engine_->FindClipSlot(200), 16);
  engine_->UnloadClip(999);  // not loaded: nothing

  engine_->UnloadAllClips();
  for (int slot = 0; slot < SoundEngine::kSlotCount; ++slot) EXPECT_EQ(engine_->Mixer().Slot(slot), nullptr);
  EXPECT_EQ(engine_->FindClipSlot(8), -1);
}

TEST_F(EngineTest, OpeningAndClosingFreeSlotsAndIdsTogether) {
  // Loading needs no open output; opening then unloads everything.
  ASSERT_EQ(engine_->LoadClip(clip_, 0, 1, true), 1);
  // Clips loaded before Open are gone after it, which is why the tests that play something load
  // their clips once the engine is open.
  ASSERT_TRUE(engine_->Open(1, 1));
  EXPECT_EQ(engine_->FindClipSlot(1), -1);
  EXPECT_EQ(engine_->Mixer().Slot(0), nullptr);
  ASSERT_EQ(engine_->LoadClip(clip_, 0, 2, true), 2);
  engine_->Close();
  EXPECT_EQ(engine_->FindClipSlot(2), -1);
  EXPECT_EQ(engine_->Mixer().Slot(0), nullptr);
  engine_->SetClipVolume(2, 10);  // gone: nothing happens
}

TEST_F(EngineTest, VolumesAreClampedAndAnUnknownIdIsIgnored) {
  ASSERT_EQ(engine_->LoadClip(clip_, 0, 3, true), 3);
  // The reference points at the clip in its slot and is good only while id 3 stays loaded.
  const sound::SoundClip& clip = *engine_->Mixer().Slot(engine_->FindClipSlot(3));
  engine_->SetClipVolume(3, 200);
  EXPECT_EQ(clip.Volume(), 64);
  engine_->SetClipVolume(3, 20);
  EXPECT_EQ(clip.Volume(), 20);
  // As an unsigned number -5 is 4,294,967,291, so it is clamped to the top, 64, and not to 0.
  engine_->SetClipVolume(3, static_cast<uint32_t>(-5));
  EXPECT_EQ(clip.Volume(), 64);
  engine_->SetClipLoop(3, 7);
  EXPECT_TRUE(clip.Loop());
  engine_->SetClipLoop(3, 0);
  EXPECT_FALSE(clip.Loop());
  // Id 4 was never loaded; these two calls only have to return without doing harm.
  engine_->SetClipVolume(4, 1);
  engine_->SetClipLoop(4, 1);
  engine_->SetMasterVolume(static_cast<uint32_t>(-1));
  EXPECT_EQ(engine_->Mixer().MasterVolume(), 64);
}

TEST_F(EngineTest, PlayingNeedsAnOpenOutputAndTakesAFreeVoiceEachTime) {
  ASSERT_EQ(engine_->LoadClip(clip_, 0, 5, true), 5);
  EXPECT_EQ(engine_->PlayClip(5), -1);  // closed
  ASSERT_TRUE(engine_->Open(1, 1));
  // A second Open while already open is refused, and the engine stays usable for the calls that
  // follow.
  EXPECT_FALSE(engine_->Open(1, 1));
  ASSERT_EQ(engine_->LoadClip(clip_, 0, 5, true), 5);
  engine_->SetClipVolume(5, 40);
  EXPECT_EQ(engine_->PlayClip(5), 0);
  // Voice 1 is taken because voice 0 still holds the first playing of the clip.
  EXPECT_EQ(engine_->PlayClip(5), 1);  // the same effect twice sounds twice
  // The voice takes over the volume its clip had when it was started.
  EXPECT_EQ(engine_->Mixer().Voice(1)->Volume(), 40);
  EXPECT_EQ(engine_->PlayClip(6), -1);
  engine_->UnloadClip(5);
  // Unloading a clip has to stop each voice that plays it, so that no voice goes on with a clip
  // that is gone.
  EXPECT_TRUE(engine_->Mixer().Voice(0)->IsStopped());
  EXPECT_TRUE(engine_->Mixer().Voice(1)->IsStopped());
}

TEST(EnginePlayback, TheMixerThreadPlaysAClipIntoTheOutput) {
  SoundFolder folder;
  auto output = std::make_unique<CaptureAudioOutput>();
  // The engine owns the output after the move. This pointer stays good as long as the engine
  // lives, which includes the time after Close.
  CaptureAudioOutput* capture = output.get();
  SoundEngine engine(std::move(output));
  ASSERT_TRUE(engine.Open(1, 1));
  std::vector<int16_t> clip;
  // A rising ramp from -5000 to 8993 in steps of 7. It never hits 0 or repeats a value, so its
  // first sample marks the start clearly and silence cannot be taken for part of it.
  for (int i = 0; i < 2000; ++i) clip.push_back(static_cast<int16_t>(i * 7 - 5000));
  ASSERT_EQ(engine.LoadClip(folder.Write("clip.wav", ExactWave(clip)), 0, 1, true), 1);
  ASSERT_GE(engine.PlayClip(1), 0);
  // 20,000 bytes after the primers are 10,000 samples, five times the clip's length, which leaves
  // room for silence before and after it.
  ASSERT_TRUE(WaitForCapture(*capture, 48 + 20000));
  // Closed before the capture is read, so the bytes checked below are no longer growing.
  engine.Close();

  const std::vector<uint8_t> bytes = capture->Captured();
  const std::vector<int16_t> played = Samples16(std::span(bytes).subspan(48));  // after the primers
  const auto start = std::find(played.begin(), played.end(), clip.front());
  ASSERT_NE(start, played.end());
  ASSERT_GE(played.end() - start, static_cast<std::ptrdiff_t>(clip.size()));
  EXPECT_TRUE(std::equal(clip.begin(), clip.end(), start));
  // What the mixer wrote before the clip began, and after it ended, has to be pure silence.
  EXPECT_TRUE(std::all_of(played.begin(), start, [](int16_t s) { return s == 0; }));
  EXPECT_TRUE(std::all_of(start + static_cast<std::ptrdiff_t>(clip.size()), played.end(),
                          [](int16_t s) { return s == 0; }));
}

// Run alone under ThreadSanitizer: the UI thread starts, changes and releases
// sounds while the mixer thread mixes them, and opens and closes the engine.
// The UI thread opens, loads, plays, changes volumes, unloads and closes
// while the mixer thread mixes: each round goes on until the mixer has mixed
// buffers in it, so the two threads always meet (ThreadSanitizer runs this).
TEST(SoundEngineStress, OpenAndCloseManyTimesWhilePlaying) {
  constexpr std::size_t kBuffersPerRound = 12;
  constexpr int kRounds = 40;
  SoundFolder folder;
  std::vector<int16_t> tone;
  // A sawtooth from -10000 to 9600 that repeats every 50 samples; what matters here is that the
  // mixer has work, not what it sounds like.
  for (int i = 0; i < 4000; ++i) tone.push_back(static_cast<int16_t>((i % 50) * 400 - 10000));
  const std::u16string effect = folder.Write("effect.wav", ExactWave(tone));
  const std::u16string music = folder.Write("music.wav", ExactWave(tone));
  auto output = std::make_unique<CaptureAudioOutput>();
  CaptureAudioOutput* capture = output.get();
  SoundEngine engine(std::move(output));
  std::vector<std::size_t> mixedPerRound;
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_TRUE(engine.Open(1, 1));
    engine.SetMasterVolume(64);
    // Loaded anew in each round, since opening and closing the engine both drop the clips.
    ASSERT_EQ(engine.LoadClip(effect, 0, 1, true), 1);
    ASSERT_EQ(engine.LoadClip(music, 0, 8, false), 8);
    engine.SetClipLoop(8, 1);
    const int musicVoice = engine.PlayClip(8);
    ASSERT_GE(musicVoice, 0);
    // A mixer that stalls ends the round after ten seconds, and the count noted for the round then
    // fails at the end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int step = 0; capture->WriteLengths().size() < kBuffersPerRound &&
                       std::chrono::steady_clock::now() < deadline;
         ++step) {
      // The result is not checked: the effect is started at every step, so there may be no free
      // voice left for it.
      engine.PlayClip(1);
      // The voice volume runs from 0 to 63 and the master volume from 64 down to 33, both within
      // the range that needs no clamping.
      engine.SetVoiceVolume(musicVoice, static_cast<uint32_t>(step % 64));
      engine.SetMasterVolume(static_cast<uint32_t>(64 - step % 32));
      if (step % 4 == 3) {
        // Every fourth step takes the effect away while voices may still be playing it, then puts
        // it back under the same id for the next step.
        engine.UnloadClip(1);
        engine.LoadClip(effect, 0, 1, true);
      }
    }
    mixedPerRound.push_back(capture->WriteLengths().size());
    // Even rounds release the looping music by itself while it plays; odd rounds leave it to
    // UnloadAllClips, so both ways are tried 20 times.
    if (round % 2 == 0) engine.UnloadClip(8);
    engine.UnloadAllClips();
    engine.Close();
  }
  EXPECT_EQ(capture->OpenCount(), kRounds);
  EXPECT_FALSE(capture->IsOpen());
  for (std::size_t round = 0; round < mixedPerRound.size(); ++round) {
    EXPECT_GE(mixedPerRound[round], kBuffersPerRound) << "round " << round;
  }
}

}  // namespace
