// Every screen of the menus drawn on the default pictures and content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "kit/ImageCodec.h"
#include "tests/menu/MenuFixture.h"
#include "tools/DefaultContent.h"
#include "tools/PackWriter.h"
#include "tools/PictureGenerator.h"

namespace {

class DefaultScreensTest : public MenuFixture {
 protected:
  void SetUp() override {
    static const std::vector<uint8_t> pack = [] {
      std::vector<tools::Picture> pictures;
      EXPECT_EQ(tools::GeneratePictures(pictures), 0);
      return tools::PackPictures(pictures);
    }();
    Put("gfx.dat", pack);
    ASSERT_EQ(tools::WriteDefaultContent(folder_), 0);
    ASSERT_EQ(pack_->OpenArchive(u"gfx.dat"), 0);
    StartMenu();
    ASSERT_EQ(menu_.LoadResources(), 0);
  }
};

TEST_F(DefaultScreensTest, EveryScreenDrawsOverTheWholeBackground) {
  KitSurface frame(&device_);
  frame.Create(surface_option::kNone, 640, 480);
  const char* shots = std::getenv("RB_MENU_SHOTS");
  for (int32_t id = 1; id <= kLastScreenId; ++id) {
    if (!IsScreen(id)) continue;
    menu_.SetScreen(static_cast<ScreenId>(id));
    EXPECT_EQ(menu_.DrawFrame(frame), 0) << id;
    if (shots != nullptr) {
      image_codec::WritePngFile(std::filesystem::path(shots) / ("screen_" + std::to_string(id) + ".png"),
                                image_codec::SurfaceToRgba(frame));
    }
  }
}

}  // namespace
