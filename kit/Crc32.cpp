#include "kit/Crc32.h"

#include <zlib.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define RB_CRC32_FOLDING 1
#endif

namespace image_codec {
namespace {

#ifdef RB_CRC32_FOLDING

// Folds whole 16-byte blocks (at least four) into the running CRC register
// (the inverted CRC, as zlib keeps it inside): each 128-bit lane is carried
// 512 bits ahead by one multiply by x^(512+32) and x^(512-32) mod P, then the
// four lanes are folded into one, that one into 64 bits, and a Barrett
// reduction gives the 32-bit remainder. The constants are those powers of x
// mod P, bit-reflected, and for the reduction P itself and floor(x^64 / P).
#define RB_FOLDING_TARGET __attribute__((target("pclmul,sse4.1")))

RB_FOLDING_TARGET inline __m128i Load(const uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// One lane carried ahead by the two powers in k, with the next bytes added.
RB_FOLDING_TARGET inline __m128i Fold(__m128i lane, __m128i next, __m128i k) {
  const __m128i low = _mm_clmulepi64_si128(lane, k, 0x00);
  const __m128i high = _mm_clmulepi64_si128(lane, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

RB_FOLDING_TARGET uint32_t FoldBlocks(const uint8_t* data, std::size_t size,
                                                             uint32_t crc) {
  const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
  const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
  const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
  const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);

  __m128i x1 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = Load(data + 16);
  __m128i x3 = Load(data + 32);
  __m128i x4 = Load(data + 48);
  data += 64;
  size -= 64;
  while (size >= 64) {
    x1 = Fold(x1, Load(data), k1k2);
    x2 = Fold(x2, Load(data + 16), k1k2);
    x3 = Fold(x3, Load(data + 32), k1k2);
    x4 = Fold(x4, Load(data + 48), k1k2);
    data += 64;
    size -= 64;
  }
  x1 = Fold(x1, x2, k3k4);
  x1 = Fold(x1, x3, k3k4);
  x1 = Fold(x1, x4, k3k4);
  while (size >= 16) {
    x1 = Fold(x1, Load(data), k3k4);
    data += 16;
    size -= 16;
  }

  // 128 bits to 64.
  __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
  x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), k5, 0x00), _mm_srli_si128(x, 4));
  // Barrett reduction to 32 bits.
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), poly, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), poly, 0x00);
  return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

bool CanFold() {
  static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return can;
}

#endif

uint32_t ZlibCrc32(uint32_t crc, const uint8_t* data, std::size_t size) {
  return static_cast<uint32_t>(crc32_z(crc, data, size));
}

}  // namespace

uint32_t Crc32(uint32_t crc, std::span<const uint8_t> bytes) {
  const uint8_t* data = bytes.data();
  std::size_t size = bytes.size();
#ifdef RB_CRC32_FOLDING
  if (size >= 64 && CanFold()) {
    const std::size_t blocks = size & ~std::size_t{15};
    crc = ~FoldBlocks(data, blocks, ~crc);
    data += blocks;
    size -= blocks;
  }
#endif
  return size == 0 ? crc : ZlibCrc32(crc, data, size);
}

}  // namespace image_codec
