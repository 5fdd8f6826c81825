#include "app/GameApplication.h"

#include "content/ContentFolders.h"
#include "gfx/GraphicsPack.h"
#include "settings/Settings.h"
#include "menu/MenuSystem.h"
#include "online/OnlineClient.h"
#include "sound/SoundEngine.h"
#include "sound/SoundId.h"
#include "match/MatchRules.h"

#include <cstdio>
#include <optional>

#include "platform/Files.h"
#include "platform/ProgramFolder.h"
#include "platform/SideFiles.h"

namespace {

// One line on stderr for a start-up that cannot go on.
void SayStartupFailure(const std::string& what) { std::fprintf(stderr, "rodster: cannot start: %s\n", what.c_str()); }

// "the picture pack <path> is missing" or "... is damaged".
std::string PackFailure() {
  const std::optional<std::u16string> path = platform::PathInProgramFolder(u"gfx.dat");
  if (!path) return "the picture pack gfx.dat is missing";
  return "the picture pack " + platform::ToHostPath(*path).string() +
         (platform::FileExists(*path) ? " is damaged" : " is missing");
}

}  // namespace

GameApplication::GameApplication(const AppConfig& config, std::unique_ptr<KitBackend> backend,
                                 std::unique_ptr<platform::AudioOutput> audio)
    : KitApplication(config, std::move(backend)), audioOutput_(std::move(audio)) {}

GameApplication::~GameApplication() = default;

int32_t GameApplication::OnInit() {
  SetCursor(KitCursor::kWait);

  graphicsPack_ = std::make_unique<GraphicsPack>();
  graphicsPack_->Init(&Device());
  if (graphicsPack_->OpenArchive(u"gfx.dat") != 0) {
    SayStartupFailure(PackFailure());
    startupFailed_ = true;
    Quit();
    return 1;
  }

  matchScene_ = std::make_unique<MatchScene>(&Device(), graphicsPack_.get());
  computerPlayer_.Reset();
  matchEngine_ = std::make_unique<MatchEngine>(match_, *matchScene_, computerPlayer_, *this);
  matchEngine_->SetGraphics(graphicsPack_.get());

  menu_ = std::make_unique<MenuSystem>();
  onlineScreens_ = std::make_unique<OnlineClient>(*menu_, this);
  menu_->Init(this, &Device(), graphicsPack_.get(), onlineScreens_.get());

  soundEngine_ = std::make_unique<sound::SoundEngine>(
      audioOutput_ ? std::move(audioOutput_) : platform::MakeSdlAudioOutput());
  if (!soundEngine_->Open(1, 1)) {
    SayStartupFailure("no audio output could be opened (SDL_AUDIODRIVER=dummy plays without sound)");
    startupFailed_ = true;
    return -1;
  }
  soundEngine_->SetMasterVolume(sound::kFullVolume);
  matchEngine_->SetSound(soundEngine_.get());

  // The kit holds the game folder now: side files there are a killed copy's.
  platform::RemoveLeftoverSideFiles(kContentFolders);
  settings_ = std::make_unique<Settings>();
  settings_->SetDefaults();
  // A program path without a folder leaves existed at 0: a first run.
  int32_t existed = 0;
  settings_->Open(existed);
  settings_->Load();
  settings_->SanitizeOptions();
  menu_->OpenFirstScreen(existed != 0 ? 0 : 1);

  background_ = std::make_unique<KitSurface>(&Device());
  loadingPicture_ = std::make_unique<KitSurface>(&Device());

  for (const sound::EffectClip& effect : sound::kEffectClips) {
    soundEngine_->LoadClip(u"sfx.dat", effect.offset, sound::IdOf(effect.id), true);
  }

  ApplyStoredOptions();

  firstTeamFile_.Init(graphicsPack_.get());
  secondTeamFile_.Init(graphicsPack_.get());

  firstTeamPath_ = {};
  secondTeamPath_ = {};
  match_.leftTeamCode = {};
  match_.rightTeamCode = {};
  match_.firstTeamName = {};
  match_.secondTeamName = {};
  match_.readyCountdown = 0;
  match_.readyFinished = 0;
  matchRequest_ = {};
  orientationRequest_ = {};
  musicVoice_ = 0;
  return 0;
}

void GameApplication::ApplyStoredOptions() {
  const int32_t difficulty = settings_->GetDifficulty();
  menu_->SetDifficulty(difficulty);
  match_.difficultyLevel = difficulty + 1;
  computerPlayer_.SetDifficulty(match_.difficultyLevel);

  const int32_t rotation = settings_->GetRotationSpeed();
  menu_->SetRotateStep(rotation);
  rotationDivisor_ = RotationDivisorOf(rotation);

  const int32_t movement = settings_->GetMovementSpeed();
  menu_->SetMoveSensitivity(movement);
  movementDivisor_ = MovementDivisorOf(movement);

  const int32_t invert = settings_->GetInvertRotation();
  menu_->SetRotationInverted(invert);
  invertRotation_ = invert != 0 ? 1 : 0;

  loading_ = 1;
  loadingFrames_ = 0;
  match_.championshipMatch = 0;

  // Start-up always asks for an orientation; the first frame step applies it.
  const int32_t orientationOption = settings_->GetScreenOrientation();
  orientationCode_ = orientationOption != 0 ? orientation::kUpright : orientation::kTurned180;
  ChangeOrientation(orientationCode_);
  menu_->SetOrientation(orientationOption);

  match_.paused = 0;

  controlKeys_ = ControlKeys{settings_->GetKeyUp(),         settings_->GetKeyDown(),
                             settings_->GetKeyRotateLeft(), settings_->GetKeyRotateRight(),
                             settings_->GetKeyShoot(),      settings_->GetKeyPause()};
  menu_->SetControlKeys(controlKeys_.up, controlKeys_.down, controlKeys_.left, controlKeys_.right,
                        controlKeys_.shoot, controlKeys_.pause);

  const int32_t length = settings_->GetMatchLength();
  match_.lengthOption = length;
  menu_->SetMatchTime(length);
  SetMatchLengths(length);

  // The live music volume is set when the music starts.
  menu_->SetMusicVolume(settings_->GetMusicVolume());

  // The options were sanitized, so the step is in the table.
  const int32_t effects = settings_->GetEffectsVolume();
  menu_->SetSoundVolume(effects);
  effectsVolume_ = kStepVolumes[static_cast<std::size_t>(effects)];
  for (const sound::EffectClip& effect : sound::kEffectClips) {
    soundEngine_->SetClipVolume(sound::IdOf(effect.id), static_cast<uint32_t>(effectsVolume_));
  }

  std::array<char, kAccountTextLength> account{};
  settings_->GetAccountName(account);
  menu_->LoadAccountName(account);
  settings_->GetAccountEmail(account);
  menu_->LoadAccountEmail(account);
}

void GameApplication::SetMatchLengths(int32_t option) {
  const std::optional<MatchLength> length = MatchLengthOf(option);
  if (!length) return;
  match_.matchMinutes = length->matchMinutes;
  match_.matchSeconds = length->matchSeconds;
  match_.halfMinutes = length->halfMinutes;
  match_.halfSeconds = length->halfSeconds;
}

int32_t GameApplication::OnExit() {
  // Worker threads end before anything they read is released. The mixer
  // thread reads only the engine's own clips, so the engine's place below is
  // soon enough; the online worker, which reads the settings, is ended here.
  if (menu_) menu_->FinishOnlineJob();

  firstTeamFile_.Release();
  secondTeamFile_.Release();

  if (settings_) {
    settings_->Save();
    settings_->Close();
    settings_.reset();
  }
  background_.reset();
  loadingPicture_.reset();

  if (soundEngine_) {
    soundEngine_->UnloadAllClips();
    soundEngine_->Close();
    soundEngine_.reset();
  }

  if (menu_) {
    menu_->ReleaseMenu();
    menu_.reset();
  }

  // The engine holds the scene; the cache still owns what the scene borrows.
  matchEngine_.reset();
  matchScene_.reset();

  if (graphicsPack_) {
    graphicsPack_->Release();
    graphicsPack_.reset();
  }
  return 0;
}
