#pragma once
// Wide text is UTF-16 (char16_t) everywhere; 8-bit text of the file formats is
// Windows-1252, converted through one fixed table whatever the locale.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Windows-1252 byte to UTF-16. Bytes that 1252 leaves undefined map to the
// same code point (as the system's conversion does).
char16_t AnsiToWideChar(uint8_t byte);
// UTF-16 to Windows-1252; characters the code page lacks become '?'.
uint8_t WideToAnsiChar(char16_t ch);

std::u16string AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::u16string_view wide);

// UTF-8 (the host's file names and terminal) to and from UTF-16.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Length of a text in a fixed buffer: up to its first zero or the buffer's end,
// so a field that fills its buffer without a terminator is still read safely.
std::size_t BoundedLength(std::span<const char16_t> buffer);
std::size_t BoundedLength(std::span<const char> buffer);
std::u16string_view BoundedView(std::span<const char16_t> buffer);
std::string_view BoundedView(std::span<const char> buffer);

// Copies text into a fixed buffer, cut to leave room for the terminating zero,
// and zero-fills the rest.
void CopyToFixed(std::span<char16_t> buffer, std::u16string_view text);
void CopyToFixed(std::span<char> buffer, std::string_view text);

}  // namespace platform
