// The items of the championship screens: the championship and team choice,
// CONTINUE or PLAY NEW, the group table, the bracket, the trophy-won screen
// and the upload prompt.
#include "menu/ApplicationServices.h"
#include "menu/MenuSystem.h"

// The result tells whether the screen and item were dealt with here. The main menu and the
// championship chooser answer false for items other than the one they test, while the later
// screens answer true even when the item does nothing.
bool MenuSystem::ActivateChampionshipItem(ScreenId id, int32_t item) {
  switch (id) {
    case ScreenId::kMainMenu:
      if (item != main_menu_item::kTrophyRoom) return false;
      Click();
      OpenTrophyRoom();
      return true;
    case ScreenId::kSelectChampionship:
      if (item != chooser_item::kNext) return false;
      Click();
      StartChampionshipChoice();
      return true;
    case ScreenId::kContinueOrNew:
      if (item == continue_or_new_item::kContinue) {
        Click();
        SetScreen(knockoutStage_ != 0 ? ScreenId::kKnockoutTree : ScreenId::kGroupTable);
      } else if (item == continue_or_new_item::kPlayNew) {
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
      if (item == trophy_won_item::kContinue) {
        Click();
        // The totals must reach the application before the file is written, or the save would miss
        // them. The prompt then leads back to the bracket, where BACK ends a decided championship.
        StoreTotals();
        if (application_ != nullptr) application_->SaveSettings();
        OpenUploadPrompt(ScreenId::kKnockoutTree);
      }
      return true;
    case ScreenId::kUploadScorePrompt:
      if (item == upload_score_prompt_item::kLater) {
        Click();
        // OpenUploadPrompt set this screen, so LATER returns to whichever screen it was given.
        SetScreen(failureReturnScreen_);
      } else if (item == upload_score_prompt_item::kNow) {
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

// Scans teams, then the player's choices, then tables, and shows the team chooser only if enough
// was found. The order matters: ChooseChampionshipTeam later draws the groups from the list
// scanned first.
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
  RefreshChooser(ScreenId::kSelectTeam, chooser_item::kPicture, chooser_item::kName, chooser_item::kBox,
                 championshipPlayerTeams_->CurrentImage1(), championshipPlayerTeams_->CurrentName());
  SetScreen(ScreenId::kSelectTeam);
}

void MenuSystem::ActivateTeamChoice(int32_t item) {
  if (item == chooser_item::kLess || item == chooser_item::kMore) {
    Step();
    // Only the list's current entry moves here; the chooser keeps its old picture and name until
    // the refresh below reads the new entry.
    item == chooser_item::kLess ? championshipPlayerTeams_->Previous() : championshipPlayerTeams_->Next();
    RefreshChooser(ScreenId::kSelectTeam, chooser_item::kPicture, chooser_item::kName, chooser_item::kBox,
                   championshipPlayerTeams_->CurrentImage1(), championshipPlayerTeams_->CurrentName());
  } else if (item == chooser_item::kBack) {
    Click();
    SetScreen(ScreenId::kSelectChampionship);
  } else if (item == chooser_item::kNext) {
    Click();
    ChooseChampionshipTeam();
  }
}

void MenuSystem::ActivateGroupTable(int32_t item) {
  if (item == group_table_item::kGroupLess || item == group_table_item::kGroupMore) {
    Click();
    groupsNeedSorting_ = 1;
    // Going back adds 3 instead of subtracting 1, so the index never turns negative: from group 0,
    // (0 + 3) % 4 gives 3, and going on from 3 gives 0.
    shownGroup_ = (shownGroup_ + (item == group_table_item::kGroupLess ? 3 : 1)) % 4;
  } else if (item == group_table_item::kBack) {
    Click();
    StoreTotals();
    if (application_ != nullptr) application_->SaveSettings();
    SetScreen(ScreenId::kMainMenu);
  } else if (item == group_table_item::kPlay) {
    Click();
    PlayGroupStage();
  }
}

void MenuSystem::ActivateBracket(int32_t item) {
  if (item == knockout_tree_item::kPlay) {
    Click();
    PlayKnockoutMatch();
  } else if (item == knockout_tree_item::kBack) {
    Click();
    StoreTotals();
    if (application_ != nullptr) application_->SaveSettings();
    // The stage has to be read before the championship is ended, since EndChampionship resets the
    // bracket. An undecided bracket is left as it is, so the player can come back to it.
    if (bracket_.GetStage() >= KnockoutBracket::kDecided) EndChampionship();
    SetScreen(ScreenId::kMainMenu);
  }
}
