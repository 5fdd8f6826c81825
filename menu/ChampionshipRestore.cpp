// The saved championship taken back from the settings at every load of the
// menu's resources: its championship, team and table lists, the groups, the
// bracket and the running totals. The settings file is outside input: every
// count, level and slot is checked, every number added to later is within the
// stored-count limit, and any failed check drops the restore.
#include <algorithm>
#include <initializer_list>

#include "menu/ApplicationServices.h"
#include "menu/MenuSystem.h"
#include "settings/StoredCount.h"

namespace {

std::u16string_view FileNameOf(std::u16string_view path) {
  const std::size_t slash = path.rfind(u'\\');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// The first three characters, or fewer when the text is shorter.
std::u16string_view CodeOf(std::u16string_view text) { return text.substr(0, 3); }

bool AreStoredCounts(std::initializer_list<int32_t> values) {
  return std::all_of(values.begin(), values.end(), [](int32_t value) { return IsStoredCount(value); });
}

}  // namespace

void MenuSystem::RestoreChampionship() {
  // Pictures taken from the trophy case or a list are not refreshed by a
  // reload; the trophy room and the bracket update take them again.
  ScreenCopy(ScreenId::kTrophyRoom).normal[trophy_room_item::kTrophyPicture] = {};
  ScreenCopy(ScreenId::kTrophyWon).normal[trophy_won_item::kTeamPicture] = {};
  if (application_ == nullptr || application_->HasSavedChampionship() == 0 ||
      noChampionships_ != 0) {
    return;
  }
  const std::u16string_view path = application_->GetChampionshipPath();
  if (championships_->Contains(path) == 0) return DropRestore(false);
  championships_->SelectByPath(path);

  championshipTeams_->ScanChampionshipTeams(championships_->CurrentTeamFiles());
  championshipPlayerTeams_->ScanTeams(TeamList::kListUnlockedBonusTeams);
  if (championshipTeams_->Count() < championships_->CurrentTeamCount()) return DropRestore(false);
  championshipTables_->ScanChampionshipTables(championships_->CurrentTableFiles());
  if (championshipTables_->Count() == 0) return DropRestore(false);

  if (!RestoreTeamCheck() || !RestoreGroups() || !RestoreBracket()) return DropRestore(true);
  // The standings point into lines that were rewritten.
  groupsNeedSorting_ = 1;
  savedChampionship_ = 1;
}

bool MenuSystem::RestoreTeamCheck() {
  // Every team must be listed before the first line is made: adding a team
  // re-sorts the list the lines point into.
  const auto listed = [this](std::u16string_view team) {
    if (championshipTeams_->Contains(team) != 0) return true;
    // The player's team that took a championship team's place.
    return championshipPlayerTeams_->Contains(team) != 0 && championshipTeams_->AddTeam(team) == 0;
  };
  if (application_->GetGroupStage() != 0) {
    for (int32_t g = 0; g < kChampionshipGroups; ++g) {
      int32_t j = 0, i = 0, leg = 0, count = 0, human = 0;
      application_->GetGroupHeader(g, j, i, leg, count, human);
      // A count from the file is checked before any of its rows is read.
      if (count < 0 || count > FixtureList::kCapacity) return false;
      for (int32_t row = 0; row < count; ++row) {
        int32_t v[8];
        if (!listed(application_->GetGroupRow(g, row, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]))) {
          return false;
        }
      }
    }
  }
  if (application_->GetKnockoutStarted() != 0) {
    int32_t human = 0;
    for (int32_t k = 0; k < KnockoutBracket::kQuarterFinals; ++k) {
      const std::u16string_view team = application_->GetQuarterFinalSlot(k, human);
      if (!team.empty() && !listed(team)) return false;
    }
    for (int32_t k = 0; k < KnockoutBracket::kSemiFinals; ++k) {
      const std::u16string_view team = application_->GetSemiFinalSlot(k, human);
      if (!team.empty() && !listed(team)) return false;
    }
    for (int32_t k = 0; k < KnockoutBracket::kFinals; ++k) {
      const std::u16string_view team = application_->GetFinalSlot(k, human);
      if (!team.empty() && !listed(team)) return false;
    }
  }
  return true;
}

bool MenuSystem::MakeRestoredLine(std::u16string_view path, GroupEntry& line) const {
  ImagePair image2{};
  std::u16string_view code;
  const int32_t slot = championshipTeams_->FindImage2AndCode(path, image2, code);
  if (slot < 0) return false;
  line = GroupEntry{};
  line.image = image2[0];
  line.imageMask = image2[1];
  line.code = code;
  // The list's own path: a view into the settings record would be
  // overwritten by the next store of the groups.
  line.path = championshipTeams_->PathAt(slot);
  return true;
}

bool MenuSystem::RestoreGroups() {
  if (application_->GetGroupStage() == 0) return true;
  bool complete = true;
  for (int32_t g = 0; g < kChampionshipGroups; ++g) {
    FixtureList& group = groups_[static_cast<std::size_t>(g)];
    int32_t j = 0, i = 0, leg = 0, count = 0, human = 0;
    application_->GetGroupHeader(g, j, i, leg, count, human);
    if (group.RestoreState(j, i, leg, count, human) != 0) return false;
    for (int32_t row = 0; row < count; ++row) {
      GroupEntry stored;
      const std::u16string_view team =
          application_->GetGroupRow(g, row, stored.played, stored.won, stored.drawn, stored.lost,
                                    stored.goalsFor, stored.goalsAgainst, stored.points,
                                    stored.human);
      GroupEntry line;
      if (!MakeRestoredLine(team, line) ||
          !AreStoredCounts({stored.played, stored.won, stored.drawn, stored.lost, stored.goalsFor,
                            stored.goalsAgainst, stored.points})) {
        return false;
      }
      line.played = stored.played;
      line.won = stored.won;
      line.drawn = stored.drawn;
      line.lost = stored.lost;
      line.goalsFor = stored.goalsFor;
      line.goalsAgainst = stored.goalsAgainst;
      line.points = stored.points;
      line.human = stored.human;
      group.SetEntry(row, line);
      if (line.human == 1) {
        championshipTeams_->SelectByPath(line.path);
        if (!RestoreTotals(line.code)) return false;
      }
    }
    complete = complete && leg == 1 && i > count - 1;
  }
  if (complete) SetItemText(ScreenId::kGroupTable, group_table_item::kPlay, u"NEXT");
  return true;
}

bool MenuSystem::RestoreBracket() {
  if (application_->GetKnockoutStarted() == 0) return true;
  using Getter = std::u16string_view (ApplicationServices::*)(int32_t, int32_t&) const;
  using Setter = int32_t (KnockoutBracket::*)(const GroupEntry&, int32_t);
  struct Round {
    int32_t slots;
    Getter get;
    Setter set;
  };
  const Round rounds[] = {
      {KnockoutBracket::kQuarterFinals, &ApplicationServices::GetQuarterFinalSlot,
       &KnockoutBracket::SetQuarterFinalist},
      {KnockoutBracket::kSemiFinals, &ApplicationServices::GetSemiFinalSlot,
       &KnockoutBracket::SetSemiFinalist},
      {KnockoutBracket::kFinals, &ApplicationServices::GetFinalSlot, &KnockoutBracket::SetFinalist},
  };
  for (const Round& round : rounds) {
    for (int32_t k = 0; k < round.slots; ++k) {
      int32_t human = 0;
      const std::u16string_view team = (application_->*round.get)(k, human);
      if (team.empty()) continue;
      GroupEntry line;
      if (!MakeRestoredLine(team, line)) return false;
      line.human = human;
      (bracket_.*round.set)(line, k);
      if (human == 1) {
        championshipTeams_->SelectByPath(line.path);
        // Qualifying stores the group stage as over, so the totals come
        // from the player's team in the bracket too.
        if (!RestoreTotals(line.code)) return false;
      }
    }
  }
  if (bracket_.SetStage(application_->GetKnockoutLevel()) != 0 || bracket_.CheckSlots() != 0) {
    return false;
  }
  // The final was played: nothing more to play from the bracket.
  if (bracket_.GetStage() >= KnockoutBracket::kDecided) {
    SetItemText(ScreenId::kKnockoutTree, knockout_tree_item::kPlay, u"");
  }
  knockoutStage_ = 1;
  return true;
}

bool MenuSystem::RestoreTotals(std::u16string_view teamCode) {
  const std::u16string_view championshipCode = CodeOf(FileNameOf(championships_->CurrentPath()));
  const int32_t count = application_->GetOnlineScoreCount();
  // The last record of this championship and team wins.
  for (int32_t index = 0; index < count; ++index) {
    std::u16string_view storedChampionship;
    std::u16string_view storedTeam;
    OnlineTotals stored;
    application_->GetOnlineScore(index, storedChampionship, storedTeam, stored.wins, stored.draws,
                                 stored.losses, stored.goalsAgainst, stored.goalsFor);
    if (CodeOf(storedChampionship) == championshipCode && CodeOf(storedTeam) == CodeOf(teamCode)) {
      totals_ = stored;
    }
  }
  return AreStoredCounts(
      {totals_.wins, totals_.draws, totals_.losses, totals_.goalsAgainst, totals_.goalsFor});
}

void MenuSystem::DropRestore(bool atTeamCheck) {
  championships_->SelectFirst();
  championshipTeams_->Clear();
  if (atTeamCheck) {
    championshipPlayerTeams_->Clear();
    championshipTables_->Clear();
    ResetGroupsAndBracket();
    UpdateKnockoutBracket();
  }
  savedChampionship_ = 0;
  knockoutStage_ = 0;
}

void MenuSystem::LoadChampionshipViews() {
  if (savedChampionship_ != 0 && knockoutStage_ != 0 && noChampionships_ == 0) {
    UpdateKnockoutBracket();
  }
  const auto sprite = [](const ItemImage& image) { return board::Sprite{image.colour, image.mask}; };
  boardDots_.Build(device_, {sprite(listDecorations_[0]), sprite(listDecorations_[1]),
                             sprite(listDecorations_[2]), sprite(listDecorations_[3])});
}

void MenuSystem::ReselectSavedChampionship() {
  if (savedChampionship_ != 0 && application_ != nullptr) {
    championships_->SelectByPath(application_->GetChampionshipPath());
  }
}
