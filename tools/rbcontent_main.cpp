// rbcontent: writes the game's content files.
//   rbcontent defaults <game folder>
//   rbcontent team <out> --name N --code ABC [--kind 1|2] [--skills g,d,a]
//       --picture NAME=FILE --small NAME=FILE --flag NAME=FILE --figures NAME=FILE
//       [--figure-alpha NAME=FILE]
//   rbcontent table <out> --name N --friction F --speed S
//       --playfield NAME=FILE --rods NAME=FILE --preview NAME=FILE
//   rbcontent championship <out> --name N --teams COUNT --bonus FILE
//       [--difficulty 0..3] [--length 0..3] [--team FILE]... [--table FILE]...
//       --picture NAME=FILE --cup NAME=FILE --cup-won NAME=FILE --trophy NAME=FILE
//   rbcontent trophy <trophies.dat> --name N --image-name N --picture FILE   (appends)
// NAME=FILE: the block's name and a PNG file. Texts are UTF-8 on the command
// line and go into the files in the 8-bit code page.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "tools/ContentWriter.h"
#include "tools/DefaultContent.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: rbcontent defaults <game folder>\n"
               "       rbcontent team|table|championship <out> --option value ...\n"
               "       rbcontent trophy <trophies.dat> --name N --image-name N --picture FILE\n");
  return 2;
}

// Options in the order given; --team and --table may repeat.
using Options = std::multimap<std::string, std::string>;

// Reads pairs of --key and value from argv[first] on and stores the key without its dashes. A word
// without dashes in a key's place, or a last key without a value, fails the whole parse. Unknown
// keys are kept here and simply never looked up.
std::optional<Options> ParseOptions(int argc, char** argv, int first) {
  Options options;
  for (int i = first; i < argc; i += 2) {
    const std::string key = argv[i];
    if (!key.starts_with("--") || i + 1 >= argc) return std::nullopt;
    options.emplace(key.substr(2), argv[i + 1]);
  }
  return options;
}

std::string Ansi(const std::string& utf8) { return platform::WideToAnsi(platform::Utf8ToUtf16(utf8)); }

// For options that are given once. With a repeated key, find may return any of its values, so the
// repeatable ones go through All instead.
std::optional<std::string> One(const Options& options, const std::string& key) {
  const auto found = options.find(key);
  if (found == options.end()) return std::nullopt;
  return found->second;
}

std::vector<std::string> All(const Options& options, const std::string& key) {
  std::vector<std::string> values;
  // Equal keys in a multimap keep the order in which they were inserted, so the values come out in
  // command-line order.
  for (auto [at, end] = options.equal_range(key); at != end; ++at) values.push_back(Ansi(at->second));
  return values;
}

// An empty file still counts as read; only a failure to open returns false.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

// NAME=FILE into a picture block.
bool Picture(const Options& options, const std::string& key, tools::ContentPicture& picture) {
  // A missing option and a value without '=' fail silently here, and main prints the general
  // message. An unreadable file is named at once, as only this function knows its path.
  const std::optional<std::string> value = One(options, key);
  if (!value) return false;
  // The first '=' separates the two parts, so a path may contain one but a name may not:
  // "FLAG=a=b.png" gives the name FLAG and the path a=b.png.
  const std::size_t cut = value->find('=');
  if (cut == std::string::npos) return false;
  picture.name = Ansi(value->substr(0, cut));
  if (!ReadFile(value->substr(cut + 1), picture.png)) {
    std::fprintf(stderr, "rbcontent: cannot read %s\n", value->substr(cut + 1).c_str());
    return false;
  }
  return true;
}

// The fallback serves only an absent option. strtol stops at the first character that is no digit,
// so "12x" gives 12 and "abc" gives 0.
int32_t Number(const Options& options, const std::string& key, int32_t fallback) {
  const std::optional<std::string> value = One(options, key);
  return value ? static_cast<int32_t>(std::strtol(value->c_str(), nullptr, 10)) : fallback;
}

std::vector<uint8_t> Team(const Options& options) {
  tools::TeamContent team;
  // The order matters: each key fills the picture at the same index in team.pictures.
  const char* keys[4] = {"picture", "small", "flag", "figures"};
  for (int i = 0; i < 4; ++i) {
    if (!Picture(options, keys[i], team.pictures[static_cast<std::size_t>(i)])) return {};
  }
  // This picture is optional, but once the option is given it has to be valid, or the whole team
  // fails. The emplace must come first, because Picture fills an object that already exists.
  if (One(options, "figure-alpha")) {
    team.figureAlpha.emplace();
    if (!Picture(options, "figure-alpha", *team.figureAlpha)) return {};
  }
  team.kind = Number(options, "kind", 1);
  if (const std::optional<std::string> skills = One(options, "skills")) {
    // All three numbers are required: "70,60" converts only two and fails the team. Without
    // --skills the values that TeamContent starts with stay.
    if (std::sscanf(skills->c_str(), "%d,%d,%d", &team.skills[0], &team.skills[1], &team.skills[2]) != 3) {
      return {};
    }
  }
  team.name = Ansi(One(options, "name").value_or(""));
  team.code = Ansi(One(options, "code").value_or(""));
  return tools::WriteTeamFile(team);
}

// All three pictures are required, and the first that fails ends the work with an empty result. A
// missing name is passed on as an empty text.
std::vector<uint8_t> Table(const Options& options) {
  tools::TableContent table;
  if (!Picture(options, "playfield", table.playfield) || !Picture(options, "rods", table.rods) ||
      !Picture(options, "preview", table.preview)) {
    return {};
  }
  table.friction = Number(options, "friction", 100);
  table.speed = Number(options, "speed", 100);
  table.name = Ansi(One(options, "name").value_or(""));
  return tools::WriteTableFile(table);
}

std::vector<uint8_t> Championship(const Options& options) {
  tools::ChampionshipContent championship;
  // As in Team, the index of a key is the index of its picture.
  const char* keys[4] = {"picture", "cup", "cup-won", "trophy"};
  for (int i = 0; i < 4; ++i) {
    if (!Picture(options, keys[i], championship.pictures[static_cast<std::size_t>(i)])) return {};
  }
  championship.difficulty = Number(options, "difficulty", 3);
  championship.matchLength = Number(options, "length", 3);
  championship.name = Ansi(One(options, "name").value_or(""));
  // The count comes from --teams alone and is not compared with the number of --team files given.
  championship.teamCount = Number(options, "teams", 8);
  championship.bonusTeamFile = Ansi(One(options, "bonus").value_or(""));
  championship.teamFiles = All(options, "team");
  championship.tableFiles = All(options, "table");
  return tools::WriteChampionshipFile(championship);
}

// Unlike the other kinds, --picture is a plain path here, without NAME=, since the image's name
// has its own option. Both texts go to the writer as UTF-16, not through Ansi.
std::vector<uint8_t> Trophy(const Options& options) {
  std::vector<uint8_t> png;
  const std::optional<std::string> picture = One(options, "picture");
  if (!picture || !ReadFile(*picture, png)) return {};
  return tools::WriteTrophyRecord(platform::Utf8ToUtf16(One(options, "name").value_or("")),
                                  platform::Utf8ToUtf16(One(options, "image-name").value_or("")), png);
}

}  // namespace

// Returns 2 for a wrong command line, 1 when the content cannot be made or written, and 0 on
// success.
int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  const std::filesystem::path out = argv[2];
  if (command == "defaults") {
    // Here the second argument is a folder, and no options may follow it.
    if (argc != 3) return Usage();
    if (tools::WriteDefaultContent(out) != 0) {
      std::fprintf(stderr, "rbcontent: cannot make the default content in %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  const std::optional<Options> options = ParseOptions(argc, argv, 3);
  if (!options) return Usage();
  std::vector<uint8_t> bytes;
  if (command == "team") {
    bytes = Team(*options);
  } else if (command == "table") {
    bytes = Table(*options);
  } else if (command == "championship") {
    bytes = Championship(*options);
  } else if (command == "trophy") {
    bytes = Trophy(*options);
  } else {
    return Usage();
  }
  // The content is built in full before the output is opened, so a failure up to this point leaves
  // an existing file as it was.
  if (bytes.empty()) {
    std::fprintf(stderr, "rbcontent: missing picture or a text too long for its field\n");
    return 1;
  }
  // A trophy is added to the end of the file, so running the same command twice stores two
  // records; the other kinds go through WriteBytesToFile.
  const bool written = command == "trophy" ? tools::AppendBytesToFile(out, bytes)
                                           : tools::WriteBytesToFile(out, bytes);
  if (!written) {
    std::fprintf(stderr, "rbcontent: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
