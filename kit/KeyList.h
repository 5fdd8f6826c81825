#pragma once
#include <cstdint>

// Virtual key codes of the handheld that the kit and the game use.
namespace vk {
constexpr int32_t kBack = 0x08;
constexpr int32_t kReturn = 0x0D;
constexpr int32_t kEscape = 0x1B;
constexpr int32_t kSpace = 0x20;
constexpr int32_t kLeft = 0x25;
constexpr int32_t kUp = 0x26;
constexpr int32_t kRight = 0x27;
constexpr int32_t kDown = 0x28;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' 0x41..0x5A.
constexpr int32_t kF1 = 0x70;
// The handheld's application buttons.
constexpr int32_t kApp1 = 0xC1;
constexpr int32_t kApp2 = 0xC2;
constexpr int32_t kApp3 = 0xC3;
}  // namespace vk

// The hardware buttons, in the kit's order. The four directions are turned
// with the display, so "up" is always up on the screen as the player sees it.
struct KeyList {
  int32_t up = vk::kUp;
  int32_t down = vk::kDown;
  int32_t left = vk::kLeft;
  int32_t right = vk::kRight;
  int32_t start = vk::kReturn;
  int32_t a = vk::kApp1;
  int32_t b = vk::kApp2;
  int32_t c = vk::kApp3;
};
