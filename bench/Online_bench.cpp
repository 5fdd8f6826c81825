// The online client against the loopback service in this process, both on
// /dev/shm: every default team, table and championship downloaded, one job
// each (a login and a GET on a connection of its own, on a worker thread of
// its own), beside curl's command line sending the same texts in one process
// (--next); the same without the worker thread, and curl with a connection
// per job, to show what those two cost; and a cancel during a held download
// until its worker has ended.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "online/OnlineJobRunner.h"
#include "online/RunOnlineJob.h"
#include "platform/HttpSession.h"
#include "platform/Text.h"
#include "service/OnlineService.h"
#include "tools/DefaultContent.h"

namespace {

constexpr char kEmail[] = "bench@example.org";

std::filesystem::path ShmFolder(const std::string& name) {
  std::error_code error;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  const std::filesystem::path folder = base / ("rb-online-bench-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder);
  return folder;
}

struct Job {
  OnlineJob job;
  std::string code;
  std::string command;
};

// The service with the default content as its catalogue, and an empty game
// folder to download into.
struct Stage {
  Stage() : catalogueFolder(ShmFolder("catalogue")), gameFolder(ShmFolder("game")) {
    tools::WriteDefaultContent(catalogueFolder);
    service::ServiceCatalogue catalogue;
    catalogue.Load(catalogueFolder);
    for (const auto& [kind, job, command] : {std::tuple{service::ItemKind::kTeam, OnlineJob::kGetTeams, "GET TEAMS"},
                                             std::tuple{service::ItemKind::kTable, OnlineJob::kGetTables, "GET TABLES"},
                                             std::tuple{service::ItemKind::kChampionship, OnlineJob::kGetChampionships, "GET CHAMPIONSHIPS"}}) {
      for (const service::CatalogueItem& item : catalogue.Items(kind)) {
        jobs.push_back({job, item.code, command});
        bytes += item.bytes.size();
      }
    }
    online = std::make_unique<service::OnlineService>(std::move(catalogue));
    online->SetAccount(kEmail, {"Bench", true, {}, {}, {}});
    port = static_cast<uint16_t>(online->Start(0));
    Clear();
  }
  ~Stage() {
    online->Stop();
    std::error_code error;
    std::filesystem::remove_all(catalogueFolder, error);
    std::filesystem::remove_all(gameFolder, error);
  }
  // Empty content folders, so every login sends the same texts.
  void Clear() const {
    for (const char* name : {"Teams", "Tables", "Champs"}) {
      std::filesystem::remove_all(gameFolder / name);
      std::filesystem::create_directories(gameFolder / name);
    }
  }
  std::u16string ProgramPath() const {
    std::u16string path = platform::Utf8ToUtf16((gameFolder / "rodster").string());
    for (char16_t& ch : path) {
      if (ch == u'/') ch = u'\\';
    }
    return path;
  }
  platform::HttpEndpoint Endpoint() const {
    platform::HttpEndpoint endpoint;
    endpoint.agent = "Rodsterball";
    endpoint.host = "127.0.0.1";
    endpoint.port = port;
    endpoint.object = "online/Rodsterball/OnlineUpdate.aspx";
    return endpoint;
  }

  std::filesystem::path catalogueFolder;
  std::filesystem::path gameFolder;
  std::vector<Job> jobs;
  std::size_t bytes = 0;
  std::unique_ptr<service::OnlineService> online;
  uint16_t port = 0;
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

OnlineJobInputs Inputs(const Stage& stage, const Job& job) {
  OnlineJobInputs inputs;
  inputs.job = job.job;
  const std::string email = kEmail;
  for (std::size_t i = 0; i < email.size(); ++i) {
    inputs.email[2 * i] = static_cast<char16_t>(email[i]);
    inputs.email[2 * i + 1] = u'*';
  }
  for (std::size_t i = 0; i < 3; ++i) inputs.selectedCode[i] = static_cast<char16_t>(job.code[i]);
  inputs.programPath = stage.ProgramPath();
  return inputs;
}

void BM_OnlineDownloadDefaults(benchmark::State& state) {
  Stage& stage = TheStage();
  const platform::HttpEndpoint endpoint = stage.Endpoint();
  OnlineJobRunner runner([endpoint] { return std::unique_ptr<platform::HttpConnection>(platform::HttpSession::Open(endpoint)); },
                         OnlineJobRunner::kFinishWait);
  for (auto _ : state) {
    for (const Job& job : stage.jobs) {
      state.PauseTiming();
      stage.Clear();
      state.ResumeTiming();
      runner.Start(Inputs(stage, job));
      runner.WaitForWorkerEnd(std::chrono::seconds(30));
      if (runner.Finish()->LastResult() != OnlineResult::kFilesDownloaded) state.SkipWithError("a download failed");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stage.bytes));
  state.counters["jobs"] = static_cast<double>(stage.jobs.size());
}
BENCHMARK(BM_OnlineDownloadDefaults)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same requests by curl's command line: one process, one --next pair of
// requests per job, each written to a file of the game folder. curl keeps one
// connection for every pair unless each GET asks the service to close it
// (the only header it adds), which gives each pair a connection of its own as
// each of our jobs has.
void RunCurl(benchmark::State& state, bool connectionPerJob) {
  Stage& stage = TheStage();
  const std::filesystem::path texts = ShmFolder("curl");
  const std::string url = "http://127.0.0.1:" + std::to_string(stage.port) + "/online/Rodsterball/OnlineUpdate.aspx";
  std::ofstream(texts / "connect.txt", std::ios::binary) << "CONNECT\r\n" << kEmail << "\r\n\r\n\r\n";
  std::string command = "curl -s";
  for (std::size_t i = 0; i < stage.jobs.size(); ++i) {
    const Job& job = stage.jobs[i];
    const std::filesystem::path get = texts / ("get" + std::to_string(i) + ".txt");
    std::ofstream(get, std::ios::binary) << job.command << "\r\n" << kEmail << "\r\n" << job.code;
    command += std::string(i ? " --next" : "") + " --data-binary @" + (texts / "connect.txt").string() + " -o /dev/null " + url;
    command += " --next --data-binary @" + get.string() + (connectionPerJob ? " -H 'Connection: close'" : "") + " -o " +
               (stage.gameFolder / ("reply" + std::to_string(i))).string() + " " + url;
  }
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stage.bytes));
  std::error_code error;
  std::filesystem::remove_all(texts, error);
}

void BM_CurlDownloadDefaults(benchmark::State& state) { RunCurl(state, false); }
BENCHMARK(BM_CurlDownloadDefaults)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two costs of our jobs that curl's single process does not have, each
// measured apart: a connection per job (curl made to open one per pair) and
// a worker thread per job (our jobs run on the benchmark's thread instead).
void BM_CurlDownloadDefaultsConnectionPerJob(benchmark::State& state) { RunCurl(state, true); }
BENCHMARK(BM_CurlDownloadDefaultsConnectionPerJob)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OnlineDownloadDefaultsWithoutWorker(benchmark::State& state) {
  Stage& stage = TheStage();
  const platform::HttpEndpoint endpoint = stage.Endpoint();
  for (auto _ : state) {
    for (const Job& job : stage.jobs) {
      state.PauseTiming();
      stage.Clear();
      state.ResumeTiming();
      std::unique_ptr<platform::HttpSession> connection = platform::HttpSession::Open(endpoint);
      std::unique_ptr<platform::HttpRequest> request = connection->OpenRequest();
      OnlineJobState jobState(Inputs(stage, job), std::move(connection), std::move(request));
      RunOnlineJob(jobState);
      if (jobState.LastResult() != OnlineResult::kFilesDownloaded) state.SkipWithError("a download failed");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stage.bytes));
}
BENCHMARK(BM_OnlineDownloadDefaultsWithoutWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the cancel of a download held by the service to the worker's end.
void BM_OnlineCancelDuringDownload(benchmark::State& state) {
  Stage& stage = TheStage();
  const platform::HttpEndpoint endpoint = stage.Endpoint();
  OnlineJobRunner runner([endpoint] { return std::unique_ptr<platform::HttpConnection>(platform::HttpSession::Open(endpoint)); },
                         OnlineJobRunner::kFinishWait);
  const Job& job = stage.jobs.front();
  for (auto _ : state) {
    state.PauseTiming();
    stage.Clear();
    stage.online->HoldDownloadsAfter(2000);
    runner.Start(Inputs(stage, job));
    while (!stage.online->DownloadHeld() && !runner.IsFinished()) std::this_thread::yield();
    if (!stage.online->DownloadHeld()) {
      state.SkipWithError("the download ended before its hold");
      break;
    }
    state.ResumeTiming();
    runner.Finish();
    state.PauseTiming();
    stage.online->ReleaseDownloads();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OnlineCancelDuringDownload)->Unit(benchmark::kMicrosecond);

}  // namespace
