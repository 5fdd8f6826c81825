/*
 * Turns the runner's argument list into an Options value and works out what follows from it.
 * ParseOptions walks the arguments once from left to right, checks each value as it is taken, and
 * tests how options depend on each other only after the last one. RunsUntilKilled then looks at
 * the finished options, so it has to be called after a successful parse. UsageText takes the
 * default folder and the exit codes from the code that uses them, which keeps the help text in
 * step with the runner.
 */
#include "tools/rbplay/RbplayOptions.h"

#include <charconv>
#include <system_error>

#include "tools/rbplay/ExitCodes.h"
#include "tools/rbplay/RbplayScript.h"

namespace rbplay {
namespace {

// Accepts only text that is a number from its first to its last character. from_chars skips no
// spaces and takes no plus sign; "12x" stops at the x and is refused, as is a number too large for
// the type or a minus sign for an unsigned one. The value may already be changed when this returns
// false, as with "12x", so callers must not use it then.
template <typename Number>
bool ParseNumber(const std::string& text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && at == end && !text.empty();
}

// HOST:PORT with a port of 1..65535.
bool IsHostAndPort(const std::string& text) {
  // The last colon splits host from port, so a host may hold colons itself: "[::1]:80" gives port
  // 80. A colon at index 0 means an empty host. The port is read into 32 bits, so that 70000
  // parses and is then refused by the range test.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  uint32_t port = 0;
  return ParseNumber(text.substr(colon + 1), port) && port >= 1 && port <= 65535;
}

}  // namespace

// An option given twice keeps its last value. On failure the options read so far stay set, so the
// caller must drop them. --help does not end the parse: a bad option after it is still refused.
bool ParseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error) {
  std::size_t at = 0;
  // The next argument of an option, or false with the error set.
  const auto next = [&](const std::string& option, std::string& value) {
    // The index is shared with the loop below, so a value taken here is not read again as an
    // option. The value is not looked at: "--script --window" takes "--window" as the script's
    // name.
    if (at >= arguments.size()) {
      error = option + " wants a value";
      return false;
    }
    value = arguments[at++];
    return true;
  };
  while (at < arguments.size()) {
    const std::string option = arguments[at++];
    std::string value;
    if (option == "--window") {
      options.window = true;
    } else if (option == "--autoplay") {
      options.autoplay = true;
    } else if (option == "--no-draw") {
      options.noDraw = true;
    } else if (option == "--help" || option == "-h") {
      options.help = true;
    } else if (option == "--game" || option == "--script" || option == "--shots" ||
               option == "--online") {
      if (!next(option, value)) return false;
      if (option == "--game") options.gameDir = value;
      if (option == "--script") options.script = value;
      if (option == "--shots") options.shots = value;
      if (option == "--online") {
        if (!IsHostAndPort(value)) {
          error = "--online wants HOST:PORT, not '" + value + "'";
          return false;
        }
        options.online = value;
      }
    } else if (option == "--seed") {
      if (!next(option, value)) return false;
      if (!ParseNumber(value, options.seed)) {
        error = "--seed wants a number, not '" + value + "'";
        return false;
      }
    } else if (option == "--frames" || option == "--every") {
      if (!next(option, value)) return false;
      int32_t number = 0;
      // Refusing 0 here lets Options use 0 in "every" to mean that the option was not given.
      if (!ParseNumber(value, number) || number < 1) {
        error = option + " wants a number of 1 or more, not '" + value + "'";
        return false;
      }
      if (option == "--frames") options.frames = number;
      if (option == "--every") options.every = number;
    } else if (option == "--friendly") {
      std::array<std::string, 3> names;
      // Takes exactly three values; with fewer left the option is refused, and the half-filled
      // names never reach the options.
      for (std::string& name : names) {
        if (!next(option, name)) return false;
      }
      options.friendly = names;
    } else {
      error = "unknown option '" + option + "'";
      return false;
    }
  }
  // Tested after the loop so that --every may stand before --shots on the command line.
  if (options.every != 0 && !options.shots) {
    error = "--every wants --shots";
    return false;
  }
  return true;
}

// A friendly alone is not enough, since the run ends only when the menus are back after the match,
// and it takes the autoplayer to play the human's side and tap the prompts away.
bool RunsUntilKilled(const Options& options) {
  return !options.window && !options.frames && !options.script &&
         !(options.friendly && options.autoplay);
}

std::filesystem::path DefaultGameFolder() {
  std::error_code error;
  // On Linux this link names the running program, so the folder found does not depend on the
  // working folder. For "/b/tools/rbplay" the two parent steps give "/b", and the result is
  // "/b/game".
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without the link a relative path is used, which does depend on the working folder.
  if (error) return "build/game";
  return self.parent_path().parent_path() / "game";
}

// Neighbouring literals join before any + is applied, so each + must keep a std::string on one
// side; two literals with a + between them would not compile.
std::string UsageText() {
  return "usage: rbplay [OPTION]...\n"
         "Runs the game headless on a virtual clock (or in its window) and ends with the\n"
         "line \"frames=F score=H:C trace=X\".\n"
         "\n"
         "  --game DIR            runs in the game folder DIR, which keeps what the run\n"
         "                        saves and downloads; without it, the run is on a\n"
         "                        temporary copy, removed at exit, of the folder\n"
         "                        " + DefaultGameFolder().string() + "\n"
         "  --window              in the desktop window instead of headless\n"
         "  --seed N              the virtual clock's first tick (1 if not given)\n"
         "  --frames N            ends the run after N frames\n"
         "  --script FILE         delivers the events of FILE on their frames (below)\n"
         "  --shots DIR           the folder of the pictures (the working folder if not given)\n"
         "  --every K             with --shots: every K-th frame as frame_NNNNNN.png\n"
         "  --friendly TEAM TEAM TABLE   plays a friendly: two files of Teams, one of Tables\n"
         "  --autoplay            plays the human's side; with --friendly and no script the\n"
         "                        run ends when the menus are back after the match\n"
         "  --no-draw             leaves match frames undrawn (the match plays the same)\n"
         "  --online HOST:PORT    talks to the online service at HOST:PORT\n"
         "  -h, --help            prints this text\n"
         "\n"
         "A headless run needs --frames, --script, or --friendly with --autoplay to end.\n"
         "\n" + ScriptUsage() +
         "\n"
         "Exit codes: " + std::to_string(kExitDone) + " done, " + std::to_string(kExitStartupFailed) +
         " the game did not start, " + std::to_string(kExitRefused) +
         " the command line or script refused,\n" + std::to_string(kExitAwaitTimedOut) +
         " an await was never met, " + std::to_string(kExitFolderInUse) +
         " another rbplay runs on the game folder.\n";
}

}  // namespace rbplay
