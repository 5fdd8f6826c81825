/*
 * Builds what an online job needs in a test and runs the job to its end. The content builders give
 * the bytes of a team, table or championship file, a ProgramFolder keeps such files on disk, and
 * JobInputs joins that folder, a fixed player and a code into one job. The runner gets its
 * connections from LoopbackConnection, so a test that wants a reply must have its server listening
 * before the job starts. The inputs hold the folder's path and not the folder itself, so the
 * ProgramFolder has to stay alive through the run.
 */
#pragma once
// A program folder with its content folders, a job runner pointed at a
// loopback port, and helpers to run one job to its end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "online/OnlineJobRunner.h"
#include "online/OnlineRequestTexts.h"
#include "platform/HttpSession.h"
#include "tests/content/ContentFixture.h"
#include "tests/platform/TempFolder.h"

inline std::string AsString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Content files the game reads whole. The team's figure sheet may be padded
// behind its picture (no reader looks there) to make the file at least
// atLeast bytes long.
inline std::string WholeTeamFile(const std::string& code, std::size_t atLeast = 0) {
  tools::TeamContent team = Team(code, "Team " + code);
  std::vector<uint8_t>& sheet = team.pictures[3].png;
  // The file is written once to measure it, and the shortfall is added to the sheet as zero bytes
  // before the second write. The subtraction below runs only when size is smaller than atLeast, so
  // it cannot wrap.
  const std::size_t size = tools::WriteTeamFile(team).size();
  if (size < atLeast) sheet.resize(sheet.size() + atLeast - size, 0);
  return AsString(tools::WriteTeamFile(team));
}
inline std::string WholeTableFile(const std::string& code) { return AsString(tools::WriteTableFile(Table(code, "Table " + code))); }
inline std::string WholeChampionshipFile(const std::string& code, int32_t teamCount = 8) {
  return AsString(tools::WriteChampionshipFile(Championship(code, "Cup " + code, teamCount)));
}

inline SpacedField Spaced(std::u16string_view text) {
  SpacedField field{};
  // Each character takes two places, itself and a star: "Ann" becomes A*n*n* and the rest stays
  // zero. The bound lets a pair in only when both places fit, so a long text is cut between pairs.
  for (std::size_t i = 0; i < text.size() && 2 * i + 1 < field.size(); ++i) {
    field[2 * i] = text[i];
    field[2 * i + 1] = u'*';
  }
  return field;
}

inline RemoteCode Code(std::u16string_view text) {
  RemoteCode code{};
  // Longer texts are cut to the code's room; shorter ones keep zeros behind them, so two codes
  // made from the same text compare equal.
  for (std::size_t i = 0; i < text.size() && i < code.size(); ++i) code[i] = text[i];
  return code;
}

inline platform::HttpEndpoint LoopbackEndpoint(uint16_t port, std::chrono::milliseconds idle = std::chrono::seconds(30)) {
  platform::HttpEndpoint endpoint;
  endpoint.agent = "Rodsterball";
  endpoint.host = "127.0.0.1";
  endpoint.port = port;
  endpoint.object = "online/Rodsterball/OnlineUpdate.aspx";
  endpoint.timeouts.connect = std::chrono::seconds(5);
  endpoint.timeouts.idle = idle;
  return endpoint;
}

class ProgramFolder {
 public:
  ProgramFolder() {
    // Write opens files but creates no folders, so the three must exist before a test stores
    // anything.
    for (const char* name : {"Teams", "Tables", "Champs"}) std::filesystem::create_directory(folder_.Path() / name);
  }
  const std::filesystem::path& Path() const { return folder_.Path(); }
  std::u16string ProgramPath() const { return folder_.Device() + u"\\rodster"; }
  void Write(const std::string& relative, std::string_view bytes) const {
    // The stream is a temporary: the file is flushed and closed when the statement ends, so a job
    // started next sees all bytes. An existing file is overwritten from its start.
    std::ofstream(folder_.Path() / relative, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& relative) const {
    // A missing file reads as an empty string; use Exists to tell it from an empty file.
    std::ifstream in(folder_.Path() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(folder_.Path() / relative); }
  // Every file below the folder, as relative paths, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.Path())) {
      if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), folder_.Path()).string());
    }
    // Directory iteration has no fixed order, so tests could not compare the list without sorting.
    std::sort(files.begin(), files.end());
    return files;
  }

 private:
  TempFolder folder_;
};

inline OnlineJobInputs JobInputs(OnlineJob job, const ProgramFolder& folder, std::u16string_view code = u"") {
  OnlineJobInputs inputs;
  inputs.job = job;
  inputs.email = Spaced(u"ann@example.org");
  inputs.name = Spaced(u"Ann");
  inputs.selectedCode = Code(code);
  inputs.programPath = folder.ProgramPath();
  return inputs;
}

inline OnlineJobRunner::ConnectionFactory LoopbackConnection(uint16_t port,
                                                             std::chrono::milliseconds idle = std::chrono::seconds(30)) {
  // Port and idle limit are captured by value, so the factory stays usable after this function
  // returns. Every call opens a session of its own.
  return [port, idle] { return std::unique_ptr<platform::HttpConnection>(platform::HttpSession::Open(LoopbackEndpoint(port, idle))); };
}

// Starts the job, waits for its finished flag (at most 20 s) and finishes it.
inline std::shared_ptr<OnlineJobState> RunToEnd(OnlineJobRunner& runner, OnlineJobInputs inputs) {
  // A null result means the runner refused to start the job. After a timeout the expectation
  // fails, but Finish is still called and its state returned.
  if (!runner.Start(std::move(inputs))) return nullptr;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!runner.IsFinished() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(runner.IsFinished());
  return runner.Finish();
}

inline std::shared_ptr<OnlineJobState> RunJob(uint16_t port, OnlineJobInputs inputs,
                                              std::chrono::milliseconds idle = std::chrono::seconds(30)) {
  // The runner ends with this function; the shared pointer keeps the job's state readable for the
  // caller.
  OnlineJobRunner runner(LoopbackConnection(port, idle), OnlineJobRunner::kFinishWait);
  return RunToEnd(runner, std::move(inputs));
}
