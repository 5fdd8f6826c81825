#pragma once
// One team's line in a championship group, also a knock-out slot. The code and
// path are views into the championship's TeamList (lines made by the draw) or
// into the saved championship of the Settings (restored lines), so a line
// shows whichever team holds those buffers.
#include <cstdint>
#include <string_view>

#include "kit/KitSurface.h"

struct GroupEntry {
  KitSurface* image = nullptr;      // the team's small picture
  KitSurface* imageMask = nullptr;  // null: the small picture has no mask
  std::u16string_view code;         // three characters
  std::u16string_view path;         // the team file's relative path: its identity
  int32_t played = 0;
  int32_t won = 0;
  int32_t drawn = 0;
  int32_t lost = 0;
  int32_t goalsFor = 0;
  int32_t goalsAgainst = 0;
  int32_t points = 0;  // 3 a win, 1 a draw
  int32_t human = 0;   // 1 for the player's team
};
