#pragma once
// The menus: the current screen, the menu fonts and pictures, the option
// values and account fields that the option screens show, and the wait
// screens drawn while a slow step is held back.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "gfx/GlyphFont.h"
#include "settings/SettingsLayout.h"
#include "kit/KitDevice.h"
#include "kit/KitFont.h"
#include "kit/KitSurface.h"

class ApplicationServices;
class GraphicsPack;

enum class ScreenId : int32_t {
  kMainMenu = 1,
  kAccount = 12,
};

// A picture of the graphics cache with its grey alpha mask; both null when
// not loaded.
struct ItemImage {
  KitSurface* colour = nullptr;
  KitSurface* mask = nullptr;
};

// What the option screens show and step; the Settings hold the stored values.
struct MenuOptionValues {
  int32_t rotationInverted = 0;  // 0 straight, 1 inverted
  int32_t orientation = 0;       // 0 left, 1 right
  int32_t rotateStep = 0;        // 0..15
  int32_t moveSensitivity = 0;   // 0..15
  int32_t difficulty = 2;        // 0..2
  int32_t matchTime = 1;         // 0..2
  int32_t musicVolume = 0;       // 0..5
  int32_t soundVolume = 3;       // 0..5
};

class MenuSystem {
 public:
  // An account field in spaced form (each character followed by '*') and
  // its terminator.
  static constexpr std::size_t kAccountFieldLength = 2 * kAccountTextLength + 1;
  using AccountField = std::array<char16_t, kAccountFieldLength>;

  void Init(ApplicationServices* application, KitDevice* device, GraphicsPack* pack);
  // Frees the fonts the menu made; the cached pictures stay the pack's.
  void ReleaseMenu();

  // While inactive the match runs and the menus are neither drawn nor fed input.
  bool IsActive() const { return active_ != 0; }
  void Activate() { active_ = 1; }
  void Deactivate() { active_ = 0; }

  // firstRun 1 (no settings file existed) opens the account screen, else the
  // main menu.
  void OpenFirstScreen(int32_t firstRun);

  // The stored options, each kept as given.
  void SetControlKeys(int32_t up, int32_t down, int32_t rotateLeft, int32_t rotateRight,
                      int32_t shoot, int32_t pause);
  void SetRotationInverted(int32_t value) { options_.rotationInverted = value; }
  void SetOrientation(int32_t value) { options_.orientation = value; }
  void SetRotateStep(int32_t value) { options_.rotateStep = value; }
  void SetMoveSensitivity(int32_t value) { options_.moveSensitivity = value; }
  void SetDifficulty(int32_t value) { options_.difficulty = value; }
  void SetMatchTime(int32_t value) { options_.matchTime = value; }
  void SetMusicVolume(int32_t value) { options_.musicVolume = value; }
  void SetSoundVolume(int32_t value) { options_.soundVolume = value; }

  // The 64 stored bytes of the account name (e-mail) into NAME (E-MAIL) in
  // spaced form, each byte widened as a signed value; a zero byte ends the text.
  void LoadAccountName(std::span<const char, kAccountTextLength> stored);
  void LoadAccountEmail(std::span<const char, kAccountTextLength> stored);

  // Takes every picture and font again after the graphics cache was emptied.
  // 0 on success.
  int32_t LoadResources();
  // One whole menu frame. 0, or the last failure of a picture blit.
  int32_t DrawFrame(KitSurface& backBuffer);
  // The pre-match screen with both teams of the next match.
  void DrawLoadingScreen(KitSurface& backBuffer, std::u16string_view firstTeamPath,
                         std::u16string_view secondTeamPath);
  // The notice over the menu frame before the display turns.
  void DrawRotatingScreen(KitSurface& backBuffer);

  ScreenId CurrentScreen() const { return currentScreen_; }
  int32_t FirstRun() const { return firstRun_; }
  const MenuOptionValues& OptionValues() const { return options_; }
  const std::array<int32_t, 6>& ControlKeyCodes() const { return controlKeys_; }
  std::u16string_view AccountName() const;
  std::u16string_view AccountEmail() const;

 private:
  // ScreenKind bit of the trophy-won screen, which has no title strip.
  static constexpr uint32_t kKindNoTitle = 0x40;

  void LoadPair(ItemImage& image, std::u16string_view path);
  static KitResult DrawPicture(KitSurface& target, const ItemImage& image, int32_t x, int32_t y);
  static void LoadSpaced(AccountField& field, std::span<const char, kAccountTextLength> stored);

  int32_t active_ = 0;
  ApplicationServices* application_ = nullptr;
  KitDevice* device_ = nullptr;
  GraphicsPack* pack_ = nullptr;
  GlyphFont bigFont_;
  GlyphFont bigHighlightedFont_;
  GlyphFont smallFont_;
  GlyphFont smallHighlightedFont_;
  std::unique_ptr<KitFont> menuFont_;  // draws the account fields
  ScreenId currentScreen_ = ScreenId::kMainMenu;
  uint32_t screenKind_ = 0;
  MenuOptionValues options_;
  int32_t keyCaptureDebounce_ = 0;
  std::array<int32_t, 6> controlKeys_{};  // up, down, rotate left, rotate right, shoot, pause
  ItemImage selectionBall_;
  ItemImage smallBox_;
  ItemImage middleBox_;
  ItemImage largeBox_;
  KitSurface* background_ = nullptr;
  ItemImage title_;
  AccountField name_{};
  AccountField email_{};
  AccountField nameEdit_{};
  AccountField emailEdit_{};
  // Of the online client's state: no settings file existed at start-up.
  int32_t firstRun_ = 0;
};
