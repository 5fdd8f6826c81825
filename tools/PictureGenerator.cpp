/*
 * Builds the list of pack pictures in memory and turns such a list into the bytes of a pack.
 * GeneratePictures opens the menu faces, has the font sheet, match and menu drawing functions make
 * the images, and collects them with their pack paths; PackPictures encodes each image as PNG and
 * adds it to a tree that is written out at the end. The two share nothing but the vector of
 * Picture, which the caller hands from the first to the second. A nonzero return or an empty
 * vector marks a failed step.
 */
#include "tools/PictureGenerator.h"

#include <algorithm>

#include "tools/FontSheets.h"
#include "tools/MatchPictures.h"
#include "tools/MenuPictures.h"
#include "tools/PackWriter.h"

namespace tools {

int GeneratePictures(std::vector<Picture>& pictures) {
  namespace match = match_pictures;
  namespace menu = menu_pictures;
  menu::Faces faces;
  // The faces open before the list is cleared, so a failure here leaves the caller's vector
  // untouched. A later return of 1 leaves it holding the pictures made so far, unsorted.
  if (faces.Open() != 0) return 1;
  pictures.clear();
  // Every picture of the pack is read at every start, so each is written
  // with its pixels in stored blocks, which read back at copying speed where
  // inflating took most of the start's load; nor does the pack deflate them
  // again (that would cost an inflate and a buffer of the picture's size).
  auto add = [&pictures](const char* path, image_codec::RgbaImage image) {
    pictures.push_back({path, std::move(image), false});
  };

  image_codec::RgbaImage sheet;
  // The sheet is moved into the list after each drawing and then used again, so every drawing
  // function that takes it must fill it completely anew.
  for (int number = 1; number <= 3; ++number) {
    if (DrawKitFontSheet(number, sheet) != 0) return 1;
    add(number == 1 ? "/Data/font_1.png" : number == 2 ? "/Data/font_2.png" : "/Data/font_3.png",
        std::move(sheet));
  }
  if (DrawMenuFontSheet(MenuFont::kBig, sheet) != 0) return 1;
  add("/Data/Menu/font.png", std::move(sheet));
  if (DrawMenuFontSheet(MenuFont::kSmall, sheet) != 0) return 1;
  add("/Data/Menu/font_menu_small.png", std::move(sheet));

  add("/Data/PL_ALPHA.png", match::FigureMasks());
  add("/Data/ball.png", match::Ball());
  add("/Data/branka.png", match::Goal());
  add("/Data/branka_shadow.png", match::GoalShadow());
  add("/Data/lines_shadow.png", match::LinesShadow());
  image_codec::RgbaImage loading;
  if (match::Loading(loading) != 0) return 1;
  add("/Data/loading.png", std::move(loading));
  add("/Data/players_shadow.png", match::FigureShadowMasks());
  add("/Data/players_shadow_bl.png", match::ShadowColour());
  add("/Data/scoreboard_top.png", match::Scoreboard());
  add("/Data/stadion_bottom.png", match::StadiumBottom());
  add("/Data/stadion_leftside.png", match::StadiumSide(true));
  add("/Data/stadion_rightside.png", match::StadiumSide(false));
  add("/Data/uchyt_tycky_bottom.png", match::HandleBottom());
  add("/Data/uchyt_tycky_top.png", match::HandleTop());

  add("/Data/Menu/acc_activated.png", menu::AccountActivated(faces));
  add("/Data/Menu/account_inputfield.png", menu::AccountField());
  add("/Data/Menu/blank_flagsmall.png", menu::BlankFlag());
  add("/Data/Menu/board_dot_black.png", menu::Dot(false));
  add("/Data/Menu/board_dot_green.png", menu::Dot(true));
  add("/Data/Menu/board_sipka.png", menu::ListArrow(false));
  add("/Data/Menu/board_sipka_up.png", menu::ListArrow(true));
  add("/Data/Menu/board_tables.png", menu::ListBoard());
  add("/Data/Menu/enter_valid_email.png", menu::EmailHint(faces));
  add("/Data/Menu/final_tournament_table.png", menu::Bracket(faces));
  add("/Data/Menu/group_tournament_table.png", menu::GroupTable());
  add("/Data/Menu/keyboard_off.png", menu::Keyboard(faces, false));
  add("/Data/Menu/keyboard_on.png", menu::Keyboard(faces, true));
  add("/Data/Menu/lost_state.png", menu::LostState(faces));
  add("/Data/Menu/menu_background.png", menu::Background());
  add("/Data/Menu/msg_box_large.png", menu::LargeBox());
  add("/Data/Menu/msg_box_mid.png", menu::MiddleBox());
  add("/Data/Menu/new_continue_tournament.png", menu::SmallBox());
  add("/Data/Menu/options_connected.png", menu::OptionsConnected(faces));
  add("/Data/Menu/select_ball.png", menu::SelectionBall());
  add("/Data/Menu/select_center.png", menu::ValueBox(193, 37));
  add("/Data/Menu/select_center_options.png", menu::ValueBox(148, 38));
  add("/Data/Menu/select_left.png", menu::ValueBoxEnd());
  add("/Data/Menu/title.png", menu::Title(faces));

  // Paths compare byte by byte, which puts capitals before small letters: /Data/Menu/title.png and
  // /Data/PL_ALPHA.png both come before /Data/ball.png.
  std::sort(pictures.begin(), pictures.end(),
            [](const Picture& a, const Picture& b) { return a.path < b.path; });
  return 0;
}

std::vector<uint8_t> PackPictures(const std::vector<Picture>& pictures) {
  PackNode root = MakeRoot();
  for (const Picture& picture : pictures) {
    const std::vector<uint8_t> png =
        image_codec::EncodePng(picture.image, image_codec::PngDeflate::kStored);
    // One image that fails to encode, or one path that the tree refuses, drops the whole pack, so
    // the caller never gets a pack with pictures left out.
    if (png.empty() || !AddFile(root, picture.path, png, picture.compress)) return {};
  }
  SortByName(root);
  return WritePack(root);
}

}  // namespace tools
