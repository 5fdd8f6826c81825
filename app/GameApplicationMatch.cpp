/*
 * Carries a match from the menus' choices to its end. StartMatch picks difficulty and length,
 * loads both teams and checks them together with the table, then builds the scene and resets
 * match_; a failed check goes through AbortMatchStart and leaves the menus up. LeaveMatch releases
 * the team images, books a finished result into the statistics and the championship, and brings
 * the menus back. The steps share match_, whose championshipMatch flag has to stay set until the
 * result is recorded.
 */
#include <optional>
#include <string_view>

#include "app/GameApplication.h"
#include "match/MatchRules.h"
#include "menu/MenuSystem.h"
#include "settings/Settings.h"

namespace {

constexpr int32_t kStartRodSet = 180;
constexpr int32_t kPreMatchSeconds = 3;
// The player's own option, where a championship leaves it to the player.
constexpr int32_t kPlayersOption = 3;

// The smallest sheets the sprite cuts stay inside: four columns of cells and
// one row per pose, the last cell's last column and row not taken.
constexpr int32_t kFigureSheetWidth = 3 * kFigureCellWidth + kFigureWidth;
// An alpha sheet is held to the width of one column only, a figure sheet to all four.
constexpr int32_t kAlphaSheetWidth = kFigureWidth;
constexpr int32_t kSheetHeight = (kPoseCount - 1) * kFigureCellHeight + kFigureHeight;

constexpr std::u16string_view kCorruptedText = u"File is corrupted.";

// A record byte as a wide character: sign-extended, so 0x80..0xFF become
// 0xFF80..0xFFFF.
char16_t Widen(uint8_t byte) { return static_cast<char16_t>(static_cast<int8_t>(byte)); }

// "A*B*C": the three letters with a '*' between each two.
std::array<char16_t, MatchState::kCodeLength> SpacedCode(const std::array<uint8_t, 3>& code) {
  // The letters land at indexes 0, 2 and 4, where RecordFinishedMatch picks them out again.
  return {Widen(code[0]), u'*', Widen(code[1]), u'*', Widen(code[2]), 0};
}

// Byte k at index 2k, '*' at every odd index up to 125, index 127 zero.
std::array<char16_t, MatchState::kNameLength> SpacedName(const std::array<uint8_t, 64>& name) {
  std::array<char16_t, MatchState::kNameLength> spaced{};
  for (std::size_t k = 0; k < name.size(); ++k) {
    spaced[2 * k] = Widen(name[k]);
    // For k = 63 the odd index is 127, the last one, which keeps the zero from the initialisation
    // and so ends the text.
    if (2 * k + 1 < spaced.size() - 1) spaced[2 * k + 1] = u'*';
  }
  return spaced;
}

bool SheetAtLeast(const KitSurface* sheet, int32_t width, int32_t height) {
  return sheet != nullptr && sheet->HasPixels() && sheet->GetWidth() >= width &&
         sheet->GetHeight() >= height;
}

bool TeamPlayable(int32_t loadResult, const TeamFile& team) {
  if (loadResult != 0) return false;
  if (!SheetAtLeast(team.GetFigureImage(), kFigureSheetWidth, kSheetHeight)) return false;
  // A team without an alpha sheet is accepted; one that is present must be large enough.
  const KitSurface* alpha = team.GetFigureAlphaImage();
  return alpha == nullptr || SheetAtLeast(alpha, kAlphaSheetWidth, kSheetHeight);
}

}  // namespace

bool GameApplication::StartMatch(int32_t humanSide, int32_t championship) {
  // Stored before the files are checked, because AbortMatchStart reads it to decide whether the
  // championship has to be put back.
  match_.championshipMatch = championship;

  // A local copy, so that a championship's own length does not overwrite the player's option.
  int32_t lengthOption = match_.lengthOption;
  if (championship == 0) {
    computerPlayer_.SetDifficulty(match_.difficultyLevel);
  } else {
    // The ball's speed cap keeps following the player's own level.
    const int32_t difficulty = menu_->GetChampionshipDifficulty();
    // Option 1 gives level 2, the same shift by one as in ApplyStoredOptions; option 3 takes the
    // player's level, which is already shifted.
    computerPlayer_.SetDifficulty(difficulty == kPlayersOption ? match_.difficultyLevel
                                                               : difficulty + 1);
    const int32_t length = menu_->GetChampionshipMatchTime();
    if (length != kPlayersOption) lengthOption = length;
  }
  // Set on each start, even for the player's own option, since an earlier championship match may
  // have left other lengths in match_.
  SetMatchLengths(lengthOption);

  // Both teams are loaded before either is judged; the abort path releases both, whichever one
  // failed.
  const int32_t firstLoaded = firstTeamFile_.LoadMatchImages(firstTeamPath_);
  const int32_t secondLoaded = secondTeamFile_.LoadMatchImages(secondTeamPath_);
  if (!TeamPlayable(firstLoaded, firstTeamFile_) || !TeamPlayable(secondLoaded, secondTeamFile_) ||
      !MatchFilesPlayable()) {
    AbortMatchStart();
    return false;
  }
  const TeamRecord first = firstTeamFile_.GetRecord();
  const TeamRecord second = secondTeamFile_.GetRecord();

  match_.leftTeamCode = SpacedCode(first.code);
  match_.rightTeamCode = SpacedCode(second.code);
  match_.firstTeamName = SpacedName(first.name);
  match_.secondTeamName = SpacedName(second.name);

  // The computer's skills are always its own team's.
  const TeamRecord& computerTeam = humanSide == 0 ? second : first;
  computerPlayer_.SetGoalieSkill(computerTeam.skill1);
  computerPlayer_.SetDefenceSkill(computerTeam.skill2);
  computerPlayer_.SetAttackSkill(computerTeam.skill3);

  SetUpMatchScene();
  match_.tableFriction = menu_->GetTableFriction();
  match_.tableSpeed = menu_->GetTableSpeed();
  matchEngine_->CentreBall();

  match_.humanRodSet = kStartRodSet;
  match_.computerRodSet = kStartRodSet;
  match_.humanScore = 0;
  match_.computerScore = 0;
  matchScene_->SetLeftPose(kUprightPose);
  matchScene_->SetRightPose(kUprightPose);
  computerPlayer_.SetPose(kUprightPose);
  matchScene_->ResetTeamSprites();

  match_.celebration = 0;
  match_.celebrationFrames = 0;
  // Left from the human's rods, right from the computer's; at the start every
  // figure of both pairs lies inside 0..kRodSetMax.
  const auto uprightAt = [](int32_t y) {
    // With y = 180 the positions are 180 itself, then 180 minus and plus each half spacing, as
    // RodPairAround gives them before its shift.
    return SideSnapshot{{kUprightPose, kUprightPose, kUprightPose},
                        {y, y - kDefenceHalfSpacing, y + kDefenceHalfSpacing,
                         y - kAttackHalfSpacing, y + kAttackHalfSpacing}};
  };
  match_.lastLeft = uprightAt(match_.humanRodSet);
  match_.lastRight = uprightAt(match_.computerRodSet);
  // While the menus are active, key releases go to them, so a key held when the last match ended
  // could otherwise still count as held here.
  match_.upKeyHeld = 0;
  match_.downKeyHeld = 0;
  match_.rotateRightKeyHeld = 0;
  match_.rotateLeftKeyHeld = 0;

  // The two values run opposite ways: side 0 is stored as 1. The input handlers choose the human's
  // figures by this flag.
  match_.humanPlaysLeft = humanSide == 0 ? 1 : 0;
  match_.secondHalf = 0;
  match_.halfTimeMessage = 0;
  match_.fullTimeMessage = 0;
  match_.halfTimeTap = 0;
  match_.fullTimeTap = 0;
  match_.ballInPlay = 0;
  match_.overtime = 0;
  match_.overtimeNotice = 0;
  match_.overtimeTap = 0;

  // The pre-match screen stays up until three seconds after the request.
  WaitSecondsSince(match_.matchRequestStamp, kPreMatchSeconds);
  // Read after the wait, so that neither stamp includes the time spent on the pre-match screen.
  match_.matchStart = match_.resumeStamp = MatchNow();
  match_.readyCountdown = kReadyFrames;
  match_.readyFinished = 0;
  return true;
}

bool GameApplication::MatchFilesPlayable() {
  // Starts as null, so a call that leaves it unset counts as having no table.
  KitSurface* playfield = nullptr;
  menu_->GetTableImage(playfield);
  if (playfield == nullptr || !playfield->HasPixels()) return false;
  // The level is the player's own even in a championship, in line with the ball's speed cap.
  return IsPlayableTable(menu_->GetTableFriction(), menu_->GetTableSpeed(), match_.difficultyLevel);
}

void GameApplication::AbortMatchStart() {
  // Taken before the championship calls below, so the box gets the requesting screen whatever they
  // change.
  const ScreenId requestedFrom = menu_->CurrentScreen();
  firstTeamFile_.ReleaseMatchImages();
  secondTeamFile_.ReleaseMatchImages();
  matchScene_->ReleaseTeamSprites();
  // As an abandoned match: the same pairing comes again.
  if (match_.championshipMatch != 0) {
    match_.championshipMatch = 0;
    if (menu_->IsKnockoutStage() != 0) {
      menu_->ClearChampionshipTableFlag();
    } else {
      menu_->RewindGroupFixtures();
    }
  }
  StartMusic();
  // No Activate is needed as in LeaveMatch: ServeRequests deactivates the menus only after a
  // successful start.
  menu_->ShowFailedBox(kCorruptedText, requestedFrom);
}

void GameApplication::SetUpMatchScene() {
  matchScene_->LoadLeftPlayerSprites(firstTeamFile_.GetFigureImage(),
                                     firstTeamFile_.GetFigureAlphaImage());
  matchScene_->LoadRightPlayerSprites(secondTeamFile_.GetFigureImage(),
                                      secondTeamFile_.GetFigureAlphaImage());
  // MatchFilesPlayable has already checked this picture, so it is used without another test.
  KitSurface* playfield = nullptr;
  menu_->GetTableImage(playfield);
  matchScene_->BuildTableSurface(playfield);
  ItemImage rods;
  menu_->GetTableRodImages(rods);
  matchScene_->SetRodBarImages(rods.colour, rods.mask);

  // Painted once per match; OnFrame then hands this surface to DrawMatchFrame for each match
  // frame. Where the layers overlap, the later one covers the earlier.
  KitSurface* background = background_.get();
  matchScene_->DrawTable(background, kTableOriginX, kTableOriginY);
  matchScene_->DrawLineShadows(background, kTableOriginX, kTableOriginY);
  matchScene_->DrawStadium(background, 0, 0);
}

void GameApplication::LeaveMatch(int32_t finished) {
  firstTeamFile_.ReleaseMatchImages();
  secondTeamFile_.ReleaseMatchImages();
  matchScene_->ReleaseTeamSprites();

  // Has to come before championshipMatch is cleared below, since it reads the flag for the match
  // length and the online score.
  if (finished == 1) RecordFinishedMatch();

  if (match_.championshipMatch != 0) {
    match_.championshipMatch = 0;
    const bool knockout = menu_->IsKnockoutStage() != 0;
    if (finished == 1) {
      // The sides changed at half time: the human's team is the first team
      // when it now plays right.
      const bool humanIsFirst = match_.humanPlaysLeft == 0;
      const int32_t humanGoals = match_.humanScore;
      const int32_t computerGoals = match_.computerScore;
      if (knockout) {
        const bool humanWon = humanGoals > computerGoals;
        // The flags agree when the first team won: the human is first and won, or is second and
        // lost. If the human is second and wins 2:1, false == true fails and the second path
        // advances.
        menu_->AdvanceKnockoutWinner(humanIsFirst == humanWon ? firstTeamPath_ : secondTeamPath_);
      } else if (humanIsFirst) {
        menu_->PostGroupResult(humanGoals, computerGoals);
      } else {
        // Goals are passed in the order first team, second team: a human in the second team who
        // wins 3:1 posts 1, 3.
        menu_->PostGroupResult(computerGoals, humanGoals);
      }
      // The menus stay on the screen the match was started from unless the
      // championship moves them on.
      menu_->AdvanceChampionship();
    } else {
      if (knockout) {
        menu_->ClearChampionshipTableFlag();
      } else {
        menu_->RewindGroupFixtures();
      }
      menu_->SetScreen(ScreenId::kMainMenu);
    }
  } else {
    menu_->SetScreen(ScreenId::kMainMenu);
  }

  StartMusic();
  // Comes last, because from here frames and input go to the menus, whose screen must already be
  // chosen.
  menu_->Activate();
}

void GameApplication::RecordFinishedMatch() {
  // Repeats the choice made in StartMatch, which kept the option only in a local variable.
  const int32_t lengthOption =
      match_.championshipMatch != 0 && menu_->GetChampionshipMatchTime() != kPlayersOption
          ? menu_->GetChampionshipMatchTime()
          : match_.lengthOption;
  // Any other option leaves the length in force.
  const std::optional<MatchLength> length = MatchLengthOf(lengthOption);
  const int32_t minutes = length ? length->matchMinutes : match_.matchMinutes;

  const bool humanLeft = match_.humanPlaysLeft != 0;
  // The paths keep their order through the change of sides, so a human now on the left owns the
  // second path, while the codes are looked up by the current side.
  const std::u16string_view path = humanLeft ? secondTeamPath_ : firstTeamPath_;
  const auto& spaced = humanLeft ? match_.leftTeamCode : match_.rightTeamCode;
  // Undoes SpacedCode: "A*B*C" becomes "ABC", and the view passed below leaves out the closing
  // zero.
  const std::array<char16_t, 4> code{spaced[0], spaced[2], spaced[4], 0};

  const int32_t scored = match_.humanScore;
  const int32_t conceded = match_.computerScore;
  settings_->RecordMatchResult(path, std::u16string_view(code.data(), 3), minutes,
                               scored > conceded ? 1 : 0, scored == conceded ? 1 : 0, conceded,
                               scored);
  if (match_.championshipMatch != 0) {
    menu_->AddOnlineScore(scored > conceded ? 1 : 0, scored == conceded ? 1 : 0,
                          scored < conceded ? 1 : 0, conceded, scored);
  }
  // Saved at once, so the result does not depend on the save in OnExit.
  SaveSettings();
}

int32_t GameApplication::IsKnockoutStage() { return menu_->IsKnockoutStage(); }

void GameApplication::StepMatch() {
  // Handed over before each step, so the engine works with the option values in force at that
  // moment.
  matchEngine_->SetControls({rotationDivisor_, movementDivisor_, invertRotation_});
  matchEngine_->StepMatch();
}
