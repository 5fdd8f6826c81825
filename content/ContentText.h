#pragma once
// Texts of the content files as the lists keep them: the records' 8-bit texts
// widened by sign extension (a byte 0x80-0xFF becomes 0xFF80-0xFFFF, which
// ends a championship's list of file names), in fixed buffers.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr std::size_t kListNameLength = 64;   // record names and file name entries
inline constexpr std::size_t kListPathLength = 128;  // relative paths, NUL-terminated
inline constexpr std::size_t kCodeLength = 3;        // team codes, no terminator

using ListName = std::array<char16_t, kListNameLength>;
using ListPath = std::array<char16_t, kListPathLength>;
using TeamCode = std::array<char16_t, kCodeLength>;

// Each byte widened as a signed byte; out has the size of bytes.
void WidenBySignExtension(std::span<const uint8_t> bytes, std::span<char16_t> out);

// A text in a fixed buffer, up to its first NUL or the buffer's end.
std::u16string_view TextOf(std::span<const char16_t> buffer);

// True when a widened character came from a byte of 0x80 or more.
constexpr bool IsAboveByte(char16_t ch) { return ch > 0xFF; }

// The file name of a championship's list entry: its characters up to the first
// NUL or the first character above 255.
std::u16string_view EntryFileName(const ListName& entry);

// True for a file name that stays inside its content folder: not empty, no
// folder separator, no "..", no ':' and no control character. Wildcards pass.
bool IsPlainFileName(std::u16string_view name);

// Copies text into a path buffer with its NUL; false (buffer cleared) when it
// does not fit.
bool StorePath(ListPath& buffer, std::u16string_view text);
