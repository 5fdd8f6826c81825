#pragma once
// The match's rules and frames over the MatchState: the per-frame step (rods,
// computer player, ball, walls, goals, collisions), the periods and the clock,
// the scoreboard, pause, and the drawing of a match frame. The application
// owns the state, the scene and the computer player and wires them in here, so
// a match runs and is tested without a window.
#include <cstdint>
#include <functional>

#include "match/MatchState.h"
#include "sound/SoundId.h"

class ComputerPlayer;
class GraphicsPack;
class HudTexts;
class KitSurface;
class MatchHost;
class MatchScene;
namespace sound {
class SoundEngine;
}

class MatchEngine {
 public:
  MatchEngine(MatchState& state, MatchScene& scene, ComputerPlayer& computer, MatchHost& host);

  // The effects' engine (null: silent) and the cache whose fonts measure the
  // scoreboard texts (null: nothing is measured or drawn).
  void SetSound(sound::SoundEngine* sound) { sound_ = sound; }
  void SetGraphics(GraphicsPack* pack) { pack_ = pack; }
  void SetControls(const MatchControls& controls) { controls_ = controls; }
  const MatchControls& Controls() const { return controls_; }

  // One frame of the running match.
  void StepMatch();
  // kind 1: a goal against the human, 2: a goal for the human.
  void ScoreGoal(int32_t kind);
  void CentreBall();
  // Sweeps the ball against one figure's foot over this frame (side 0 left,
  // 1 right).
  void CollideBallWithFigure(int32_t lastPose, int32_t lastFigureY, int32_t pose,
                             int32_t figureY, int32_t rodX, int32_t side);

  // Countdown, period ends, message counters and the scoreboard, once per
  // frame of a running or paused match. backBuffer null: an undrawn frame,
  // whose state changes are exactly those of a drawn one.
  void UpdateMatchHud(KitSurface* backBuffer);
  // UpdateMatchHud's work; the texts it draws (with their places and fonts)
  // are added to texts when given.
  void AdvanceMatchHud(HudTexts* texts);
  void PauseMatch();
  void ResumeMatch();
  void EndFirstHalf();
  void StartSecondHalf();
  void EndMatch();
  void StartOvertime();
  // matchStart moves on by the time since stamp.
  void ShiftMatchClock(MatchStamp stamp);

  // A paused or running match frame in its drawing order, after the step of
  // a running frame. backBuffer null: nothing is drawn, but the side
  // animations and the scoreboard's state advance as in a drawn frame.
  void DrawMatchFrame(KitSurface* backBuffer, const KitSurface* background);

  // The two wall passes of the step. The first, after the motion: bounces,
  // goals, the ball held in a goal. The second, after the collisions, only
  // moves the ball; it gives the limits that keep the human's figures clear
  // of a ball at the top or bottom wall.
  void BounceOffWalls();
  struct WallLimits {
    int32_t top = 0;
    int32_t bottom = 0;
  };
  WallLimits HoldInsideWalls();

  // Plays the effect on the sound engine; nothing without one.
  void PlayEffect(sound::SoundId id);
  // Told every effect played, engine or not (tests and traces); empty: nobody.
  void SetEffectListener(std::function<void(int32_t)> listener) {
    effectListener_ = std::move(listener);
  }

  MatchState& State() { return state_; }
  MatchScene& Scene() { return scene_; }
  ComputerPlayer& Computer() { return computer_; }
  MatchHost& Host() { return host_; }

 private:
  // The clock of a frame of play: the period ends it reaches, and its texts.
  void UpdateMatchClock(HudTexts* texts);

  MatchState& state_;
  MatchScene& scene_;
  ComputerPlayer& computer_;
  MatchHost& host_;
  sound::SoundEngine* sound_ = nullptr;
  GraphicsPack* pack_ = nullptr;
  MatchControls controls_;
  std::function<void(int32_t)> effectListener_;
};

// The fastest velocity component, in hundredths of a pixel per frame, whose
// shares in percent stay within 32 bits.
inline constexpr int32_t kMaxBallVelocity = INT32_MAX / 100;
// Whether the ball step's numbers stay within 32 bits on a table of that
// friction and speed (percent) at the player's level: a speed from 0, and a
// friction that keeps at most the whole velocity or, above that, one the
// speed cap holds below kMaxBallVelocity.
bool IsPlayableTable(int32_t friction, int32_t speed, int32_t difficultyLevel);

// True when (r1 + r2)^2 >= (x1 - x2)^2 + (y1 - y2)^2.
bool CirclesOverlap(int32_t x1, int32_t y1, int32_t r1, int32_t x2, int32_t y2, int32_t r2);

// The system time now, as a match stamp.
MatchStamp MatchNow();
// Returns once at least `seconds` whole seconds have passed since stamp, and
// never waits more than `seconds`, also when the system time goes back.
void WaitSecondsSince(MatchStamp stamp, int32_t seconds);
