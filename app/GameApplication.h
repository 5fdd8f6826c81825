#pragma once
// The game's application object: it makes, owns and releases the objects of
// every subsystem, runs the per-frame state machine (loading, menus, paused
// and running match) and holds the live option values and the requests that
// the menus defer to later frames.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "content/TeamFile.h"
#include "match/ComputerPlayer.h"
#include "match/MatchEngine.h"
#include "match/MatchHost.h"
#include "match/MatchScene.h"
#include "match/MatchState.h"
#include "menu/ApplicationServices.h"
#include "menu/OnlineScreens.h"
#include "settings/SettingsLayout.h"
#include "kit/AppConfig.h"
#include "kit/KitApplication.h"
#include "kit/KitBackend.h"
#include "kit/KitSurface.h"
#include "platform/AudioOutput.h"
#include "sound/SoundClip.h"

class GraphicsPack;
class MenuSystem;
class Settings;
namespace sound {
class SoundEngine;
}

// Two figures of one rod, kept a fixed distance apart inside 0..340.
struct RodPair {
  int32_t first = 0;
  int32_t second = 0;
  friend constexpr bool operator==(const RodPair&, const RodPair&) = default;
};

// The figures of a rod around rodSet at rodSet - halfSpacing and rodSet +
// halfSpacing, the pair shifted back inside 0..340 with its spacing kept.
RodPair RodPairAround(int32_t rodSet, int32_t halfSpacing);

class GameApplication : public KitApplication, public ApplicationServices, public MatchHost {
 public:
  // backend: null for the desktop window; audio: null for the desktop's
  // audio device (tests and the headless game pass the null output).
  explicit GameApplication(const AppConfig& config, std::unique_ptr<KitBackend> backend = nullptr,
                           std::unique_ptr<platform::AudioOutput> audio = nullptr);
  ~GameApplication() override;

  int32_t OnInit() override;
  int32_t OnExit() override;
  int32_t OnDisplayCreated() override { return 0; }
  int32_t OnSurfacesRestored() override;
  int32_t OnFrame(KitSurface& backBuffer, FrameFlags flags) override;

  // Reloads every picture after the cache was emptied: 1 on success, 0 on failure.
  int32_t LoadMatchGraphics();
  // Display turns: option 0 turns the screen for the left hand (code 2), any
  // other for the right (code 4). The request is served after two frames of
  // the rotating notice; the setter stores and applies at once.
  void RequestScreenOrientation(int32_t option) override;
  void SetScreenOrientation(int32_t option) override;

  // Services for the menus.
  void Quit() override { KitApplication::Quit(); }
  void SetMusicVolume(int32_t step) override;
  void SetEffectsVolume(int32_t step) override;
  void StartMusic() override;
  void StopMusic() override;
  void PlayClickSound() override;
  void PlayStepSound() override;
  // humanSide 0: the human team plays on the left. The match starts after two
  // frames of the pre-match screen.
  void RequestMatchStart(int32_t humanSide, int32_t championship) override;
  void SetControlKeys(int32_t up, int32_t down, int32_t rotateLeft, int32_t rotateRight,
                      int32_t shoot, int32_t pause) override;
  void SetInvertRotation(int32_t value) override;
  void SetRotationSpeed(int32_t value) override;
  void SetMovementSpeed(int32_t value) override;
  void SetDifficulty(int32_t value) override;
  void SetMatchLength(int32_t value) override;
  void SetAccountName(std::span<const char16_t> spaced) override;
  void SetAccountEmail(std::span<const char16_t> spaced) override;
  void SetFirstTeam(std::u16string_view path) override { firstTeamPath_ = path; }
  void SetSecondTeam(std::u16string_view path) override { secondTeamPath_ = path; }
  // Forwards to the Settings (GameApplicationServices.cpp).
  int32_t HasSavedChampionship() const override;
  std::u16string_view GetChampionshipPath() const override;
  int32_t GetGroupStage() const override;
  void GetGroupHeader(int32_t group, int32_t& pairingIndex, int32_t& roundOffset, int32_t& leg,
                      int32_t& teamCount, int32_t& humanInGroup) const override;
  std::u16string_view GetGroupRow(int32_t group, int32_t row, int32_t& played, int32_t& won,
                                  int32_t& drawn, int32_t& lost, int32_t& goalsFor,
                                  int32_t& goalsAgainst, int32_t& points,
                                  int32_t& human) const override;
  int32_t GetKnockoutStarted() const override;
  std::u16string_view GetQuarterFinalSlot(int32_t slot, int32_t& human) const override;
  std::u16string_view GetSemiFinalSlot(int32_t slot, int32_t& human) const override;
  std::u16string_view GetFinalSlot(int32_t slot, int32_t& human) const override;
  int32_t GetKnockoutLevel() const override;
  void MarkChampionshipSaved() override;
  void SetChampionshipPath(std::u16string_view path) override;
  void SetGroupStage(int32_t value) override;
  void SetGroupHeader(int32_t group, int32_t pairingIndex, int32_t roundOffset, int32_t leg,
                      int32_t teamCount, int32_t humanInGroup) override;
  void SetGroupRow(int32_t group, int32_t row, std::u16string_view path, int32_t played,
                   int32_t won, int32_t drawn, int32_t lost, int32_t goalsFor,
                   int32_t goalsAgainst, int32_t points, int32_t human) override;
  void SetKnockoutStarted(int32_t value) override;
  void SetKnockoutLevel(int32_t value) override;
  void SetQuarterFinalSlot(int32_t slot, std::u16string_view path, int32_t human) override;
  void SetSemiFinalSlot(int32_t slot, std::u16string_view path, int32_t human) override;
  void SetFinalSlot(int32_t slot, std::u16string_view path, int32_t human) override;
  void ResetChampionship() override;
  int32_t IsTeamUnlocked(std::u16string_view fileName) const override;
  void UnlockTeam(std::u16string_view fileName) override;
  int32_t HasTeamStats(int32_t index) const override;
  std::u16string_view GetTeamStats(int32_t index, int32_t& hours, int32_t& minutes,
                                   int32_t& matches, int32_t& wins, int32_t& draws,
                                   int32_t& losses, int32_t& goalsAgainst,
                                   int32_t& goalsFor) const override;
  int32_t CountTeamStats() const override;
  void RecordOnlineScore(std::u16string_view championshipCode, std::u16string_view teamCode,
                         int32_t wins, int32_t draws, int32_t losses, int32_t goalsConceded,
                         int32_t goalsScored) override;
  int32_t GetOnlineScoreCount() const override;
  void GetOnlineScore(int32_t index, std::u16string_view& championshipCode,
                      std::u16string_view& teamCode, int32_t& wins, int32_t& draws,
                      int32_t& losses, int32_t& goalsConceded,
                      int32_t& goalsScored) const override;
  int32_t SaveSettings() override;

  // The match. StartMatch sets up a fresh match and starts its READY
  // countdown; false when a team or the table cannot be played, in which case
  // the menus stay on with "File is corrupted." over the requesting screen.
  bool StartMatch(int32_t humanSide, int32_t championship);
  // finished 1 after the final whistle (the result is recorded), 0 when the
  // player exits a paused match.
  void LeaveMatch(int32_t finished) override;
  int32_t IsKnockoutStage() override;
  void StepMatch();

  // Match input; while the menus are active every event goes to them.
  int32_t OnKeyDown(int32_t virtualKey, const KeyList& keys) override;
  int32_t OnKeyUp(int32_t virtualKey, const KeyList& keys) override;
  int32_t OnStylusDown(int32_t x, int32_t y) override;
  int32_t OnStylusUp(int32_t x, int32_t y) override;
  int32_t OnStylusMove(int32_t x, int32_t y) override;

  // For the runner and the tests: the match as it stands.
  MatchState& Match() { return match_; }
  const MatchState& Match() const { return match_; }
  MatchScene* Scene() { return matchScene_.get(); }
  MatchEngine* Engine() { return matchEngine_.get(); }
  ComputerPlayer& Computer() { return computerPlayer_; }
  // True from the match start until the menus come back.
  bool InMatch() const;
  // True once loading is over while the menus are shown.
  bool InMenus() const;
  // false: match frames are stepped but not drawn (the scene's animations and
  // the scoreboard's state advance all the same).
  void SetMatchDrawing(bool draw) { drawMatchFrames_ = draw; }

  // True when OnInit refused to start (graphics pack missing or invalid, or
  // the audio output did not open).
  bool StartupFailed() const { return startupFailed_; }
  const MenuSystem* Menu() const { return menu_.get(); }
  MenuSystem* Menu() { return menu_.get(); }
  const sound::SoundEngine* Sound() const { return soundEngine_.get(); }
  const GraphicsPack* Pack() const { return graphicsPack_.get(); }

 private:
  static constexpr int32_t kWaitFrames = 2;
  // Live volume of each option step, for music and effects alike.
  static constexpr std::array<int32_t, 6> kStepVolumes{0, 11, 23, 35, 48, sound::kFullVolume};

  struct MatchRequest {
    bool pending = false;
    int32_t humanSide = 0;
    int32_t championship = 0;
    int32_t frames = 0;
  };

  struct OrientationRequest {
    bool pending = false;
    int32_t frames = 0;
    int32_t option = 0;
  };

  void ApplyStoredOptions();
  // Match and half lengths of a length option; other values change nothing.
  void SetMatchLengths(int32_t option);
  void ServeRequests(KitSurface& backBuffer);
  // A team that did not load or a table that cannot be played ends the start
  // before anything is drawn.
  bool MatchFilesPlayable();
  void AbortMatchStart();
  // Both teams' sprites, the table and its rods, then the background.
  void SetUpMatchScene();
  // A finished match into the statistics and the championship.
  void RecordFinishedMatch();
  // The human side's kick, shot, cancel and pose.
  void StartHumanKick();
  void StartHumanShot();
  void CancelHumanMoves();
  void SetHumanPose(int32_t pose);

  std::unique_ptr<GraphicsPack> graphicsPack_;
  std::unique_ptr<MatchScene> matchScene_;
  ComputerPlayer computerPlayer_;
  // The online client behind the menus; it outlives them, since the menus
  // finish its job when they are released.
  std::unique_ptr<OnlineScreens> onlineScreens_;
  std::unique_ptr<MenuSystem> menu_;
  std::unique_ptr<sound::SoundEngine> soundEngine_;
  std::unique_ptr<KitSurface> background_;
  std::unique_ptr<KitSurface> loadingPicture_;
  std::unique_ptr<Settings> settings_;
  MatchState match_;
  // Made with the scene; it works on match_, the scene and the computer.
  std::unique_ptr<MatchEngine> matchEngine_;
  TeamFile firstTeamFile_;
  TeamFile secondTeamFile_;
  // Chosen by the menus, whose lists own the texts; empty: none.
  std::u16string_view firstTeamPath_;
  std::u16string_view secondTeamPath_;
  ControlKeys controlKeys_;
  int32_t rotationDivisor_ = 0;
  int32_t movementDivisor_ = 0;
  int32_t invertRotation_ = 0;
  int32_t orientationCode_ = 0;  // last requested: 0 none yet, 2 or 4
  int32_t musicVolume_ = 0;
  int32_t effectsVolume_ = 0;
  int32_t loading_ = 0;
  int32_t loadingFrames_ = 0;
  MatchRequest matchRequest_;
  OrientationRequest orientationRequest_;
  int32_t musicVoice_ = -1;
  bool drawMatchFrames_ = true;

  // Handed to the SoundEngine when OnInit makes it.
  std::unique_ptr<platform::AudioOutput> audioOutput_;
  bool startupFailed_ = false;
};

// The kit configuration of the game's window.
AppConfig GameConfig();

// The program entry's work: one copy at a time, the program memory, then the
// game's run. 0 after a normal run or a second start, E_FAIL when the memory
// is refused, 1 when start-up failed.
int32_t RunProgram(const AppConfig& config, std::unique_ptr<KitBackend> backend = nullptr,
                   std::unique_ptr<platform::AudioOutput> audio = nullptr);
