#include "app/GameApplication.h"

// Sets up the state of a fresh match. The teams, the table, the computer
// player and the scene join it with the match engine; until then only the
// application's own values are set.
void GameApplication::StartMatch(int32_t humanSide, int32_t championship) {
  match_.championshipMatch = championship;
  // A championship's own difficulty and match length come from the menu's
  // championship; the player's options serve until then.
  SetMatchLengths(match_.lengthOption);

  match_.humanRodSet = 180;
  match_.computerRodSet = 180;
  match_.humanScore = 0;
  match_.computerScore = 0;
  match_.lastLeft.rodPose = {8, 8, 8};
  const int32_t y = match_.humanRodSet;
  match_.lastLeft.figureY = {y, y - 86, y + 86, y - 63, y + 63};

  match_.humanPlaysLeft = humanSide == 0 ? 1 : 0;
  match_.readyCountdown = 30;
  match_.readyFinished = 0;
}
