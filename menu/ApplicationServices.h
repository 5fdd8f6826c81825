#pragma once
// What the menus ask of the application: option setters (stored, saved and
// made live at once), sounds and music, the next match's teams and its
// deferred start, the display turn, quitting, and forwards to the Settings
// for the saved championship, unlocked teams, statistics and online scores.
// GameApplication implements it, so the menus are built and tested without
// the application object. The team lists ask it which bonus teams are
// unlocked.
#include <cstdint>
#include <span>
#include <string_view>

#include "content/TeamUnlocks.h"

class ApplicationServices : public TeamUnlocks {
 public:
  ~ApplicationServices() override = default;

  // Option setters: each stores, writes the settings file, then applies.
  virtual void SetControlKeys(int32_t up, int32_t down, int32_t rotateLeft, int32_t rotateRight,
                              int32_t shoot, int32_t pause) = 0;
  virtual void SetInvertRotation(int32_t value) = 0;
  virtual void SetRotationSpeed(int32_t value) = 0;
  virtual void SetMovementSpeed(int32_t value) = 0;
  virtual void SetDifficulty(int32_t value) = 0;
  virtual void SetMatchLength(int32_t value) = 0;
  virtual void SetMusicVolume(int32_t step) = 0;
  virtual void SetEffectsVolume(int32_t step) = 0;
  // The menu's spaced account field (each character followed by '*').
  virtual void SetAccountName(std::span<const char16_t> spaced) = 0;
  virtual void SetAccountEmail(std::span<const char16_t> spaced) = 0;

  // The next match's teams by team file path; the menu's lists own the texts.
  virtual void SetFirstTeam(std::u16string_view path) = 0;
  virtual void SetSecondTeam(std::u16string_view path) = 0;
  // humanSide 0: the human team plays on the left. Stops the music; the
  // match starts after two frames of the pre-match screen.
  virtual void RequestMatchStart(int32_t humanSide, int32_t championship) = 0;

  virtual void StartMusic() = 0;
  virtual void StopMusic() = 0;
  virtual void PlayClickSound() = 0;
  virtual void PlayStepSound() = 0;

  // Display turns: the request is served after two frames of the rotating
  // notice; the setter stores and applies at once.
  virtual void RequestScreenOrientation(int32_t option) = 0;
  virtual void SetScreenOrientation(int32_t option) = 0;
  virtual void Quit() = 0;

  // The saved championship, read.
  virtual int32_t HasSavedChampionship() const = 0;
  virtual std::u16string_view GetChampionshipPath() const = 0;
  virtual int32_t GetGroupStage() const = 0;
  virtual void GetGroupHeader(int32_t group, int32_t& pairingIndex, int32_t& roundOffset,
                              int32_t& leg, int32_t& teamCount, int32_t& humanInGroup) const = 0;
  virtual std::u16string_view GetGroupRow(int32_t group, int32_t row, int32_t& played,
                                          int32_t& won, int32_t& drawn, int32_t& lost,
                                          int32_t& goalsFor, int32_t& goalsAgainst,
                                          int32_t& points, int32_t& human) const = 0;
  virtual int32_t GetKnockoutStarted() const = 0;
  virtual std::u16string_view GetQuarterFinalSlot(int32_t slot, int32_t& human) const = 0;
  virtual std::u16string_view GetSemiFinalSlot(int32_t slot, int32_t& human) const = 0;
  virtual std::u16string_view GetFinalSlot(int32_t slot, int32_t& human) const = 0;
  virtual int32_t GetKnockoutLevel() const = 0;

  // The saved championship, written (in memory; SaveSettings writes the file).
  virtual void MarkChampionshipSaved() = 0;
  virtual void SetChampionshipPath(std::u16string_view path) = 0;
  virtual void SetGroupStage(int32_t value) = 0;
  virtual void SetGroupHeader(int32_t group, int32_t pairingIndex, int32_t roundOffset,
                              int32_t leg, int32_t teamCount, int32_t humanInGroup) = 0;
  virtual void SetGroupRow(int32_t group, int32_t row, std::u16string_view path, int32_t played,
                           int32_t won, int32_t drawn, int32_t lost, int32_t goalsFor,
                           int32_t goalsAgainst, int32_t points, int32_t human) = 0;
  virtual void SetKnockoutStarted(int32_t value) = 0;
  virtual void SetKnockoutLevel(int32_t value) = 0;
  virtual void SetQuarterFinalSlot(int32_t slot, std::u16string_view path, int32_t human) = 0;
  virtual void SetSemiFinalSlot(int32_t slot, std::u16string_view path, int32_t human) = 0;
  virtual void SetFinalSlot(int32_t slot, std::u16string_view path, int32_t human) = 0;
  virtual void ResetChampionship() = 0;

  // Unlocked bonus teams (IsTeamUnlocked comes with TeamUnlocks).
  virtual void UnlockTeam(std::u16string_view fileName) = 0;

  // Team statistics.
  virtual int32_t HasTeamStats(int32_t index) const = 0;
  virtual std::u16string_view GetTeamStats(int32_t index, int32_t& hours, int32_t& minutes,
                                           int32_t& matches, int32_t& wins, int32_t& draws,
                                           int32_t& losses, int32_t& goalsAgainst,
                                           int32_t& goalsFor) const = 0;
  virtual int32_t CountTeamStats() const = 0;

  // Online scores. The two readers are also called by the online worker.
  virtual void RecordOnlineScore(std::u16string_view championshipCode,
                                 std::u16string_view teamCode, int32_t wins, int32_t draws,
                                 int32_t losses, int32_t goalsConceded, int32_t goalsScored) = 0;
  virtual int32_t GetOnlineScoreCount() const = 0;
  virtual void GetOnlineScore(int32_t index, std::u16string_view& championshipCode,
                              std::u16string_view& teamCode, int32_t& wins, int32_t& draws,
                              int32_t& losses, int32_t& goalsConceded,
                              int32_t& goalsScored) const = 0;

  // Writes the settings file; 0, or 1 when it was not written.
  virtual int32_t SaveSettings() = 0;
};
