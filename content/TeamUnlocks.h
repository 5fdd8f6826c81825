#pragma once
// What the team lists ask of the application: whether a bonus team's file
// name is among the teams unlocked in championships.
#include <cstdint>
#include <string_view>

class TeamUnlocks {
 public:
  virtual ~TeamUnlocks() = default;
  // Nonzero when that file name (without folder) is unlocked; exact comparison.
  virtual int32_t IsTeamUnlocked(std::u16string_view fileName) const = 0;
};
