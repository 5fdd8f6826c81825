#pragma once
// What KitApplication needs of a window system. The SDL backend shows the game
// in a desktop window; the headless backend runs it for tests. Backends report
// input in the coordinates of the upright 640 x 480 screen and with the keys'
// own codes; KitApplication turns them with the display orientation.
#include <cstdint>
#include <string_view>

#include "kit/AppConfig.h"
#include "kit/KitResult.h"

class KitSurface;

enum class KitCursor { kArrow, kWait, kHidden };

// Receives the events a backend collects.
class KitEventSink {
 public:
  virtual ~KitEventSink() = default;
  virtual void OnBackendKeyDown(int32_t virtualKey) = 0;
  virtual void OnBackendKeyUp(int32_t virtualKey) = 0;
  // Screen coordinates of the upright screen (0..639, 0..479).
  virtual void OnBackendStylusDown(int32_t x, int32_t y) = 0;
  virtual void OnBackendStylusUp(int32_t x, int32_t y) = 0;
  virtual void OnBackendStylusMove(int32_t x, int32_t y) = 0;
  virtual void OnBackendActivate(bool active) = 0;
  // The window was closed.
  virtual void OnBackendQuit() = 0;
};

class KitBackend {
 public:
  virtual ~KitBackend() = default;

  // Creates the window, the display and the input. 0 or a kit error.
  virtual KitResult Open(const AppConfig& config) = 0;
  virtual void Close() = 0;

  // Hands every waiting event to the sink; never blocks.
  virtual void PumpEvents(KitEventSink& sink) = 0;
  // Waits until an event arrives or the time has passed (on the clock in use).
  virtual void WaitForEvents(uint32_t milliseconds) = 0;
  // Shows the back buffer, turned for the orientation code.
  virtual void Present(const KitSurface& backBuffer, int32_t orientation) = 0;

  virtual void BringToFront() = 0;
  virtual void SetCursor(KitCursor cursor) = 0;
  // The kit's message box titled "Error".
  virtual void ShowErrorBox(std::u16string_view text) = 0;
};
