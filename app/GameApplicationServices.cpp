#include "app/GameApplication.h"
#include "app/Settings.h"
#include "platform/Clock.h"

void GameApplication::SetMusicVolume(int32_t step) {
  settings_->SetMusicVolume(step);
  settings_->Save();
  if (step < 0 || step >= static_cast<int32_t>(kStepVolumes.size())) return;
  musicVolume_ = kStepVolumes[static_cast<std::size_t>(step)];
  // The music voice takes musicVolume_ here, when the music plays.
}

void GameApplication::StartMusic() {
  // The music clip is loaded from "music.dat", set to loop and played here,
  // under a silent master volume.
  const int32_t step = settings_->GetMusicVolume();
  musicVolume_ = step;
  // Every start of the music writes the settings file; on a first run this is
  // the file's first whole write, with the defaults.
  SetMusicVolume(step);
  // The master volume goes back to 64 here.
}

void GameApplication::StopMusic() {
  // The music clip is unloaded here, which stops its voice.
}

void GameApplication::RequestMatchStart(int32_t humanSide, int32_t championship) {
  StopMusic();
  matchRequest_ = {true, humanSide, championship, 0};
  match_.matchRequestStamp = platform::GetClock().SystemTimeMs();
}
