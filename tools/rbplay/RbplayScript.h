#pragma once
// The runner's input script: one event a line, "FRAME WHAT ARGS", '#' starts
// a comment. FRAME is absolute, or "+N": N frames after the previous line's
// frame, or after the frame at which its await was met.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rbplay {

// The frames an await waits before the run gives up.
constexpr int32_t kAwaitLimit = 100'000;

enum class ScriptAction {
  kKey,      // down on its frame, up on the next
  kDown,
  kUp,
  kTap,      // stylus down and up
  kPress,
  kMove,
  kRelease,
  kDrag,     // press, n moves over n frames, release
  kOpen,     // opens a menu screen directly
  kAwaitScreen,
  kAwaitMatch,
  kAwaitMenus,
  kShot,
  kQuit,
};

struct ScriptLine {
  int32_t lineNumber = 0;
  bool relative = false;  // "+N"
  int32_t frame = 0;      // absolute frame, or N
  ScriptAction action = ScriptAction::kQuit;
  // Key code; screen id; x, y; or x1, y1, x2, y2, n.
  std::vector<int32_t> values;
  std::string file;  // shot
};

struct ParsedScript {
  std::vector<ScriptLine> lines;
  // "line N: what is wrong"; empty when the whole script read.
  std::string error;
};

ParsedScript ParseScript(std::string_view text);

// The events of a script, for the runner's --help.
std::string ScriptUsage();

// "up", "down", "left", "right", "return", "space", "a", "b", "c", or a code
// such as 0x41 (0..255); -1 for anything else.
int32_t KeyCodeFromName(std::string_view name);

}  // namespace rbplay
