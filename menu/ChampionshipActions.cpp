// The items of the championship screens: the championship and team choice,
// CONTINUE or PLAY NEW, the group table, the bracket, the trophy-won screen
// and the upload prompt.
#include "menu/ApplicationServices.h"
#include "menu/MenuSystem.h"

namespace {

constexpr int32_t kFinalPlayed = 3;

}  // namespace

bool MenuSystem::ActivateChampionshipItem(ScreenId id, int32_t item) {
  switch (id) {
    case ScreenId::kMainMenu:
      if (item != 5) return false;
      Click();
      OpenTrophyRoom();
      return true;
    case ScreenId::kSelectChampionship:
      if (item != 9) return false;
      Click();
      StartChampionshipChoice();
      return true;
    case ScreenId::kContinueOrNew:
      if (item == 0) {
        Click();
        SetScreen(knockoutStage_ != 0 ? ScreenId::kKnockoutTree : ScreenId::kGroupTable);
      } else if (item == 1) {
        Click();
        PlayNewChampionship();
      }
      return true;
    case ScreenId::kSelectTeam:
      ActivateTeamChoice(item);
      return true;
    case ScreenId::kGroupTable:
      ActivateGroupTable(item);
      return true;
    case ScreenId::kKnockoutTree:
      ActivateBracket(item);
      return true;
    case ScreenId::kTrophyWon:
      if (item == 4) {
        Click();
        StoreTotals();
        if (application_ != nullptr) application_->SaveSettings();
        OpenUploadPrompt(ScreenId::kKnockoutTree);
      }
      return true;
    case ScreenId::kUploadScorePrompt:
      if (item == 2) {
        Click();
        SetScreen(failureReturnScreen_);
      } else if (item == 3) {
        Click();
        online_->StartJob(OnlineJob::kSaveScores);
      }
      return true;
    case ScreenId::kTrophyRoom:
    case ScreenId::kNoTrophies:
      ActivateTrophyRoom(item);
      return true;
    default:
      return false;
  }
}

void MenuSystem::StartChampionshipChoice() {
  championshipTeams_->ScanChampionshipTeams(championships_->CurrentTeamFiles());
  if (championshipTeams_->Count() < championships_->CurrentTeamCount()) {
    SetScreen(ScreenId::kNotAllData);
    return;
  }
  championshipPlayerTeams_->ScanTeams(TeamList::kListUnlockedBonusTeams);
  championshipTables_->ScanChampionshipTables(championships_->CurrentTableFiles());
  // Without a table no match could be played, as the restore refuses it too.
  if (championshipTables_->Count() == 0) {
    SetScreen(ScreenId::kNotAllData);
    return;
  }
  RefreshChooser(ScreenId::kSelectTeam, 1, 5, 4, championshipPlayerTeams_->CurrentImage1(),
                 championshipPlayerTeams_->CurrentName());
  SetScreen(ScreenId::kSelectTeam);
}

void MenuSystem::ActivateTeamChoice(int32_t item) {
  if (item == 3 || item == 7) {
    Step();
    item == 3 ? championshipPlayerTeams_->Previous() : championshipPlayerTeams_->Next();
    RefreshChooser(ScreenId::kSelectTeam, 1, 5, 4, championshipPlayerTeams_->CurrentImage1(),
                   championshipPlayerTeams_->CurrentName());
  } else if (item == 8) {
    Click();
    SetScreen(ScreenId::kSelectChampionship);
  } else if (item == 9) {
    Click();
    ChooseChampionshipTeam();
  }
}

void MenuSystem::ActivateGroupTable(int32_t item) {
  if (item == 2 || item == 6) {
    Click();
    groupsNeedSorting_ = 1;
    shownGroup_ = (shownGroup_ + (item == 2 ? 3 : 1)) % 4;
  } else if (item == 8) {
    Click();
    StoreTotals();
    if (application_ != nullptr) application_->SaveSettings();
    SetScreen(ScreenId::kMainMenu);
  } else if (item == 9) {
    Click();
    PlayGroupStage();
  }
}

void MenuSystem::ActivateBracket(int32_t item) {
  if (item == 33) {
    Click();
    PlayKnockoutMatch();
  } else if (item == 32) {
    Click();
    StoreTotals();
    if (application_ != nullptr) application_->SaveSettings();
    if (bracket_.GetStage() > kFinalPlayed) EndChampionship();
    SetScreen(ScreenId::kMainMenu);
  }
}
