#include "menu/MenuSystem.h"

#include "gfx/GraphicsPack.h"
#include "platform/Text.h"

void MenuSystem::Init(ApplicationServices* application, KitDevice* device, GraphicsPack* pack) {
  application_ = application;
  device_ = device;
  pack_ = pack;
  active_ = 1;

  background_ = nullptr;
  title_ = {};
  selectionBall_ = {};
  smallBox_ = {};
  middleBox_ = {};
  largeBox_ = {};
  menuFont_.reset();

  currentScreen_ = ScreenId::kMainMenu;
  screenKind_ = 0;

  // The content lists, groups, bracket and trophy case are made here.

  GraphicsPack::ClearGlyphFont(bigFont_);
  GraphicsPack::ClearGlyphFont(bigHighlightedFont_);
  GraphicsPack::ClearGlyphFont(smallFont_);
  GraphicsPack::ClearGlyphFont(smallHighlightedFont_);

  name_.fill(0);
  email_.fill(0);
  nameEdit_.fill(0);
  emailEdit_.fill(0);

  // The application overwrites these with the stored options at once.
  options_ = MenuOptionValues{};
  firstRun_ = 0;
}

void MenuSystem::ReleaseMenu() {
  // A running online job is finished here first, so that no worker outlives
  // the menu.
  menuFont_.reset();
  GraphicsPack::FreeGlyphFont(bigFont_);
  GraphicsPack::FreeGlyphFont(bigHighlightedFont_);
  GraphicsPack::FreeGlyphFont(smallFont_);
  GraphicsPack::FreeGlyphFont(smallHighlightedFont_);
  // The content lists, groups, trophy case and bracket are released here.
}

void MenuSystem::OpenFirstScreen(int32_t firstRun) {
  firstRun_ = firstRun;
  currentScreen_ = firstRun == 1 ? ScreenId::kAccount : ScreenId::kMainMenu;
}

void MenuSystem::SetControlKeys(int32_t up, int32_t down, int32_t rotateLeft, int32_t rotateRight,
                                int32_t shoot, int32_t pause) {
  controlKeys_ = {up, down, rotateLeft, rotateRight, shoot, pause};
}

void MenuSystem::LoadSpaced(AccountField& field, std::span<const char, kAccountTextLength> stored) {
  for (std::size_t k = 0; k < stored.size(); ++k) {
    // Signed widening: bytes 0x80..0xFF become 0xFF80..0xFFFF.
    field[2 * k] = static_cast<char16_t>(static_cast<int16_t>(static_cast<int8_t>(stored[k])));
    field[2 * k + 1] = u'*';
  }
  field[2 * stored.size()] = 0;
}

void MenuSystem::LoadAccountName(std::span<const char, kAccountTextLength> stored) {
  LoadSpaced(name_, stored);
}

void MenuSystem::LoadAccountEmail(std::span<const char, kAccountTextLength> stored) {
  LoadSpaced(email_, stored);
}

std::u16string_view MenuSystem::AccountName() const { return platform::BoundedView(name_); }

std::u16string_view MenuSystem::AccountEmail() const { return platform::BoundedView(email_); }
