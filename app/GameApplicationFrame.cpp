#include "app/GameApplication.h"
#include "gfx/GraphicsPack.h"
#include "settings/Settings.h"
#include "menu/MenuSystem.h"

RodPair RodPairAround(int32_t rodSet, int32_t halfSpacing) {
  RodPair pair{rodSet - halfSpacing, rodSet + halfSpacing};
  ShiftRodPair(pair.first, pair.second);
  return pair;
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
  } else {
    // A paused match is only drawn; a running one steps first.
    if (match_.paused == 0) StepMatch();
    matchEngine_->DrawMatchFrame(drawMatchFrames_ ? &backBuffer : nullptr, background_.get());
  }
  return 0;
}

bool GameApplication::InMatch() const { return loading_ == 0 && menu_ && !menu_->IsActive(); }

bool GameApplication::InMenus() const { return loading_ == 0 && menu_ && menu_->IsActive(); }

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
      if (StartMatch(matchRequest_.humanSide, matchRequest_.championship)) menu_->Deactivate();
    }
  }
}

int32_t GameApplication::OnSurfacesRestored() {
  if (loading_ == 1) {
    // Start-up reports restored surfaces twice (after the start and after the
    // first turn of the display); surfaces are never lost here, so a picture
    // read the first time is the one a second read would give.
    if (!loadingPicture_->HasPixels()) {
      loadingPicture_->CreateFromArchive(surface_option::kNone, graphicsPack_->GetArchive(),
                                         u"/Data/loading.png");
    }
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
  // A picture that does not load draws nothing; the results are not needed.
  matchScene_->LoadGoalImages();
  matchScene_->LoadFigureShadows();
  matchScene_->LoadRodHandleImages();
  matchScene_->LoadBallImage();
  matchScene_->LoadLineShadowImage();
  matchScene_->LoadScoreboardImage();
  matchScene_->LoadStadiumImages();
  matchScene_->LoadMatchFonts();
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
