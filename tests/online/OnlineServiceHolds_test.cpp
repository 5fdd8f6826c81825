// The service's holds, which the cancel tests, walks and benchmarks stand
// on: a release ends every hold begun before it, even when the next hold is
// set at once, and a reply hold lets the first requests of its command by.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "service/OnlineService.h"
#include "tests/online/OnlineFixture.h"

namespace {

using namespace std::chrono_literals;

TEST(OnlineServiceHolds, AReleaseEndsTheWaitingHoldWhenAnotherIsSetAtOnce) {
  service::ServiceCatalogue catalogue;
  catalogue.Add({service::ItemKind::kTeam, "TM1", "Team", std::string(20000, 'a'), 0, 0, 0, {}, {}});
  service::OnlineService online(std::move(catalogue));
  online.SetAccount("ann@example.org", {"Ann", true, {}, {}, {}});
  ASSERT_GT(online.Start(0), 0);
  ProgramFolder folder;
  OnlineJobRunner runner(LoopbackConnection(static_cast<uint16_t>(online.Port())), OnlineJobRunner::kFinishWait);

  online.HoldDownloadsAfter(1000, 20s);
  ASSERT_TRUE(runner.Start(JobInputs(OnlineJob::kGetTeams, folder, u"TM1")));
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!online.DownloadHeld() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(online.DownloadHeld());
  online.ReleaseDownloads();
  online.HoldDownloadsAfter(1000, 20s);
  ASSERT_TRUE(runner.WaitForWorkerEnd(5s)) << "the released download went on";
  EXPECT_EQ(runner.Finish()->LastResult(), OnlineResult::kFilesDownloaded);
  online.ReleaseDownloads();

  // The first login passes; the second waits for the release.
  online.HoldReplies("CONNECT", 1, 20s);
  ASSERT_TRUE(runner.Start(JobInputs(OnlineJob::kConnect, folder)));
  ASSERT_TRUE(runner.WaitForWorkerEnd(5s));
  EXPECT_EQ(runner.Finish()->LastResult(), OnlineResult::kSucceeded);
  ASSERT_TRUE(runner.Start(JobInputs(OnlineJob::kConnect, folder)));
  EXPECT_FALSE(runner.WaitForWorkerEnd(200ms));
  online.ReleaseReplies();
  online.HoldReplies("CONNECT", 0, 20s);
  ASSERT_TRUE(runner.WaitForWorkerEnd(5s)) << "the released login was answered";
  EXPECT_EQ(runner.Finish()->LastResult(), OnlineResult::kSucceeded);
  online.Stop();
}

}  // namespace
