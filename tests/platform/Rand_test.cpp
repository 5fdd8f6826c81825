/*
 * Pins down the numbers that Rand draws after Srand: the exact start for seed 1, the range, and
 * the same stream for the same seed. The generator's state is shared, so every test seeds first.
 */
#include "platform/Rand.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

std::vector<int> Draw(int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(Rand());
  return values;
}

}  // namespace

TEST(Rand, GivesTheHandheldsSequence) {
  Srand(1);
  EXPECT_EQ(Draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(Rand, SameSeedRepeatsTheStream) {
  Srand(0xDEADBEEF);
  const std::vector<int> first = Draw(1000);
  Srand(0xDEADBEEF);
  EXPECT_EQ(Draw(1000), first);
  for (int value : first) {
    EXPECT_GE(value, 0);
    EXPECT_LE(value, kRandMax);
  }
  Srand(2);
  EXPECT_NE(Draw(1000), first);
}
