// Menu frames probed on a pack of solid-coloured pictures and the default
// font sheets.
#include <gtest/gtest.h>

#include "gfx/GraphicsPack.h"
#include "kit/AppConfig.h"
#include "platform/Text.h"
#include "tests/menu/MenuFixture.h"
#include "tools/FontSheets.h"
#include "tools/PackWriter.h"

namespace {

// Draws menu frames from a pack in which backgrounds, boxes and fields are plain colours, so that
// one pixel tells which picture lies there and any other colour in a region is ink drawn over it.
// FixturePack builds the pack, SetUp loads it and starts the menu, and the tests draw into frame_
// and probe it with At, Ink and Count. The flashing and blinking tests count Draw calls, so an
// extra or missing draw before a probe shifts their patterns.
struct Colour {
  uint8_t r, g, b;
  // Goes through the 16-bit format first, because a drawn pixel has lost its low colour bits and
  // would not equal the full colour.
  uint32_t Ref() const { return ColorRefFromRgb565(Rgb565(r, g, b)); }
};
constexpr Colour kBackground{0, 64, 0};
constexpr Colour kTitle{0, 0, 200};
constexpr Colour kBall{200, 0, 200};
constexpr Colour kSmallBox{0, 100, 100};
constexpr Colour kMiddleBox{100, 100, 0};
constexpr Colour kLargeBox{100, 0, 100};
constexpr Colour kField{40, 40, 40};
constexpr Colour kKeysOff{0, 0, 120};
constexpr Colour kKeysOn{0, 120, 0};

image_codec::RgbaImage Filled(int32_t width, int32_t height, Colour colour) {
  image_codec::RgbaImage image{width, height, {}};
  for (int32_t i = 0; i < width * height; ++i) {
    image.rgba.insert(image.rgba.end(), {colour.r, colour.g, colour.b, 255});
  }
  return image;
}

// The font sheets are the real ones, since text has to leave ink and have true widths. Each box
// size has its own colour, so a probe can also tell which box was drawn.
std::vector<uint8_t> FixturePack() {
  tools::PackNode root = tools::MakeRoot();
  const auto add = [&](std::string_view path, const image_codec::RgbaImage& image) {
    tools::AddFile(root, path, image_codec::EncodePng(image), false);
  };
  image_codec::RgbaImage sheet;
  EXPECT_EQ(tools::DrawMenuFontSheet(tools::MenuFont::kBig, sheet), 0);
  add("/Data/Menu/font.png", sheet);
  EXPECT_EQ(tools::DrawMenuFontSheet(tools::MenuFont::kSmall, sheet), 0);
  add("/Data/Menu/font_menu_small.png", sheet);
  EXPECT_EQ(tools::DrawKitFontSheet(1, sheet), 0);
  add("/Data/font_1.png", sheet);
  add("/Data/Menu/menu_background.png", Filled(kScreenWidth, kScreenHeight, kBackground));
  add("/Data/Menu/title.png", Filled(100, 20, kTitle));
  add("/Data/Menu/select_ball.png", Filled(30, 30, kBall));
  add("/Data/Menu/new_continue_tournament.png", Filled(292, 148, kSmallBox));
  add("/Data/Menu/msg_box_mid.png", Filled(346, 194, kMiddleBox));
  add("/Data/Menu/msg_box_large.png", Filled(446, 274, kLargeBox));
  add("/Data/Menu/account_inputfield.png", Filled(338, 47, kField));
  add("/Data/Menu/keyboard_off.png", Filled(523, 215, kKeysOff));
  add("/Data/Menu/keyboard_on.png", Filled(523, 215, kKeysOn));
  return tools::WritePack(root);
}

class MenuDrawingTest : public MenuFixture {
 protected:
  void SetUp() override {
    static const std::vector<uint8_t> pack = FixturePack();
    Put("gfx.dat", pack);
    ASSERT_EQ(pack_->OpenArchive(u"gfx.dat"), 0);
    StartMenu();
    ASSERT_EQ(menu_.LoadResources(), 0);
    frame_.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
  }
  uint32_t At(int32_t x, int32_t y) const { return frame_.GetPixel(x, y); }
  // Pixels of the rectangle that differ from the colour: ink drawn over it.
  int32_t Ink(int32_t x, int32_t y, int32_t w, int32_t h, Colour under) const {
    // Anything that is not the given colour counts, including another picture, so the rectangle
    // must lie wholly on a surface of that colour for the number to mean text.
    int32_t ink = 0;
    for (int32_t row = y; row < y + h; ++row) {
      for (int32_t column = x; column < x + w; ++column) ink += At(column, row) != under.Ref();
    }
    return ink;
  }
  int32_t Count(Colour colour) const {
    int32_t count = 0;
    for (uint16_t pixel : frame_.Pixels()) count += pixel == Rgb565(colour.r, colour.g, colour.b);
    return count;
  }
  int32_t Draw() { return menu_.DrawFrame(frame_); }

  KitSurface frame_{&device_};
};

TEST_F(MenuDrawingTest, TheSelectedButtonHasTheBallFortyPixelsLeftPressedOrNot) {
  menu_.SetScreen(ScreenId::kMainMenu);  // FRIENDLY at (130, 143) selected
  EXPECT_EQ(Draw(), 0);
  EXPECT_EQ(At(18, 54), kTitle.Ref());
  // The button starts at x 130 and the ball 40 pixels before it. Being 30 x 30, the ball covers x
  // 90 to 119 and y 143 to 172, so x 120 is background again.
  EXPECT_EQ(At(90, 143), kBall.Ref());
  EXPECT_EQ(At(119, 172), kBall.Ref());
  EXPECT_EQ(At(120, 143), kBackground.Ref());
  EXPECT_EQ(At(90, 193), kBackground.Ref()) << "only the selected item has the ball";
  // The next Draw overwrites frame_, so the released look is kept in a copy to compare with.
  KitSurface released(&device_);
  released.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
  released.Blit(0, 0, &frame_, nullptr, blit_flag::kNone);

  // No key-up follows, so the button is still held down when the frame is drawn.
  menu_.OnKeyDown(KeyList{}.start, KeyList{});
  Draw();
  EXPECT_EQ(At(90, 143), kBall.Ref());
  int32_t changed = 0;
  for (int32_t y = 143; y < 173; ++y) {
    for (int32_t x = 130; x < 298; ++x) changed += released.GetPixel(x, y) != At(x, y);
  }
  EXPECT_GT(changed, 100) << "pressed, the text turns to the highlighted font";
}

TEST_F(MenuDrawingTest, SmallSelectedItemsHaveNoBallAndSelectedPicturesAreHighlighted) {
  menu_.SetScreen(ScreenId::kFriendlySetup);
  menu_.SetSelectedItem(5);  // the small "<" at (62, 282)
  Draw();
  EXPECT_GT(Ink(56, 282, 25, 38, kBackground), 0);
  EXPECT_EQ(Count(kBall), 0) << "no ball";

  menu_.SetScreen(ScreenId::kAccount);
  Draw();
  EXPECT_EQ(At(90, 300), kKeysOff.Ref());
  menu_.SetSelectedItem(5);
  Draw();
  EXPECT_EQ(At(90, 300), kKeysOn.Ref());
  // With -1 no item is selected, and the keyboard must fall back to its normal picture.
  menu_.SetSelectedItem(-1);
  Draw();
  EXPECT_EQ(At(90, 300), kKeysOff.Ref());
  EXPECT_EQ(Count(kBall), 0) << "nothing selected, no ball";
}

TEST_F(MenuDrawingTest, KeyCapturePromptsFlashSevenOnEightOffEightOn) {
  menu_.SetScreen(ScreenId::kCaptureUp);
  std::string shown;
  for (int i = 0; i < 23; ++i) {
    Draw();
    shown += Ink(235, 197, 120, 30, kSmallBox) > 0 ? '1' : '0';
    EXPECT_GT(Ink(264, 252, 97, 30, kSmallBox), 0) << "BACK stays";
  }
  // Seven frames on, eight off, eight on make the 23 draws. The flash advances with each drawn
  // frame, not with time, so the result does not depend on how fast the test runs.
  EXPECT_EQ(shown, "11111110000000011111111");
  EXPECT_EQ(Count(kBall), 0) << "nothing is selected, no ball";
}

TEST_F(MenuDrawingTest, TheCursorBlinksBehindTheEditedField) {
  menu_.SetScreen(ScreenId::kAccount);
  std::string name;
  std::string email;
  for (int i = 0; i < 11; ++i) {
    Draw();
    name += Ink(205, 137, 10, 16, kField) > 0 ? '1' : '0';
  }
  // Changing the field does not restart the blink: the name's 11 draws end after four visible
  // frames, so the e-mail field begins with the four hidden ones.
  menu_.ActivateItem(3);  // E-MAIL
  for (int i = 0; i < 8; ++i) {
    Draw();
    email += Ink(205, 188, 10, 16, kField) > 0 ? '1' : '0';
    EXPECT_EQ(Ink(205, 137, 10, 16, kField), 0);
  }
  EXPECT_EQ(name, "11100001111");
  EXPECT_EQ(email, "00001111");
}

TEST_F(MenuDrawingTest, ALongNameShowsItsEndWhileEditedAndItsStartOtherwise) {
  // 26 ordinary characters (no narrow 'I'), 12 pixels each with spacers.
  const std::string name = "ABCDEFGHJKLMNOPQRSTUVWXYZA";
  std::array<char, kAccountTextLength> stored{};
  std::copy(name.begin(), name.end(), stored.begin());
  menu_.LoadAccountName(stored);
  std::u16string first25;
  std::u16string last25;
  for (int i = 0; i < 25; ++i) {
    first25 += {static_cast<char16_t>(name[static_cast<std::size_t>(i)]), u'*'};
    last25 += {static_cast<char16_t>(name[static_cast<std::size_t>(i) + 1]), u'*'};
  }
  // Builds the expected picture from the current frame: the field is painted over in its plain
  // colour, the text is drawn with the menu's own font, and the 338 x 47 pixels of the field must
  // then match exactly. A visible cursor would count as a difference, so the frame has to be one
  // without it in that field.
  const auto expectShows = [&](std::u16string_view text, int32_t y) {
    KitSurface expected(&device_);
    expected.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
    expected.Blit(0, 0, &frame_, nullptr, blit_flag::kNone);
    // The field as it is drawn under the text.
    const KitRect under{185, y - 14, 523, y + 33};
    KitSurface field(&device_);
    field.Create(surface_option::kNone, 338, 47);
    field.Blit(0, 0, &expected, &under, blit_flag::kNone);
    KitSurface plain(&device_);
    plain.Create(surface_option::kNone, 338, 47);
    for (uint16_t& pixel : plain.Pixels()) pixel = Rgb565(kField.r, kField.g, kField.b);
    expected.Blit(185, y - 14, &plain, nullptr, blit_flag::kNone);
    expected.DrawText(205, y, text, menu_.MenuKitFont(), 0, blit_flag::kNone);
    int32_t differ = 0;
    for (int32_t row = y - 14; row < y + 33; ++row) {
      for (int32_t x = 185; x < 523; ++x) differ += expected.GetPixel(x, row) != At(x, row);
    }
    EXPECT_EQ(differ, 0) << platform::Utf16ToUtf8(text);
  };
  menu_.SetScreen(ScreenId::kAccount);
  for (int i = 0; i < 4; ++i) Draw();  // the cursor is hidden on the fourth frame
  expectShows(last25, 137);
  // Editing moves to the e-mail field, so the name is no longer edited and shows its beginning.
  // The cursor may be visible after the next four draws, but then behind the e-mail, outside the
  // compared area.
  menu_.ActivateItem(3);
  for (int i = 0; i < 4; ++i) Draw();
  expectShows(first25, 137);
}

TEST_F(MenuDrawingTest, DialogsLieOverTheirBaseScreens) {
  struct Case {
    ScreenId box;
    ScreenId base;  // job start or failure return
    Colour colour;
    int32_t x, y;
    ItemRect baseItem;  // an item of the base screen outside the box
  };
  // The boxes are centred on the 640 x 480 screen: the small one, 292 x 148, at (174, 166), the
  // middle one, 346 x 194, at (147, 143), and the large one, 446 x 274, at (97, 103).
  for (const Case& c :
       {Case{ScreenId::kNoTeams, ScreenId::kMainMenu, kSmallBox, 174, 166, {503, 413, 82, 30}},
        Case{ScreenId::kSkipAccountWarning, ScreenId::kMainMenu, kLargeBox, 97, 103,
             {34, 128, 60, 30}},
        Case{ScreenId::kConnecting, ScreenId::kOnline, kSmallBox, 174, 166, {51, 420, 97, 30}},
        Case{ScreenId::kGetOrSend, ScreenId::kOnline, kLargeBox, 97, 103, {51, 420, 40, 30}},
        Case{ScreenId::kFilesDownloaded, ScreenId::kOnline, kMiddleBox, 147, 143,
             {51, 420, 90, 30}},
        Case{ScreenId::kUploadScorePrompt, ScreenId::kControls, kMiddleBox, 147, 143,
             {34, 175, 100, 30}}}) {
    // Some boxes take their base from the job start and others from the failure return, so both
    // are set and one loop serves them all.
    menu_.SetJobStartScreen(c.base);
    menu_.SetFailureReturnScreen(c.base);
    menu_.SetScreen(c.box);
    Draw();
    const std::string where = std::to_string(static_cast<int32_t>(c.box));
    // One pixel inside the corner has the box's colour and one pixel outside has not, which pins
    // down both its place and its size class.
    EXPECT_EQ(At(c.x + 1, c.y + 1), c.colour.Ref()) << where;
    EXPECT_NE(At(c.x - 1, c.y - 1), c.colour.Ref()) << where;
    const ItemRect& r = c.baseItem;
    EXPECT_GT(Ink(r.x, r.y, r.w, r.h, kBackground), 0) << where << ": the base screen";
  }
  // A base the drawing does not know: only background, title and box.
  menu_.SetJobStartScreen(ScreenId::kSelectTable);
  menu_.ShowFailedBox(u"File is corrupted.", ScreenId::kSelectTable);
  Draw();
  // The band lies below the title and above the box, which starts at y 166, so ink here could only
  // come from items of a base screen.
  EXPECT_EQ(Ink(0, 100, 640, 60, kBackground), 0);
  EXPECT_GT(Ink(180, 210, 280, 30, kSmallBox), 0);
}

TEST_F(MenuDrawingTest, ThePreMatchScreenShowsBothTeamsCentredUnderTheirPictures) {
  PutTeam(Team("AAA", "Ax"));
  PutTeam(Team("BBB", "Bravo Team"));
  menu_.LoadResources();
  Draw();
  // The first team goes on the left and the second on the right, as the call with an unlisted
  // first team shows further down.
  menu_.DrawLoadingScreen(frame_, u"Teams\\BBB_TEAM.DAT", u"Teams\\AAA_TEAM.DAT");
  EXPECT_EQ(At(60, 54), kTitle.Ref());
  // The menus have their title at x 18; here it lies further right, so the same spot shows
  // background.
  EXPECT_EQ(At(18, 54), kBackground.Ref());
  // The first pictures are 2 x 2 of red 10.
  EXPECT_EQ(At(66, 125) & 0xFF, 8u);
  EXPECT_EQ(At(375, 126) & 0xFF, 8u);
  // Each name's ink is centred on 170 and 478.
  for (int32_t centre : {170, 478}) {
    // The bounds start crossed over, so the first ink pixel sets both. If no name were drawn,
    // their middle would be 320, far from either centre, and the check would fail.
    int32_t left = 640;
    int32_t right = 0;
    for (int32_t y = 268; y < 298; ++y) {
      for (int32_t x = centre - 150; x < centre + 150; ++x) {
        if (At(x, y) == kBackground.Ref()) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    EXPECT_NEAR((left + right) / 2, centre, 4) << centre;
  }
  // A team that is not listed shows neither picture nor name.
  Draw();
  menu_.DrawLoadingScreen(frame_, u"Teams\\NONE.DAT", u"Teams\\AAA_TEAM.DAT");
  EXPECT_EQ(At(66, 125), kBackground.Ref());
  EXPECT_EQ(Ink(20, 268, 300, 30, kBackground), 0);
}

// The pre-match screen and the match let the titled background go; the menu
// frame after them is the one before.
TEST_F(MenuDrawingTest, TheMenuFrameAfterAMatchIsTheOneBefore) {
  menu_.SetScreen(ScreenId::kMainMenu);
  Draw();
  KitSurface before(&device_);
  before.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
  before.Blit(0, 0, &frame_, nullptr, blit_flag::kNone);
  for (const bool match : {false, true}) {
    // Neither team is listed, so the pre-match screen is drawn without pictures or names. The
    // first pass checks this screen alone, the second adds the leaving and re-entering of the
    // menus around a match.
    menu_.DrawLoadingScreen(frame_, u"Teams\\NONE.DAT", u"Teams\\NONE.DAT");
    if (match) {
      menu_.Deactivate();
      menu_.Activate();
    }
    Draw();
    EXPECT_TRUE(std::equal(frame_.Pixels().begin(), frame_.Pixels().end(), before.Pixels().begin()))
        << match;
  }
}

}  // namespace
