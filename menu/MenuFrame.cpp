#include "menu/MenuSystem.h"

KitResult MenuSystem::DrawPicture(KitSurface& target, const ItemImage& image, int32_t x, int32_t y) {
  return target.BlitWithMask(x, y, image.colour, nullptr, image.mask, nullptr, blit_flag::kNone);
}

int32_t MenuSystem::DrawFrame(KitSurface& backBuffer) {
  if (keyCaptureDebounce_ > 0) --keyCaptureDebounce_;
  backBuffer.Blit(0, 0, background_, nullptr, blit_flag::kNone);
  if ((Current().kind & screen_kind::kNoTitle) == 0) DrawPicture(backBuffer, title_, 18, 54);
  // The dialog's base screen and box, the current screen's items, the online
  // poll, the screen's table view and the account fields follow here.
  return 0;
}
