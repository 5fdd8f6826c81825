/*
 * Draws two wait screens into the caller's back buffer. The loading screen looks up both teams by
 * path, fills the buffer with the background and puts pictures and names on top, then ends by
 * letting that background go, so its drawing must come before that call. The rotating screen only
 * lays a box and two lines of text over whatever the buffer already holds.
 */
#include "gfx/GraphicsPack.h"
#include "menu/MenuSystem.h"

void MenuSystem::DrawLoadingScreen(KitSurface& backBuffer, std::u16string_view firstTeamPath,
                                   std::u16string_view secondTeamPath) {
  // A team not in the player team list shows neither picture nor name.
  struct Team {
    ImagePair picture{};
    std::u16string_view name;
  };
  std::array<Team, 2> teams{};
  playerTeams_->FindImage1AndName(firstTeamPath, teams[0].picture, teams[0].name);
  playerTeams_->FindImage1AndName(secondTeamPath, teams[1].picture, teams[1].name);

  backBuffer.Blit(0, 0, background_, nullptr, blit_flag::kNone);
  DrawPicture(backBuffer, title_, 60, 54);
  constexpr std::array<int32_t, 2> kPictureX{66, 374};
  constexpr std::array<int32_t, 2> kNameCentre{170, 478};
  for (std::size_t side = 0; side < teams.size(); ++side) {
    DrawPicture(backBuffer, {teams[side].picture[0], teams[side].picture[1]}, kPictureX[side], 125);
  }
  for (std::size_t side = 0; side < teams.size(); ++side) {
    // The text is placed by its left edge, so half its measured width is taken off the centre: a
    // 100 wide name on side 0 starts at 170 - 50 = 120.
    const int32_t width = GraphicsPack::MeasureText(bigFont_, teams[side].name);
    GraphicsPack::DrawText(&backBuffer, kNameCentre[side] - width / 2, 268, bigFont_,
                           teams[side].name);
  }
  GraphicsPack::DrawText(&backBuffer, 298, 178, bigFont_, u"vs.");
  GraphicsPack::DrawText(&backBuffer, 218, 404, bigFont_, u"... LOADING ...");
  // A match start follows this screen; it needs the room more.
  LetTitledBackgroundGo();
}

void MenuSystem::DrawRotatingScreen(KitSurface& backBuffer) {
  DrawPicture(backBuffer, smallBox_, 174, 166);
  GraphicsPack::DrawText(&backBuffer, 188, 200, bigFont_, u"Rotating view");
  GraphicsPack::DrawText(&backBuffer, 200, 250, bigFont_, u"Please wait...");
}
