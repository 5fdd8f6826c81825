/*
 * Plays a script of input events into a KitEventSink and records what is presented, without
 * showing a window. The script is kept sorted by frame; PumpEvents delivers the events that are
 * due, and Present moves the script on by raising the frame count and restarting the clock that
 * event delays are measured from. Frames, orientation changes, cursors and error texts are stored
 * for later inspection.
 */
#include "kit/headless/HeadlessBackend.h"

#include <algorithm>

#include "kit/KitSurface.h"
#include "platform/Clock.h"

void HeadlessBackend::Add(const ScriptedEvent& event) {
  // Inserting after the last event of the same frame keeps equal frames in the order they were
  // added: with frames 1, 3, 3 a new 3 goes to the end and a 2 goes after the 1.
  const auto after = std::upper_bound(
      script_.begin(), script_.end(), event.frame,
      [](int32_t frame, const ScriptedEvent& other) { return frame < other.frame; });
  script_.insert(after, event);
}

void HeadlessBackend::KeyDownAt(int32_t frame, int32_t virtualKey) {
  Add({frame, EventKind::kKeyDown, virtualKey, 0, 0});
}

void HeadlessBackend::KeyUpAt(int32_t frame, int32_t virtualKey) {
  Add({frame, EventKind::kKeyUp, virtualKey, 0, 0});
}

void HeadlessBackend::StylusDownAt(int32_t frame, int32_t x, int32_t y) {
  Add({frame, EventKind::kStylusDown, x, y, 0});
}

void HeadlessBackend::StylusUpAt(int32_t frame, int32_t x, int32_t y) {
  Add({frame, EventKind::kStylusUp, x, y, 0});
}

void HeadlessBackend::StylusMoveAt(int32_t frame, int32_t x, int32_t y, uint32_t delayMs) {
  Add({frame, EventKind::kStylusMove, x, y, delayMs});
}

void HeadlessBackend::ActivateAt(int32_t frame, uint32_t delayMs) {
  Add({frame, EventKind::kActivate, 0, 0, delayMs});
}

void HeadlessBackend::DeactivateAt(int32_t frame) {
  Add({frame, EventKind::kDeactivate, 0, 0, 0});
}

void HeadlessBackend::CloseWindowAt(int32_t frame) { Add({frame, EventKind::kClose, 0, 0, 0}); }

const image_codec::RgbaImage* HeadlessBackend::KeptFrame(int32_t frame) const {
  const auto found = keptFrames_.find(frame);
  return found != keptFrames_.end() ? &found->second : nullptr;
}

// False both when the frame was not kept and when writing fails.
bool HeadlessBackend::WriteFramePng(int32_t frame, const std::filesystem::path& path) const {
  const image_codec::RgbaImage* image = KeptFrame(frame);
  return image != nullptr && image_codec::WritePngFile(path, *image);
}

KitResult HeadlessBackend::Open(const AppConfig&) {
  if (openFails_) {
    return kKitErrDisplay;
  }
  open_ = true;
  ++openCount_;
  // Until the first Present, delays count from the opening.
  lastPresentTick_ = platform::TickCount();
  return kKitOk;
}

void HeadlessBackend::Close() { open_ = false; }

// An event for frame 2 with a delay of 50 is not due after one present, is due 50 ms after the
// second, and is due at once after a third, whatever its delay.
bool HeadlessBackend::IsDue(const ScriptedEvent& event, uint32_t now) const {
  const int32_t presented = FramesPresented();
  if (event.frame != presented) {
    return event.frame < presented;
  }
  // Unsigned subtraction gives the right span even when the tick count wraps past zero between the
  // two readings.
  return now - lastPresentTick_ >= event.delayMs;
}

void HeadlessBackend::Deliver(const ScriptedEvent& event, KitEventSink& sink) {
  switch (event.kind) {
    case EventKind::kKeyDown: sink.OnBackendKeyDown(event.a); break;
    case EventKind::kKeyUp: sink.OnBackendKeyUp(event.a); break;
    case EventKind::kStylusDown: sink.OnBackendStylusDown(event.a, event.b); break;
    case EventKind::kStylusUp: sink.OnBackendStylusUp(event.a, event.b); break;
    case EventKind::kStylusMove: sink.OnBackendStylusMove(event.a, event.b); break;
    case EventKind::kActivate: sink.OnBackendActivate(true); break;
    case EventKind::kDeactivate: sink.OnBackendActivate(false); break;
    case EventKind::kClose: sink.OnBackendQuit(); break;
  }
}

void HeadlessBackend::PumpEvents(KitEventSink& sink) {
  // At the limit each pump asks to quit, and events still in the script are not delivered.
  if (frameLimit_ && FramesPresented() >= *frameLimit_) {
    sink.OnBackendQuit();
    return;
  }
  const uint32_t now = platform::TickCount();
  // Stops at the first event that is not due, so a delayed event also holds back those after it in
  // the same frame.
  while (nextEvent_ < script_.size() && IsDue(script_[nextEvent_], now)) {
    Deliver(script_[nextEvent_++], sink);
  }
}

void HeadlessBackend::WaitForEvents(uint32_t milliseconds) { platform::Sleep(milliseconds); }

void HeadlessBackend::Present(const KitSurface& backBuffer, int32_t orientation) {
  // The count before this present is the frame's number, starting at 0. An event for frame N is
  // thus due before frame N is presented.
  const int32_t frame = FramesPresented();
  if (keepAll_ || framesToKeep_.contains(frame)) {
    keptFrames_[frame] = image_codec::SurfaceToRgba(backBuffer);
  }
  // Stores a run only when the orientation changes: 0, 0, 1 gives runs starting at frames 0 and 2.
  if (orientationRuns_.empty() || orientationRuns_.back().orientation != orientation) {
    orientationRuns_.push_back({frame, orientation});
  }
  ++framesPresented_;
  lastPresentTick_ = platform::TickCount();
}

void HeadlessBackend::BringToFront() { ++bringToFrontCount_; }

void HeadlessBackend::SetCursor(KitCursor cursor) { cursorChanges_.push_back(cursor); }

void HeadlessBackend::ShowErrorBox(std::u16string_view text) { errorBoxes_.emplace_back(text); }
