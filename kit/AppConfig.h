#pragma once
#include <cstdint>
#include <string>

// Display orientation codes. 4 shows the screen upright, 2 turned by 180
// degrees; 1 and 8 (the portrait turns) are not offered on this platform.
namespace orientation {
constexpr int32_t kNone = 0;
constexpr int32_t kTurned180 = 2;
constexpr int32_t kUpright = 4;
}  // namespace orientation

// The application's configuration, filled before the kit is constructed.
// Fields left at zero keep the kit's defaults.
struct AppConfig {
  std::u16string windowTitle;
  int32_t framesPerSecond = 0;   // 0: the kit's default of 30
  uint32_t displayFlags = 0;
  int32_t iconResourceId = 0;
  int32_t initialOrientation = 0;  // 0: upright
  bool framesWhileInactive = false;
};

// The logical screen the game draws on.
constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
