/*
 * Carries results and scores from the menu into the championship data it holds. Match results go
 * to the groups with a human team, knockout winners to the bracket, and online scores are added to
 * the running totals. AdvanceChampionship takes the knockout or the group step by knockoutStage_,
 * and both it and RewindGroupFixtures clear championshipTableSet_ first.
 */
#include "menu/MenuSystem.h"

#include "settings/StoredCount.h"

int32_t MenuSystem::GetChampionshipDifficulty() const {
  return championships_->CurrentDifficulty();
}

int32_t MenuSystem::GetChampionshipMatchTime() const {
  return championships_->CurrentMatchLength();
}

void MenuSystem::PostGroupResult(int32_t homeGoals, int32_t awayGoals) {
  const int32_t homeWin = homeGoals > awayGoals ? 1 : 0;
  const int32_t awayWin = awayGoals > homeGoals ? 1 : 0;
  const int32_t draw = homeGoals == awayGoals ? 1 : 0;
  for (FixtureList& group : groups_) {
    if (group.HasHumanTeam() == 0) continue;
    // The opponent's goals come before the team's own: at 2-1 the home side gets win 1, draw 0,
    // goals 1 and 2, the away side win 0, draw 0, goals 2 and 1.
    group.RecordResult(playerHomePath_, homeWin, draw, awayGoals, homeGoals);
    group.RecordResult(playerAwayPath_, awayWin, draw, homeGoals, awayGoals);
  }
}

void MenuSystem::AdvanceKnockoutWinner(std::u16string_view winnerPath) {
  bracket_.AdvanceWinner(winnerPath);
}

void MenuSystem::AdvanceChampionship() {
  championshipTableSet_ = 0;
  if (knockoutStage_ != 0) {
    AdvanceKnockoutStage();
  } else {
    AdvanceGroupStage();
  }
}

void MenuSystem::RewindGroupFixtures() {
  championshipTableSet_ = 0;
  for (FixtureList& group : groups_) group.RewindWalk();
}

void MenuSystem::AddOnlineScore(int32_t wins, int32_t draws, int32_t losses, int32_t goalsAgainst,
                                int32_t goalsFor) {
  totals_.wins = AddToCount(totals_.wins, wins);
  totals_.draws = AddToCount(totals_.draws, draws);
  totals_.losses = AddToCount(totals_.losses, losses);
  totals_.goalsAgainst = AddToCount(totals_.goalsAgainst, goalsAgainst);
  totals_.goalsFor = AddToCount(totals_.goalsFor, goalsFor);
}

void MenuSystem::SortGroups() {
  for (FixtureList& group : groups_) group.SortStandings();
}
