// The trophy room: the trophies won, one at a time, loaded from the trophy
// file each time the room opens.
#include "gfx/GraphicsPack.h"
#include "menu/MenuSystem.h"

namespace {

constexpr std::u16string_view kTrophyFile = u"trophies.dat";

}  // namespace

void MenuSystem::OpenTrophyRoom() {
  int32_t found = 0;
  // The count comes back through the second argument. With none found the room is never shown and
  // no current trophy is asked for.
  trophies_->Load(kTrophyFile, found);
  if (found == 0) {
    SetScreen(ScreenId::kNoTrophies);
    return;
  }
  // Picture and name are put into the screen's items before the screen is switched to.
  ShowCurrentTrophy();
  SetScreen(ScreenId::kTrophyRoom);
}

void MenuSystem::ActivateTrophyRoom(int32_t item) {
  // Silent, all of them.
  if (currentScreen_ == ScreenId::kNoTrophies) {
    if (item == message_item::kOk) SetScreen(ScreenId::kMainMenu);
    return;
  }
  if (item == trophy_room_item::kPrevious) {
    trophies_->Previous();
    ShowCurrentTrophy();
  } else if (item == trophy_room_item::kNext) {
    trophies_->Next();
    ShowCurrentTrophy();
  } else if (item == trophy_room_item::kExit) {
    SetScreen(ScreenId::kMainMenu);
  }
}

void MenuSystem::ShowCurrentTrophy() {
  const ImagePair picture = trophies_->CurrentImage();
  ScreenCopy(ScreenId::kTrophyRoom).normal[trophy_room_item::kTrophyPicture] = {picture[0], picture[1]};
  const uint32_t width = picture[0] != nullptr ? static_cast<uint32_t>(picture[0]->GetWidth()) : 0;
  // Centres the picture on x 320: a width of 101 gives 270, a missing picture 320. For a width
  // over 640 the unsigned difference wraps and the cast makes it negative again, so 700 gives -30.
  SetItemX(ScreenId::kTrophyRoom, trophy_room_item::kTrophyPicture, static_cast<int32_t>(320u - width / 2));
  SetItemText(ScreenId::kTrophyRoom, trophy_room_item::kTrophyName, trophies_->CurrentName());
  CentreOnScreen(ScreenId::kTrophyRoom, trophy_room_item::kTrophyName);
}
