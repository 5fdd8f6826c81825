#pragma once
// The CRC-32 of PNG chunks and zlib (reflected polynomial 0xEDB88320), equal
// to zlib's crc32(crc, bytes). On processors with a carry-less multiply it
// folds 64 bytes a step, several times faster than zlib's table loop, which
// was a sixth of reading the game's pictures.
#include <cstdint>
#include <span>

namespace image_codec {

// Continues crc over bytes, as zlib's crc32 does; Crc32(0, bytes) is the
// CRC of bytes alone.
uint32_t Crc32(uint32_t crc, std::span<const uint8_t> bytes);

}  // namespace image_codec
