/*
 * Takes the single-instance lock, opens the backend, calls the application's handlers in order and
 * paces frames against a millisecond tick. The backend reports input through the OnBackend
 * methods, which filter it or turn its coordinates before a handler sees it. Quit and
 * ChangeOrientation just record a request in a member; the loop acts on it later, so a handler may
 * call them in mid-frame.
 */
#include "kit/KitApplication.h"

#include <cstdio>

#include "kit/sdl/SdlBackend.h"
#include "platform/Clock.h"
#include "platform/SingleInstance.h"

namespace {

constexpr int32_t kDefaultFramesPerSecond = 30;
// Above this the period 1000 / fps would truncate to 0 ms.
constexpr int32_t kMaxFramesPerSecond = 1000;
// How often the loop asks the single-instance guard whether a second start
// wants the window in front: often enough to answer well within half a
// second, rarely enough to cost nothing while the game idles.
constexpr uint32_t kBringToFrontCheckMs = 200;

// The guard's name identifies a copy by its window's class name and title.
std::u16string InstanceName(std::u16string_view className, std::u16string_view title) {
  // A title of Foo gives "Foo WndCls|Foo". Run and IsAlreadyRunning must build the same string, or
  // a running copy would not be found.
  std::u16string name(className);
  name += u'|';
  name += title;
  return name;
}

// Turning the handheld by 180 degrees swaps the arrows: the hardware "down"
// arrow now points up on the screen.
KeyList KeysFor(int32_t orientationCode) {
  KeyList keys;
  if (orientationCode == orientation::kTurned180) {
    keys.up = vk::kDown;
    keys.down = vk::kUp;
    keys.left = vk::kRight;
    keys.right = vk::kLeft;
  }
  return keys;
}

}  // namespace

KitApplication::KitApplication(const AppConfig& config, std::unique_ptr<KitBackend> backend)
    : config_(config),
      className_(config.windowTitle + u" WndCls"),
      backend_(backend ? std::move(backend) : std::make_unique<SdlBackend>()),
      backBuffer_(&device_) {
  backBuffer_.Create(surface_option::kNone, kScreenWidth, kScreenHeight);
  const int32_t fps = config_.framesPerSecond;
  // Whole milliseconds: 30 frames a second give 33 ms, and a configured 0 or 2000 falls back to
  // the same 33.
  framePeriodMs_ = 1000 / ((fps > 0 && fps <= kMaxFramesPerSecond) ? fps : kDefaultFramesPerSecond);
  orientation_ = config_.initialOrientation == orientation::kTurned180 ? orientation::kTurned180
                                                                        : orientation::kUpright;
  keys_ = KeysFor(orientation_);
}

// Defined here because the header only forward-declares SingleInstanceGuard, and unique_ptr needs
// the full type to delete it.
KitApplication::~KitApplication() = default;

int32_t KitApplication::Run() {
  const std::u16string instanceName = InstanceName(className_, config_.windowTitle);
  instanceGuard_ = std::make_unique<platform::SingleInstanceGuard>(instanceName);
  if (!instanceGuard_->Acquire()) {
    const bool refused = instanceGuard_->Refused();
    instanceGuard_.reset();
    if (refused) return kEFail;
    if (!platform::SingleInstanceGuard::RequestBringToFront(instanceName)) {
      std::fprintf(stderr, "rodster: another copy of the game runs on this game folder; this one ends\n");
    }
    return 0;
  }

  int32_t result = 0;
  if (backend_->Open(config_) != kKitOk) {
    errorMessage_ = u"Could not open the display.";
    std::fprintf(stderr, "rodster: cannot start: could not open the display\n");
    backend_->ShowErrorBox(errorMessage_);
    result = kEFail;
  } else {
    // A negative result or a quit request at either stage skips the loop, but OnExit and Close
    // still run and the result stays 0.
    if (OnInit() >= 0 && !quitRequested_ && CreateDisplay()) {
      RunLoop();
    }
    OnExit();
    backend_->Close();
    if (!errorMessage_.empty()) {
      backend_->ShowErrorBox(errorMessage_);
    }
  }
  // Given up last, so a second start counts as a duplicate until the shutdown is done.
  instanceGuard_.reset();
  return result;
}

void KitApplication::Quit() { quitRequested_ = true; }

KitResult KitApplication::ChangeOrientation(int32_t orientationCode) {
  if (orientationCode != orientation::kTurned180 && orientationCode != orientation::kUpright) {
    return kKitErrInvalidParams;
  }
  pendingOrientation_ = orientationCode;
  return kKitOk;
}

KitResult KitApplication::SetFrameRate(int32_t framesPerSecond) {
  if (framesPerSecond < 1 || framesPerSecond > kMaxFramesPerSecond) {
    return kKitErrInvalidParams;
  }
  // A call from inside OnFrame already spaces the very next frame, since FrameStep reads the
  // period after the handler.
  framePeriodMs_ = static_cast<uint32_t>(1000 / framesPerSecond);
  return kKitOk;
}

void KitApplication::SetErrorMessage(std::u16string_view text) { errorMessage_ = text; }

void KitApplication::SetCursor(KitCursor cursor) { backend_->SetCursor(cursor); }

bool KitApplication::IsAlreadyRunning(std::u16string_view className, std::u16string_view title) {
  return platform::SingleInstanceGuard::IsRunning(InstanceName(className, title));
}

bool KitApplication::CreateDisplay() {
  return OnDisplayCreated() >= 0 && !quitRequested_ && OnSurfacesRestored() >= 0 &&
         !quitRequested_;
}

void KitApplication::RunLoop() {
  nextFrameTick_ = platform::TickCount();
  previousFrameLate_ = false;
  uint32_t lastGuardCheck = nextFrameTick_ - kBringToFrontCheckMs;
  for (;;) {
    backend_->PumpEvents(*this);
    if (quitRequested_) {
      return;
    }
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x000000C0
    // is 208 ms.
    if (const uint32_t now = platform::TickCount(); now - lastGuardCheck >= kBringToFrontCheckMs) {
      lastGuardCheck = now;
      if (instanceGuard_->TakeBringToFrontRequest()) {
        backend_->BringToFront();
      }
    }
    // Read as signed, so an overdue frame comes out negative and runs now; after a wait, events
    // are pumped before the clock is read again.
    const int32_t untilFrame = static_cast<int32_t>(nextFrameTick_ - platform::TickCount());
    if (untilFrame > 0) {
      backend_->WaitForEvents(static_cast<uint32_t>(untilFrame));
    } else if (!FrameStep()) {
      return;
    }
  }
}

bool KitApplication::FrameStep() {
  if (pendingOrientation_) {
    const int32_t code = *pendingOrientation_;
    // Cleared before it is applied, so that a change requested by the display handlers is kept for
    // the next step.
    pendingOrientation_.reset();
    if (!ApplyOrientation(code)) {
      return false;
    }
    // The reload may have taken long; count from now.
    nextFrameTick_ = platform::TickCount();
  }

  const uint32_t start = platform::TickCount();
  const uint32_t due = nextFrameTick_;
  // Late means more than one whole period behind. With a period of 33 and a frame due at 1000, a
  // start at 1033 is on time and the next is due at 1033; a start at 1034 is late and the next is
  // due at 1067.
  const bool late = static_cast<int32_t>(start - due) > static_cast<int32_t>(framePeriodMs_);
  bool keepRunning = true;
  if (active_ || config_.framesWhileInactive) {
    FrameFlags flags;
    if (previousFrameLate_) {
      flags.bits |= FrameFlags::kPreviousFrameLate;
    }
    if (idleSinceLastFrame_) {
      flags.bits |= FrameFlags::kFirstAfterIdle;
    }
    previousFrameLate_ = late;
    idleSinceLastFrame_ = false;
    keepRunning = OnFrame(backBuffer_, flags) >= 0;
    backend_->Present(backBuffer_, orientation_);
  } else {
    // Skipped steps still move the beat on, but no lateness is carried over to the first frame
    // after them.
    previousFrameLate_ = false;
  }
  // A late frame restarts the beat instead of running frames back to back.
  nextFrameTick_ = (late ? start : due) + framePeriodMs_;
  return keepRunning && !quitRequested_;
}

bool KitApplication::ApplyOrientation(int32_t code) {
  orientation_ = code;
  keys_ = KeysFor(code);
  return CreateDisplay();
}

void KitApplication::TurnPoint(int32_t& x, int32_t& y) const {
  if (orientation_ == orientation::kTurned180) {
    // Column 0 becomes kScreenWidth - 1 and the reverse, so turning twice restores the point.
    x = kScreenWidth - 1 - x;
    y = kScreenHeight - 1 - y;
  }
}

void KitApplication::OnBackendKeyDown(int32_t virtualKey) {
  // The range test must come first, as it guards the bitset index.
  if (virtualKey < 0 || virtualKey >= kKeyCodeCount || keysDown_[virtualKey]) {
    return;
  }
  keysDown_.set(virtualKey);
  OnKeyDown(virtualKey, keys_);
}

void KitApplication::OnBackendKeyUp(int32_t virtualKey) {
  if (virtualKey < 0 || virtualKey >= kKeyCodeCount) {
    return;
  }
  keysDown_.reset(virtualKey);
  OnKeyUp(virtualKey, keys_);
}

void KitApplication::OnBackendStylusDown(int32_t x, int32_t y) {
  TurnPoint(x, y);
  OnStylusDown(x, y);
}

void KitApplication::OnBackendStylusUp(int32_t x, int32_t y) {
  TurnPoint(x, y);
  OnStylusUp(x, y);
}

void KitApplication::OnBackendStylusMove(int32_t x, int32_t y) {
  // Moves alone are dropped while inactive; a down or up still reaches its handler.
  if (!active_) {
    return;
  }
  TurnPoint(x, y);
  OnStylusMove(x, y);
}

void KitApplication::OnBackendActivate(bool active) {
  // Repeats are dropped so that OnSuspend and OnResume alternate. active_ starts true, so the
  // first change is a suspend.
  if (active == active_) {
    return;
  }
  active_ = active;
  if (active) {
    idleSinceLastFrame_ = true;
    OnResume();
  } else {
    OnSuspend();
  }
}

void KitApplication::OnBackendQuit() { Quit(); }
