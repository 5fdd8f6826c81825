#pragma once
// The desktop backend: a resizable SDL window showing the 640 x 480 screen
// scaled with its aspect kept, the keyboard mapped to the handheld's keys and
// the left mouse button as the stylus.
//
// The screen is painted into the window's own pixels (ScreenPainter), which
// costs a fraction of what an OpenGL renderer on a software rasterizer does;
// an accelerated renderer is used only where a graphics device exists and its
// driver is not a software one. A frame equal to the one shown is not shown
// again (a hash of each frame tells, not a copy), and the window is painted
// anew from the presented surface when it was resized or uncovered, so that
// surface must live until the next Present or Close.
#include <cstdint>
#include <span>
#include <vector>

#include "kit/KitBackend.h"
#include "kit/sdl/ScreenPainter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;

class SdlBackend final : public KitBackend {
 public:
  SdlBackend() = default;
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  KitResult Open(const AppConfig& config) override;
  void Close() override;
  void PumpEvents(KitEventSink& sink) override;
  void WaitForEvents(uint32_t milliseconds) override;
  void Present(const KitSurface& backBuffer, int32_t orientation) override;
  void BringToFront() override;
  void SetCursor(KitCursor cursor) override;
  void ShowErrorBox(std::u16string_view text) override;

  // For tests: draws the last presented frame again and reads it back
  // (0xAARRGGBB, rows top to bottom, the size of the window's output). In a
  // window of the screen's aspect the picture fills the whole of it.
  bool ReadWindowPixels(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height);
  // For tests: the SDL id of the window, for events addressed to it.
  uint32_t WindowId() const;

 private:
  // SDL's video subsystem; false when it does not start.
  bool StartVideo();
  bool OpenAcceleratedRenderer();
  void Draw();
  void DrawWithRenderer();
  void DrawIntoWindow();
  // A point of the window as a point of the upright screen.
  void ToScreen(int32_t& x, int32_t& y) const;
  SDL_Cursor* CursorShape(KitCursor cursor);
  // The pixels of the frame last presented, or empty.
  std::span<const uint16_t> ShownFrame() const;

  bool videoStarted_ = false;
  bool canWaitForEvents_ = false;
  bool needsDrawing_ = true;
  ScreenPainter painter_;
  const KitSurface* shownSurface_ = nullptr;
  uint64_t shownHash_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screen_ = nullptr;
  SDL_Cursor* arrowCursor_ = nullptr;
  SDL_Cursor* waitCursor_ = nullptr;
  int32_t lastOrientation_ = 0;
  bool stylusHeld_ = false;
};
