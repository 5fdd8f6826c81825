#pragma once
// The runner's command line:
//   rbplay [--game DIR] [--window] [--seed N] [--frames N] [--script FILE]
//          [--shots DIR [--every K]] [--friendly TEAM TEAM TABLE] [--autoplay]
//          [--no-draw] [--online HOST:PORT] [-h | --help]
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rbplay {

struct Options {
  // None: a temporary copy of the default game folder.
  std::optional<std::filesystem::path> gameDir;
  bool window = false;
  uint32_t seed = 1;  // the virtual clock's first tick
  std::optional<int32_t> frames;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> shots;
  int32_t every = 0;  // with shots: every K-th frame, 0 none
  // Two team files of Teams\ and a table file of Tables\, by file name.
  std::optional<std::array<std::string, 3>> friendly;
  bool autoplay = false;
  bool noDraw = false;
  std::optional<std::string> online;  // HOST:PORT
  bool help = false;
};

// False with a message for a command line of another form.
bool ParseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error);

// True when nothing ends the run but its window being closed: headless, no
// frame limit, no script, and no friendly played out by the autoplayer.
bool RunsUntilKilled(const Options& options);

// The game folder beside the runner's own build ("<build>/game" for
// "<build>/tools/rbplay"), of which a run without --game takes a copy.
std::filesystem::path DefaultGameFolder();

// The text of --help: every option and the script's events.
std::string UsageText();

}  // namespace rbplay
