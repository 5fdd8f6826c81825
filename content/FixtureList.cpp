/*
 * Runs one group: it hands out pairings, books real and simulated results, and ranks the lines.
 * The walk works on slot numbers, pairing slot i with slot i + distance, first for one leg and
 * then with home and away swapped. Results are booked by path instead, so they do not depend on
 * slot order. Sorting moves lines between slots, so doing it in mid-walk changes which teams the
 * remaining pairings name.
 */
#include "content/FixtureList.h"

#include <algorithm>

#include "platform/Rand.h"
#include "settings/StoredCount.h"

namespace {

// The integer average of three skills, summed in 64 bits so that no skill a
// team file holds overflows it; below 0 it counts as 0, so that no side
// scores fewer than no goals.
int64_t SkillAverage(int32_t a, int32_t b, int32_t c) {
  return std::max<int64_t>((int64_t{a} + b + c) / 3, 0);
}

// Simulated goals as a result's count (the line's sums stop at the limit).
int32_t RecordedGoals(int64_t goals) {
  return static_cast<int32_t>(std::min<int64_t>(goals, kMaxStoredCount));
}

// True when a ranks above b in the standings.
bool RanksAbove(const GroupEntry& a, const GroupEntry& b) {
  if (a.points != b.points) return a.points > b.points;
  if (a.goalsFor != b.goalsFor) return a.goalsFor > b.goalsFor;
  if (a.goalsAgainst != b.goalsAgainst) return a.goalsAgainst < b.goalsAgainst;
  // Two human lines that tie each rank above the other. The selection sort below copes with that,
  // but std::sort requires a strict ordering.
  return a.human == 1;
}

}  // namespace

void FixtureList::Init() {
  FreeEntries();
  count_ = 0;
  walk_ = Walk{};
  saved_ = Walk{};
  hasHumanTeam_ = 0;
}

// count_ is left as it is, so Init zeroes it straight afterwards; the walk and the sort
// dereference every slot below count_.
void FixtureList::FreeEntries() {
  for (auto& line : lines_) line.reset();
}

int32_t FixtureList::Append(const GroupEntry& line) {
  if (count_ >= kCapacity) return 1;
  SetEntry(count_, line);
  ++count_;
  return 0;
}

int32_t FixtureList::SetEntry(int32_t n, const GroupEntry& line) {
  if (n < 0 || n >= kCapacity) return 1;
  auto& slot = lines_[static_cast<std::size_t>(n)];
  // An existing line is overwritten in place, so a pointer from GetEntry stays valid and shows the
  // new values.
  if (slot == nullptr) slot = std::make_unique<GroupEntry>();
  *slot = line;
  return 0;
}

GroupEntry* FixtureList::GetEntry(int32_t n) {
  if (n < 0 || n >= kCapacity) return nullptr;
  return lines_[static_cast<std::size_t>(n)].get();
}

const GroupEntry* FixtureList::GetEntry(int32_t n) const {
  if (n < 0 || n >= kCapacity) return nullptr;
  return lines_[static_cast<std::size_t>(n)].get();
}

int32_t FixtureList::RestoreState(int32_t pairIndex, int32_t pairDistance, int32_t leg,
                                  int32_t count, int32_t hasHumanTeam) {
  if (count < 0 || count > kCapacity || pairIndex < 0 || pairIndex > kWalkLimit ||
      pairDistance < 1 || pairDistance > kWalkLimit || (leg != 0 && leg != 1) ||
      (hasHumanTeam != 0 && hasHumanTeam != 1)) {
    return 1;
  }
  walk_ = {pairDistance, pairIndex, leg};
  // Both walks start equal, so RewindWalk directly after a restore changes nothing.
  saved_ = walk_;
  count_ = count;
  hasHumanTeam_ = hasHumanTeam;
  // The walk and the sort need a line in every slot below the count. Slots that already hold one
  // keep its contents.
  for (int32_t n = 0; n < count_; ++n) {
    auto& slot = lines_[static_cast<std::size_t>(n)];
    if (slot == nullptr) slot = std::make_unique<GroupEntry>();
  }
  return 0;
}

void FixtureList::GetState(int32_t& pairIndex, int32_t& pairDistance, int32_t& leg, int32_t& count,
                           int32_t& hasHumanTeam) const {
  pairIndex = walk_.pairIndex;
  pairDistance = walk_.pairDistance;
  leg = walk_.leg;
  count = count_;
  hasHumanTeam = hasHumanTeam_;
}

// Settles on a valid pairing from the current position; the caller then raises pairIndex. With
// three lines the slots come as 0-1, 1-2, 0-2, and the same again in leg 1, six pairings in all.
// Fewer than two lines give none.
bool FixtureList::Advance(Walk& walk) const {
  const int32_t last = count_ - 1;
  if (walk.pairIndex + walk.pairDistance > last) {
    walk.pairIndex = 0;
    // A finished walk that is asked again still passes here, so without the cap the distance would
    // grow with each call.
    if (walk.pairDistance < kWalkLimit) ++walk.pairDistance;
  }
  if (walk.pairDistance > last && walk.leg == 0) {
    walk.leg = 1;
    walk.pairDistance = 1;
  }
  return !(walk.pairDistance > last && walk.leg == 1);
}

int32_t FixtureList::NextPairing(std::u16string_view& homePath, std::u16string_view& awayPath,
                                 int32_t& homeHuman, int32_t& awayHuman) {
  homeHuman = 0;
  awayHuman = 0;
  // Saved before advancing, so that RewindWalk leads to the same pairing again. A call that
  // returns 0 saves as well, and rewinding after it brings no pairing back.
  saved_ = walk_;
  if (!Advance(walk_)) return 0;
  const GroupEntry* first = lines_[static_cast<std::size_t>(walk_.pairIndex)].get();
  const GroupEntry* second =
      lines_[static_cast<std::size_t>(walk_.pairIndex + walk_.pairDistance)].get();
  const GroupEntry* home = walk_.leg == 0 ? first : second;
  const GroupEntry* away = walk_.leg == 0 ? second : first;
  homePath = home->path;
  awayPath = away->path;
  if (home->human == 1) homeHuman = 1;
  if (away->human == 1) awayHuman = 1;
  ++walk_.pairIndex;
  return 1;
}

int32_t FixtureList::HasHumanMatchLeft() const {
  // Walks on a copy, so asking does not use up any pairing.
  Walk walk = walk_;
  while (Advance(walk)) {
    const GroupEntry* first = lines_[static_cast<std::size_t>(walk.pairIndex)].get();
    const GroupEntry* second = lines_[static_cast<std::size_t>(walk.pairIndex + walk.pairDistance)].get();
    if (first->human != 0 || second->human != 0) return 1;
    ++walk.pairIndex;
  }
  return 0;
}

void FixtureList::RewindWalk() { walk_ = saved_; }

GroupEntry* FixtureList::LineFor(std::u16string_view path) {
  if (path.empty()) return nullptr;
  for (int32_t n = 0; n < count_; ++n) {
    GroupEntry* line = lines_[static_cast<std::size_t>(n)].get();
    if (line != nullptr && line->path == path) return line;
  }
  return nullptr;
}

// A win takes precedence over a draw, and neither means a loss: 3, 1 or 0 points.
void FixtureList::RecordResult(std::u16string_view path, int32_t win, int32_t draw,
                               int32_t goalsAgainst, int32_t goalsFor) {
  GroupEntry* line = LineFor(path);
  if (line == nullptr) return;
  line->played = AddToCount(line->played, 1);
  if (win != 0) {
    line->won = AddToCount(line->won, 1);
    line->points = AddToCount(line->points, 3);
  } else if (draw != 0) {
    line->drawn = AddToCount(line->drawn, 1);
    line->points = AddToCount(line->points, 1);
  } else {
    line->lost = AddToCount(line->lost, 1);
  }
  line->goalsAgainst = AddToCount(line->goalsAgainst, goalsAgainst);
  line->goalsFor = AddToCount(line->goalsFor, goalsFor);
}

void FixtureList::SimulateMatch(std::u16string_view pathA, int32_t skillA1, int32_t skillA2,
                                int32_t skillA3, std::u16string_view pathB, int32_t skillB1,
                                int32_t skillB2, int32_t skillB3) {
  // Separate statements fix the order of the four draws, which a single expression would leave
  // open. With a base of 4 and skills 5, 6 and 7, the score is 4 or 4 + 6 = 10.
  const int64_t baseA = platform::Rand() % 7;
  const int64_t baseB = platform::Rand() % 7;
  const int64_t goalsA = baseA + SkillAverage(skillA1, skillA2, skillA3) * (platform::Rand() % 2);
  const int64_t goalsB = baseB + SkillAverage(skillB1, skillB2, skillB3) * (platform::Rand() % 2);
  // The winner is decided on the full 64-bit scores; only the recorded goals are limited.
  RecordResult(pathA, goalsA > goalsB, goalsA == goalsB, RecordedGoals(goalsB), RecordedGoals(goalsA));
  RecordResult(pathB, goalsB > goalsA, goalsA == goalsB, RecordedGoals(goalsA), RecordedGoals(goalsB));
}

void FixtureList::SortStandings() {
  for (int32_t i = 0; i < count_; ++i) {
    int32_t best = i;
    for (int32_t k = i + 1; k < count_; ++k) {
      if (RanksAbove(*lines_[static_cast<std::size_t>(k)], *lines_[static_cast<std::size_t>(best)])) {
        best = k;
      }
    }
    // Swapping the owning pointers keeps each line at its address, but GetEntry(n) may now return
    // another team.
    if (best != i) std::swap(lines_[static_cast<std::size_t>(i)], lines_[static_cast<std::size_t>(best)]);
  }
}
