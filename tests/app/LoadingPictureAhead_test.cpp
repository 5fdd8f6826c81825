// The loading picture read on its own thread gives what the pack's read gives.
#include "app/GameApplicationLoadingAhead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "kit/ImageCodec.h"
#include "kit/KitArchive.h"
#include "platform/ProgramFolder.h"
#include "tests/platform/TempFolder.h"
#include "tools/PackWriter.h"

namespace {

class LoadingPictureAheadTest : public ::testing::Test {
 protected:
  // Must be set before a test opens gfx.dat, which is named without a folder.
  void SetUp() override { platform::SetProgramFolder(folder_.Path()); }
  void TearDown() override { platform::ResetProgramFolder(); }

  // Without the picture the pack is still written whole, so it is the lookup of the path that has
  // to fail.
  void WritePack(bool withPicture) {
    tools::PackNode root = tools::MakeRoot();
    image_codec::RgbaImage picture{5, 3, {}};
    // Since 13 is odd, the 60 byte values all differ, so swapped channels or shifted rows cannot
    // compare equal to the right picture.
    for (int i = 0; i < 5 * 3 * 4; ++i) picture.rgba.push_back(static_cast<uint8_t>(i * 13));
    tools::AddFile(root, withPicture ? "/Data/loading.png" : "/Data/other.png", image_codec::EncodePng(picture), false);
    ASSERT_TRUE(tools::WritePackFile(folder_.Path() / "gfx.dat", root));
  }

  TempFolder folder_;
};

TEST_F(LoadingPictureAheadTest, GivesThePacksPictureOnceAndNothingWithoutIt) {
  WritePack(true);
  KitArchive pack;
  ASSERT_EQ(pack.Open(u"gfx.dat"), kKitOk);
  // The same picture read on this thread is the yardstick for the pixels taken below.
  KitSurface direct(nullptr);
  ASSERT_EQ(direct.CreateFromArchive(surface_option::kNone, pack, kLoadingPicturePath), kKitOk);

  LoadingPictureAhead ahead;
  KitSurface taken(nullptr);
  EXPECT_FALSE(ahead.Take(taken)) << "not started";
  ahead.Start();
  ASSERT_TRUE(ahead.Take(taken));
  ASSERT_EQ(taken.GetWidth(), 5);
  ASSERT_EQ(taken.GetHeight(), 3);
  EXPECT_TRUE(std::ranges::equal(taken.Pixels(), direct.Pixels()));
  KitSurface again(nullptr);
  EXPECT_FALSE(ahead.Take(again)) << "the picture is handed over once";

  // First no pack file at all, then a pack lacking the picture. Take must come back with false
  // both times and leave the surface without pixels; each round starts a new object.
  for (const bool pack : {false, true}) {
    std::filesystem::remove(folder_.Path() / "gfx.dat");
    if (pack) WritePack(false);
    LoadingPictureAhead missing;
    missing.Start();
    KitSurface none(nullptr);
    EXPECT_FALSE(missing.Take(none)) << (pack ? "no picture in the pack" : "no pack");
    EXPECT_FALSE(none.HasPixels());
  }
  // Started and never taken: the thread is waited for on the way out.
  LoadingPictureAhead unused;
  unused.Start();
}

}  // namespace
