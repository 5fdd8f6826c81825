#pragma once
// One championship group of up to nine lines: the walk over its pairings
// (every pairing twice, home and away swapped in the second leg), the results,
// the simulated matches between computer teams and the standings.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "content/GroupEntry.h"

class FixtureList {
 public:
  static constexpr int32_t kCapacity = 9;

  FixtureList() { Init(); }

  // No lines, the walk at its start, no player's team.
  void Init();
  // Deletes every line.
  void FreeEntries();
  void Reset() { Init(); }

  // Copies the line into slot count and adds 1 to count. 1 when full.
  int32_t Append(const GroupEntry& line);
  // Copies the line into slot n (0..8) without changing count. 1 outside.
  int32_t SetEntry(int32_t n, const GroupEntry& line);
  // The line of slot n; null outside 0..8 or before the slot was filled.
  GroupEntry* GetEntry(int32_t n);
  const GroupEntry* GetEntry(int32_t n) const;
  int32_t Count() const { return count_; }

  // What the saved championship keeps of a group beside its lines. Refuses
  // (1, nothing changed) a count outside 0..9, a walk position or leg that
  // no walk reaches, or a flag other than 0 and 1. Slots up to the count get
  // blank lines until SetEntry fills them.
  int32_t RestoreState(int32_t pairIndex, int32_t pairDistance, int32_t leg, int32_t count,
                       int32_t hasHumanTeam);
  void GetState(int32_t& pairIndex, int32_t& pairDistance, int32_t& leg, int32_t& count,
                int32_t& hasHumanTeam) const;
  int32_t HasHumanTeam() const { return hasHumanTeam_; }
  void SetHumanTeam(int32_t value) { hasHumanTeam_ = value; }

  // The next pairing's paths and human flags; 1, or 0 once every pairing was
  // handed out (the paths are then left as they were).
  int32_t NextPairing(std::u16string_view& homePath, std::u16string_view& awayPath,
                      int32_t& homeHuman, int32_t& awayHuman);
  // 1 when a pairing still to come involves the player's team.
  int32_t HasHumanMatchLeft() const;
  // Hands out the last pairing again (after an abandoned match).
  void RewindWalk();

  // One match for the first line with that path; nothing for an empty path
  // or a path no line holds. The counts stop at the stored-count limit.
  void RecordResult(std::u16string_view path, int32_t win, int32_t draw, int32_t goalsAgainst,
                    int32_t goalsFor);
  // A match between two computer teams decided by chance and the teams'
  // skills (four draws of the one rand stream), recorded for both.
  void SimulateMatch(std::u16string_view pathA, int32_t skillA1, int32_t skillA2, int32_t skillA3,
                     std::u16string_view pathB, int32_t skillB1, int32_t skillB2, int32_t skillB3);
  // Best first: points, then goals for, then fewer goals against, then the
  // player's team ahead of a computer team it ties with.
  void SortStandings();

  // Walk positions beyond any that a group of nine reaches; they keep the
  // walk's sums far from overflowing.
  static constexpr int32_t kWalkLimit = 1 << 16;

 private:
  struct Walk {
    int32_t pairDistance = 1;
    int32_t pairIndex = 0;
    int32_t leg = 0;
  };
  // Steps 2 to 4 of the walk: moves to the next pairing; false when done.
  bool Advance(Walk& walk) const;
  GroupEntry* LineFor(std::u16string_view path);

  Walk walk_;
  Walk saved_;
  int32_t hasHumanTeam_ = 0;
  std::array<std::unique_ptr<GroupEntry>, kCapacity> lines_;
  int32_t count_ = 0;
};
