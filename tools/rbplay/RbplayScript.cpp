/*
 * Turns the text of a run script into ScriptLine records, or into one error message that names the
 * line. ParseScript cuts the text into lines, drops what follows '#', reads the frame and hands
 * the split words to ParseAction, which checks the arguments and fills in the action with its
 * values or file. Both report failure as text, an empty string meaning success, and the first bad
 * line discards the lines read before it. The words are views into the caller's text, while a
 * finished ScriptLine holds its own copies.
 */
#include "tools/rbplay/RbplayScript.h"

#include <array>
#include <charconv>
#include <string>
#include <optional>
#include <algorithm>

#include "kit/KeyList.h"
#include "menu/ScreenTables.h"

namespace rbplay {
namespace {

// Bounds codes given as numbers only; a named key returns before this test.
constexpr int32_t kMaxKeyCode = 255;

// Succeeds only when the whole text is one number that fits int32_t: "12x", an empty text and an
// overflowing value all give nullopt. std::from_chars takes a leading '-' but neither '+' nor a
// "0x" prefix, so callers strip those first and reject negatives where they matter.
std::optional<int32_t> ParseInt(std::string_view text, int base = 10) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value, base);
  if (error != std::errc{} || at != end || text.empty()) return std::nullopt;
  return value;
}

// Splits on runs of blanks. '\r' counts as a blank so that a line ending in CRLF doesn't leave it
// stuck to the last word. There is no quoting, so a file name with a space in it becomes two
// words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t\r", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = line.find_first_of(" \t\r", start);
    words.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    at = end == std::string_view::npos ? line.size() : end;
  }
  return words;
}

struct ActionName {
  std::string_view word;
  ScriptAction action;
  std::size_t numbers;  // arguments that are integers
};
// The events whose arguments are all integers.
constexpr std::array<ActionName, 7> kNumberActions{{
    {"tap", ScriptAction::kTap, 2},
    {"press", ScriptAction::kPress, 2},
    {"move", ScriptAction::kMove, 2},
    {"release", ScriptAction::kRelease, 2},
    {"drag", ScriptAction::kDrag, 5},
    {"open", ScriptAction::kOpen, 1},
    {"quit", ScriptAction::kQuit, 0},
}};

// The action and its arguments after the frame; an error text on failure.
std::string ParseAction(const std::vector<std::string_view>& words, ScriptLine& line) {
  // The caller must pass at least two words, the frame and the event; with fewer, the unsigned
  // subtraction below would wrap around.
  const std::string_view what = words[1];
  const std::size_t argumentCount = words.size() - 2;
  if (what == "key" || what == "down" || what == "up") {
    if (argumentCount != 1) return "'" + std::string(what) + "' takes one key name";
    const int32_t code = KeyCodeFromName(words[2]);
    if (code < 0) return "unknown key '" + std::string(words[2]) + "'";
    line.action = what == "key" ? ScriptAction::kKey
                  : what == "down" ? ScriptAction::kDown
                                   : ScriptAction::kUp;
    line.values = {code};
    return {};
  }
  if (what == "await") {
    if (argumentCount == 1 && words[2] == "match") {
      line.action = ScriptAction::kAwaitMatch;
    } else if (argumentCount == 1 && words[2] == "menus") {
      line.action = ScriptAction::kAwaitMenus;
    } else if (argumentCount == 2 && words[2] == "screen") {
      const std::optional<int32_t> id = ParseInt(words[3]);
      // The id is tested for presence before it is dereferenced, and range-checked here so that a
      // bad screen stops the parse rather than the run.
      if (!id || *id < 1 || *id > kLastScreenId) return "no screen '" + std::string(words[3]) + "'";
      line.action = ScriptAction::kAwaitScreen;
      line.values = {*id};
    } else {
      return "'await' takes 'screen N', 'match' or 'menus'";
    }
    return {};
  }
  if (what == "shot") {
    if (argumentCount != 1) return "'shot' takes one file name";
    line.action = ScriptAction::kShot;
    line.file = std::string(words[2]);
    return {};
  }
  for (const ActionName& name : kNumberActions) {
    if (name.word != what) continue;
    // The exact count is what makes the fixed indexes below valid: "10 drag 5 5 50 80 4" has seven
    // words, so five arguments, and values[4] is the 4 moves.
    if (argumentCount != name.numbers) {
      return "'" + std::string(what) + "' takes " + std::to_string(name.numbers) + " numbers";
    }
    line.action = name.action;
    for (std::size_t i = 0; i < argumentCount; ++i) {
      const std::optional<int32_t> value = ParseInt(words[2 + i]);
      if (!value) return "'" + std::string(words[2 + i]) + "' is not a number";
      // Appends, so the line must arrive with no values; ParseScript passes a fresh one each time.
      line.values.push_back(*value);
    }
    if (name.action == ScriptAction::kOpen && (line.values[0] < 1 || line.values[0] > kLastScreenId)) {
      return "no screen " + std::to_string(line.values[0]);
    }
    if (name.action == ScriptAction::kDrag && line.values[4] < 1) return "a drag takes 1 move or more";
    return {};
  }
  return "unknown event '" + std::string(what) + "'";
}

}  // namespace

// The await limit is inserted from its constant, but the screen range is plain text, whereas the
// parser checks against kLastScreenId; keep the two in step.
std::string ScriptUsage() {
  return "A script has one event a line, \"FRAME EVENT ARGUMENTS\"; '#' starts a comment.\n"
         "FRAME is a frame number, or +N: N frames after the previous line's frame, or\n"
         "after the frame at which its await was met.\n"
         "  key K                 K down on its frame, up on the next; K is up, down,\n"
         "                        left, right, return, space, a, b, c or a code (0x41)\n"
         "  down K                K down\n"
         "  up K                  K up\n"
         "  tap X Y               the stylus down and up at X Y of the upright screen\n"
         "  press X Y             the stylus down\n"
         "  move X Y              the stylus moved while down\n"
         "  release X Y           the stylus up\n"
         "  drag X1 Y1 X2 Y2 N    press, N moves over N frames, release\n"
         "  open S                opens menu screen S (1 to 51)\n"
         "  await screen S        waits for menu screen S\n"
         "  await match           waits for a match\n"
         "  await menus           waits for the menus after a match\n"
         "                        (an await gives up after " + std::to_string(kAwaitLimit) + " frames)\n"
         "  shot FILE             writes this frame as the picture FILE\n"
         "  quit                  ends the run\n";
}

int32_t KeyCodeFromName(std::string_view name) {
  struct Named {
    std::string_view name;
    int32_t code;
  };
  static constexpr std::array<Named, 9> kNames{{{"up", vk::kUp},
                                                {"down", vk::kDown},
                                                {"left", vk::kLeft},
                                                {"right", vk::kRight},
                                                {"return", vk::kReturn},
                                                {"space", vk::kSpace},
                                                {"a", vk::kApp1},
                                                {"b", vk::kApp2},
                                                {"c", vk::kApp3}}};
  for (const Named& named : kNames) {
    if (named.name == name) return named.code;
  }
  const bool hex = name.starts_with("0x") || name.starts_with("0X");
  // The prefix is cut off because std::from_chars doesn't accept it: "0x41" is read as "41" in
  // base 16, giving 65. A bare "0x" leaves an empty text and ends as -1, as does "300", which is
  // out of range.
  const std::optional<int32_t> code = hex ? ParseInt(name.substr(2), 16) : ParseInt(name);
  return code && *code >= 0 && *code <= kMaxKeyCode ? *code : -1;
}

ParsedScript ParseScript(std::string_view text) {
  ParsedScript script;
  int32_t lineNumber = 0;
  std::size_t at = 0;
  // The last line may lack a newline: end then becomes text.size() and at moves one past it, which
  // ends the loop. With a final newline, one more empty line is read and skipped.
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view raw = text.substr(at, end - at);
    at = end + 1;
    // Counted before blank and comment lines are skipped, so that messages match the line numbers
    // in an editor.
    ++lineNumber;
    raw = raw.substr(0, raw.find('#'));
    const std::vector<std::string_view> words = Words(raw);
    if (words.empty()) continue;

    ScriptLine line;
    line.lineNumber = lineNumber;
    std::string_view frame = words[0];
    line.relative = frame.starts_with('+');
    if (line.relative) frame.remove_prefix(1);
    const std::optional<int32_t> number = ParseInt(frame);
    std::string error;
    if (!number || *number < 0) {
      error = "'" + std::string(words[0]) + "' is not a frame";
    } else if (words.size() < 2) {
      error = "an event is missing";
    } else {
      line.frame = *number;
      error = ParseAction(words, line);
    }
    if (!error.empty()) {
      script.error = "line " + std::to_string(lineNumber) + ": " + error;
      script.lines.clear();
      return script;
    }
    script.lines.push_back(std::move(line));
  }
  return script;
}

}  // namespace rbplay
