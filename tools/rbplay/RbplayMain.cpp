// rbplay: the game's own runner for tests, benchmarks and screenshots. It runs
// the real game headless (virtual clock, null audio, scripted input) or in its
// window, and prints "frames=F score=H:C trace=X" at the end.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "kit/headless/HeadlessBackend.h"
#include "online/OnlineEndpoint.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "tools/rbplay/ExitCodes.h"
#include "tools/rbplay/RbplayRunner.h"
#include "tools/rbplay/StopSignals.h"
#include "tools/rbplay/TemporaryGameFolder.h"

namespace {

using rbplay::kExitFolderInUse;
using rbplay::kExitRefused;
using rbplay::kExitStartupFailed;

constexpr std::size_t kTableRecordSize = 72;
constexpr std::size_t kTableNameOffset = 8;
constexpr std::size_t kTableNameLength = 64;

int Refuse(const std::string& message) {
  std::fprintf(stderr, "rbplay: %s\n", message.c_str());
  return kExitRefused;
}

// The file of a content folder with this name, found without regard to case
// as the game's folder search finds it.
std::optional<std::string> FindContentFile(const std::filesystem::path& folder,
                                           const std::string& name) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string found = entry.path().filename().string();
    if (entry.is_regular_file() && found.size() == name.size() &&
        std::equal(found.begin(), found.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        })) {
      return found;
    }
  }
  return std::nullopt;
}

// The table's name as the table list shows it: the record's 64 bytes up to
// their NUL, each widened by sign extension.
std::u16string TableRecordName(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::u16string name;
  if (bytes.size() < kTableRecordSize) return name;
  const std::size_t start = bytes.size() - kTableRecordSize + kTableNameOffset;
  for (std::size_t i = start; i < start + kTableNameLength && bytes[i] != 0; ++i) {
    name.push_back(static_cast<char16_t>(static_cast<int8_t>(bytes[i])));
  }
  return name;
}

// The single-instance guard's name for runs on this game folder: one name a
// folder, so that runs on other folders go side by side, a second run on the
// same folder is refused, and a killed run's socket is taken over by the next.
std::u16string GuardName(const std::filesystem::path& gameFolder) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::weakly_canonical(gameFolder, error);
  if (error) folder = std::filesystem::absolute(gameFolder, error);
  return platform::Utf8ToUtf16(" rbplay " + folder.string());
}

}  // namespace

int main(int argc, char** argv) {
  rbplay::RunPlan plan;
  std::string error;
  if (!rbplay::ParseOptions({argv + 1, argv + argc}, plan.options, error)) return Refuse(error);
  const rbplay::Options& options = plan.options;
  if (options.help) {
    std::fputs(rbplay::UsageText().c_str(), stdout);
    return rbplay::kExitDone;
  }
  // The folder the run is on, whose copy it may play in.
  const std::filesystem::path gameFolder = options.gameDir.value_or(rbplay::DefaultGameFolder());

  if (options.script) {
    std::ifstream in(*options.script, std::ios::binary);
    if (!in) return Refuse("cannot read the script " + options.script->string());
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    rbplay::ParsedScript script = rbplay::ParseScript(text);
    if (!script.error.empty()) return Refuse(options.script->string() + ": " + script.error);
    plan.script = std::move(script.lines);
  }

  if (options.friendly) {
    const auto& [first, second, table] = *options.friendly;
    std::array<std::u16string, 3> paths;
    const std::array<std::pair<const char*, const std::string*>, 3> wanted{
        {{"Teams", &first}, {"Teams", &second}, {"Tables", &table}}};
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      const auto& [folder, name] = wanted[i];
      const std::optional<std::string> found = FindContentFile(gameFolder / folder, *name);
      if (!found) return Refuse("no " + *name + " in " + (gameFolder / folder).string());
      paths[i] = platform::Utf8ToUtf16(std::string(folder) + "\\" + *found);
      if (i == 2) plan.tableName = TableRecordName(gameFolder / folder / *found);
    }
    plan.firstTeam = paths[0];
    plan.secondTeam = paths[1];
  }
  if (rbplay::RunsUntilKilled(options)) {
    std::fputs(rbplay::UsageText().c_str(), stderr);
    return Refuse("nothing ends this headless run: give --frames, --script, or --friendly with --autoplay");
  }
  if (options.online) SetOnlineServiceAddress(*options.online);
  if (options.shots) {
    std::error_code ignored;
    std::filesystem::create_directories(*options.shots, ignored);
  }

  // Without --game the run plays in a copy, so that nothing it saves or
  // downloads reaches the player's own folder.
  if (!options.window) rbplay::CatchStopSignals();
  rbplay::TemporaryGameFolder copy;
  if (!options.gameDir && !copy.CopyFrom(gameFolder, error)) return Refuse(error);
  const std::filesystem::path runFolder = options.gameDir ? *options.gameDir : copy.Path();
  const bool window = options.window;

  platform::SetProgramFolder(runFolder);
  platform::VirtualClock clock(options.seed);
  std::unique_ptr<KitBackend> backend;
  std::unique_ptr<platform::AudioOutput> audio;
  AppConfig config = GameConfig();
  if (!options.window) {
    platform::SetClock(&clock);
    backend = std::make_unique<HeadlessBackend>();
    audio = platform::MakeNullAudioOutput();
    config.windowTitle += GuardName(gameFolder);
  }

  int exitCode = 0;
  {
    const bool noDraw = options.noDraw;
    rbplay::RbplayGame game(config, std::move(backend), std::move(audio), std::move(plan));
    if (noDraw) game.SetMatchDrawing(false);
    const int32_t runResult = game.Run();
    if (!game.Began() && runResult == 0) {
      // The holder of the guard was asked to come to the front.
      if (window) {
        std::fprintf(stderr, "rbplay: the game already runs in a window; this run ends\n");
      } else {
        std::fprintf(stderr, "rbplay: another rbplay runs on %s; this run ends\n", gameFolder.string().c_str());
      }
      exitCode = kExitFolderInUse;
    } else if (!game.Began()) {
      std::fprintf(stderr, "rbplay: the game did not start: the display did not open\n");
      exitCode = kExitStartupFailed;
    } else if (game.StartupFailed()) {
      std::fprintf(stderr, "rbplay: the game did not start: no valid gfx.dat in %s, or no audio output\n",
                   runFolder.string().c_str());
      exitCode = kExitStartupFailed;
    } else {
      const std::string score = game.MatchRan() ? std::to_string(game.HumanGoals()) + ":" +
                                                      std::to_string(game.ComputerGoals())
                                                : "-";
      char trace[17] = "0";
      if (game.MatchRan()) {
        std::snprintf(trace, sizeof(trace), "%016llx", static_cast<unsigned long long>(game.Trace()));
      }
      std::printf("frames=%d score=%s trace=%s\n", game.Frames(), score.c_str(), trace);
      exitCode = game.ExitCode();
    }
  }
  platform::SetClock(nullptr);
  return exitCode;
}
