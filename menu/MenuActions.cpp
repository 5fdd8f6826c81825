/*
 * Turns the activation of a menu item into its effect: another screen, a changed option, a step in
 * a chooser or a request to the application. ActivateItem offers the item to the handlers in a
 * fixed order, from the online screens, the championship items and the two tables of transitions
 * and options to a switch on the screen, and the first that takes it ends the search. Option
 * changes are made in options_ and passed on when their screen is left, except the volumes, which
 * are passed on at once. application_ may be null, so it is tested before each use, and the menu
 * still moves between screens without it.
 */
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
// Screen and item must both match, because screens share item numbers such as the choosers' BACK.
// The size has to grow with each new row; a size larger than the list would leave rows of zeros
// that could match a real item.
constexpr std::array<Transition, 27> kTransitions{{
    {ScreenId::kMainMenu, main_menu_item::kOptions, ScreenId::kOptions},
    {ScreenId::kMainMenu, main_menu_item::kHelp, ScreenId::kHelpPage1},
    {ScreenId::kMainMenu, main_menu_item::kStats, ScreenId::kStats},
    {ScreenId::kOptions, options_item::kAccount, ScreenId::kAccount},
    {ScreenId::kOptions, options_item::kControls, ScreenId::kControls},
    {ScreenId::kOptions, options_item::kGameplay, ScreenId::kGameplay},
    {ScreenId::kOptions, options_item::kSound, ScreenId::kSound},
    {ScreenId::kOptions, options_item::kOnline, ScreenId::kOnline},
    {ScreenId::kOptions, options_item::kBack, ScreenId::kMainMenu},
    {ScreenId::kStats, list_screen_item::kBack, ScreenId::kMainMenu},
    {ScreenId::kFriendlySetup, friendly_setup_item::kBack, ScreenId::kMainMenu},
    {ScreenId::kSelectTable, chooser_item::kBack, ScreenId::kFriendlySetup},
    {ScreenId::kSelectChampionship, chooser_item::kBack, ScreenId::kMainMenu},
    {ScreenId::kNotAllData, missing_data_item::kOk, ScreenId::kSelectChampionship},
    {ScreenId::kNoChampionships, missing_data_item::kOk, ScreenId::kMainMenu},
    {ScreenId::kNoTeams, missing_data_item::kOk, ScreenId::kMainMenu},
    {ScreenId::kNoTables, missing_data_item::kOk, ScreenId::kMainMenu},
    {ScreenId::kControls, controls_item::kDefineButtons, ScreenId::kCaptureUp},
    // BACK on a key-capture prompt stores none of the keys taken so far.
    {ScreenId::kCaptureUp, key_capture_item::kBack, ScreenId::kControls},
    {ScreenId::kCaptureDown, key_capture_item::kBack, ScreenId::kControls},
    {ScreenId::kCaptureLeft, key_capture_item::kBack, ScreenId::kControls},
    {ScreenId::kCaptureRight, key_capture_item::kBack, ScreenId::kControls},
    {ScreenId::kCaptureShoot, key_capture_item::kBack, ScreenId::kControls},
    {ScreenId::kCapturePause, key_capture_item::kBack, ScreenId::kControls},
    // The volumes were stored at every change.
    {ScreenId::kSound, sound_item::kBack, ScreenId::kOptions},
    {ScreenId::kOnline, online_item::kBack, ScreenId::kOptions},
    {ScreenId::kSkipAccountWarning, skip_account_warning_item::kBack, ScreenId::kAccount,
     Sound::kSilent},
}};

// NEXT and BACK move one place in this list, so its order is the reading order. The about page
// must stay last, because it is the one page where NEXT is refused.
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
  // A pointer to the member lets one loop step any of the options in options_.
  int32_t MenuOptionValues::*value;
  int32_t maximum;
  // Decides what the box does at the maximum: true goes back to 0, false stays there.
  bool boxWraps;
};
// Values run from 0 to the maximum, so 1 gives two settings and 5 gives six. The screen and its
// three items choose the row.
constexpr std::array<OptionStepper, 8> kOptionSteppers{{
    {ScreenId::kControls, controls_item::kRotationLess, controls_item::kRotationBox,
     controls_item::kRotationMore, &MenuOptionValues::rotationInverted, 1, true},
    {ScreenId::kControls, controls_item::kOrientationLess, controls_item::kOrientationBox,
     controls_item::kOrientationMore, &MenuOptionValues::orientation, 1, true},
    {ScreenId::kControls, controls_item::kSensitivityLess, controls_item::kSensitivityBox,
     controls_item::kSensitivityMore, &MenuOptionValues::moveSensitivity, 15, true},
    {ScreenId::kControls, controls_item::kRotateLess, controls_item::kRotateBox,
     controls_item::kRotateMore, &MenuOptionValues::rotateStep, 15, true},
    {ScreenId::kGameplay, gameplay_item::kDifficultyLess, gameplay_item::kDifficultyBox,
     gameplay_item::kDifficultyMore, &MenuOptionValues::difficulty, 2, true},
    {ScreenId::kGameplay, gameplay_item::kMatchTimeLess, gameplay_item::kMatchTimeBox,
     gameplay_item::kMatchTimeMore, &MenuOptionValues::matchTime, 2, true},
    {ScreenId::kSound, sound_item::kMusicLess, sound_item::kMusicBox, sound_item::kMusicMore,
     &MenuOptionValues::musicVolume, 5, true},
    // The sound box stops at its maximum, as ">" does.
    {ScreenId::kSound, sound_item::kEffectsLess, sound_item::kEffectsBox, sound_item::kEffectsMore,
     &MenuOptionValues::soundVolume, 5, false},
}};

// The "<" and ">" of the choosers.
struct ChooserStep {
  ScreenId screen;
  int32_t item;
  // True steps forward in the list, false steps back.
  bool on;
};
constexpr std::array<ChooserStep, 8> kChooserSteps{{
    {ScreenId::kFriendlySetup, friendly_setup_item::kPlayerLess, false},
    {ScreenId::kFriendlySetup, friendly_setup_item::kPlayerMore, true},
    {ScreenId::kFriendlySetup, friendly_setup_item::kOpponentLess, false},
    {ScreenId::kFriendlySetup, friendly_setup_item::kOpponentMore, true},
    {ScreenId::kSelectTable, chooser_item::kLess, false},
    {ScreenId::kSelectTable, chooser_item::kMore, true},
    {ScreenId::kSelectChampionship, chooser_item::kLess, false},
    {ScreenId::kSelectChampionship, chooser_item::kMore, true},
}};

// Of the online screen's own items only a range is forwarded, so its BACK still reaches the
// transition table. Both ranges rely on the order in which the items and the screens are numbered.
bool IsForwardedToOnline(ScreenId id, int32_t item) {
  if (id == ScreenId::kOnline) return item >= online_item::kGetTeams && item <= online_item::kUploadScore;
  // The failure screen lies inside this range but is left out, because ActivateItem handles its OK
  // itself.
  return (id >= ScreenId::kTeamDownloads && id <= ScreenId::kFilesDownloaded && id != ScreenId::kFailed) ||
         id == ScreenId::kActivateEmailFirst || id == ScreenId::kRefreshing || id == ScreenId::kNoNewData;
}

}  // namespace

void MenuSystem::Click() {
  if (application_ != nullptr) application_->PlayClickSound();
}

void MenuSystem::Step() {
  if (application_ != nullptr) application_->PlayStepSound();
}

void MenuSystem::ActivateItem(int32_t item) {
  // An item outside the current screen, such as -1 for no item, is dropped before any handler sees
  // it.
  if (item < 0 || item >= Current().Count()) return;
  const ScreenId id = currentScreen_;
  if (IsForwardedToOnline(id, item)) {
    online_->Activate(id, item);
    return;
  }
  // Asked before the transition table, so an item it takes gets no plain transition.
  if (ActivateChampionshipItem(id, item)) return;
  for (const Transition& transition : kTransitions) {
    if (transition.from != id || transition.item != item) continue;
    if (transition.sound == Sound::kClick) Click();
    SetScreen(transition.to);
    return;
  }
  // Must come before the switch: on the controls and gameplay screens only the items it refuses,
  // such as BACK, go on to ActivateOptionScreen.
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
      // Whoever starts a job chooses this screen beforehand, as ActivateAccount does with the
      // account screen.
      if (item == message_item::kOk) SetScreen(failureReturnScreen_);
      break;
    case ScreenId::kSkipAccountWarning:
      if (item == skip_account_warning_item::kSkip) {
        // Once cleared, BACK on the account screen leads to the options instead of to this
        // warning.
        firstRun_ = 0;
        SetScreen(ScreenId::kMainMenu);
      }
      break;
    default:
      // Screens without a case of their own end here too; ActivateHelpPage ignores those that are
      // not help pages.
      ActivateHelpPage(item);
      break;
  }
}

void MenuSystem::ActivateMainMenu(int32_t item) {
  if (item == main_menu_item::kFriendly) {
    Click();
    // Only the first missing kind is reported: with neither teams nor tables, the message is about
    // teams.
    if (noTeams_ != 0) {
      SetScreen(ScreenId::kNoTeams);
    } else if (noTables_ != 0) {
      SetScreen(ScreenId::kNoTables);
    } else {
      SetScreen(ScreenId::kFriendlySetup);
    }
  } else if (item == main_menu_item::kChampionship) {
    Click();
    OpenChampionship(false);
  } else if (item == main_menu_item::kExit) {
    // Silent: the program ends after this frame.
    if (application_ != nullptr) application_->Quit();
  }
  // TROPHY ROOM opens the trophy case with the championship items.
}

// Missing data is reported before a saved championship is looked at. With one saved, direct skips
// the question whether to continue and opens the bracket once the knockout stage has begun, or
// else the group table.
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
  // The last page has its own number for BACK, so the usual one does nothing there.
  const int32_t backItem = last ? help_page_item::kLastPageBack : help_page_item::kBack;
  if (item == help_page_item::kExit) {
    Click();
    SetScreen(ScreenId::kMainMenu);
  } else if (item == help_page_item::kNext && !last) {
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
  if (id == ScreenId::kFriendlySetup && item == friendly_setup_item::kNext) {
    Click();
    // The teams are handed over only on NEXT; stepping through the lists before that changes
    // nothing in the application.
    if (application_ != nullptr) {
      application_->SetFirstTeam(playerTeams_->CurrentPath());
      application_->SetSecondTeam(opponentTeams_->CurrentPath());
    }
    SetScreen(ScreenId::kSelectTable);
    return;
  }
  if (id == ScreenId::kSelectTable && item == chooser_item::kNext) {
    Click();
    // A friendly match: the player controls the first team.
    if (application_ != nullptr) application_->RequestMatchStart(0, 0);
    return;
  }
  // An item that is neither an arrow nor NEXT ends here, without a sound.
  if (step == kChooserSteps.end()) return;
  const bool back = !step->on;
  Step();
  if (id == ScreenId::kFriendlySetup) {
    // Relies on both player arrows being numbered below the opponent's. Only the four arrows of
    // this screen get this far.
    TeamList& list = item <= friendly_setup_item::kPlayerMore ? *playerTeams_ : *opponentTeams_;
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

// Returns true whenever the item belongs to an option, even if the value is at its limit and stays
// the same; the click is heard all the same. At 5, the music box goes to 0 while the effects box
// stays at 5.
bool MenuSystem::StepOption(int32_t item) {
  for (const OptionStepper& stepper : kOptionSteppers) {
    if (stepper.screen != currentScreen_) continue;
    // A reference, so the steps below change options_ itself.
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
      // A screen can have several options, so the search goes on with its next row.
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
    // Runs after the change, so the texts show the new value.
    UpdateOptionValueTexts(currentScreen_);
    return true;
  }
  return false;
}

void MenuSystem::ActivateOptionScreen(int32_t item) {
  // The controls and gameplay values are stored when their screen is left.
  if (currentScreen_ == ScreenId::kControls && item == controls_item::kBack) {
    Click();
    // Until BACK the new values are only in options_. Leaving to define the buttons goes through
    // the transition table and passes nothing on, so they wait there for a later BACK.
    if (application_ != nullptr) {
      application_->SetInvertRotation(options_.rotationInverted);
      application_->RequestScreenOrientation(options_.orientation);
      application_->SetRotationSpeed(options_.rotateStep);
      application_->SetMovementSpeed(options_.moveSensitivity);
    }
    SetScreen(ScreenId::kOptions);
  } else if (currentScreen_ == ScreenId::kGameplay && item == gameplay_item::kBack) {
    Click();
    if (application_ != nullptr) {
      application_->SetDifficulty(options_.difficulty);
      application_->SetMatchLength(options_.matchTime);
    }
    SetScreen(ScreenId::kOptions);
  }
}

void MenuSystem::ActivateAccount(int32_t item) {
  if (item == account_item::kNameField || item == account_item::kEmailField) {
    // Choosing a field only decides which of the two is edited; no click is played and the screen
    // stays.
    editingName_ = item == account_item::kNameField ? 1 : 0;
  } else if (item == account_item::kBack) {
    Click();
    // On the first run BACK leads to the warning about skipping the account, where the player can
    // confirm or return.
    SetScreen(firstRun_ != 0 ? ScreenId::kSkipAccountWarning : ScreenId::kOptions);
  } else if (item == account_item::kSend) {
    Click();
    // The typed fields are committed and both follow-up screens set before the job starts, so they
    // are in place however it ends. On the first run success leads on to the main menu, later it
    // returns here.
    CommitAccountFields();
    successScreen_ = firstRun_ != 0 ? ScreenId::kMainMenu : ScreenId::kAccount;
    failureReturnScreen_ = ScreenId::kAccount;
    online_->StartJob(OnlineJob::kActivate);
  }
}
