#pragma once
// The runner's command line:
//   rbplay [--game DIR] [--window] [--seed N] [--frames N] [--script FILE]
//          [--shots DIR [--every K]] [--friendly TEAM TEAM TABLE] [--autoplay]
//          [--no-draw] [--online HOST:PORT]
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rbplay {

struct Options {
  std::filesystem::path gameDir = "build/game";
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
};

// False with a message for a command line of another form.
bool ParseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error);

}  // namespace rbplay
