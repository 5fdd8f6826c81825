#pragma once
// The game as the runner drives it: the script's events delivered on their
// frames, the friendly requested once the menus are up, the autoplayer, the
// screenshots, and a trace of every match frame.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "tools/rbplay/RbplayOptions.h"
#include "tools/rbplay/RbplayScript.h"

namespace rbplay {

// 64-bit FNV-1a over the int32 values handed to it.
class TraceHash {
 public:
  void Add(int32_t value);
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ULL;
};

// What the runner asks of the game beyond the options.
struct RunPlan {
  Options options;
  std::vector<ScriptLine> script;
  // Device paths of the friendly's two teams and its table's record name.
  std::u16string firstTeam;
  std::u16string secondTeam;
  std::u16string tableName;
};

class RbplayGame : public GameApplication {
 public:
  RbplayGame(const AppConfig& config, std::unique_ptr<KitBackend> backend,
             std::unique_ptr<platform::AudioOutput> audio, RunPlan plan);

  int32_t OnInit() override;
  int32_t OnFrame(KitSurface& backBuffer, FrameFlags flags) override;

  // False when the run ended before the game began: another copy held the
  // single-instance guard, or the display did not open.
  bool Began() const { return began_; }
  int32_t Frames() const { return frames_; }
  bool MatchRan() const { return matchFrames_ > 0; }
  int32_t HumanGoals() const { return humanGoals_; }
  int32_t ComputerGoals() const { return computerGoals_; }
  uint64_t Trace() const { return trace_.Value(); }
  // kExitDone, or kExitAwaitTimedOut.
  int32_t ExitCode() const { return exitCode_; }

 private:
  // A stylus or key event of a later frame (the second half of key, tap
  // and drag).
  struct Pending {
    int32_t frame;
    ScriptAction action;
    int32_t a;
    int32_t b;
  };

  // The lines due at this frame, up to an await that is not met yet.
  void RunScript();
  bool AwaitMet(const ScriptLine& line) const;
  void Execute(const ScriptLine& line, int32_t frame);
  void Deliver(ScriptAction action, int32_t a, int32_t b);
  void DeliverPending();
  void RequestFriendly();
  void TraceMatchFrame();
  void WriteShot(const KitSurface& backBuffer, const std::filesystem::path& file) const;

  RunPlan plan_;
  bool began_ = false;
  int32_t frames_ = 0;
  std::size_t nextLine_ = 0;
  int32_t baseFrame_ = 0;  // what "+N" counts from
  std::optional<int32_t> awaitingSince_;
  std::deque<Pending> pending_;  // ordered by frame
  std::vector<std::filesystem::path> shotsThisFrame_;
  bool friendlyRequested_ = false;
  int32_t matchesStarted_ = 0;
  bool wasInMatch_ = false;
  int32_t matchFrames_ = 0;
  int32_t humanGoals_ = 0;
  int32_t computerGoals_ = 0;
  TraceHash trace_;
  int32_t exitCode_ = 0;
};

}  // namespace rbplay
