#pragma once
// The scoreboard texts of one match frame, each with its place and font, as
// the scoreboard update collects them before drawing. Fixed capacity: a frame
// shows at most six texts, and the longest (the winner's line with a full
// 64-character spaced name) has room here whole.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

struct HudText {
  // A spaced name of up to 127 characters, "* *W*I*N*S" and the terminator.
  static constexpr std::size_t kCapacity = 138;

  std::array<char16_t, kCapacity> chars{};
  std::size_t length = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t font = 0;  // 1, 2 or 3

  std::u16string_view Text() const { return {chars.data(), length}; }
};

class HudTexts {
 public:
  static constexpr std::size_t kCapacity = 8;

  // The parts are joined; each ends at its first zero, as a C string would.
  // Returns the text, which the caller may still place.
  HudText& Add(std::u16string_view first, std::u16string_view second, int32_t x, int32_t y,
               int32_t font);
  HudText& Add(std::u16string_view text, int32_t x, int32_t y, int32_t font) {
    return Add(text, {}, x, y, font);
  }
  std::span<const HudText> Items() const { return {items_.data(), count_}; }
  void Clear() { count_ = 0; }

 private:
  std::array<HudText, kCapacity> items_{};
  std::size_t count_ = 0;
};
