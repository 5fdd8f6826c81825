/*
 * Converts text between single bytes, UTF-8 and UTF-16, and moves text in and out of fixed-size
 * buffers. The byte conversions share one table, read by index in one direction and searched in
 * the other. The UTF-8 and UTF-16 converters check each sequence as they decode it and pass the
 * code point to an append helper for the other encoding. Malformed input never fails: it turns
 * into a replacement character, or '?' for bytes. No state is kept between calls.
 */
#include "platform/Text.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// Code points of the bytes 0x80..0x9F; the five bytes the code page leaves
// undefined keep their own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to 0x10FFFF that is not a surrogate, and does not check it; Utf16ToUtf8
// filters first. Each continuation byte carries six bits: U+20AC takes the third branch and gives
// E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Above 0xFFFF the offset from 0x10000 is split into two ten-bit halves. U+1F600 leaves 0xF600,
// whose halves 0x3D and 0x200 give D83D DE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (cp >> 10));
    out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
  }
}

template <typename Char>
std::size_t BoundedLengthOf(std::span<const Char> buffer) {
  // Without a zero, find returns end() and the difference is the full size.
  return static_cast<std::size_t>(std::find(buffer.begin(), buffer.end(), Char{0}) - buffer.begin());
}

template <typename Char>
void CopyToFixedOf(std::span<Char> buffer, std::basic_string_view<Char> text) {
  // An empty buffer cannot hold even the zero, and size() - 1 below would wrap to a huge count.
  if (buffer.empty()) return;
  // Six characters going into a buffer of four are cut to three, which leaves the last cell for
  // the zero.
  const std::size_t count = std::min(text.size(), buffer.size() - 1);
  std::copy_n(text.begin(), count, buffer.begin());
  // Starts right after the copied text, so at least one zero is written and no old content stays
  // behind it.
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(count), buffer.end(), Char{0});
}

}  // namespace

char16_t AnsiToWideChar(uint8_t byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

uint8_t WideToAnsiChar(char16_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<uint8_t>(ch);
  // The position in the table is the byte's offset from 0x80: U+201A sits at index 2 and gives
  // 0x82. U+0080 is not in the table, so it becomes '?'.
  const auto* found = std::find(kHighControls.begin(), kHighControls.end(), ch);
  if (found == kHighControls.end()) return '?';
  return static_cast<uint8_t>(0x80 + (found - kHighControls.begin()));
}

std::u16string AnsiToWide(std::string_view ansi) {
  std::u16string wide;
  wide.reserve(ansi.size());
  for (char c : ansi) wide += AnsiToWideChar(static_cast<uint8_t>(c));
  return wide;
}

std::string WideToAnsi(std::u16string_view wide) {
  std::string ansi;
  ansi.reserve(wide.size());
  for (char16_t c : wide) ansi += static_cast<char>(WideToAnsiChar(c));
  return ansi;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input: no sequence yields more units than it has bytes, and four bytes yield
  // two units.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    if (lead < 0x80) {
      out += lead;
      ++i;
      continue;
    }
    // Length of the sequence and the range its second byte must fall in, which
    // rules out overlong forms, surrogates and code points past U+10FFFF.
    std::size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, cp = lead & 0x0F;
      // E0 80 80 would be an overlong zero; the first valid form is E0 A0 80, U+0800. Likewise ED
      // A0 would start the surrogates, F0 8F would still fit in three bytes, and F4 90 would be
      // 0x110000.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, cp = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      // Reached by stray continuation bytes, C0, C1 and F5 upwards. Only this byte is consumed.
      out += static_cast<char16_t>(kReplacement);
      ++i;
      continue;
    }
    // One replacement for a lead byte and the continuation bytes that fit it.
    std::size_t taken = 1;
    bool complete = true;
    for (; taken < length; ++taken) {
      if (i + taken >= utf8.size()) {
        complete = false;
        break;
      }
      const auto next = static_cast<uint8_t>(utf8[i + taken]);
      const uint8_t min = taken == 1 ? low : 0x80;
      const uint8_t max = taken == 1 ? high : 0xBF;
      // The byte that does not fit is left for the next round: E2 82 41 gives one replacement and
      // then 'A'.
      if (next < min || next > max) {
        complete = false;
        break;
      }
      // For E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (next & 0x3F);
    }
    AppendUtf16(out, complete ? cp : kReplacement);
    i += taken;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  // Only a starting size, since one unit can need three bytes.
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is U+1F600. The low half is skipped
      // afterwards so that it is not taken for a lone surrogate.
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, kReplacement);  // a lone surrogate
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::size_t BoundedLength(std::span<const char16_t> buffer) { return BoundedLengthOf(buffer); }
std::size_t BoundedLength(std::span<const char> buffer) { return BoundedLengthOf(buffer); }

std::u16string_view BoundedView(std::span<const char16_t> buffer) {
  return {buffer.data(), BoundedLength(buffer)};
}

std::string_view BoundedView(std::span<const char> buffer) { return {buffer.data(), BoundedLength(buffer)}; }

void CopyToFixed(std::span<char16_t> buffer, std::u16string_view text) { CopyToFixedOf(buffer, text); }
void CopyToFixed(std::span<char> buffer, std::string_view text) { CopyToFixedOf(buffer, text); }

}  // namespace platform
