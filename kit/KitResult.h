/*
 * Gives archive, surface, font and backend calls one signed status type, so a caller can test
 * against kKitOk and pass a failure up unchanged, as CreateFromArchive does with OpenEntry's.
 */
#pragma once
// Results of the kit's operations: 0 success, anything else failure. The kit's
// own failure codes have the form 0xC866xxxx.
#include <cstdint>

using KitResult = int32_t;

constexpr KitResult kKitOk = 0;
// The cast keeps the bits of an unsigned literal too large for int32_t, so the code is negative,
// here -932839423.
constexpr KitResult kKitErrGeneric = static_cast<KitResult>(0xC8660001u);
// Blit returns this for a source rectangle reaching outside its surface, but kKitOk when clipping
// leaves nothing to draw.
constexpr KitResult kKitErrInvalidParams = static_cast<KitResult>(0xC8660002u);
constexpr KitResult kKitErrOutOfMemory = static_cast<KitResult>(0xC8660003u);
constexpr KitResult kKitErrFileNotFound = static_cast<KitResult>(0xC8660004u);
constexpr KitResult kKitErrReadFailed = static_cast<KitResult>(0xC8660005u);
constexpr KitResult kKitErrBadPackFormat = static_cast<KitResult>(0xC8660006u);
constexpr KitResult kKitErrEntryNotFound = static_cast<KitResult>(0xC8660007u);
constexpr KitResult kKitErrDecompress = static_cast<KitResult>(0xC8660008u);
constexpr KitResult kKitErrImageFormat = static_cast<KitResult>(0xC8660009u);
constexpr KitResult kKitErrNoPixels = static_cast<KitResult>(0xC866000Au);
constexpr KitResult kKitErrEntriesOpen = static_cast<KitResult>(0xC866000Bu);
constexpr KitResult kKitErrNotOpen = static_cast<KitResult>(0xC866000Cu);
constexpr KitResult kKitErrDisplay = static_cast<KitResult>(0xC866000Du);
// KitFont::Build clears its glyph tables before returning this, so the font stays unbuilt.
constexpr KitResult kKitErrFontSheet = static_cast<KitResult>(0xC866000Eu);

// Failures of the environment (Windows' E_FAIL).
constexpr KitResult kEFail = static_cast<KitResult>(0x80004005u);
