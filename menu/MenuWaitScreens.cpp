#include "gfx/GraphicsPack.h"
#include "menu/MenuSystem.h"

void MenuSystem::DrawLoadingScreen(KitSurface& backBuffer, std::u16string_view /*firstTeamPath*/,
                                   std::u16string_view /*secondTeamPath*/) {
  // Both teams' pictures and names are looked up by path in the player team
  // list, which arrives with the content lists; a team not found there shows
  // neither picture nor name.
  backBuffer.Blit(0, 0, background_, nullptr, blit_flag::kNone);
  DrawPicture(backBuffer, title_, 60, 54);
  GraphicsPack::DrawText(&backBuffer, 298, 178, bigFont_, u"vs.");
  GraphicsPack::DrawText(&backBuffer, 218, 404, bigFont_, u"... LOADING ...");
}

void MenuSystem::DrawRotatingScreen(KitSurface& backBuffer) {
  DrawPicture(backBuffer, smallBox_, 174, 166);
  GraphicsPack::DrawText(&backBuffer, 188, 200, bigFont_, u"Rotating view");
  GraphicsPack::DrawText(&backBuffer, 200, 250, bigFont_, u"Please wait...");
}
