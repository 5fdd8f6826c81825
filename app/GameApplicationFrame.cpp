#include "app/GameApplication.h"
#include "gfx/GraphicsPack.h"
#include "settings/Settings.h"
#include "menu/MenuSystem.h"

namespace {

constexpr int32_t kMaxRodSet = 340;
constexpr int32_t kDefenceHalfSpacing = 86;
constexpr int32_t kAttackHalfSpacing = 63;

}  // namespace

RodPair RodPairAround(int32_t rodSet, int32_t halfSpacing) {
  int32_t first = rodSet - halfSpacing;
  int32_t second = rodSet + halfSpacing;
  if (first < 0) {
    second -= first;
    first = 0;
  } else if (second > kMaxRodSet) {
    first -= second - kMaxRodSet;
    second = kMaxRodSet;
  }
  return {first, second};
}

int32_t GameApplication::OnFrame(KitSurface& backBuffer, FrameFlags /*flags*/) {
  if (loading_ == 1) {
    ++loadingFrames_;
    if (loadingFrames_ == 1) {
      SetCursor(KitCursor::kHidden);
      backBuffer.Blit(0, 0, loadingPicture_.get(), nullptr, blit_flag::kNone);
    } else if (loadingFrames_ == 2) {
      if (LoadMatchGraphics() == 0) {
        Quit();
        return 1;
      }
      loading_ = 0;
      loadingPicture_.reset();
      StartMusic();
    }
  } else if (menu_->IsActive()) {
    menu_->DrawFrame(backBuffer);
    ServeRequests(backBuffer);
  } else if (match_.paused != 0) {
    const bool humanLeft = match_.humanPlaysLeft != 0;
    match_.leftRodSet = humanLeft ? match_.humanRodSet : match_.computerRodSet;
    match_.rightRodSet = humanLeft ? match_.computerRodSet : match_.humanRodSet;
    const int32_t left = match_.leftRodSet;
    DrawMatchFrame(backBuffer, left, RodPairAround(left, kDefenceHalfSpacing).first,
                   RodPairAround(left, kAttackHalfSpacing).first);
  } else {
    // The match step goes here: it moves the rods and the ball and leaves the
    // rod sets and lastLeft for this frame.
    const SideSnapshot& left = match_.lastLeft;
    DrawMatchFrame(backBuffer, left.figureY[0], left.figureY[1], left.figureY[3]);
  }
  return 0;
}

void GameApplication::ServeRequests(KitSurface& backBuffer) {
  // Each wait screen is shown on two frames; the slow step runs in the second,
  // after its wait screen is drawn.
  if (orientationRequest_.pending) {
    ++orientationRequest_.frames;
    menu_->DrawRotatingScreen(backBuffer);
    if (orientationRequest_.frames >= kWaitFrames) {
      SetScreenOrientation(orientationRequest_.option);
      orientationRequest_.pending = false;
    }
  }
  if (matchRequest_.pending) {
    ++matchRequest_.frames;
    menu_->DrawLoadingScreen(backBuffer, firstTeamPath_, secondTeamPath_);
    if (matchRequest_.frames >= kWaitFrames) {
      matchRequest_.pending = false;
      StartMatch(matchRequest_.humanSide, matchRequest_.championship);
      menu_->Deactivate();
    }
  }
}

void GameApplication::DrawMatchFrame(KitSurface& backBuffer, [[maybe_unused]] int32_t goalieY,
                                     [[maybe_unused]] int32_t defenceY,
                                     [[maybe_unused]] int32_t attackY) {
  backBuffer.Blit(0, 0, background_.get(), nullptr, blit_flag::kNone);
  // The scene draws here at the table origin (14, 90): the ball, the rod bars,
  // the right team from rightRodSet, the left team from the three positions,
  // the goals; then the scoreboard and the pause screen.
}

int32_t GameApplication::OnSurfacesRestored() {
  if (loading_ == 1) {
    loadingPicture_->CreateFromArchive(surface_option::kNone, graphicsPack_->GetArchive(),
                                       u"/Data/loading.png");
    return 0;
  }
  if (LoadMatchGraphics() == 0) {
    Quit();
    return 1;
  }
  return 0;
}

int32_t GameApplication::LoadMatchGraphics() {
  background_->Create(surface_option::kNone, kScreenWidth, kScreenHeight);
  graphicsPack_->Clear();
  if (menu_->LoadResources() != 0) return 0;
  // The match scene's fixed images load here: goals, figure shadows, rod
  // handles, ball, line shadow, scoreboard, stadium and its fonts.
  return 1;
}

void GameApplication::RequestScreenOrientation(int32_t option) {
  const bool inForce = (option != 0 && orientationCode_ == orientation::kUpright) ||
                       (option == 0 && orientationCode_ == orientation::kTurned180);
  if (inForce) return;
  orientationRequest_ = {true, 0, option};
}

void GameApplication::SetScreenOrientation(int32_t option) {
  settings_->SetScreenOrientation(option);
  settings_->Save();
  const int32_t code = option != 0 ? orientation::kUpright : orientation::kTurned180;
  if (orientationCode_ != code) {
    orientationCode_ = code;
    ChangeOrientation(code);
  }
}
