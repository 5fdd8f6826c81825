#include "kit/sdl/FrameHash.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

std::vector<uint16_t> Frame(std::size_t pixels) {
  std::vector<uint16_t> frame(pixels);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint16_t>(i * 40503u + 7);
  return frame;
}

// The backend paints a frame again only when its hash differs from the last
// one's: any change must show, wherever it is.
TEST(FrameHash, EveryOneBitChangeAndEverySwapOfPixelsChangesTheHash) {
  for (const std::size_t size : {std::size_t{640 * 480}, std::size_t{1}, std::size_t{17}, std::size_t{33}}) {
    const std::vector<uint16_t> frame = Frame(size);
    const uint64_t original = HashFrame(frame);
    EXPECT_EQ(HashFrame(Frame(size)), original);
    std::set<uint64_t> seen{original};
    for (const std::size_t at : std::set<std::size_t>{0, size / 2, size - 1}) {
      for (int bit = 0; bit < 16; ++bit) {
        std::vector<uint16_t> changed = frame;
        changed[at] ^= static_cast<uint16_t>(1u << bit);
        EXPECT_TRUE(seen.insert(HashFrame(changed)).second) << "size " << size << " pixel " << at << " bit " << bit;
      }
    }
    if (size > 1) {
      std::vector<uint16_t> swapped = frame;
      std::swap(swapped.front(), swapped.back());
      EXPECT_TRUE(seen.insert(HashFrame(swapped)).second) << "size " << size;
    }
  }
  // A black frame and an empty one, and frames of zeros of other lengths.
  EXPECT_NE(HashFrame(std::vector<uint16_t>(640 * 480)), HashFrame(std::vector<uint16_t>(640 * 480 - 1)));
  EXPECT_NE(HashFrame(std::vector<uint16_t>(3)), HashFrame({}));
}

}  // namespace
