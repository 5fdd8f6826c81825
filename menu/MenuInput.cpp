/*
 * Turns keys and stylus taps into selection, activation and screen changes. A press only marks an
 * item through selected_ and pressed_; the release activates it. Key releases are offered to the
 * key capture, the remote lists and the statistics list before ordinary navigation sees them.
 * Stylus points go through HitTestItem, with the account screen's keyboard handled apart because
 * its keys are not items. The six capture screens store each key on press and move on when that
 * same key is released.
 */
#include "menu/ApplicationServices.h"
#include "menu/MenuSystem.h"

namespace {

// The capture screens must stay consecutive in ScreenId, from UP to PAUSE: the range test, the
// prompt index and the step to the next prompt rely on it.
bool IsKeyCapture(ScreenId id) { return id >= ScreenId::kCaptureUp && id <= ScreenId::kCapturePause; }

bool IsRemoteList(ScreenId id) {
  return id >= ScreenId::kTeamDownloads && id <= ScreenId::kChampionshipDownloads;
}

// Both edges count: x 100 with width 50 accepts 100 to 150.
bool Inside(const ItemRect& r, int32_t x, int32_t y) {
  return r.x <= x && x <= r.x + r.w && r.y <= y && y <= r.y + r.h;
}

// The key-capture prompt of a screen: 0 UP .. 5 PAUSE.
std::size_t CapturePrompt(ScreenId id) {
  return static_cast<std::size_t>(id) - static_cast<std::size_t>(ScreenId::kCaptureUp);
}

// The corner that leads from the main menu to help and from help into the
// championship.
bool InCorner(int32_t x, int32_t y) { return x > 580 && y < 60; }

}  // namespace

// Returns the first matching item in index order, so where items overlap the lower index wins; -1
// means none.
int32_t MenuSystem::HitTestItem(int32_t x, int32_t y) const {
  const MenuScreen& screen = Current();
  for (int32_t i = 0; i < screen.Count(); ++i) {
    const ItemFlags flags = screen.flags[static_cast<std::size_t>(i)];
    const ItemRect& r = screen.rects[static_cast<std::size_t>(i)];
    const bool insideRows = r.y <= y && y <= r.y + r.h;
    if ((flags & item_flag::kFocusable) != 0 && r.x <= x && x <= r.x + r.w && insideRows) return i;
    // An arrow item also reacts in the strip up to 6 pixels left of its rectangle: at x 100, from
    // 94 to 100.
    if ((flags & item_flag::kArrow) != 0 && r.x - 6 <= x && x <= r.x && insideRows) return i;
  }
  return -1;
}

int32_t MenuSystem::SelectNextItem() const {
  const MenuScreen& screen = Current();
  const int32_t count = screen.Count();
  int32_t j = selected_;
  // At most one full round, so a screen without focusable items cannot loop forever. With 5 items,
  // 3 selected and 4 not focusable, the walk goes 4, 0 and stops at 0 if that is focusable.
  for (int32_t step = 0; step < count; ++step) {
    j = j + 1 >= count ? 0 : j + 1;
    if ((screen.flags[static_cast<std::size_t>(j)] & item_flag::kFocusable) != 0) break;
  }
  return j;
}

int32_t MenuSystem::SelectPreviousItem() const {
  const MenuScreen& screen = Current();
  const int32_t count = screen.Count();
  int32_t j = selected_;
  for (int32_t step = 0; step < count; ++step) {
    j = j - 1 < 0 ? count - 1 : j - 1;
    if ((screen.flags[static_cast<std::size_t>(j)] & item_flag::kFocusable) != 0) break;
  }
  return j;
}

int32_t MenuSystem::OnKeyDown(int32_t key, const KeyList& keys) {
  if (IsKeyCapture(currentScreen_)) {
    // Taken whatever the key, also during the debounce.
    capturedKeys_[CapturePrompt(currentScreen_)] = key;
  } else if (key == keys.start) {
    pressed_ = 1;
  }
  return 0;
}

void MenuSystem::OnKeyCaptureRelease(int32_t key) {
  const std::size_t prompt = CapturePrompt(currentScreen_);
  // Only the key pressed last counts: after pressing A, then B, releasing A does nothing and
  // releasing B confirms the prompt.
  if (keyCaptureDebounce_ != 0 || key != capturedKeys_[prompt]) return;
  if (currentScreen_ != ScreenId::kCapturePause) {
    SetScreen(static_cast<ScreenId>(static_cast<int32_t>(currentScreen_) + 1));
    keyCaptureDebounce_ = kCaptureDebounceFrames;
    return;
  }
  // The new keys take effect together after the last prompt; until then controlKeys_ is left as it
  // was.
  controlKeys_ = capturedKeys_;
  if (application_ != nullptr) {
    application_->SetControlKeys(capturedKeys_[0], capturedKeys_[1], capturedKeys_[2],
                                 capturedKeys_[3], capturedKeys_[4], capturedKeys_[5]);
  }
  SetScreen(ScreenId::kControls);
}

void MenuSystem::NavigateOrActivate(int32_t key, const KeyList& keys) {
  // On the account screen the keys pass over the keyboard.
  const bool account = currentScreen_ == ScreenId::kAccount;
  if (key == keys.down) {
    // Decided before the move, because selected_ changes in the next step; the second step then
    // passes the keyboard.
    const bool skip = account && selected_ == account_item::kEmailField;
    selected_ = SelectNextItem();
    if (skip) selected_ = SelectNextItem();
  } else if (key == keys.up) {
    const bool skip = account && selected_ == account_item::kBack;
    selected_ = SelectPreviousItem();
    if (skip) selected_ = SelectPreviousItem();
  } else if (key == keys.start) {
    // Cleared before activation, which may switch to another screen.
    pressed_ = 0;
    ActivateItem(selected_);
  }
}

int32_t MenuSystem::OnKeyUp(int32_t key, const KeyList& keys) {
  if (IsKeyCapture(currentScreen_)) {
    // Keys never navigate here; BACK is for the stylus.
    OnKeyCaptureRelease(key);
    return 0;
  }
  if (IsRemoteList(currentScreen_)) {
    // True means the list used the key, so it must not move the selection as well.
    if (online_->ListKey(currentScreen_, key, keys)) return 0;
    // The action key does nothing while the list is selected.
    if (key == keys.start && selected_ == list_screen_item::kList) return 0;
  }
  if (currentScreen_ == ScreenId::kStats && StatsListKey(key, keys)) return 0;
  NavigateOrActivate(key, keys);
  return 0;
}

int32_t MenuSystem::OnStylusDown(int32_t x, int32_t y) {
  const int32_t i = HitTestItem(x, y);
  if (i == -1) return 0;
  pressed_ = 1;
  selected_ = i;
  if (currentScreen_ == ScreenId::kAccount && i == account_item::kKeyboard) {
    // BACK and SEND are checked first, since the hit test can report the keyboard for a point on
    // them.
    const int32_t button = AccountButtonAt(x, y);
    if (button != -1) {
      selected_ = button;
    } else {
      // Reset before the tap, so a nonzero value afterwards comes from this tap.
      sendArmed_ = 0;
      OnKeyboardTap(x, y);
      if (sendArmed_ != 0) {
        selected_ = account_item::kSend;
      } else {
        // An ordinary key leaves no item selected, so none is drawn highlighted.
        selected_ = -1;
        pressed_ = 0;
      }
    }
  }
  return 0;
}

int32_t MenuSystem::OnStylusMove(int32_t x, int32_t y) {
  // Sliding off an item ends its pressed look but keeps it selected.
  pressed_ = 0;
  const int32_t i = HitTestItem(x, y);
  if (i == -1) return 0;
  pressed_ = 1;
  selected_ = i;
  if (currentScreen_ == ScreenId::kAccount && i == account_item::kKeyboard) {
    const int32_t button = AccountButtonAt(x, y);
    if (button != -1) {
      // Sliding from a key onto a button removes the key's picture; moving over keys types
      // nothing.
      DeletePressedKey();
      selected_ = button;
      return 0;
    }
    selected_ = sendArmed_ != 0 ? account_item::kSend : -1;
    pressed_ = 0;
  }
  return 0;
}

int32_t MenuSystem::OnStylusUp(int32_t x, int32_t y) {
  int32_t i = HitTestItem(x, y);
  pressed_ = 0;
  if (i != -1) {
    selected_ = i;
    if (currentScreen_ == ScreenId::kAccount && i == account_item::kKeyboard) {
      // A key's release activates nothing.
      i = AccountButtonAt(x, y);
      selected_ = i != -1 ? i : (sendArmed_ != 0 ? account_item::kSend : -1);
      DeletePressedKey();
    }
    if (currentScreen_ == ScreenId::kStats && i == list_screen_item::kList) StatsListTap(y);
    if (IsRemoteList(currentScreen_) && i == list_screen_item::kList) {
      online_->ListTap(currentScreen_, x, y);
      // The list has handled the tap itself, so ActivateItem gets -1 instead of the list item.
      i = -1;
    }
    ActivateItem(i);
  }
  // Runs even when no item was hit, and sees the screen that the activation left open.
  CornerTap(x, y);
  return 0;
}

void MenuSystem::CornerTap(int32_t x, int32_t y) {
  if (!InCorner(x, y)) return;
  if (currentScreen_ == ScreenId::kMainMenu) {
    // One tap makes one step: the else keeps it from going through help straight into the
    // championship.
    SetScreen(ScreenId::kHelpPage1);
  } else if (currentScreen_ == ScreenId::kHelpPage1) {
    if (application_ != nullptr) application_->PlayClickSound();
    OpenChampionship(true);
  }
}

int32_t MenuSystem::AccountButtonAt(int32_t x, int32_t y) const {
  const MenuScreen& screen = Current();
  for (int32_t button : {account_item::kBack, account_item::kSend}) {
    if (Inside(screen.rects[static_cast<std::size_t>(button)], x, y)) return button;
  }
  return -1;
}

void MenuSystem::DeletePressedKey() {
  pressedKeyColour_.reset();
  pressedKeyMask_.reset();
}
