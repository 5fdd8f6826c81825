/*
 * Converts record texts to wide characters in fixed buffers and finds where they end, so that
 * lists can keep names and paths without allocating.
 */
#include "content/ContentText.h"

#include <algorithm>

void WidenBySignExtension(std::span<const uint8_t> bytes, std::span<char16_t> out) {
  const std::size_t n = std::min(bytes.size(), out.size());
  for (std::size_t i = 0; i < n; ++i) {
    // The signed cast must come first: 0xE9 becomes 0xFFE9, which IsAboveByte recognises, whereas
    // plain widening would give 0x00E9.
    out[i] = static_cast<char16_t>(static_cast<int16_t>(static_cast<int8_t>(bytes[i])));
  }
}

std::u16string_view TextOf(std::span<const char16_t> buffer) {
  const auto end = std::find(buffer.begin(), buffer.end(), u'\0');
  return {buffer.data(), static_cast<std::size_t>(end - buffer.begin())};
}

std::u16string_view EntryFileName(const ListName& entry) {
  std::size_t length = 0;
  while (length < entry.size() && entry[length] != u'\0' && !IsAboveByte(entry[length])) ++length;
  return {entry.data(), length};
}

bool IsPlainFileName(std::u16string_view name) {
  if (name.empty() || name.find(u"..") != std::u16string_view::npos) return false;
  return std::none_of(name.begin(), name.end(), [](char16_t ch) {
    return ch < 0x20 || ch == 0x7F || ch == u'\\' || ch == u'/' || ch == u':';
  });
}

bool StorePath(ListPath& buffer, std::u16string_view text) {
  buffer.fill(u'\0');
  // An equal size is refused too, as the NUL needs a place: 127 characters is the longest path.
  if (text.size() >= buffer.size()) return false;
  std::copy(text.begin(), text.end(), buffer.begin());
  return true;
}
