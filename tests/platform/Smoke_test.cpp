/*
 * Proves that a test program links with the platform code.
 */
#include <gtest/gtest.h>
#include "platform/Rand.h"
TEST(Smoke, Links) { platform::Srand(1); SUCCEED(); }
