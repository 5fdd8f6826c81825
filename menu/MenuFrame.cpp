/*
 * Draws one menu frame into the back buffer, from back to front: background and title, the screen
 * and box under a dialog, the current screen's items, then tables and account fields. DrawFrame
 * drives the order, and each later step paints over the earlier ones. The kind bits of the current
 * screen decide which steps apply. The background with its title is kept as one ready surface,
 * dropped on Deactivate and built again by the next frame. Blinking and the key-capture debounce
 * are counted in draw calls, not in time.
 */
#include "gfx/GraphicsPack.h"
#include "menu/MenuSystem.h"
#include "platform/Text.h"

namespace {

// Where the screen under a dialog comes from: the table row itself, jobStartScreen_ or
// failureReturnScreen_.
enum class Base { kFixed, kJobStart, kFailureReturn };
enum class Box { kSmall, kMiddle, kLarge };

// A dialog: the screen drawn under it and its box.
struct Dialog {
  ScreenKind bit;
  Base base;
  // Read only when base is kFixed; in the other rows kMainMenu just fills the place.
  ScreenId fixedBase;
  Box box;
};
constexpr std::array<Dialog, 13> kDialogs{{
    {screen_kind::kBoxOverMainMenu, Base::kFixed, ScreenId::kMainMenu, Box::kSmall},
    {screen_kind::kBoxOverControls, Base::kFixed, ScreenId::kControls, Box::kSmall},
    {screen_kind::kBoxOverChampionshipChoice, Base::kFixed, ScreenId::kSelectChampionship,
     Box::kSmall},
    {screen_kind::kSmallBoxOverJobStart, Base::kJobStart, ScreenId::kMainMenu, Box::kSmall},
    {screen_kind::kLargeBoxOverFailureReturn, Base::kFailureReturn, ScreenId::kMainMenu,
     Box::kLarge},
    {screen_kind::kProgressBoxOverFailureReturn, Base::kFailureReturn, ScreenId::kMainMenu,
     Box::kLarge},
    {screen_kind::kMiddleBoxOverJobStart, Base::kJobStart, ScreenId::kMainMenu, Box::kMiddle},
    {screen_kind::kLargeBoxOverAccount, Base::kFixed, ScreenId::kAccount, Box::kLarge},
    {screen_kind::kMiddleBoxOverFailureReturn, Base::kFailureReturn, ScreenId::kMainMenu,
     Box::kMiddle},
    {screen_kind::kActivateBoxOverFailureReturn, Base::kFailureReturn, ScreenId::kMainMenu,
     Box::kLarge},
    {screen_kind::kRefreshingBoxOverJobStart, Base::kJobStart, ScreenId::kMainMenu, Box::kSmall},
    {screen_kind::kNoNewDataBoxOverJobStart, Base::kJobStart, ScreenId::kMainMenu, Box::kSmall},
    {screen_kind::kNoTrophiesBoxOverMainMenu, Base::kFixed, ScreenId::kMainMenu, Box::kSmall},
}};

// The account fields: at most this wide in the menu's kit font.
constexpr int32_t kFieldWidth = 300;
// The cursor is shown for 4 draws of the account fields, then hidden for 4.
constexpr int32_t kCursorFrames = 4;
constexpr int32_t kFlashFrames = 8;
constexpr int32_t kTitleX = 18;
constexpr int32_t kTitleY = 54;

}  // namespace

KitResult MenuSystem::DrawPicture(KitSurface& target, const ItemImage& image, int32_t x, int32_t y) {
  // A picture that is not loaded draws nothing.
  if (image.colour == nullptr) return 0;
  // Colour and mask go to the blit as a pair; only the colour picture is checked above.
  return target.BlitWithMask(x, y, image.colour, nullptr, image.mask, nullptr, blit_flag::kNone);
}

void MenuSystem::ComposeTitledBackground() {
  // Every titled frame begins with the background and the title blended on
  // it: blended once here, a frame costs one copy. Only a title that lies
  // wholly on the background gives the same pixels as blending it each frame.
  titledBackground_.reset();
  // Cleared before the checks, so a failed attempt is not repeated each frame; DrawFrame then
  // blends the title itself.
  composeTitledBackground_ = 0;
  if (background_ == nullptr || !background_->HasPixels() || title_.mask == nullptr) return;
  const int32_t width = background_->GetWidth();
  const int32_t height = background_->GetHeight();
  // A title mask 100 pixels wide needs a background at least 118 wide, since it starts at x 18.
  if (kTitleX + title_.mask->GetWidth() > width || kTitleY + title_.mask->GetHeight() > height) {
    return;
  }
  titledBackground_ = std::make_unique<KitSurface>(device_);
  titledBackground_->Create(surface_option::kNone, width, height);
  titledBackground_->Blit(0, 0, background_, nullptr, blit_flag::kNone);
  DrawPicture(*titledBackground_, title_, kTitleX, kTitleY);
}

void MenuSystem::LetTitledBackgroundGo() {
  // A rebuild is requested only if a surface existed, so a background that could not be composed
  // is not tried again from here.
  if (titledBackground_ == nullptr) return;
  titledBackground_.reset();
  composeTitledBackground_ = 1;
}

void MenuSystem::Deactivate() {
  active_ = 0;
  LetTitledBackgroundGo();
}

int32_t MenuSystem::DrawFrame(KitSurface& backBuffer) {
  // Counts down once per frame; OnKeyCaptureRelease ignores releases until it reaches 0.
  if (keyCaptureDebounce_ > 0) --keyCaptureDebounce_;
  if (composeTitledBackground_ != 0) ComposeTitledBackground();
  const bool titled = (Current().kind & screen_kind::kNoTitle) == 0;
  if (titled && titledBackground_ != nullptr) {
    backBuffer.Blit(0, 0, titledBackground_.get(), nullptr, blit_flag::kNone);
  } else {
    backBuffer.Blit(0, 0, background_, nullptr, blit_flag::kNone);
    if (titled) DrawPicture(backBuffer, title_, kTitleX, kTitleY);
  }
  // Comes before DrawItems so that the dialog's own texts and buttons land on top of its box.
  DrawDialogBase(backBuffer);
  // Only this result is returned; those of the background, dialog and table steps are not.
  const KitResult result = DrawItems(backBuffer);
  online_->Poll();
  // The poll may have opened another screen.
  DrawTableView(backBuffer, currentScreen_);
  // Current() is read again here, so the fields belong to the screen the poll left open, while the
  // items above are still those of the earlier one.
  if ((Current().kind & screen_kind::kAccountFields) != 0) DrawAccountFields(backBuffer);
  return static_cast<int32_t>(result);
}

void MenuSystem::DrawDialogBase(KitSurface& backBuffer) {
  const ScreenKind kind = Current().kind;
  // The loop does not stop at a match: a kind with two dialog bits gets both bases and boxes, in
  // table order.
  for (const Dialog& dialog : kDialogs) {
    if ((kind & dialog.bit) == 0) continue;
    const ScreenId base = dialog.base == Base::kFixed      ? dialog.fixedBase
                          : dialog.base == Base::kJobStart ? jobStartScreen_
                                                           : failureReturnScreen_;
    // Draws nothing for a screen that is not in the list of base screens; the box still follows.
    DrawScreenItems(backBuffer, base);
    switch (dialog.box) {
      case Box::kSmall:
        DrawPicture(backBuffer, smallBox_, 174, 166);
        break;
      case Box::kMiddle:
        DrawPicture(backBuffer, middleBox_, 147, 143);
        break;
      case Box::kLarge:
        DrawPicture(backBuffer, largeBox_, 97, 103);
        break;
    }
    // The progress text is written before the items draw it.
    if (dialog.bit == screen_kind::kProgressBoxOverFailureReturn) {
      online_->DrawView(backBuffer, currentScreen_);
    }
  }
}

// Draws the current screen's items in index order, so a later item covers an earlier one. The
// result is 0 unless a picture returned something else, in which case the last such value is kept;
// text drawing does not affect it.
KitResult MenuSystem::DrawItems(KitSurface& backBuffer) {
  KitResult result = 0;
  const MenuScreen& screen = Current();
  for (int32_t i = 0; i < screen.Count(); ++i) {
    const auto index = static_cast<std::size_t>(i);
    const std::u16string& text = screen.texts[index];
    const ItemFlags flags = screen.flags[index];
    const ItemRect& rect = screen.rects[index];
    const bool selected = i == selected_;
    const bool small = (flags & item_flag::kSmall) != 0;
    // An empty text marks a picture item; small and flashing flags then have no effect.
    if (text.empty()) {
      const KitResult blit = DrawPicture(
          backBuffer, selected ? screen.highlighted[index] : screen.normal[index], rect.x, rect.y);
      if (blit != 0) result = blit;
    } else if (selected && small) {
      GraphicsPack::DrawText(&backBuffer, rect.x, rect.y, smallHighlightedFont_, text);
    } else if (selected) {
      // The selected item gets the highlighted font only while it is held down; otherwise the ball
      // to its left is the sole mark.
      GraphicsPack::DrawText(&backBuffer, rect.x, rect.y,
                             pressed_ != 0 ? bigHighlightedFont_ : bigFont_, text);
      DrawPicture(backBuffer, selectionBall_, rect.x - 40, rect.y);
    } else if (small) {
      // Selection and the small font are tested before flashing, so a flashing item stands still
      // while selected, and a small one does not flash.
      GraphicsPack::DrawText(&backBuffer, rect.x, rect.y, smallFont_, text);
    } else if ((flags & item_flag::kFlashing) != 0) {
      // One counter serves all flashing items and steps once per item drawn. With one on the
      // screen the phase turns every 8 frames, with two every 4.
      if (++flashCounter_ == kFlashFrames) {
        flashCounter_ = 0;
        flashPhase_ = flashPhase_ != 0 ? 0 : 1;
      }
      if (flashPhase_ == 1) GraphicsPack::DrawText(&backBuffer, rect.x, rect.y, bigFont_, text);
    } else {
      GraphicsPack::DrawText(&backBuffer, rect.x, rect.y, bigFont_, text);
    }
  }
  return result;
}

// Takes the screen as a parameter because it draws the tables both of the current screen and of a
// base screen under a dialog.
void MenuSystem::DrawTableView(KitSurface& backBuffer, ScreenId id) {
  const ScreenKind kind = Screen(id).kind;
  if ((kind & screen_kind::kGroupStandings) != 0) DrawGroupStandings(backBuffer);
  if ((kind & screen_kind::kStatsTable) != 0) DrawStatsTable(backBuffer);
  constexpr ScreenKind kRemoteLists = screen_kind::kTeamDownloadList |
                                      screen_kind::kTableDownloadList |
                                      screen_kind::kChampionshipDownloadList;
  if ((kind & kRemoteLists) != 0) online_->DrawView(backBuffer, id);
}

void MenuSystem::DrawAccountFields(KitSurface& backBuffer) {
  if (++cursorCounter_ == kCursorFrames) {
    cursorCounter_ = 0;
    cursorPhase_ = cursorPhase_ != 0 ? 0 : 1;
  }
  // The picture of the tapped key stays on the keyboard until DeletePressedKey drops it.
  if (pressedKeyColour_) {
    backBuffer.BlitWithMask(pressedKeyX_, pressedKeyY_, pressedKeyColour_.get(), nullptr,
                            pressedKeyMask_.get(), nullptr, blit_flag::kNone);
  }
  // Only these views are shortened below; the edit buffers keep the full text.
  std::u16string_view name = platform::BoundedView(nameEdit_);
  std::u16string_view email = platform::BoundedView(emailEdit_);
  // The field being edited shows its end, the other its start.
  std::u16string_view& edited = editingName_ != 0 ? name : email;
  std::u16string_view& other = editingName_ != 0 ? email : name;
  // Measured once, then one character's width less per character cut.
  for (int32_t width = GraphicsPack::MeasureSmallText(edited); width > kFieldWidth;) {
    width -= GraphicsPack::MeasureSmallText(edited.substr(0, 1));
    edited.remove_prefix(1);
  }
  for (int32_t width = GraphicsPack::MeasureSmallText(other); width > kFieldWidth;) {
    width -= GraphicsPack::MeasureSmallText(other.substr(other.size() - 1));
    other.remove_suffix(1);
  }
  // Room for the longest field and the cursor.
  std::array<char16_t, kAccountFieldLength + 1> nameText{};
  std::array<char16_t, kAccountFieldLength + 1> emailText{};
  // The arrays start zeroed, so the zero after the copied text ends it.
  std::copy(name.begin(), name.end(), nameText.begin());
  std::copy(email.begin(), email.end(), emailText.begin());
  if (cursorPhase_ == 1) {
    if (editingName_ != 0) {
      // The cursor replaces the first zero after the shortened text: with "ABC" it goes to index
      // 3. This is why the arrays have one element more than the longest field.
      nameText[name.size()] = u'|';
    } else {
      emailText[email.size()] = u'|';
    }
  }
  backBuffer.DrawText(205, 137, platform::BoundedView(nameText), menuFont_.get(), 0,
                      blit_flag::kNone);
  backBuffer.DrawText(205, 188, platform::BoundedView(emailText), menuFont_.get(), 0,
                      blit_flag::kNone);
}
