/*
 * Turns taps on the on-screen keyboard into edits of the account name and e-mail. OnKeyboardTap
 * asks HitTestKeyboard for the key under the point, then changes the edit copy that editingName_
 * selects. Text is held in spaced form, so each edit adds or removes two wide characters. Taps
 * leave the committed fields alone until enter on the e-mail calls CommitAccountFields, which also
 * hands both texts to the application.
 */
#include "menu/ApplicationServices.h"
#include "menu/MenuSystem.h"
#include "platform/Text.h"

namespace {

// A key of the on-screen keyboard, relative to the keyboard's origin. '!' is
// backspace and '*' enter; neither is ever stored.
struct KeyboardKey {
  char character;
  int32_t x;
  int32_t y;
  int32_t w;
};
constexpr int32_t kKeySize = 40;

constexpr std::array<KeyboardKey, 44> kKeyboardKeyRects{{
    {'1', 1, 1, 40},    {'2', 43, 1, 40},   {'3', 85, 1, 40},   {'4', 127, 1, 40},
    {'5', 169, 1, 40},  {'6', 211, 1, 40},  {'7', 253, 1, 40},  {'8', 295, 1, 40},
    {'9', 337, 1, 40},  {'0', 379, 1, 40},  {'!', 421, 1, 72},  {'Q', 17, 44, 40},
    {'W', 59, 44, 40},  {'E', 101, 44, 40}, {'R', 143, 44, 40}, {'T', 185, 44, 40},
    {'Y', 227, 44, 40}, {'U', 269, 44, 40}, {'I', 311, 44, 40}, {'O', 353, 44, 40},
    {'P', 395, 44, 40}, {'_', 437, 44, 40}, {'-', 479, 44, 40}, {'A', 28, 87, 40},
    {'S', 70, 87, 40},  {'D', 112, 87, 40}, {'F', 154, 87, 40}, {'G', 196, 87, 40},
    {'H', 238, 87, 40}, {'J', 280, 87, 40}, {'K', 322, 87, 40}, {'L', 364, 87, 40},
    {'*', 406, 87, 72}, {'Z', 39, 130, 40}, {'X', 81, 130, 40}, {'C', 123, 130, 40},
    {'V', 165, 130, 40}, {'B', 207, 130, 40}, {'N', 249, 130, 40}, {'M', 291, 130, 40},
    {',', 333, 130, 40}, {'.', 375, 130, 40}, {'@', 417, 130, 40}, {' ', 90, 173, 290},
}};

constexpr char kBackspace = '!';
constexpr char kEnter = '*';
// Wide characters of a full field: 64 characters, each with its spacer.
constexpr std::size_t kFieldCapacity = 2 * kAccountTextLength;

}  // namespace

char MenuSystem::HitTestKeyboard(int32_t x, int32_t y, int32_t originX, int32_t originY) {
  const KeyboardKey* hit = nullptr;
  for (const KeyboardKey& key : kKeyboardKeyRects) {
    const int32_t left = originX + key.x;
    const int32_t top = originY + key.y;
    // Both edges count, so a key 40 wide answers to 41 columns: '1' takes 1 to 41 and '2' starts
    // at 43, which keeps neighbours from overlapping.
    if (left <= x && x <= left + key.w && top <= y && y <= top + kKeySize) {
      hit = &key;
      pressedKeyX_ = left;
      pressedKeyY_ = top;
      break;
    }
  }
  DeletePressedKey();
  if (hit == nullptr) return 0;

  // The pressed key is cut out of the lit keyboard.
  const ItemImage& lit = Current().highlighted[account_item::kKeyboard];
  // The rectangle is relative to the keyboard's picture, while pressedKeyX_ and pressedKeyY_
  // include the origin. 'Q' gives 17, 44, 57, 84.
  const KitRect rect{hit->x, hit->y, hit->x + hit->w, hit->y + kKeySize};
  auto colour = std::make_unique<KitSurface>(device_);
  auto mask = std::make_unique<KitSurface>(device_);
  const bool made = colour->Create(surface_option::kNone, hit->w, kKeySize) == 0 &&
                    mask->Create(surface_option::kAlphaMask, hit->w, kKeySize) == 0 &&
                    colour->Blit(0, 0, lit.colour, &rect, blit_flag::kNone) == 0 &&
                    mask->Blit(0, 0, lit.mask, &rect, blit_flag::kNone) == 0;
  // If a step failed, both new surfaces are freed on return and the key still counts as tapped.
  if (made) {
    pressedKeyColour_ = std::move(colour);
    pressedKeyMask_ = std::move(mask);
  }
  return hit->character;
}

void MenuSystem::OnKeyboardTap(int32_t x, int32_t y) {
  const ItemRect& origin = Current().rects[account_item::kKeyboard];
  const char key = HitTestKeyboard(x, y, origin.x, origin.y);
  if (key == 0) return;
  if (application_ != nullptr) application_->PlayClickSound();
  AccountField& field = editingName_ != 0 ? nameEdit_ : emailEdit_;
  const std::size_t length = platform::BoundedView(field).size();
  if (key == kBackspace) {
    // "A*B*" has length 4; clearing positions 3 and 2 leaves "A*". An empty field stays as it is.
    if (length > 1) {
      field[length - 1] = 0;
      field[length - 2] = 0;
    }
  } else if (key == kEnter && editingName_ != 0) {
    // Enter on the name moves on to the e-mail and commits nothing yet.
    editingName_ = 0;
  } else if (key == kEnter) {
    DeletePressedKey();
    CommitAccountFields();
    sendArmed_ = 1;
  } else if (length + 1 < kFieldCapacity) {
    // The last pair goes in at length 126, so position 128 stays the terminator. At length 128 the
    // key is dropped, although its click was played.
    field[length] = static_cast<char16_t>(key);
    field[length + 1] = u'*';
  }
}

void MenuSystem::CommitAccountFields() {
  name_ = nameEdit_;
  email_ = emailEdit_;
  if (application_ != nullptr) {
    application_->SetAccountName(name_);
    application_->SetAccountEmail(email_);
  }
}
