#pragma once
// The game's one persistent store: options, control keys, account, the
// running championship, unlocked bonus teams, statistics per team and online
// scores, kept as the blocks of "rodster.cfg" together with the open file.
// The accessors work on the record in memory only; Save writes the file.
#include <cstdint>
#include <span>
#include <string_view>

#include "settings/SettingsFile.h"
#include "settings/SettingsLayout.h"

class Settings {
 public:
  // Every record to its default; the file is closed.
  void SetDefaults();
  // Opens or creates "rodster.cfg" in the program folder; existed tells
  // whether it was there. 0, or kEFail when the program's path holds no '\'.
  int32_t Open(int32_t& existed);
  // Takes every block the file holds whole; the rest keeps what it held.
  // 0, or 1 when the file could not be read.
  int32_t Load();
  // Writes the whole image, keeping what the file held beyond it (at most
  // 64 KiB). 0, or 1 when the file was not written (it then stays as it was).
  int32_t Save();
  int32_t Close();
  // Tests and fuzzers put in their own flushing and renaming of the file.
  void UseFileLayer(platform::DurableFileLayer& layer) { file_.UseFileLayer(layer); }
  // Options outside their ranges (only a damaged or foreign file holds them)
  // back to their defaults; called right after Load.
  void SanitizeOptions();

  // Options and keys: stored as given.
  void SetControlKeys(int32_t up, int32_t down, int32_t left, int32_t right, int32_t shoot,
                      int32_t pause);
  int32_t GetKeyUp() const { return blocks_.controlKeys.up; }
  int32_t GetKeyDown() const { return blocks_.controlKeys.down; }
  int32_t GetKeyRotateLeft() const { return blocks_.controlKeys.left; }
  int32_t GetKeyRotateRight() const { return blocks_.controlKeys.right; }
  int32_t GetKeyShoot() const { return blocks_.controlKeys.shoot; }
  int32_t GetKeyPause() const { return blocks_.controlKeys.pause; }
  void SetInvertRotation(int32_t value) { blocks_.controlOptions.invertRotation = value; }
  int32_t GetInvertRotation() const { return blocks_.controlOptions.invertRotation; }
  void SetScreenOrientation(int32_t value) { blocks_.controlOptions.orientation = value; }
  int32_t GetScreenOrientation() const { return blocks_.controlOptions.orientation; }
  void SetRotationSpeed(int32_t value) { blocks_.controlOptions.rotationSpeed = value; }
  int32_t GetRotationSpeed() const { return blocks_.controlOptions.rotationSpeed; }
  void SetMovementSpeed(int32_t value) { blocks_.controlOptions.movementSpeed = value; }
  int32_t GetMovementSpeed() const { return blocks_.controlOptions.movementSpeed; }
  void SetDifficulty(int32_t value) { blocks_.gameplayOptions.difficulty = value; }
  int32_t GetDifficulty() const { return blocks_.gameplayOptions.difficulty; }
  void SetMatchLength(int32_t value) { blocks_.gameplayOptions.matchLength = value; }
  int32_t GetMatchLength() const { return blocks_.gameplayOptions.matchLength; }
  void SetMusicVolume(int32_t step) { blocks_.soundOptions.musicVolume = step; }
  int32_t GetMusicVolume() const { return blocks_.soundOptions.musicVolume; }
  void SetEffectsVolume(int32_t step) { blocks_.soundOptions.effectsVolume = step; }
  int32_t GetEffectsVolume() const { return blocks_.soundOptions.effectsVolume; }

  // Account texts from the menu's spaced edit buffer (each character followed
  // by '*'): the low bytes of the other elements up to a 0, at most 64, the
  // rest of the field 0. The getters copy the 64 bytes as they stand.
  void SetAccountName(std::span<const char16_t> spaced);
  void SetAccountEmail(std::span<const char16_t> spaced);
  void GetAccountName(std::span<char, kAccountTextLength> out) const;
  void GetAccountEmail(std::span<char, kAccountTextLength> out) const;

  // The saved championship. Paths are stored up to their first 0, at most 128
  // characters (a path of 128 fills the field); an empty path holds no team.
  // The views handed out point into the record: take them again after the
  // value is stored again. Groups 0..3, rows 0..8 and slots are the caller's
  // to keep in range.
  void MarkChampionshipSaved() { blocks_.championship.saved = 1; }
  int32_t HasSavedChampionship() const { return blocks_.championship.saved; }
  void SetChampionshipPath(std::u16string_view path);
  std::u16string_view GetChampionshipPath() const;
  void SetGroupStage(int32_t value) { blocks_.championship.groupStage = value; }
  int32_t GetGroupStage() const { return blocks_.championship.groupStage; }
  void SetGroupHeader(int32_t group, int32_t pairingIndex, int32_t roundOffset, int32_t leg,
                      int32_t teamCount, int32_t humanInGroup);
  void GetGroupHeader(int32_t group, int32_t& pairingIndex, int32_t& roundOffset, int32_t& leg,
                      int32_t& teamCount, int32_t& humanInGroup) const;
  void SetGroupRow(int32_t group, int32_t row, std::u16string_view path, int32_t played,
                   int32_t won, int32_t drawn, int32_t lost, int32_t goalsFor, int32_t goalsAgainst,
                   int32_t points, int32_t human);
  std::u16string_view GetGroupRow(int32_t group, int32_t row, int32_t& played, int32_t& won,
                                  int32_t& drawn, int32_t& lost, int32_t& goalsFor,
                                  int32_t& goalsAgainst, int32_t& points, int32_t& human) const;
  void SetKnockoutStarted(int32_t value) { blocks_.championship.knockoutStarted = value; }
  int32_t GetKnockoutStarted() const { return blocks_.championship.knockoutStarted; }
  void SetKnockoutLevel(int32_t value) { blocks_.championship.knockoutLevel = value; }
  int32_t GetKnockoutLevel() const { return blocks_.championship.knockoutLevel; }
  // An empty path (no team) stores an empty slot.
  void SetQuarterFinalSlot(int32_t slot, std::u16string_view path, int32_t human);
  void SetSemiFinalSlot(int32_t slot, std::u16string_view path, int32_t human);
  void SetFinalSlot(int32_t slot, std::u16string_view path, int32_t human);
  std::u16string_view GetQuarterFinalSlot(int32_t slot, int32_t& human) const;
  std::u16string_view GetSemiFinalSlot(int32_t slot, int32_t& human) const;
  std::u16string_view GetFinalSlot(int32_t slot, int32_t& human) const;
  void ResetChampionship() { blocks_.championship = SavedChampionship{}; }

  // Unlocked bonus teams, by file name compared exactly (an empty name is no
  // name). A name is stored up to 64 characters and compared as stored.
  int32_t IsTeamUnlocked(std::u16string_view name) const;
  void UnlockTeam(std::u16string_view name);

  // Statistics per team path: one finished match added to its entry (a new
  // entry when the path has none; nothing when all 128 belong to others).
  // The sums stop at the stored-count limit.
  void RecordMatchResult(std::u16string_view teamPath, std::u16string_view teamCode,
                         int32_t minutesPlayed, int32_t won, int32_t drawn, int32_t goalsAgainst,
                         int32_t goalsFor);
  int32_t HasTeamStats(int32_t index) const;
  // index: 0..CountTeamStats() - 1.
  std::u16string_view GetTeamStats(int32_t index, int32_t& hours, int32_t& minutes,
                                   int32_t& matches, int32_t& wins, int32_t& draws, int32_t& losses,
                                   int32_t& goalsAgainst, int32_t& goalsFor) const;
  int32_t CountTeamStats() const;

  // Online scores, one per championship code: a second one replaces the
  // first; a 65th code is dropped.
  void RecordOnlineScore(std::u16string_view championshipCode, std::u16string_view teamCode,
                         int32_t wins, int32_t draws, int32_t losses, int32_t goalsConceded,
                         int32_t goalsScored);
  int32_t GetOnlineScoreCount() const { return onlineScoreCount_; }
  // index: 0..GetOnlineScoreCount() - 1.
  void GetOnlineScore(int32_t index, std::u16string_view& championshipCode,
                      std::u16string_view& teamCode, int32_t& wins, int32_t& draws, int32_t& losses,
                      int32_t& goalsConceded, int32_t& goalsScored) const;

 private:
  void CountOnlineScores();

  SettingsFile file_;
  SettingsBlocks blocks_;
  int32_t onlineScoreCount_ = 0;  // present records at the front of the list
};
