/*
 * Pins down the text conversions with fixed tables: single bytes against UTF-16 units, UTF-8
 * against UTF-16, and text in fixed-size arrays. Valid text is converted in both directions, so an
 * error in either converter shows. Input that cannot be converted has an exact expected result
 * too, a question mark for the code page and U+FFFD for Unicode.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <array>

using namespace platform;

TEST(CodePage, MapsBytesThroughTheFixedTable) {
  const struct {
    uint8_t byte;
    char16_t wide;
  } cases[] = {
      {0x41, u'A'},    {0x80, 0x20AC}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x92, 0x2019},
      {0x99, 0x2122},  {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
      // Undefined in the code page: the same code point.
      {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiToWideChar(c.byte), c.wide) << int(c.byte);
    EXPECT_EQ(WideToAnsiChar(c.wide), c.byte) << int(c.byte);
  }
}

TEST(CodePage, EveryByteRoundTrips) {
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(WideToAnsiChar(AnsiToWideChar(static_cast<uint8_t>(byte))), byte);
  }
  const std::string all = [] {
    std::string s;
    // Byte 0 is covered by the loop above; the string holds the other 255, and those from 0x80 up
    // are negative where char is signed.
    for (int byte = 1; byte < 256; ++byte) s += static_cast<char>(byte);
    return s;
  }();
  EXPECT_EQ(WideToAnsi(AnsiToWide(all)), all);
}

TEST(CodePage, CharactersItLacksBecomeQuestionMarks) {
  // U+0080 is not byte 0x80 (that byte is the euro sign).
  for (char16_t wide : {char16_t(0x0080), char16_t(0x009F), char16_t(0x0100), char16_t(0x4E2D), char16_t(0xD83D)}) {
    EXPECT_EQ(WideToAnsiChar(wide), '?') << int(wide);
  }
  // The literal is split because a hex escape takes every hex digit after it, so \x805 would be
  // read as one value.
  EXPECT_EQ(WideToAnsi(u"\u20AC5 \u4E2D"), "\x80" "5 ?");
}

TEST(Utf8, ConvertsBothWaysWithSurrogatePairs) {
  // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
  // 0x200, give 0xDE00.
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"Team A", u"Team A"},
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80!", u"\xD83D\xDE00!"},
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(Utf8, InvalidInputGivesReplacementCharacters) {
  // A sequence cut short counts once for the bytes that were valid so far, E2 82 giving one mark;
  // bytes that fit no sequence count singly, so ED A0 80 gives three.
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"a\xFF" "b", u"a\uFFFDb"},
      {"a\xC3", u"a\uFFFD"},                      // cut short at the end
      {"a\xE2\x82" "b", u"a\uFFFDb"},             // cut short before an ASCII byte
      {"\xC0\xAF", u"\uFFFD\uFFFD"},              // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},    // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;

  EXPECT_EQ(Utf16ToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy");
  EXPECT_EQ(Utf16ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");
}

TEST(FixedText, ReadsUpToTheZeroOrTheEnd) {
  const std::array<char16_t, 4> full = {u'a', u'b', u'c', u'd'};
  const std::array<char16_t, 4> shortText = {u'a', u'b', 0, u'd'};
  EXPECT_EQ(BoundedView(full), u"abcd");
  EXPECT_EQ(BoundedView(shortText), u"ab");
  const std::array<char, 3> narrow = {'x', 'y', 'z'};
  EXPECT_EQ(BoundedLength(narrow), 3u);
  EXPECT_EQ(BoundedView(std::span<const char>()), "");
}

TEST(FixedText, CopyCutsToLeaveATerminatorAndZeroFills) {
  const struct {
    std::u16string_view text;
    std::array<char16_t, 4> expected;
  } cases[] = {
      {u"abcdef", {u'a', u'b', u'c', 0}},
      {u"abc", {u'a', u'b', u'c', 0}},
      {u"a", {u'a', 0, 0, 0}},
      {u"", {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    std::array<char16_t, 4> buffer = {u'x', u'x', u'x', u'x'};
    CopyToFixed(buffer, c.text);
    EXPECT_EQ(buffer, c.expected);
  }

  std::array<char, 5> narrow = {'x', 'x', 'x', 'x', 'x'};
  // Only the first three elements may change: two letters and the zero, with both x left behind
  // them.
  CopyToFixed(std::span(narrow).first(3), "hello");
  EXPECT_EQ(std::string(narrow.data(), narrow.size()), std::string("he\0xx", 5));
  // With no room even for a terminator, nothing is written.
  CopyToFixed(std::span(narrow).first(0), "hello");
  EXPECT_EQ(narrow[0], 'h');
}
