#pragma once
// The backend for tests and screenshots: no window; input comes from a script
// keyed by frame number, waiting sleeps on the clock in use (install a
// platform::VirtualClock to run as fast as the machine goes), and the frames
// asked for are kept in memory.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/ImageCodec.h"
#include "kit/KitBackend.h"

class HeadlessBackend final : public KitBackend {
 public:
  // Frames are numbered from 0 by the calls of Present. The events of frame n
  // are delivered by the pumps before frame n is presented, in the order they
  // were added. An event with a delay also waits until that many milliseconds
  // have passed since frame n - 1 was presented (or since Open); frames are
  // not presented while the window is inactive, so a delayed activation
  // leaves the window inactive for a while.
  void KeyDownAt(int32_t frame, int32_t virtualKey);
  void KeyUpAt(int32_t frame, int32_t virtualKey);
  // Points on the upright screen.
  void StylusDownAt(int32_t frame, int32_t x, int32_t y);
  void StylusUpAt(int32_t frame, int32_t x, int32_t y);
  void StylusMoveAt(int32_t frame, int32_t x, int32_t y, uint32_t delayMs = 0);
  void ActivateAt(int32_t frame, uint32_t delayMs = 0);
  void DeactivateAt(int32_t frame);
  void CloseWindowAt(int32_t frame);
  // The window is closed once this many frames were presented.
  void SetFrameLimit(int32_t frames) { frameLimit_ = frames; }
  // Makes Open fail, as when there is no display.
  void SetOpenFails(bool fails) { openFails_ = fails; }

  // Frames to keep as pictures.
  void KeepAllFrames() { keepAll_ = true; }
  void KeepFrames(std::set<int32_t> frames) { framesToKeep_ = std::move(frames); }
  // A kept frame; null when it was not kept.
  const image_codec::RgbaImage* KeptFrame(int32_t frame) const;
  bool WriteFramePng(int32_t frame, const std::filesystem::path& path) const;

  // A run of presented frames of one orientation: from its first frame up to
  // the next run's.
  struct OrientationRun {
    int32_t firstFrame = 0;
    int32_t orientation = 0;
    bool operator==(const OrientationRun&) const = default;
  };

  // What the application did, for tests to read.
  int32_t FramesPresented() const { return framesPresented_; }
  // The orientation codes given to Present, one entry for each change, so
  // that a long run keeps no more than its turns of the display.
  const std::vector<OrientationRun>& PresentedOrientations() const { return orientationRuns_; }
  const std::vector<std::u16string>& ErrorBoxes() const { return errorBoxes_; }
  const std::vector<KitCursor>& CursorChanges() const { return cursorChanges_; }
  int32_t BringToFrontCount() const { return bringToFrontCount_; }
  int32_t OpenCount() const { return openCount_; }
  bool IsOpen() const { return open_; }

  // KitBackend
  KitResult Open(const AppConfig& config) override;
  void Close() override;
  void PumpEvents(KitEventSink& sink) override;
  void WaitForEvents(uint32_t milliseconds) override;
  void Present(const KitSurface& backBuffer, int32_t orientation) override;
  void BringToFront() override;
  void SetCursor(KitCursor cursor) override;
  void ShowErrorBox(std::u16string_view text) override;

 private:
  enum class EventKind {
    kKeyDown,
    kKeyUp,
    kStylusDown,
    kStylusUp,
    kStylusMove,
    kActivate,
    kDeactivate,
    kClose
  };
  struct ScriptedEvent {
    int32_t frame = 0;
    EventKind kind = EventKind::kClose;
    int32_t a = 0;  // key code or x
    int32_t b = 0;  // y
    uint32_t delayMs = 0;
  };

  void Add(const ScriptedEvent& event);
  bool IsDue(const ScriptedEvent& event, uint32_t now) const;
  static void Deliver(const ScriptedEvent& event, KitEventSink& sink);

  std::vector<ScriptedEvent> script_;  // ordered by frame, stable
  std::size_t nextEvent_ = 0;
  std::optional<int32_t> frameLimit_;
  bool openFails_ = false;
  bool open_ = false;
  int32_t openCount_ = 0;
  uint32_t lastPresentTick_ = 0;

  bool keepAll_ = false;
  std::set<int32_t> framesToKeep_;
  std::map<int32_t, image_codec::RgbaImage> keptFrames_;

  int32_t framesPresented_ = 0;
  std::vector<OrientationRun> orientationRuns_;
  std::vector<std::u16string> errorBoxes_;
  std::vector<KitCursor> cursorChanges_;
  int32_t bringToFrontCount_ = 0;
};
