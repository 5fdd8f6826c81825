/*
 * Wraps the game's frame with scripted input, automatic play, screenshots and a running hash of
 * the match. Each frame first delivers input queued earlier, then runs the script lines that are
 * due, then lets the game run, and last records the trace, writes pictures and decides whether to
 * quit. Script lines act at once through Deliver or queue later events in pending_, which is kept
 * in frame order. The frame counter, the script's base frame and the count of matches started tie
 * these steps together, so their order within a frame affects both replay and trace.
 */
#include "tools/rbplay/RbplayRunner.h"

#include <algorithm>
#include <cstdio>

#include "kit/ImageCodec.h"
#include "menu/MenuSystem.h"
#include "tools/rbplay/Autoplay.h"
#include "tools/rbplay/ExitCodes.h"
#include "tools/rbplay/StopSignals.h"

namespace rbplay {
namespace {

// The friendly table chooser's "next" arrow.
constexpr int32_t kNextTableItem = 7;

// These actions hold the script until a condition is met; Execute ignores them.
bool IsAwait(ScriptAction action) {
  return action == ScriptAction::kAwaitScreen || action == ScriptAction::kAwaitMatch ||
         action == ScriptAction::kAwaitMenus;
}

}  // namespace

// One FNV-1a step for each byte, lowest byte first by shifting, so the result does not depend on
// the host's byte order. 258 goes in as 2, 1, 0, 0. The order of calls matters as much as the
// values.
void TraceHash::Add(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int32_t shift = 0; shift < 32; shift += 8) {
    hash_ ^= (bits >> shift) & 0xFF;
    hash_ *= 0x100000001B3ULL;
  }
}

RbplayGame::RbplayGame(const AppConfig& config, std::unique_ptr<KitBackend> backend,
                       std::unique_ptr<platform::AudioOutput> audio, RunPlan plan)
    : GameApplication(config, std::move(backend), std::move(audio)), plan_(std::move(plan)) {}

int32_t RbplayGame::OnInit() {
  // Set before the game's own start, so that a start that fails can be told from a run that never
  // got this far.
  began_ = true;
  return GameApplication::OnInit();
}

int32_t RbplayGame::OnFrame(KitSurface& backBuffer, FrameFlags flags) {
  const int32_t frame = frames_;
  // Queued events go first: a key release due on this frame arrives before any script line of the
  // same frame.
  DeliverPending();
  std::vector<std::filesystem::path> shots;
  RunScript();
  // Takes this frame's script shots and leaves the member empty for the next. They are written
  // further down, once the game has run its frame into the back buffer.
  shots.swap(shotsThisFrame_);
  if (plan_.options.friendly && !friendlyRequested_ && InMenus()) RequestFriendly();

  // Events of this frame may have ended the match; what runs now decides.
  const bool matchFrame = InMatch();
  if (matchFrame && plan_.options.autoplay) AutoplayFrame(*this, frame);
  const int32_t result = GameApplication::OnFrame(backBuffer, flags);
  // Uses the state from before the game's frame: the frame in which a match ends is still traced,
  // the one in which it starts is not.
  if (matchFrame) TraceMatchFrame();
  // Counts only the change into a match, not every frame of it.
  if (InMatch() && !wasInMatch_) ++matchesStarted_;
  wasInMatch_ = InMatch();

  for (const std::filesystem::path& file : shots) WriteShot(backBuffer, file);
  const int32_t every = plan_.options.every;
  // With --every 10 the first picture is of frame 9, the tenth frame, and is named
  // frame_000009.png.
  if (every > 0 && (frame + 1) % every == 0) {
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%06d.png", frame);
    WriteShot(backBuffer, name);
  }

  ++frames_;
  // The counter is already raised here, so --frames 1 quits after frame 0.
  if (plan_.options.frames && frames_ >= *plan_.options.frames) Quit();
  if (StopSignalled()) Quit();
  // Without a script one match is played: the run ends when the menus are back.
  if (!plan_.options.script && matchesStarted_ > 0 && InMenus()) Quit();
  return result;
}

// Runs as many lines as are due, so several can act on one frame. The first line not yet due, or
// an await not yet met, stops it, and later lines wait even if their own frame has come.
void RbplayGame::RunScript() {
  const int32_t frame = frames_;
  while (nextLine_ < plan_.script.size()) {
    const ScriptLine& line = plan_.script[nextLine_];
    const int32_t due = line.relative ? baseFrame_ + line.frame : line.frame;
    if (due > frame) return;
    if (IsAwait(line.action)) {
      // The limit counts from the frame the await came due, not from the start of the run.
      if (!awaitingSince_) awaitingSince_ = frame;
      if (!AwaitMet(line)) {
        if (frame - *awaitingSince_ >= kAwaitLimit) {
          std::fprintf(stderr, "rbplay: line %d: still waiting after %d frames\n", line.lineNumber,
                       kAwaitLimit);
          exitCode_ = kExitAwaitTimedOut;
          Quit();
        }
        return;
      }
      awaitingSince_.reset();
      // Relative lines after an await count from the frame it was met: met at 120, a following +30
      // is due at 150.
      baseFrame_ = frame;
    } else {
      Execute(line, frame);
      // The base is the frame the line was due, not the one it ran on. An absolute line for 100
      // that was held until 120 sets the base to 100, so a +30 after it is due at 130.
      baseFrame_ = due;
    }
    ++nextLine_;
  }
}

bool RbplayGame::AwaitMet(const ScriptLine& line) const {
  switch (line.action) {
    case ScriptAction::kAwaitScreen:
      return InMenus() && static_cast<int32_t>(Menu()->CurrentScreen()) == line.values[0];
    case ScriptAction::kAwaitMatch:
      return InMatch();
    case ScriptAction::kAwaitMenus:
      // The count is needed because the menus are also up before the first match.
      return matchesStarted_ > 0 && InMenus();
    default:
      return true;
  }
}

void RbplayGame::Execute(const ScriptLine& line, int32_t frame) {
  const std::vector<int32_t>& v = line.values;
  const auto later = [&](int32_t at, ScriptAction action, int32_t a, int32_t b) {
    // Inserts after the events of the same frame, so these keep the order in which they were
    // queued and the front is the earliest event.
    const auto after = std::upper_bound(pending_.begin(), pending_.end(), at,
                                        [](int32_t f, const Pending& p) { return f < p.frame; });
    pending_.insert(after, Pending{at, action, a, b});
  };
  switch (line.action) {
    case ScriptAction::kKey:
      Deliver(ScriptAction::kDown, v[0], 0);
      // The release waits for the next frame, so the key stays down through one whole game frame.
      later(frame + 1, ScriptAction::kUp, v[0], 0);
      break;
    case ScriptAction::kDown:
    case ScriptAction::kUp:
      Deliver(line.action, v[0], 0);
      break;
    case ScriptAction::kTap:
      Deliver(ScriptAction::kPress, v[0], v[1]);
      Deliver(ScriptAction::kRelease, v[0], v[1]);
      break;
    case ScriptAction::kPress:
    case ScriptAction::kMove:
    case ScriptAction::kRelease:
      Deliver(line.action, v[0], v[1]);
      break;
    case ScriptAction::kDrag: {
      const int32_t moves = v[4];
      Deliver(ScriptAction::kPress, v[0], v[1]);
      for (int32_t i = 1; i <= moves; ++i) {
        // Multiplying before dividing puts the last move exactly on the end point: from 100 to 200
        // in 4 moves gives 125, 150, 175, 200. With 0 moves the loop does not run, so nothing is
        // divided by 0.
        later(frame + i, ScriptAction::kMove, v[0] + (v[2] - v[0]) * i / moves,
              v[1] + (v[3] - v[1]) * i / moves);
      }
      later(frame + moves + 1, ScriptAction::kRelease, v[2], v[3]);
      break;
    }
    case ScriptAction::kOpen:
      Menu()->SetScreen(static_cast<ScreenId>(v[0]));
      break;
    case ScriptAction::kShot:
      shotsThisFrame_.emplace_back(line.file);
      break;
    case ScriptAction::kQuit:
      Quit();
      break;
    default:
      break;
  }
}

void RbplayGame::Deliver(ScriptAction action, int32_t a, int32_t b) {
  // Points are on the upright screen; the kit turns them with the display.
  // Key codes pass unchanged: the turned display's key list says which
  // hardware arrow now means which direction.
  const bool point = action == ScriptAction::kPress || action == ScriptAction::kMove ||
                     action == ScriptAction::kRelease;
  if (point && Orientation() == orientation::kTurned180) {
    // The "- 1" maps the first pixel to the last and back, so a point on the screen stays on it.
    a = kScreenWidth - 1 - a;
    b = kScreenHeight - 1 - b;
  }
  switch (action) {
    case ScriptAction::kDown:
      OnKeyDown(a, Keys());
      break;
    case ScriptAction::kUp:
      OnKeyUp(a, Keys());
      break;
    case ScriptAction::kPress:
      OnStylusDown(a, b);
      break;
    case ScriptAction::kMove:
      OnStylusMove(a, b);
      break;
    case ScriptAction::kRelease:
      OnStylusUp(a, b);
      break;
    default:
      break;
  }
}

void RbplayGame::DeliverPending() {
  while (!pending_.empty() && pending_.front().frame <= frames_) {
    // Copied, since a reference would dangle after the pop.
    const Pending event = pending_.front();
    pending_.pop_front();
    Deliver(event.action, event.a, event.b);
  }
}

void RbplayGame::RequestFriendly() {
  friendlyRequested_ = true;
  MenuSystem& menu = *Menu();
  // As the player would: the table chooser stepped on to the chosen table,
  // then PLAY with the human on the first team.
  menu.SetScreen(ScreenId::kSelectTable);
  // Count() bounds the steps, so a name that is not in the list cannot loop forever.
  for (int32_t step = 0; step < menu.Tables().Count() && menu.Tables().CurrentName() != plan_.tableName;
       ++step) {
    menu.ActivateItem(kNextTableItem);
  }
  SetFirstTeam(plan_.firstTeam);
  SetSecondTeam(plan_.secondTeam);
  RequestMatchStart(0, 0);
}

// The order of this list is part of the hash, so adding, dropping or moving a value changes the
// trace of every match. Time goes in as the span since the match began, not as the clock's tick.
// The goals are copied for the summary printed after the run.
void RbplayGame::TraceMatchFrame() {
  ++matchFrames_;
  const MatchState& m = Match();
  const MatchScene& scene = *Scene();
  for (const int32_t value :
       {m.ballX, m.ballY, m.ballVX, m.ballVY, m.humanRodSet, m.computerRodSet, m.leftRodSet,
        m.rightRodSet, scene.GetLeftRodPose(1), scene.GetLeftRodPose(2), scene.GetLeftRodPose(3),
        scene.GetRightRodPose(1), scene.GetRightRodPose(2), scene.GetRightRodPose(3),
        m.humanScore, m.computerScore, static_cast<int32_t>(MatchNow() - m.matchStart),
        m.readyCountdown}) {
    trace_.Add(value);
  }
  humanGoals_ = m.humanScore;
  computerGoals_ = m.computerScore;
}

// A failed write is reported but leaves the exit code alone.
void RbplayGame::WriteShot(const KitSurface& backBuffer, const std::filesystem::path& file) const {
  const std::filesystem::path path = plan_.options.shots ? *plan_.options.shots / file : file;
  if (!image_codec::WritePngFile(path, image_codec::SurfaceToRgba(backBuffer))) {
    std::fprintf(stderr, "rbplay: cannot write %s\n", path.string().c_str());
  }
}

}  // namespace rbplay
