#include "menu/MenuSystem.h"

int32_t MenuSystem::HitTestItem(int32_t x, int32_t y) const {
  const MenuScreen& screen = Current();
  for (int32_t i = 0; i < screen.Count(); ++i) {
    const ItemFlags flags = screen.flags[static_cast<std::size_t>(i)];
    const ItemRect& r = screen.rects[static_cast<std::size_t>(i)];
    const bool insideRows = r.y <= y && y <= r.y + r.h;
    if ((flags & item_flag::kFocusable) != 0 && r.x <= x && x <= r.x + r.w && insideRows) return i;
    if ((flags & item_flag::kArrow) != 0 && r.x - 6 <= x && x <= r.x && insideRows) return i;
  }
  return -1;
}

int32_t MenuSystem::SelectNextItem() const {
  const MenuScreen& screen = Current();
  const int32_t count = screen.Count();
  int32_t j = selected_;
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

int32_t MenuSystem::OnKeyDown(int32_t /*key*/, const KeyList& /*keys*/) { return 0; }
int32_t MenuSystem::OnKeyUp(int32_t /*key*/, const KeyList& /*keys*/) { return 0; }
int32_t MenuSystem::OnStylusDown(int32_t /*x*/, int32_t /*y*/) { return 0; }
int32_t MenuSystem::OnStylusUp(int32_t /*x*/, int32_t /*y*/) { return 0; }
int32_t MenuSystem::OnStylusMove(int32_t /*x*/, int32_t /*y*/) { return 0; }
void MenuSystem::ActivateItem(int32_t item) {
  if (currentScreen_ == ScreenId::kFailed && item == 1) SetScreen(failureReturnScreen_);
}
char MenuSystem::HitTestKeyboard(int32_t, int32_t, int32_t, int32_t) { return 0; }
void MenuSystem::OnKeyboardTap(int32_t, int32_t) {}
void MenuSystem::DrawScreenItems(KitSurface&, ScreenId) {}
void MenuSystem::UpdateOptionValueTexts(ScreenId) {}
