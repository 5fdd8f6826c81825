#include "tools/rbplay/RbplayOptions.h"

#include <charconv>

namespace rbplay {
namespace {

template <typename Number>
bool ParseNumber(const std::string& text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && at == end && !text.empty();
}

// HOST:PORT with a port of 1..65535.
bool IsHostAndPort(const std::string& text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  uint32_t port = 0;
  return ParseNumber(text.substr(colon + 1), port) && port >= 1 && port <= 65535;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error) {
  std::size_t at = 0;
  // The next argument of an option, or false with the error set.
  const auto next = [&](const std::string& option, std::string& value) {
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
      if (!ParseNumber(value, number) || number < 1) {
        error = option + " wants a number of 1 or more, not '" + value + "'";
        return false;
      }
      if (option == "--frames") options.frames = number;
      if (option == "--every") options.every = number;
    } else if (option == "--friendly") {
      std::array<std::string, 3> names;
      for (std::string& name : names) {
        if (!next(option, name)) return false;
      }
      options.friendly = names;
    } else {
      error = "unknown option '" + option + "'";
      return false;
    }
  }
  if (options.every != 0 && !options.shots) {
    error = "--every wants --shots";
    return false;
  }
  return true;
}

}  // namespace rbplay
