#include "gfx/GraphicsPack.h"
#include "menu/MenuSystem.h"

namespace {

constexpr std::u16string_view kMenuFontCharacters =
    u"* @!?+-=,.:|0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr uint32_t kMenuFontColorKey = 0xFF00FF;

}  // namespace

void MenuSystem::LoadPair(ItemImage& image, std::u16string_view path) {
  std::array<KitSurface*, 2> pair{};
  pack_->LoadImagePair(pair, path);
  image = {pair[0], pair[1]};
}

int32_t MenuSystem::LoadResources() {
  LoadPair(selectionBall_, u"/Data/Menu/select_ball.png");
  LoadPair(smallBox_, u"/Data/Menu/new_continue_tournament.png");
  LoadPair(middleBox_, u"/Data/Menu/msg_box_mid.png");
  LoadPair(largeBox_, u"/Data/Menu/msg_box_large.png");

  // The team, table and championship lists are scanned here, then a saved
  // championship is restored from the settings.

  pack_->BuildGlyphFont(bigFont_, bigHighlightedFont_, u"/Data/Menu/font.png");
  pack_->BuildGlyphFont(smallFont_, smallHighlightedFont_, u"/Data/Menu/font_menu_small.png");
  if (!menuFont_) menuFont_ = std::make_unique<KitFont>(device_);
  menuFont_->CreateFromArchive(surface_option::kNone, pack_->GetArchive(), u"/Data/font_1.png");
  menuFont_->Build(kMenuFontCharacters, kMenuFontColorKey, 0, nullptr);

  pack_->LoadImage(background_, u"/Data/Menu/menu_background.png");
  LoadPair(title_, u"/Data/Menu/title.png");

  // The choosers and labels that show the lists' current entries are
  // refreshed here, then the pictures of the screens' items are loaded.
  return 0;
}
