// The running championship between the player's matches: the passes of
// group pairings, the computer teams' matches, qualification and the
// quarter-final draw, the knock-out rounds, and storing every step in the
// settings so that a restart continues where the player left.
#include <algorithm>

#include "menu/ApplicationServices.h"
#include "menu/MenuSystem.h"
#include "platform/Rand.h"

namespace {

// The championship's file name: the path after its last backslash, whose
// first three characters are the championship code.
std::u16string_view FileNameOf(std::u16string_view path) {
  const std::size_t slash = path.rfind(u'\\');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Keeps the championship and team codes in members even without an application, then hands over
// the running totals. This does not write the settings file; a caller that needs them on disk
// calls SaveSettings afterwards.
void MenuSystem::StoreTotals() {
  // A name shorter than three characters just gives a shorter code, and a path without a backslash
  // counts as the name itself.
  scoreChampionshipCode_ = FileNameOf(championships_->CurrentPath()).substr(0, 3);
  scoreTeamCode_ = championshipTeams_->CurrentCode();
  if (application_ == nullptr) return;
  application_->RecordOnlineScore(scoreChampionshipCode_, scoreTeamCode_, totals_.wins,
                                  totals_.draws, totals_.losses, totals_.goalsAgainst,
                                  totals_.goalsFor);
}

// Writes each group's header, then as many rows as that header counts. Reading the count from
// GetState keeps the two in step.
void MenuSystem::StoreGroups() {
  if (application_ == nullptr) return;
  for (int32_t g = 0; g < kChampionshipGroups; ++g) {
    const FixtureList& group = groups_[static_cast<std::size_t>(g)];
    int32_t pairIndex = 0;
    int32_t pairDistance = 0;
    int32_t leg = 0;
    int32_t count = 0;
    int32_t human = 0;
    group.GetState(pairIndex, pairDistance, leg, count, human);
    application_->SetGroupHeader(g, pairIndex, pairDistance, leg, count, human);
    for (int32_t row = 0; row < count; ++row) {
      const GroupEntry* line = group.GetEntry(row);
      if (line == nullptr) continue;
      application_->SetGroupRow(g, row, line->path, line->played, line->won, line->drawn,
                                line->lost, line->goalsFor, line->goalsAgainst, line->points,
                                line->human);
    }
  }
}

void MenuSystem::StoreBracket() {
  if (application_ == nullptr) return;
  // An open slot is stored as an empty path with human 0, so it overwrites whatever the settings
  // held for it before.
  const auto path = [](const GroupEntry* entry) {
    return entry != nullptr ? entry->path : std::u16string_view{};
  };
  const auto human = [](const GroupEntry* entry) { return entry != nullptr ? entry->human : 0; };
  for (int32_t k = 0; k < KnockoutBracket::kQuarterFinals; ++k) {
    const GroupEntry* entry = bracket_.QuarterFinalist(k);
    application_->SetQuarterFinalSlot(k, path(entry), human(entry));
  }
  for (int32_t k = 0; k < KnockoutBracket::kSemiFinals; ++k) {
    const GroupEntry* entry = bracket_.SemiFinalist(k);
    application_->SetSemiFinalSlot(k, path(entry), human(entry));
  }
  for (int32_t k = 0; k < KnockoutBracket::kFinals; ++k) {
    const GroupEntry* entry = bracket_.Finalist(k);
    application_->SetFinalSlot(k, path(entry), human(entry));
  }
  application_->SetKnockoutLevel(bracket_.GetStage());
}

// Gives the first group with the player's team, or -1 when there is none; callers must test for
// that before using it as an index.
int32_t MenuSystem::HumanGroup() const {
  for (int32_t g = 0; g < kChampionshipGroups; ++g) {
    if (groups_[static_cast<std::size_t>(g)].HasHumanTeam() != 0) return g;
  }
  return -1;
}

void MenuSystem::ResetGroupsAndBracket() {
  for (FixtureList& group : groups_) group.Reset();
  bracket_.Reset();
  pendingHome_ = {};
  pendingAway_ = {};
  // The standings point into the lines just freed.
  standings_ = {};
  groupsNeedSorting_ = 1;
}

// Sets up the teams and a random table before asking for the start, because the request is what
// sets the match going. Side 0 puts the player on the left; the final 1 marks a championship
// match.
void MenuSystem::RequestChampionshipMatch(std::u16string_view first, std::u16string_view second,
                                          int32_t humanSide) {
  playerHomePath_.assign(first);
  playerAwayPath_.assign(second);
  if (application_ != nullptr) {
    application_->SetFirstTeam(first);
    application_->SetSecondTeam(second);
  }
  championshipTableSet_ = 1;
  championshipTables_->PickRandom();
  if (application_ != nullptr) application_->RequestMatchStart(humanSide, 1);
}

// Each pass draws one pairing from every group. A pass without the player is simulated at once and
// the next one drawn; a pass with the player stops the loop, and its other pairings stay pending
// until AdvanceGroupStage plays them. When no group has a pairing left, qualification follows.
void MenuSystem::PlayGroupStage() {
  bool found = false;
  bool more = true;
  int32_t humanSide = 0;
  std::u16string_view playerHome;
  std::u16string_view playerAway;
  while (!found && more) {
    more = false;
    for (int32_t g = 0; g < kChampionshipGroups; ++g) {
      const auto gi = static_cast<std::size_t>(g);
      // A complete group leaves the outputs as they were: cleared, they read
      // as no pairing.
      std::u16string_view home;
      std::u16string_view away;
      int32_t homeHuman = 0;
      int32_t awayHuman = 0;
      const int32_t drawn = groups_[gi].NextPairing(home, away, homeHuman, awayHuman);
      // One group with a pairing is enough to go on. Only a pass in which all groups are complete
      // leaves this false and ends the loop without a match.
      more = more || drawn != 0;
      if (drawn != 0 && (homeHuman != 0 || awayHuman != 0)) {
        playerHome = home;
        playerAway = away;
        humanSide = homeHuman != 0 ? 0 : 1;
        // Left empty so that no simulation picks up the player's own pairing. The loop still goes
        // on to the remaining groups, which must draw in the same pass.
        pendingHome_[gi] = {};
        pendingAway_[gi] = {};
        found = true;
        continue;
      }
      pendingHome_[gi] = home;
      pendingAway_[gi] = away;
      auto& hs = pendingHomeSkills_[gi];
      auto& as = pendingAwaySkills_[gi];
      hs = {};
      as = {};
      championshipTeams_->FindSkills(home, hs[0], hs[1], hs[2]);
      championshipTeams_->FindSkills(away, as[0], as[1], as[2]);
    }
    if (!found && more) {
      for (int32_t g = 0; g < kChampionshipGroups; ++g) {
        const auto gi = static_cast<std::size_t>(g);
        // Complete groups left both names empty above, so they are passed over while the others
        // still play.
        if (pendingHome_[gi].empty() || pendingAway_[gi].empty()) continue;
        const auto& hs = pendingHomeSkills_[gi];
        const auto& as = pendingAwaySkills_[gi];
        groups_[gi].SimulateMatch(pendingHome_[gi], hs[0], hs[1], hs[2], pendingAway_[gi], as[0],
                                  as[1], as[2]);
        pendingHome_[gi] = {};
        pendingAway_[gi] = {};
      }
    }
  }
  if (found) {
    RequestChampionshipMatch(playerHome, playerAway, humanSide);
    groupsNeedSorting_ = 1;
    return;
  }
  QualifyOrEnd();
}

void MenuSystem::QualifyOrEnd() {
  // Sorting has to come first: entries 0 and 1 of each group are read below as its first and
  // second place.
  SortGroups();
  std::array<const GroupEntry*, KnockoutBracket::kQuarterFinals> qualifiers{};
  bool qualified = false;
  bool complete = true;
  for (int32_t g = 0; g < kChampionshipGroups; ++g) {
    for (int32_t place = 0; place < 2; ++place) {
      const GroupEntry* line = groups_[static_cast<std::size_t>(g)].Count() > place
                                   ? groups_[static_cast<std::size_t>(g)].GetEntry(place)
                                   : nullptr;
      // Group g fills slots 2g and 2g + 1, so the second place of group 2 lands in slot 5.
      qualifiers[static_cast<std::size_t>(2 * g + place)] = line;
      if (line == nullptr) {
        complete = false;
      } else if (line->human == 1) {
        qualified = true;
      }
    }
  }
  // Groups of fewer than two lines (only a damaged store gives them) make
  // no bracket: the player's championship ends there.
  if (!qualified || !complete) {
    knockoutStage_ = 0;
    // Stored, but the settings file is not written here.
    StoreTotals();
    OpenUploadPrompt(ScreenId::kGroupTable);
    return;
  }
  knockoutStage_ = 1;
  // j is always below i: the draw only gives cyclic orders, so no qualifier
  // keeps its place.
  for (int32_t i = 1; i < KnockoutBracket::kQuarterFinals; ++i) {
    // At i = 1 the remainder is 0, so the first two qualifiers are swapped every time; starting at
    // i = 0 would divide by zero.
    const int32_t j = platform::Rand() % i;
    std::swap(qualifiers[static_cast<std::size_t>(i)], qualifiers[static_cast<std::size_t>(j)]);
  }
  for (int32_t k = 0; k < KnockoutBracket::kQuarterFinals; ++k) {
    // The dereference relies on the test for complete above, which has already turned back a
    // missing line.
    bracket_.SetQuarterFinalist(*qualifiers[static_cast<std::size_t>(k)], k);
  }
  StoreBracket();
  if (application_ != nullptr) {
    // The stage flags change after the bracket is stored, and one save then writes both, so a
    // restart does not find the knock-out flag without its pairings.
    application_->SetGroupStage(0);
    application_->SetKnockoutStarted(1);
    application_->SaveSettings();
  }
  UpdateKnockoutBracket();
  SetScreen(ScreenId::kKnockoutTree);
}

// All three return screens are set alike, so the prompt leads back to the same place whether the
// upload succeeds, fails or is put off.
void MenuSystem::OpenUploadPrompt(ScreenId returnScreen) {
  jobStartScreen_ = returnScreen;
  successScreen_ = returnScreen;
  failureReturnScreen_ = returnScreen;
  SetScreen(ScreenId::kUploadScorePrompt);
}

void MenuSystem::PlayKnockoutMatch() {
  std::u16string_view first;
  std::u16string_view second;
  int32_t firstHuman = 0;
  int32_t secondHuman = 0;
  bracket_.FindHumanMatch(first, second, firstHuman, secondHuman);
  if (firstHuman == 0 && secondHuman == 0) {
    // The player's team is out, or the final is over.
    StoreTotals();
    OpenUploadPrompt(ScreenId::kKnockoutTree);
    return;
  }
  // FindHumanMatch gives the pair in bracket order, so the player's team plays on the left when it
  // is the first of the two.
  RequestChampionshipMatch(first, second, firstHuman != 0 ? 0 : 1);
}

void MenuSystem::AdvanceKnockoutStage() {
  bracket_.PlayOtherMatches();
  StoreBracket();
  // A decided bracket has no match to offer, so the PLAY text is blanked. BACK is then the way on,
  // as it ends the championship.
  if (bracket_.GetStage() >= KnockoutBracket::kDecided) SetItemText(ScreenId::kKnockoutTree, knockout_tree_item::kPlay, u"");
  UpdateKnockoutBracket();
  if (application_ != nullptr) application_->SaveSettings();
}

// Finishes the pass that PlayGroupStage began: the pairings drawn beside the player's are
// simulated now, all pending names are cleared so none is played twice, and the groups are stored
// and saved.
void MenuSystem::AdvanceGroupStage() {
  for (int32_t g = 0; g < kChampionshipGroups; ++g) {
    const auto gi = static_cast<std::size_t>(g);
    if (groups_[gi].HasHumanTeam() == 0 && !pendingHome_[gi].empty() &&
        !pendingAway_[gi].empty()) {
      const auto& hs = pendingHomeSkills_[gi];
      const auto& as = pendingAwaySkills_[gi];
      groups_[gi].SimulateMatch(pendingHome_[gi], hs[0], hs[1], hs[2], pendingAway_[gi], as[0],
                                as[1], as[2]);
    }
    pendingHome_[gi] = {};
    pendingAway_[gi] = {};
  }
  const int32_t humanGroup = HumanGroup();
  // Without a group of the player's (a damaged store) no match of the
  // player's can come: the groups are played out.
  if (humanGroup < 0 || groups_[static_cast<std::size_t>(humanGroup)].HasHumanMatchLeft() == 0) {
    DecideRemainingGroupMatches();
    SetItemText(ScreenId::kGroupTable, group_table_item::kPlay, u"NEXT");
  }
  if (humanGroup >= 0) shownGroup_ = humanGroup;
  groupsNeedSorting_ = 1;
  StoreGroups();
  if (application_ != nullptr) application_->SaveSettings();
}

// Sweeps over the groups, one pairing from each, until a whole sweep draws nothing. Groups of
// unequal length are fine: a complete one is skipped while the others go on.
void MenuSystem::DecideRemainingGroupMatches() {
  bool drawnAny = true;
  while (drawnAny) {
    drawnAny = false;
    for (FixtureList& group : groups_) {
      std::u16string_view home;
      std::u16string_view away;
      int32_t homeHuman = 0;
      int32_t awayHuman = 0;
      if (group.NextPairing(home, away, homeHuman, awayHuman) == 0) continue;
      drawnAny = true;
      // Such a pairing has no match to play, but it was drawn, so the sweep still counts as
      // progress and the next pairing gets its turn.
      if (home.empty() || away.empty()) continue;
      std::array<int32_t, 3> hs{};
      std::array<int32_t, 3> as{};
      championshipTeams_->FindSkills(home, hs[0], hs[1], hs[2]);
      championshipTeams_->FindSkills(away, as[0], as[1], as[2]);
      group.SimulateMatch(home, hs[0], hs[1], hs[2], away, as[0], as[1], as[2]);
    }
  }
}

void MenuSystem::ChooseChampionshipTeam() {
  const std::u16string path(championshipPlayerTeams_->CurrentPath());
  // The player's team is put into the field only if it is not there yet, which avoids a duplicate.
  // Selecting it afterwards makes CurrentCode name the player's team when StoreTotals reads it.
  if (championshipTeams_->Contains(path) == 0) championshipTeams_->PutTeamAtRandom(path);
  championshipTeams_->SelectByPath(path);
  ResetGroupsAndBracket();
  knockoutStage_ = 0;
  // Any result but 0 is a refusal. The groups were emptied before the draw and are emptied again
  // after a refusal, so no partial draw stays behind.
  if (championshipTeams_->DrawGroups(groups_, championships_->CurrentTeamCount()) != 0) {
    // A draw refused (too few teams for the count): nothing is stored.
    ResetGroupsAndBracket();
    SetScreen(ScreenId::kNotAllData);
    return;
  }
  if (application_ != nullptr) {
    // Whatever a dropped restore left stored goes first, so its knock-out
    // part never comes back with this championship.
    application_->ResetChampionship();
    application_->MarkChampionshipSaved();
    application_->SetChampionshipPath(championships_->CurrentPath());
    application_->SetGroupStage(1);
  }
  StoreGroups();
  if (application_ != nullptr) application_->SaveSettings();
  groupsNeedSorting_ = 1;
  SetScreen(ScreenId::kGroupTable);
}

// The old totals are recorded first, while the lists still name the old championship and team. The
// stored championship is then dropped and saved before the chooser opens, so quitting there does
// not bring it back.
void MenuSystem::PlayNewChampionship() {
  StoreTotals();
  shownGroup_ = 0;
  knockoutStage_ = 0;
  savedChampionship_ = 0;
  ResetGroupsAndBracket();
  if (application_ != nullptr) {
    application_->ResetChampionship();
    application_->SaveSettings();
  }
  SetScreen(ScreenId::kSelectChampionship);
}

void MenuSystem::EndChampionship() {
  // The final is over, won or lost: the bonus team can be chosen at once.
  StoreTotals();
  knockoutStage_ = 0;
  savedChampionship_ = 0;
  // The unlock must precede the scans below, because the team lists ask the application which
  // bonus teams are unlocked.
  if (application_ != nullptr) application_->UnlockTeam(championships_->CurrentBonusTeamFile());
  playerTeams_->ScanTeams(TeamList::kListUnlockedBonusTeams);
  opponentTeams_->ScanTeams(TeamList::kListNoBonusTeams);
  opponentTeams_->Next();
  RefreshFriendlyChoosers();
  if (application_ != nullptr) application_->ResetChampionship();
  ResetGroupsAndBracket();
  // Drawn again only after the reset, so the bracket screen no longer shows the finished
  // championship. The save that follows writes the unlocked team and the cleared championship
  // together.
  UpdateKnockoutBracket();
  if (application_ != nullptr) application_->SaveSettings();
}
