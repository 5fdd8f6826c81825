#include "app/GameApplication.h"
#include "settings/Settings.h"
#include "platform/Clock.h"
#include "sound/SoundEngine.h"

namespace {

constexpr int kMusicId = 8;
constexpr int kStepSoundId = 4;
constexpr int kClickSoundId = 5;
constexpr std::array<int, 6> kEffectIds{1, 2, 3, 4, 5, 6};

}  // namespace

void GameApplication::SetMusicVolume(int32_t step) {
  settings_->SetMusicVolume(step);
  settings_->Save();
  if (step < 0 || step >= static_cast<int32_t>(kStepVolumes.size())) return;
  musicVolume_ = kStepVolumes[static_cast<std::size_t>(step)];
  if (musicVoice_ >= 0) soundEngine_->SetVoiceVolume(musicVoice_, static_cast<uint32_t>(musicVolume_));
}

void GameApplication::SetEffectsVolume(int32_t step) {
  settings_->SetEffectsVolume(step);
  settings_->Save();
  if (step < 0 || step >= static_cast<int32_t>(kStepVolumes.size())) return;
  effectsVolume_ = kStepVolumes[static_cast<std::size_t>(step)];
  for (int id : kEffectIds) soundEngine_->SetClipVolume(id, static_cast<uint32_t>(effectsVolume_));
}

void GameApplication::StartMusic() {
  // Streamed from the file while it plays; started under a silent master
  // volume so that it comes in at its own volume.
  soundEngine_->LoadClip(u"music.dat", 0, kMusicId, false);
  soundEngine_->SetClipLoop(kMusicId, 1);
  soundEngine_->SetMasterVolume(0);
  musicVoice_ = soundEngine_->PlayClip(kMusicId);
  const int32_t step = settings_->GetMusicVolume();
  musicVolume_ = step;
  // Every start of the music writes the settings file; on a first run this is
  // the file's first whole write, with the defaults.
  SetMusicVolume(step);
  soundEngine_->SetMasterVolume(64);
}

void GameApplication::StopMusic() { soundEngine_->UnloadClip(kMusicId); }

void GameApplication::PlayClickSound() { soundEngine_->PlayClip(kClickSoundId); }

void GameApplication::PlayStepSound() { soundEngine_->PlayClip(kStepSoundId); }

void GameApplication::RequestMatchStart(int32_t humanSide, int32_t championship) {
  StopMusic();
  matchRequest_ = {true, humanSide, championship, 0};
  match_.matchRequestStamp = platform::GetClock().SystemTimeMs();
}
