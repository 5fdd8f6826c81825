/*
 * Carries teams from the quarter-finals to the champion by passing pointers on, so one GroupEntry
 * can stand in slots of several rounds at once. The Set methods copy lines into entries that the
 * bracket owns. In a round with the player's team, FindHumanMatch names the pair, AdvanceWinner
 * stores the winner of the played match in the next round, and PlayOtherMatches draws the
 * remaining pairs. AdvanceWinner has to come before PlayOtherMatches, because the latter raises
 * stage_, by which both choose the slots they read and write.
 */
#include "content/KnockoutBracket.h"

#include <span>

#include "platform/Rand.h"

namespace {

const GroupEntry* SlotOf(std::span<GroupEntry* const> slots, int32_t k) {
  if (k < 0 || k >= static_cast<int32_t>(slots.size())) return nullptr;
  return slots[static_cast<std::size_t>(k)];
}

// A pair decided by chance: rand() modulo 2 picks the first or the second.
GroupEntry* DrawWinner(GroupEntry* first, GroupEntry* second) {
  return platform::Rand() % 2 == 0 ? first : second;
}

// A pair with an empty slot does not count as a computer pair, so it costs no random draw and
// leaves the next round's slot as it was.
bool IsComputerPair(const GroupEntry* first, const GroupEntry* second) {
  return first != nullptr && second != nullptr && first->human == 0 && second->human == 0;
}

}  // namespace

void KnockoutBracket::Reset() {
  FreeEntries();
  stage_ = kFirstStage;
}

// The slots are emptied before the entries they point at are deleted. The stage stays, and
// pointers handed out earlier by QuarterFinalist, Champion and the like are dead afterwards.
void KnockoutBracket::FreeEntries() {
  quarterFinal_.fill(nullptr);
  semiFinal_.fill(nullptr);
  finalists_.fill(nullptr);
  champion_ = nullptr;
  for (auto& entry : ownQuarterFinal_) entry.reset();
  for (auto& entry : ownSemiFinal_) entry.reset();
  for (auto& entry : ownFinalists_) entry.reset();
}

void KnockoutBracket::CopyInto(GroupEntry*& slot, std::unique_ptr<GroupEntry>& own,
                               const GroupEntry& line) {
  // A filled slot keeps its entry and gets new contents. After a win that entry is the one from
  // the round before, so the new line then shows in both rounds.
  if (slot == nullptr) {
    if (own == nullptr) own = std::make_unique<GroupEntry>();
    slot = own.get();
  }
  *slot = line;
}

int32_t KnockoutBracket::SetQuarterFinalist(const GroupEntry& line, int32_t k) {
  if (k < 0 || k >= kQuarterFinals) return 1;
  const auto i = static_cast<std::size_t>(k);
  if (ownQuarterFinal_[i] == nullptr) ownQuarterFinal_[i] = std::make_unique<GroupEntry>();
  *ownQuarterFinal_[i] = line;
  quarterFinal_[i] = ownQuarterFinal_[i].get();
  return 0;
}

int32_t KnockoutBracket::SetSemiFinalist(const GroupEntry& line, int32_t k) {
  if (k < 0 || k >= kSemiFinals) return 1;
  const auto i = static_cast<std::size_t>(k);
  CopyInto(semiFinal_[i], ownSemiFinal_[i], line);
  return 0;
}

int32_t KnockoutBracket::SetFinalist(const GroupEntry& line, int32_t k) {
  if (k < 0 || k >= kFinals) return 1;
  const auto i = static_cast<std::size_t>(k);
  CopyInto(finalists_[i], ownFinalists_[i], line);
  return 0;
}

int32_t KnockoutBracket::SetStage(int32_t stage) {
  if (stage < kFirstStage || stage > kDecided) return 1;
  stage_ = stage;
  return 0;
}

int32_t KnockoutBracket::CheckSlots() const {
  const auto filled = [](std::span<GroupEntry* const> slots) {
    for (const GroupEntry* slot : slots) {
      if (slot == nullptr) return false;
    }
    return true;
  };
  // The needs add up: stage 2 wants the eight and the four slots filled, stages 3 and 4 the two
  // finalists as well. The champion is not looked at.
  if (!filled(quarterFinal_)) return 1;
  if (stage_ >= 2 && !filled(semiFinal_)) return 1;
  if (stage_ >= 3 && !filled(finalists_)) return 1;
  return 0;
}

void KnockoutBracket::FindHumanMatch(std::u16string_view& firstPath, std::u16string_view& secondPath,
                                     int32_t& firstHuman, int32_t& secondHuman) const {
  firstPath = {};
  secondPath = {};
  firstHuman = 0;
  secondHuman = 0;
  const auto give = [&](const GroupEntry* first, const GroupEntry* second) {
    firstPath = first != nullptr ? first->path : std::u16string_view{};
    secondPath = second != nullptr ? second->path : std::u16string_view{};
  };
  const auto isHuman = [](const GroupEntry* entry) { return entry != nullptr && entry->human == 1; };
  if (stage_ == 1) {
    for (std::size_t pair = 0; pair < 4; ++pair) {
      const GroupEntry* first = quarterFinal_[2 * pair];
      const GroupEntry* second = quarterFinal_[2 * pair + 1];
      if (isHuman(first)) firstHuman = 1;
      if (isHuman(second)) secondHuman = 1;
      // The last pair is given even without the player's team: both flags are then 0 and the paths
      // are those of slots 6 and 7. Stages 2 and 3 leave the paths empty in that case.
      if (firstHuman != 0 || secondHuman != 0 || pair == 3) {
        give(first, second);
        return;
      }
    }
  }
  const std::span<GroupEntry* const> slots =
      stage_ == 2 ? std::span<GroupEntry* const>(semiFinal_)
                  : stage_ == 3 ? std::span<GroupEntry* const>(finalists_) : std::span<GroupEntry* const>();
  for (std::size_t k = 0; k < slots.size(); ++k) {
    if (!isHuman(slots[k])) continue;
    // Clearing the lowest bit gives the pair's first slot: k = 3 gives 2, so the paths of slots 2
    // and 3 are handed out and secondHuman is set.
    const std::size_t pairStart = k & ~std::size_t{1};
    give(slots[pairStart], slots[pairStart + 1]);
    (k % 2 == 0 ? firstHuman : secondHuman) = 1;
    return;
  }
}

int32_t KnockoutBracket::AdvanceWinner(std::u16string_view path) {
  const auto holds = [&](const GroupEntry* entry) { return entry != nullptr && entry->path == path; };
  if (stage_ == 1) {
    for (std::size_t k = 0; k < quarterFinal_.size(); ++k) {
      if (holds(quarterFinal_[k])) {
        // Two neighbours share one slot of the next round: quarter-final slots 4 and 5 both lead
        // to semi-final slot 2. The stage itself does not change here.
        semiFinal_[k / 2] = quarterFinal_[k];
        break;
      }
    }
  } else if (stage_ == 2) {
    for (std::size_t k = 0; k < semiFinal_.size(); ++k) {
      if (holds(semiFinal_[k])) {
        finalists_[k / 2] = semiFinal_[k];
        break;
      }
    }
  } else if (stage_ == 3) {
    for (GroupEntry* finalist : finalists_) {
      if (holds(finalist)) {
        champion_ = finalist;
        break;
      }
    }
  }
  for (const GroupEntry* entry : quarterFinal_) {
    if (holds(entry)) return entry->human;
  }
  return 0;
}

void KnockoutBracket::PlayOtherMatches() {
  if (stage_ == 1) {
    for (std::size_t pair = 0; pair < 4; ++pair) {
      GroupEntry* first = quarterFinal_[2 * pair];
      GroupEntry* second = quarterFinal_[2 * pair + 1];
      // The pair number is the next round's slot, matching k / 2 in AdvanceWinner. The player's
      // pair is passed over, so the winner stored there stays.
      if (IsComputerPair(first, second)) semiFinal_[pair] = DrawWinner(first, second);
    }
  } else if (stage_ == 2) {
    for (std::size_t pair = 0; pair < 2; ++pair) {
      GroupEntry* first = semiFinal_[2 * pair];
      GroupEntry* second = semiFinal_[2 * pair + 1];
      if (IsComputerPair(first, second)) finalists_[pair] = DrawWinner(first, second);
    }
  } else if (stage_ == 3) {
    if (IsComputerPair(finalists_[0], finalists_[1])) champion_ = DrawWinner(finalists_[0], finalists_[1]);
  }
  if (stage_ < kDecided) ++stage_;
}

const GroupEntry* KnockoutBracket::QuarterFinalist(int32_t k) const { return SlotOf(quarterFinal_, k); }
const GroupEntry* KnockoutBracket::SemiFinalist(int32_t k) const { return SlotOf(semiFinal_, k); }
const GroupEntry* KnockoutBracket::Finalist(int32_t k) const { return SlotOf(finalists_, k); }
