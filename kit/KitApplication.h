#pragma once
// The application framework: window, message loop, frame timer, display
// orientation and the handlers an application overrides.
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/AppConfig.h"
#include "kit/FrameFlags.h"
#include "kit/KeyList.h"
#include "kit/KitBackend.h"
#include "kit/KitDevice.h"
#include "kit/KitResult.h"
#include "kit/KitSurface.h"

namespace platform {
class SingleInstanceGuard;
}

class KitApplication : private KitEventSink {
 public:
  // backend: null for the desktop window (SDL).
  explicit KitApplication(const AppConfig& config, std::unique_ptr<KitBackend> backend = nullptr);
  virtual ~KitApplication();
  KitApplication(const KitApplication&) = delete;
  KitApplication& operator=(const KitApplication&) = delete;

  // Runs the application to its end; see the kit's documentation of the order
  // of the handlers. 0 (also when another copy runs, which is brought to the
  // front), or E_FAIL when the display cannot be opened or the game folder's
  // lock file cannot be used.
  virtual int32_t Run();
  // Records a request to end the loop after the current step.
  virtual void Quit();
  // Records a new orientation code (2 or 4); the next frame step applies it.
  virtual KitResult ChangeOrientation(int32_t orientationCode);
  virtual KitResult SetFrameRate(int32_t framesPerSecond);
  // A text for the kit's "Error" box, shown when the loop has ended.
  virtual void SetErrorMessage(std::u16string_view text);

  // Handlers. A negative result of OnInit, OnSurfacesRestored or OnFrame ends
  // the loop.
  virtual int32_t OnDisplayCreated() { return 0; }
  virtual int32_t OnSurfacesRestored() { return 0; }
  virtual int32_t OnFrame(KitSurface& backBuffer, FrameFlags flags) = 0;
  virtual int32_t OnInit() { return 0; }
  virtual int32_t OnExit() { return 0; }
  virtual int32_t OnSuspend() { return 0; }
  virtual int32_t OnResume() { return 0; }
  virtual int32_t OnKeyDown(int32_t virtualKey, const KeyList& keys) { (void)virtualKey; (void)keys; return 0; }
  virtual int32_t OnKeyUp(int32_t virtualKey, const KeyList& keys) { (void)virtualKey; (void)keys; return 0; }
  virtual int32_t OnStylusDown(int32_t x, int32_t y) { (void)x; (void)y; return 0; }
  virtual int32_t OnStylusUp(int32_t x, int32_t y) { (void)x; (void)y; return 0; }
  virtual int32_t OnStylusMove(int32_t x, int32_t y) { (void)x; (void)y; return 0; }

  KitDevice& Device() { return device_; }
  const AppConfig& Config() const { return config_; }
  int32_t Orientation() const { return orientation_; }
  // The hardware keys as turned for the current orientation.
  const KeyList& Keys() const { return keys_; }
  void SetCursor(KitCursor cursor);
  // The window's class name: the title followed by " WndCls".
  const std::u16string& ClassName() const { return className_; }
  // For the program entry: true when a copy with this class name and title runs.
  static bool IsAlreadyRunning(std::u16string_view className, std::u16string_view title);

 private:
  static constexpr int32_t kKeyCodeCount = 256;

  // KitEventSink
  void OnBackendKeyDown(int32_t virtualKey) override;
  void OnBackendKeyUp(int32_t virtualKey) override;
  void OnBackendStylusDown(int32_t x, int32_t y) override;
  void OnBackendStylusUp(int32_t x, int32_t y) override;
  void OnBackendStylusMove(int32_t x, int32_t y) override;
  void OnBackendActivate(bool active) override;
  void OnBackendQuit() override;

  // OnDisplayCreated and OnSurfacesRestored; false when the run must end.
  bool CreateDisplay();
  void RunLoop();
  // One frame step; false when the loop must end.
  bool FrameStep();
  bool ApplyOrientation(int32_t code);
  void TurnPoint(int32_t& x, int32_t& y) const;

  AppConfig config_;
  std::u16string className_;
  std::unique_ptr<KitBackend> backend_;
  KitDevice device_;
  KitSurface backBuffer_;
  KeyList keys_;
  int32_t orientation_ = orientation::kUpright;
  std::optional<int32_t> pendingOrientation_;
  uint32_t framePeriodMs_ = 0;
  uint32_t nextFrameTick_ = 0;
  bool quitRequested_ = false;
  bool active_ = true;
  bool idleSinceLastFrame_ = false;
  bool previousFrameLate_ = false;
  // Keys held down, to drop the auto-repeats.
  std::bitset<kKeyCodeCount> keysDown_;
  std::u16string errorMessage_;
  std::unique_ptr<platform::SingleInstanceGuard> instanceGuard_;
};
