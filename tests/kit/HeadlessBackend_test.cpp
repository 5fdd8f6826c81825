#include "kit/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include "kit/AppConfig.h"
#include "kit/KitDevice.h"
#include "kit/KitSurface.h"

namespace {

// A headless run may present millions of frames: what the backend keeps of
// them must not grow with their number.
TEST(HeadlessBackendTest, ItsFrameHistoryGrowsWithTurnsOfTheDisplayNotWithFrames) {
  KitDevice device;
  KitSurface backBuffer(&device);
  ASSERT_EQ(backBuffer.Create(surface_option::kNone, kScreenWidth, kScreenHeight), kKitOk);
  HeadlessBackend backend;
  constexpr int32_t kFrames = 100'000;
  for (const int32_t code : {orientation::kUpright, orientation::kTurned180}) {
    for (int32_t frame = 0; frame < kFrames; ++frame) backend.Present(backBuffer, code);
  }
  EXPECT_EQ(backend.FramesPresented(), 2 * kFrames);
  EXPECT_EQ(backend.PresentedOrientations().size(), 2U);
}

}  // namespace
