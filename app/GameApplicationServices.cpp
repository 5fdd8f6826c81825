/*
 * Carries the game's option, sound, championship, statistics and score requests to settings_ and,
 * where a running game needs them, to the sound engine, the match state or the computer player. An
 * option setter works in a fixed order: store the raw choice in settings_, save, then derive the
 * live value, so the record keeps the choice as given while the game uses a converted one. The
 * championship, statistics and online score calls pass straight through and keep no copy here.
 * StartMusic and SetMusicVolume share musicVoice_, which must be set before a volume can reach the
 * playing music.
 */
#include "app/GameApplication.h"
#include "settings/Settings.h"
#include "platform/Clock.h"
#include "sound/SoundEngine.h"
#include "sound/SoundId.h"
#include "match/MatchRules.h"

namespace {

// One id serves loading, looping, playing and unloading, so StopMusic needs no handle from
// StartMusic.
constexpr int kMusicId = sound::IdOf(sound::SoundId::kMusic);

}  // namespace

// The step is an index into kStepVolumes, not a volume. The range check guards the table lookup,
// so a step outside the table leaves the live volume as it was.
void GameApplication::SetMusicVolume(int32_t step) {
  settings_->SetMusicVolume(step);
  settings_->Save();
  if (step < 0 || step >= static_cast<int32_t>(kStepVolumes.size())) return;
  musicVolume_ = kStepVolumes[static_cast<std::size_t>(step)];
  // A negative musicVoice_ means there is no voice to adjust; musicVolume_ is still updated.
  if (musicVoice_ >= 0) soundEngine_->SetVoiceVolume(musicVoice_, static_cast<uint32_t>(musicVolume_));
}

void GameApplication::SetEffectsVolume(int32_t step) {
  settings_->SetEffectsVolume(step);
  settings_->Save();
  if (step < 0 || step >= static_cast<int32_t>(kStepVolumes.size())) return;
  effectsVolume_ = kStepVolumes[static_cast<std::size_t>(step)];
  // Effects are set clip by clip, while the music is set through its single voice, so the two
  // volumes can be changed independently.
  for (const sound::EffectClip& effect : sound::kEffectClips) {
    soundEngine_->SetClipVolume(sound::IdOf(effect.id), static_cast<uint32_t>(effectsVolume_));
  }
}

void GameApplication::StartMusic() {
  // Streamed from the file while it plays; started under a silent master
  // volume so that it comes in at its own volume.
  soundEngine_->LoadClip(u"music.dat", 0, kMusicId, false);
  soundEngine_->SetClipLoop(kMusicId, 1);
  soundEngine_->SetMasterVolume(0);
  // The voice has to exist before SetMusicVolume below can act on it, which is why playing comes
  // first and the master volume hides the gap.
  musicVoice_ = soundEngine_->PlayClip(kMusicId);
  const int32_t step = settings_->GetMusicVolume();
  // Holds the step number only until SetMusicVolume replaces it with the table's volume for a step
  // within range.
  musicVolume_ = step;
  // Every start of the music writes the settings file; on a first run this is
  // the file's first whole write, with the defaults.
  SetMusicVolume(step);
  // Must come last: raised any earlier, the music could be heard before its voice has its own
  // volume.
  soundEngine_->SetMasterVolume(sound::kFullVolume);
}

// Ends the music by unloading its clip rather than by addressing the voice; StartMusic loads the
// clip again each time.
void GameApplication::StopMusic() { soundEngine_->UnloadClip(kMusicId); }

void GameApplication::PlayClickSound() { soundEngine_->PlayClip(sound::IdOf(sound::SoundId::kClick)); }

void GameApplication::PlayStepSound() { soundEngine_->PlayClip(sound::IdOf(sound::SoundId::kListStep)); }

// Stops the music and records a request; no match is started in this call.
void GameApplication::RequestMatchStart(int32_t humanSide, int32_t championship) {
  StopMusic();
  // The whole request is replaced, so a second call before the first is handled overwrites its
  // side and championship.
  matchRequest_ = {true, humanSide, championship, 0};
  match_.matchRequestStamp = platform::GetClock().SystemTimeMs();
}

// The six keys are matched by position alone, here and in ControlKeys. All are int32_t, so a
// changed order would still compile and swap keys silently.
void GameApplication::SetControlKeys(int32_t up, int32_t down, int32_t rotateLeft,
                                     int32_t rotateRight, int32_t shoot, int32_t pause) {
  settings_->SetControlKeys(up, down, rotateLeft, rotateRight, shoot, pause);
  settings_->Save();
  controlKeys_ = ControlKeys{up, down, rotateLeft, rotateRight, shoot, pause};
}

void GameApplication::SetInvertRotation(int32_t value) {
  settings_->SetInvertRotation(value);
  settings_->Save();
  // The live flag is exactly 0 or 1, whatever nonzero value was stored: 5 gives 1.
  invertRotation_ = value != 0 ? 1 : 0;
}

// The settings keep the chosen value, while the game works with the divisor that RotationDivisorOf
// makes of it.
void GameApplication::SetRotationSpeed(int32_t value) {
  settings_->SetRotationSpeed(value);
  settings_->Save();
  rotationDivisor_ = RotationDivisorOf(value);
}

void GameApplication::SetMovementSpeed(int32_t value) {
  settings_->SetMovementSpeed(value);
  settings_->Save();
  // As with rotation, the live value is a divisor derived from the choice, not the choice itself.
  movementDivisor_ = MovementDivisorOf(value);
}

void GameApplication::SetDifficulty(int32_t value) {
  settings_->SetDifficulty(value);
  settings_->Save();
  // Choices run from 0 to 2 and levels from 1 to 3, so choice 2 becomes level 3. Any other choice
  // leaves the current level and the computer player unchanged.
  if (value < 0 || value > 2) return;
  match_.difficultyLevel = value + 1;
  // The computer player is given the level, not the choice, so it agrees with match_.
  computerPlayer_.SetDifficulty(match_.difficultyLevel);
}

void GameApplication::SetMatchLength(int32_t value) {
  settings_->SetMatchLength(value);
  settings_->Save();
  // The option is kept beside the lengths that SetMatchLengths works out from the same value.
  match_.lengthOption = value;
  SetMatchLengths(value);
}

// The name has no live copy in this method, so storing and saving is all there is to do.
void GameApplication::SetAccountName(std::span<const char16_t> spaced) {
  settings_->SetAccountName(spaced);
  settings_->Save();
}

void GameApplication::SetAccountEmail(std::span<const char16_t> spaced) {
  settings_->SetAccountEmail(spaced);
  settings_->Save();
}

int32_t GameApplication::HasSavedChampionship() const { return settings_->HasSavedChampionship(); }

// The returned view owns no text; a caller that needs the path beyond the life of its source must
// copy it.
std::u16string_view GameApplication::GetChampionshipPath() const {
  return settings_->GetChampionshipPath();
}

int32_t GameApplication::GetGroupStage() const { return settings_->GetGroupStage(); }

// The header comes back through the reference parameters, in the same order in which
// SetGroupHeader takes its values.
void GameApplication::GetGroupHeader(int32_t group, int32_t& pairingIndex, int32_t& roundOffset,
                                     int32_t& leg, int32_t& teamCount,
                                     int32_t& humanInGroup) const {
  settings_->GetGroupHeader(group, pairingIndex, roundOffset, leg, teamCount, humanInGroup);
}

// The team's path is the return value and its figures come back through the references, goals for
// before goals against.
std::u16string_view GameApplication::GetGroupRow(int32_t group, int32_t row, int32_t& played,
                                                 int32_t& won, int32_t& drawn, int32_t& lost,
                                                 int32_t& goalsFor, int32_t& goalsAgainst,
                                                 int32_t& points, int32_t& human) const {
  return settings_->GetGroupRow(group, row, played, won, drawn, lost, goalsFor, goalsAgainst,
                                points, human);
}

int32_t GameApplication::GetKnockoutStarted() const { return settings_->GetKnockoutStarted(); }

std::u16string_view GameApplication::GetQuarterFinalSlot(int32_t slot, int32_t& human) const {
  return settings_->GetQuarterFinalSlot(slot, human);
}

std::u16string_view GameApplication::GetSemiFinalSlot(int32_t slot, int32_t& human) const {
  return settings_->GetSemiFinalSlot(slot, human);
}

std::u16string_view GameApplication::GetFinalSlot(int32_t slot, int32_t& human) const {
  return settings_->GetFinalSlot(slot, human);
}

int32_t GameApplication::GetKnockoutLevel() const { return settings_->GetKnockoutLevel(); }

// Unlike the option setters, this and the championship setters below do not call Save() here, so a
// caller can fill in a whole championship and then write it once through SaveSettings.
void GameApplication::MarkChampionshipSaved() { settings_->MarkChampionshipSaved(); }

void GameApplication::SetChampionshipPath(std::u16string_view path) {
  settings_->SetChampionshipPath(path);
}

void GameApplication::SetGroupStage(int32_t value) { settings_->SetGroupStage(value); }

void GameApplication::SetGroupHeader(int32_t group, int32_t pairingIndex, int32_t roundOffset,
                                     int32_t leg, int32_t teamCount, int32_t humanInGroup) {
  settings_->SetGroupHeader(group, pairingIndex, roundOffset, leg, teamCount, humanInGroup);
}

void GameApplication::SetGroupRow(int32_t group, int32_t row, std::u16string_view path,
                                  int32_t played, int32_t won, int32_t drawn, int32_t lost,
                                  int32_t goalsFor, int32_t goalsAgainst, int32_t points,
                                  int32_t human) {
  settings_->SetGroupRow(group, row, path, played, won, drawn, lost, goalsFor, goalsAgainst,
                         points, human);
}

void GameApplication::SetKnockoutStarted(int32_t value) { settings_->SetKnockoutStarted(value); }

void GameApplication::SetKnockoutLevel(int32_t value) { settings_->SetKnockoutLevel(value); }

void GameApplication::SetQuarterFinalSlot(int32_t slot, std::u16string_view path, int32_t human) {
  settings_->SetQuarterFinalSlot(slot, path, human);
}

void GameApplication::SetSemiFinalSlot(int32_t slot, std::u16string_view path, int32_t human) {
  settings_->SetSemiFinalSlot(slot, path, human);
}

void GameApplication::SetFinalSlot(int32_t slot, std::u16string_view path, int32_t human) {
  settings_->SetFinalSlot(slot, path, human);
}

void GameApplication::ResetChampionship() { settings_->ResetChampionship(); }

int32_t GameApplication::IsTeamUnlocked(std::u16string_view fileName) const {
  // Answers 0 while there is no settings object, so this query alone among the settings calls here
  // may be made before settings_ is set.
  return settings_ ? settings_->IsTeamUnlocked(fileName) : 0;
}

void GameApplication::UnlockTeam(std::u16string_view fileName) { settings_->UnlockTeam(fileName); }

int32_t GameApplication::HasTeamStats(int32_t index) const { return settings_->HasTeamStats(index); }

// Goals against come before goals for, the reverse of GetGroupRow. Both are int32_t, so a mix-up
// would compile.
std::u16string_view GameApplication::GetTeamStats(int32_t index, int32_t& hours,
                                                  int32_t& minutes, int32_t& matches,
                                                  int32_t& wins, int32_t& draws, int32_t& losses,
                                                  int32_t& goalsAgainst,
                                                  int32_t& goalsFor) const {
  return settings_->GetTeamStats(index, hours, minutes, matches, wins, draws, losses,
                                 goalsAgainst, goalsFor);
}

int32_t GameApplication::CountTeamStats() const { return settings_->CountTeamStats(); }

// Conceded goals come before scored ones, as in GetTeamStats and in GetOnlineScore below.
void GameApplication::RecordOnlineScore(std::u16string_view championshipCode,
                                        std::u16string_view teamCode, int32_t wins,
                                        int32_t draws, int32_t losses, int32_t goalsConceded,
                                        int32_t goalsScored) {
  settings_->RecordOnlineScore(championshipCode, teamCode, wins, draws, losses, goalsConceded,
                               goalsScored);
}

int32_t GameApplication::GetOnlineScoreCount() const { return settings_->GetOnlineScoreCount(); }

void GameApplication::GetOnlineScore(int32_t index, std::u16string_view& championshipCode,
                                     std::u16string_view& teamCode, int32_t& wins,
                                     int32_t& draws, int32_t& losses, int32_t& goalsConceded,
                                     int32_t& goalsScored) const {
  settings_->GetOnlineScore(index, championshipCode, teamCode, wins, draws, losses, goalsConceded,
                            goalsScored);
}

// Hands back the result of Save(), which the option setters above discard.
int32_t GameApplication::SaveSettings() { return settings_->Save(); }
