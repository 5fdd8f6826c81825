#pragma once
// The knock-out stage of a championship: eight quarter-finalists, the winners
// moving on to four semi-final and two final slots, and the champion. The
// player's matches are played; every other pair is decided by chance.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "content/GroupEntry.h"

class KnockoutBracket {
 public:
  static constexpr int32_t kQuarterFinals = 8;
  static constexpr int32_t kSemiFinals = 4;
  static constexpr int32_t kFinals = 2;
  static constexpr int32_t kFirstStage = 1;   // quarter-finals to play
  static constexpr int32_t kDecided = 4;      // the champion is known

  KnockoutBracket() { Init(); }

  void Init() { Reset(); }
  // Deletes the bracket's entries; stage 1, every slot empty.
  void Reset();
  void FreeEntries();

  // Copy a line into the slot's entry. 1 (nothing changed) for a slot number
  // outside the stage's slots.
  int32_t SetQuarterFinalist(const GroupEntry& line, int32_t k);
  int32_t SetSemiFinalist(const GroupEntry& line, int32_t k);
  int32_t SetFinalist(const GroupEntry& line, int32_t k);
  // 1 (unchanged) outside 1..4.
  int32_t SetStage(int32_t stage);
  int32_t GetStage() const { return stage_; }
  // 0 when every slot that the stage reached needs is filled; a restore that
  // leaves one empty is refused with 1.
  int32_t CheckSlots() const;

  // The pair of the current stage in which the player's team plays.
  void FindHumanMatch(std::u16string_view& firstPath, std::u16string_view& secondPath,
                      int32_t& firstHuman, int32_t& secondHuman) const;
  // Moves the winner of the player's match on; returns the winner's human
  // flag (from the quarter-finals), 0 when no quarter-finalist has the path.
  int32_t AdvanceWinner(std::u16string_view path);
  // Decides every pair of the stage without the player's team (one rand draw
  // each, in slot order), then moves on a stage (up to 4, decided).
  void PlayOtherMatches();

  const GroupEntry* QuarterFinalist(int32_t k) const;
  const GroupEntry* SemiFinalist(int32_t k) const;
  const GroupEntry* Finalist(int32_t k) const;
  const GroupEntry* Champion() const { return champion_; }

 private:
  // Copies the line into the entry a slot points at, making one of the
  // bracket's own for an empty slot.
  static void CopyInto(GroupEntry*& slot, std::unique_ptr<GroupEntry>& own, const GroupEntry& line);

  int32_t stage_ = kFirstStage;
  std::array<GroupEntry*, kQuarterFinals> quarterFinal_{};
  std::array<GroupEntry*, kSemiFinals> semiFinal_{};
  std::array<GroupEntry*, kFinals> finalists_{};
  GroupEntry* champion_ = nullptr;
  // The entries the bracket allocated; slots point at them.
  std::array<std::unique_ptr<GroupEntry>, kQuarterFinals> ownQuarterFinal_;
  std::array<std::unique_ptr<GroupEntry>, kSemiFinals> ownSemiFinal_;
  std::array<std::unique_ptr<GroupEntry>, kFinals> ownFinalists_;
};
