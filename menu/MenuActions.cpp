#include <algorithm>

#include "menu/ApplicationServices.h"
#include "menu/MenuSystem.h"

namespace {

enum class Sound { kClick, kSilent };

// Items that only open another screen.
struct Transition {
  ScreenId from;
  int32_t item;
  ScreenId to;
  Sound sound = Sound::kClick;
};
constexpr std::array<Transition, 27> kTransitions{{
    {ScreenId::kMainMenu, 2, ScreenId::kOptions},
    {ScreenId::kMainMenu, 3, ScreenId::kHelpPage1},
    {ScreenId::kMainMenu, 4, ScreenId::kStats},
    {ScreenId::kOptions, 0, ScreenId::kAccount},
    {ScreenId::kOptions, 1, ScreenId::kControls},
    {ScreenId::kOptions, 2, ScreenId::kGameplay},
    {ScreenId::kOptions, 3, ScreenId::kSound},
    {ScreenId::kOptions, 4, ScreenId::kOnline},
    {ScreenId::kOptions, 6, ScreenId::kMainMenu},
    {ScreenId::kStats, 2, ScreenId::kMainMenu},
    {ScreenId::kFriendlySetup, 16, ScreenId::kMainMenu},
    {ScreenId::kSelectTable, 8, ScreenId::kFriendlySetup},
    {ScreenId::kSelectChampionship, 8, ScreenId::kMainMenu},
    {ScreenId::kNotAllData, 2, ScreenId::kSelectChampionship},
    {ScreenId::kNoChampionships, 2, ScreenId::kMainMenu},
    {ScreenId::kNoTeams, 2, ScreenId::kMainMenu},
    {ScreenId::kNoTables, 2, ScreenId::kMainMenu},
    {ScreenId::kControls, 0, ScreenId::kCaptureUp},
    // BACK on a key-capture prompt stores none of the keys taken so far.
    {ScreenId::kCaptureUp, 1, ScreenId::kControls},
    {ScreenId::kCaptureDown, 1, ScreenId::kControls},
    {ScreenId::kCaptureLeft, 1, ScreenId::kControls},
    {ScreenId::kCaptureRight, 1, ScreenId::kControls},
    {ScreenId::kCaptureShoot, 1, ScreenId::kControls},
    {ScreenId::kCapturePause, 1, ScreenId::kControls},
    // The volumes were stored at every change.
    {ScreenId::kSound, 14, ScreenId::kOptions},
    {ScreenId::kOnline, 5, ScreenId::kOptions},
    {ScreenId::kSkipAccountWarning, 4, ScreenId::kAccount, Sound::kSilent},
}};

constexpr std::array<ScreenId, 8> kHelpPages{ScreenId::kHelpPage1, ScreenId::kHelpPage2,
                                             ScreenId::kHelpPage3, ScreenId::kHelpPage4,
                                             ScreenId::kHelpPage5, ScreenId::kHelpPage6,
                                             ScreenId::kHelpPage7, ScreenId::kHelpAbout};

// An option's "<", value box and ">" items, its value and range.
struct OptionStepper {
  ScreenId screen;
  int32_t less;
  int32_t box;
  int32_t more;
  int32_t MenuOptionValues::*value;
  int32_t maximum;
  bool boxWraps;
};
constexpr std::array<OptionStepper, 8> kOptionSteppers{{
    {ScreenId::kControls, 3, 4, 7, &MenuOptionValues::rotationInverted, 1, true},
    {ScreenId::kControls, 10, 11, 14, &MenuOptionValues::orientation, 1, true},
    {ScreenId::kControls, 17, 18, 21, &MenuOptionValues::moveSensitivity, 15, true},
    {ScreenId::kControls, 24, 25, 28, &MenuOptionValues::rotateStep, 15, true},
    {ScreenId::kGameplay, 2, 3, 6, &MenuOptionValues::difficulty, 2, true},
    {ScreenId::kGameplay, 9, 10, 13, &MenuOptionValues::matchTime, 2, true},
    {ScreenId::kSound, 2, 3, 6, &MenuOptionValues::musicVolume, 5, true},
    // The sound box stops at its maximum, as ">" does.
    {ScreenId::kSound, 9, 10, 13, &MenuOptionValues::soundVolume, 5, false},
}};

// The "<" and ">" of the choosers.
struct ChooserStep {
  ScreenId screen;
  int32_t item;
  bool on;
};
constexpr std::array<ChooserStep, 8> kChooserSteps{{
    {ScreenId::kFriendlySetup, 5, false},
    {ScreenId::kFriendlySetup, 9, true},
    {ScreenId::kFriendlySetup, 11, false},
    {ScreenId::kFriendlySetup, 15, true},
    {ScreenId::kSelectTable, 3, false},
    {ScreenId::kSelectTable, 7, true},
    {ScreenId::kSelectChampionship, 3, false},
    {ScreenId::kSelectChampionship, 7, true},
}};

bool IsForwardedToOnline(ScreenId id, int32_t item) {
  if (id == ScreenId::kOnline) return item >= 0 && item <= 3;
  const auto n = static_cast<int32_t>(id);
  return (n >= 28 && n <= 36 && id != ScreenId::kFailed) || id == ScreenId::kActivateEmailFirst ||
         id == ScreenId::kRefreshing || id == ScreenId::kNoNewData;
}

}  // namespace

void MenuSystem::Click() {
  if (application_ != nullptr) application_->PlayClickSound();
}

void MenuSystem::Step() {
  if (application_ != nullptr) application_->PlayStepSound();
}

void MenuSystem::ActivateItem(int32_t item) {
  if (item < 0 || item >= Current().Count()) return;
  const ScreenId id = currentScreen_;
  if (IsForwardedToOnline(id, item)) {
    online_->Activate(id, item);
    return;
  }
  if (ActivateChampionshipItem(id, item)) return;
  for (const Transition& transition : kTransitions) {
    if (transition.from != id || transition.item != item) continue;
    if (transition.sound == Sound::kClick) Click();
    SetScreen(transition.to);
    return;
  }
  if (StepOption(item)) return;
  switch (id) {
    case ScreenId::kMainMenu:
      ActivateMainMenu(item);
      break;
    case ScreenId::kFriendlySetup:
    case ScreenId::kSelectTable:
    case ScreenId::kSelectChampionship:
      StepChooser(id, item);
      break;
    case ScreenId::kControls:
    case ScreenId::kGameplay:
      ActivateOptionScreen(item);
      break;
    case ScreenId::kAccount:
      ActivateAccount(item);
      break;
    case ScreenId::kFailed:
      if (item == 1) SetScreen(failureReturnScreen_);
      break;
    case ScreenId::kSkipAccountWarning:
      if (item == 5) {
        firstRun_ = 0;
        SetScreen(ScreenId::kMainMenu);
      }
      break;
    default:
      ActivateHelpPage(item);
      break;
  }
}

void MenuSystem::ActivateMainMenu(int32_t item) {
  if (item == 0) {
    Click();
    if (noTeams_ != 0) {
      SetScreen(ScreenId::kNoTeams);
    } else if (noTables_ != 0) {
      SetScreen(ScreenId::kNoTables);
    } else {
      SetScreen(ScreenId::kFriendlySetup);
    }
  } else if (item == 1) {
    Click();
    OpenChampionship(false);
  } else if (item == 6) {
    // Silent: the program ends after this frame.
    if (application_ != nullptr) application_->Quit();
  }
  // TROPHY ROOM (item 5) opens the trophy case here.
}

void MenuSystem::OpenChampionship(bool direct) {
  if (noChampionships_ != 0) {
    SetScreen(ScreenId::kNoChampionships);
  } else if (noTeams_ != 0) {
    SetScreen(ScreenId::kNoTeams);
  } else if (noTables_ != 0) {
    SetScreen(ScreenId::kNoTables);
  } else if (savedChampionship_ != 0) {
    if (!direct) {
      SetScreen(ScreenId::kContinueOrNew);
    } else {
      SetScreen(knockoutStage_ != 0 ? ScreenId::kKnockoutTree : ScreenId::kGroupTable);
    }
  } else {
    SetScreen(ScreenId::kSelectChampionship);
  }
}

void MenuSystem::ActivateHelpPage(int32_t item) {
  const auto page = std::find(kHelpPages.begin(), kHelpPages.end(), currentScreen_);
  if (page == kHelpPages.end()) return;
  const bool last = currentScreen_ == ScreenId::kHelpAbout;
  const int32_t backItem = last ? 16 : 15;
  if (item == 17) {
    Click();
    SetScreen(ScreenId::kMainMenu);
  } else if (item == 16 && !last) {
    Click();
    SetScreen(*(page + 1));
  } else if (item == backItem && page != kHelpPages.begin()) {
    Click();
    SetScreen(*(page - 1));
  }
}

void MenuSystem::StepChooser(ScreenId id, int32_t item) {
  const auto step = std::find_if(kChooserSteps.begin(), kChooserSteps.end(),
                                 [&](const ChooserStep& c) { return c.screen == id && c.item == item; });
  if (id == ScreenId::kFriendlySetup && item == 17) {
    Click();
    if (application_ != nullptr) {
      application_->SetFirstTeam(playerTeams_->CurrentPath());
      application_->SetSecondTeam(opponentTeams_->CurrentPath());
    }
    SetScreen(ScreenId::kSelectTable);
    return;
  }
  if (id == ScreenId::kSelectTable && item == 9) {
    Click();
    // A friendly match: the player controls the first team.
    if (application_ != nullptr) application_->RequestMatchStart(0, 0);
    return;
  }
  if (step == kChooserSteps.end()) return;
  const bool back = !step->on;
  Step();
  if (id == ScreenId::kFriendlySetup) {
    TeamList& list = item < 10 ? *playerTeams_ : *opponentTeams_;
    back ? list.Previous() : list.Next();
    RefreshFriendlyChoosers();
  } else if (id == ScreenId::kSelectTable) {
    back ? tables_->Previous() : tables_->Next();
    RefreshTableChooser();
  } else {
    back ? championships_->Previous() : championships_->Next();
    RefreshChampionshipChooser();
  }
}

bool MenuSystem::StepOption(int32_t item) {
  for (const OptionStepper& stepper : kOptionSteppers) {
    if (stepper.screen != currentScreen_) continue;
    int32_t& value = options_.*stepper.value;
    if (item == stepper.less) {
      if (value > 0) --value;
    } else if (item == stepper.more) {
      if (value < stepper.maximum) ++value;
    } else if (item == stepper.box) {
      if (value < stepper.maximum) {
        ++value;
      } else if (stepper.boxWraps) {
        value = 0;
      }
    } else {
      continue;
    }
    Click();
    if (application_ != nullptr && currentScreen_ == ScreenId::kSound) {
      // The sound screen applies its volumes at once.
      if (stepper.value == &MenuOptionValues::musicVolume) {
        application_->SetMusicVolume(value);
      } else {
        application_->SetEffectsVolume(value);
      }
    }
    UpdateOptionValueTexts(currentScreen_);
    return true;
  }
  return false;
}

void MenuSystem::ActivateOptionScreen(int32_t item) {
  // The controls and gameplay values are stored when their screen is left.
  if (currentScreen_ == ScreenId::kControls && item == 29) {
    Click();
    if (application_ != nullptr) {
      application_->SetInvertRotation(options_.rotationInverted);
      application_->RequestScreenOrientation(options_.orientation);
      application_->SetRotationSpeed(options_.rotateStep);
      application_->SetMovementSpeed(options_.moveSensitivity);
    }
    SetScreen(ScreenId::kOptions);
  } else if (currentScreen_ == ScreenId::kGameplay && item == 14) {
    Click();
    if (application_ != nullptr) {
      application_->SetDifficulty(options_.difficulty);
      application_->SetMatchLength(options_.matchTime);
    }
    SetScreen(ScreenId::kOptions);
  }
}

void MenuSystem::ActivateAccount(int32_t item) {
  if (item == 1 || item == 3) {
    editingName_ = item == 1 ? 1 : 0;
  } else if (item == 6) {
    Click();
    SetScreen(firstRun_ != 0 ? ScreenId::kSkipAccountWarning : ScreenId::kOptions);
  } else if (item == 7) {
    Click();
    CommitAccountFields();
    successScreen_ = firstRun_ != 0 ? ScreenId::kMainMenu : ScreenId::kAccount;
    failureReturnScreen_ = ScreenId::kAccount;
    online_->StartJob(OnlineJob::kActivate);
  }
}
