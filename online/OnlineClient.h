#pragma once
// The online client behind the menus: the online menu's jobs, the remote
// list screens with their lists, the wait and result boxes, the jobs of the
// account's SEND and the upload prompt's NOW, and the poll that completes a
// finished job. It reaches the menu only through MenuSystem's public calls
// and runs on the UI thread; the worker works on a job state of its own.
#include <cstdint>

#include "menu/MenuSystem.h"
#include "menu/OnlineScreens.h"
#include "online/DownloadEntry.h"
#include "online/OnlineCodes.h"
#include "online/OnlineJobRunner.h"

class ApplicationServices;

class OnlineClient : public OnlineScreens {
 public:
  // application: for the click sound (null: silent).
  OnlineClient(MenuSystem& menu, ApplicationServices* application);
  // Tests put in their own connection and wait.
  OnlineClient(MenuSystem& menu, ApplicationServices* application, OnlineJobRunner::ConnectionFactory connect,
               std::chrono::milliseconds finishWait);
  ~OnlineClient() override;

  void Opened(ScreenId id) override;
  void Activate(ScreenId id, int32_t item) override;
  bool ListKey(ScreenId id, int32_t key, const KeyList& keys) override;
  void ListTap(ScreenId id, int32_t x, int32_t y) override;
  void DrawView(KitSurface& surface, ScreenId id) override;
  void StartJob(OnlineJob job) override { StartOnlineJob(job); }
  void Poll() override;
  void Finish() override { FinishOnlineJob(); }

  // The job's start: opens the request, shows the wait box, starts the
  // worker. Nothing changes when the request cannot be opened.
  void StartOnlineJob(OnlineJob job);
  // Closes the request and ends the worker (waiting at most 30 s).
  void FinishOnlineJob();
  // The result's screen.
  void ShowOnlineResult(OnlineResult result);

  bool JobRunning() const { return runner_.Running(); }
  OnlineJob CurrentJob() const { return job_; }
  OnlineResult LastResult() const { return lastResult_; }
  const RemoteTeamList& RemoteTeams() const { return teams_; }
  const RemoteTableList& RemoteTables() const { return tables_; }
  const RemoteChampionshipList& RemoteChampionships() const { return championships_; }
  int32_t BytesReceived() const { return bytesReceived_; }
  int32_t BytesExpected() const { return bytesExpected_; }

 private:
  void Click();
  void Cancel(bool receiving);
  void StartListJob(OnlineJob job, ScreenId success);
  RemoteCode SelectedCode(OnlineJob job) const;
  template <typename List>
  bool MoveInList(List& list, bool up, bool sound);
  template <typename List>
  void TapList(List& list, ScreenId id, OnlineJob job, int32_t x, int32_t y);

  MenuSystem& menu_;
  ApplicationServices* application_;
  OnlineJobRunner runner_;
  OnlineJob job_ = OnlineJob::kActivate;
  OnlineResult lastResult_ = OnlineResult::kSucceeded;
  RemoteTeamList teams_;
  RemoteTableList tables_;
  RemoteChampionshipList championships_;
  int32_t bytesReceived_ = 0;
  int32_t bytesExpected_ = 0;
};
