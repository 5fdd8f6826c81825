/*
 * Switches the menus to another screen: SetScreen stores the id, takes the screen's default
 * selection and resets the state that this screen needs. The championship set-up and then, for
 * online screens, the online part are told last, when the selection and texts are ready. Init must
 * have set online_ and the screen copies before.
 */
#include "menu/MenuSystem.h"

namespace {

bool IsOnlineScreen(ScreenId id) {
  const auto n = static_cast<int32_t>(id);
  // The range relies on the numeric order of ScreenId, so renumbering screens means changing it
  // too.
  return (n >= 27 && n <= 36) || id == ScreenId::kActivateEmailFirst ||
         id == ScreenId::kRefreshing || id == ScreenId::kNoNewData;
}

}  // namespace

void MenuSystem::SetScreen(ScreenId id) {
  if (!IsScreen(static_cast<int32_t>(id))) return;
  currentScreen_ = id;
  const MenuScreen& screen = Current();
  selected_ = screen.defaultSelection;

  switch (id) {
    case ScreenId::kAccount:
      SetItemText(id, account_item::kBack, firstRun_ != 0 ? u"SKIP" : u"BACK");
      editingName_ = 1;
      cursorCounter_ = 0;
      cursorPhase_ = 1;
      // Half-edited text of an earlier visit is dropped.
      nameEdit_ = name_;
      emailEdit_ = email_;
      break;
    case ScreenId::kControls:
    case ScreenId::kGameplay:
    case ScreenId::kSound:
      UpdateOptionValueTexts(id);
      break;
    case ScreenId::kCaptureUp:
      flashCounter_ = 0;
      flashPhase_ = 1;
      // The first prompt accepts a key release at once; the later ones keep the wait started when
      // the prompt before them advanced.
      keyCaptureDebounce_ = 0;
      break;
    case ScreenId::kCaptureDown:
    case ScreenId::kCaptureLeft:
    case ScreenId::kCaptureRight:
    case ScreenId::kCaptureShoot:
    case ScreenId::kCapturePause:
      // The debounce keeps counting down.
      flashCounter_ = 0;
      flashPhase_ = 1;
      break;
    default:
      break;
  }
  SetUpChampionshipScreen(id);
  if (IsOnlineScreen(id)) online_->Opened(id);
}
