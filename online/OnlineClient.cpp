/*
 * Drives the online screens: it starts jobs on the runner, notices their end and turns the result
 * into the next screen or message box. Activate and Opened lead to StartOnlineJob, which gathers
 * the inputs and shows a waiting screen; Poll later collects the finished job, installs a received
 * list and calls ShowOnlineResult. The success and failure screens live in the menu and must be
 * set before a job starts, since the result handling reads them. Keys, taps and drawing share the
 * three lists kept here.
 */
#include "online/OnlineClient.h"

#include <string>

#include "gfx/GraphicsPack.h"
#include "menu/ApplicationServices.h"
#include "menu/StatsBoard.h"
#include "online/DownloadListViews.h"
#include "platform/ProgramFolder.h"

namespace {

// Both edges count as inside. The range surrounds the x positions of the GET text (494) and its
// header (500) in the list layouts.
constexpr int32_t kGetColumnLeft = 488;
constexpr int32_t kGetColumnRight = 620;

bool IsGetJob(OnlineJob job) {
  return job == OnlineJob::kGetTeams || job == OnlineJob::kGetTables || job == OnlineJob::kGetChampionships;
}

bool IsListJob(OnlineJob job) {
  return job == OnlineJob::kListTeams || job == OnlineJob::kListTables || job == OnlineJob::kListChampionships;
}

// Widens char by char, which is right only for plain ASCII such as the progress text built below.
std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The order of the pictures must match the fields of board::Sprites: green dot, black dot, arrow
// down, arrow up.
board::Sprites SpritesOf(const MenuSystem& menu) {
  const auto& pictures = menu.ListDecorations();
  return {{pictures[0].colour, pictures[0].mask},
          {pictures[1].colour, pictures[1].mask},
          {pictures[2].colour, pictures[2].mask},
          {pictures[3].colour, pictures[3].mask}};
}

template <typename List>
void DrawList(KitSurface& surface, const MenuSystem& menu, const board::Layout& layout, const List& list) {
  // An empty list has no bar; otherwise the bar is placed relative to the first row shown, so
  // selection 9 with scroll 5 gives 4.
  const int32_t bar = list.count > 0 ? list.selection - list.scroll : -1;
  const std::vector<board::RowTexts> rows = DownloadRows(list);
  board::DrawBoard(surface, layout, SpritesOf(menu), menu.BoardDots(), menu.MenuKitFont(), bar, rows);
}

// Selection and scroll restart at the top because the old positions may lie beyond the end of the
// new list.
template <typename List>
void Install(List& shown, const List& received) {
  shown.entries = received.entries;
  shown.count = received.count;
  shown.selection = 0;
  shown.scroll = 0;
}

}  // namespace

OnlineClient::OnlineClient(MenuSystem& menu, ApplicationServices* application)
    : menu_(menu), application_(application) {}

// Lets the caller supply the connection factory and the time to wait when a job is finished, in
// place of the runner's defaults.
OnlineClient::OnlineClient(MenuSystem& menu, ApplicationServices* application,
                           OnlineJobRunner::ConnectionFactory connect, std::chrono::milliseconds finishWait)
    : menu_(menu), application_(application), runner_(std::move(connect), finishWait) {}

// The running job is ended while the members are still alive.
OnlineClient::~OnlineClient() { FinishOnlineJob(); }

void OnlineClient::Click() {
  if (application_ != nullptr) application_->PlayClickSound();
}

void OnlineClient::Opened(ScreenId id) {
  switch (id) {
    case ScreenId::kTeamDownloads:
    case ScreenId::kTableDownloads:
    case ScreenId::kChampionshipDownloads:
      // The list is requested only while the refresh flag is set; otherwise the screen shows the
      // rows already held.
      if (menu_.RefreshFlag() != 0) {
        const OnlineJob job = id == ScreenId::kTeamDownloads    ? OnlineJob::kListTeams
                              : id == ScreenId::kTableDownloads ? OnlineJob::kListTables
                                                                : OnlineJob::kListChampionships;
        menu_.SetFailureReturnScreen(ScreenId::kOnline);
        menu_.SetSuccessScreen(id);
        StartOnlineJob(job);
        // Cleared only after the start, because StartOnlineJob reads the flag to choose between
        // the refreshing and the connecting screen.
        menu_.SetRefreshFlag(0);
      }
      break;
    case ScreenId::kReceiving:
      // Clears the figures of the previous download, which DrawView would otherwise show until the
      // new job is running.
      bytesReceived_ = 0;
      bytesExpected_ = 0;
      break;
    default:
      break;
  }
}

void OnlineClient::StartListJob(OnlineJob job, ScreenId success) {
  menu_.SetFailureReturnScreen(ScreenId::kOnline);
  menu_.SetSuccessScreen(success);
  StartOnlineJob(job);
}

void OnlineClient::Activate(ScreenId id, int32_t item) {
  switch (id) {
    case ScreenId::kOnline:
      Click();
      if (item == online_item::kGetTeams) StartListJob(OnlineJob::kListTeams, ScreenId::kTeamDownloads);
      if (item == online_item::kGetTables) StartListJob(OnlineJob::kListTables, ScreenId::kTableDownloads);
      if (item == online_item::kGetChampionships) {
        StartListJob(OnlineJob::kListChampionships, ScreenId::kChampionshipDownloads);
      }
      // Uploading scores takes the same path as the list requests, with the online menu as the
      // screen for success as well as failure.
      if (item == online_item::kUploadScore) StartListJob(OnlineJob::kSaveScores, ScreenId::kOnline);
      break;
    case ScreenId::kTeamDownloads:
    case ScreenId::kTableDownloads:
    case ScreenId::kChampionshipDownloads:
      if (item == list_screen_item::kBack) {
        Click();
        menu_.SetScreen(ScreenId::kOnline);
      }
      break;
    case ScreenId::kConnecting:
      if (item == connecting_item::kCancel) Cancel(false);
      break;
    case ScreenId::kRefreshing:
      if (item == refreshing_item::kCancel) Cancel(false);
      break;
    case ScreenId::kReceiving:
      if (item == receiving_item::kCancel) Cancel(true);
      break;
    case ScreenId::kSucceeded:
      if (item == message_item::kOk) menu_.SetScreen(menu_.SuccessScreen());
      break;
    case ScreenId::kGetOrSend:
      // job_ holds the get job that TapList stored when the row was picked; nothing has been
      // started for it yet.
      if (item == get_or_send_item::kGetFiles) StartOnlineJob(job_);
      if (item == get_or_send_item::kSendByEmail) {
        // Relies on each send job standing directly after its get job in OnlineJob. Reordering
        // that enum would start the wrong job here.
        StartOnlineJob(static_cast<OnlineJob>(static_cast<int32_t>(job_) + 1));
      }
      if (item == get_or_send_item::kCancel) menu_.SetScreen(menu_.FailureReturnScreen());
      break;
    case ScreenId::kFilesDownloaded:
      if (item == message_item::kOk) {
        // The content lists are reloaded so that the new files appear in them. The flag is set
        // before the screen changes because Opened reads it, and the remote list is then requested
        // again.
        menu_.ReloadContentLists();
        menu_.SetRefreshFlag(1);
        menu_.SetScreen(menu_.FailureReturnScreen());
      }
      break;
    case ScreenId::kActivateEmailFirst:
      if (item == activate_email_first_item::kOk) {
        Click();
        menu_.SetJobStartScreen(ScreenId::kOnline);
        menu_.SetSuccessScreen(ScreenId::kOnline);
        menu_.SetFailureReturnScreen(ScreenId::kOnline);
        menu_.SetScreen(ScreenId::kOnline);
      }
      break;
    case ScreenId::kNoNewData:
      if (item == message_item::kOk) menu_.SetScreen(menu_.FailureReturnScreen());
      break;
    default:
      break;
  }
}

// A get job and its send job read the same list. A selection outside the list, as in an empty one,
// gives a code of zeros, as does a job that needs no code.
RemoteCode OnlineClient::SelectedCode(OnlineJob job) const {
  auto codeOf = [](const auto& list) {
    const int32_t row = list.selection;
    return row >= 0 && row < list.count ? list.entries[static_cast<std::size_t>(row)].code : RemoteCode{};
  };
  switch (job) {
    case OnlineJob::kGetTeams:
    case OnlineJob::kSendTeams: return codeOf(teams_);
    case OnlineJob::kGetTables:
    case OnlineJob::kSendTables: return codeOf(tables_);
    case OnlineJob::kGetChampionships:
    case OnlineJob::kSendChampionships: return codeOf(championships_);
    default: return {};
  }
}

void OnlineClient::StartOnlineJob(OnlineJob job) {
  job_ = job;
  OnlineJobInputs inputs;
  inputs.job = job;
  const auto name = menu_.AccountNameField();
  const auto email = menu_.AccountEmailField();
  // The inputs take copies of the account fields rather than views, so the job does not depend on
  // the menu's own fields while it runs.
  std::copy(name.begin(), name.end(), inputs.name.begin());
  std::copy(email.begin(), email.end(), inputs.email.begin());
  inputs.selectedCode = SelectedCode(job);
  if (job == OnlineJob::kSaveScores) {
    for (int32_t i = 0; i < menu_.GetOnlineScoreCount(); ++i) {
      std::u16string_view championship;
      std::u16string_view team;
      OnlineScoreRow row;
      menu_.GetOnlineScore(i, championship, team, row.wins, row.draws, row.losses, row.goalsConceded, row.goalsScored);
      // A code longer than its field is cut to fit; a shorter one leaves the rest of the field as
      // it was initialised.
      std::copy_n(championship.begin(), std::min(championship.size(), row.championshipCode.size()), row.championshipCode.begin());
      std::copy_n(team.begin(), std::min(team.size(), row.teamCode.size()), row.teamCode.begin());
      inputs.scores.push_back(row);
    }
  }
  inputs.programPath = platform::ProgramPath();
  // If the runner refuses the job, the current screen stays and no waiting screen appears.
  if (!runner_.Start(std::move(inputs))) return;

  const ScreenId current = menu_.CurrentScreen();
  // This is where Cancel returns to. A job started from a question screen goes back to the screen
  // behind it: after a pick in the team list that is the list, not the get-or-send question.
  menu_.SetJobStartScreen(current == ScreenId::kGetOrSend || current == ScreenId::kUploadScorePrompt
                              ? menu_.FailureReturnScreen()
                              : current);
  // Only the get jobs have the screen with the byte counter; send jobs wait on the same screens as
  // list requests.
  if (IsGetJob(job)) {
    menu_.SetScreen(ScreenId::kReceiving);
  } else {
    menu_.SetScreen(menu_.RefreshFlag() != 0 ? ScreenId::kRefreshing : ScreenId::kConnecting);
  }
}

// The state returned by the runner is dropped, so a result that was ready but not yet polled is
// lost.
void OnlineClient::FinishOnlineJob() { runner_.Finish(); }

void OnlineClient::Cancel(bool receiving) {
  Click();
  // The worker's result, if it stored one meanwhile, goes with the job.
  runner_.Finish();
  // A cancelled download leaves the remote list marked for a new request; this must precede the
  // screen change, as Opened acts on the flag.
  if (receiving) menu_.SetRefreshFlag(1);
  menu_.SetScreen(menu_.JobStartScreen());
}

void OnlineClient::Poll() {
  // Cheap to call repeatedly: nothing happens until the job has finished, and the wait for it
  // stays out of the caller's way.
  if (!runner_.IsFinished()) return;
  // The shared pointer keeps the job's state alive while its lists are copied out below.
  const std::shared_ptr<OnlineJobState> job = runner_.Finish();
  const OnlineResult result = job->LastResult();
  // kNoNewData installs the job's list too, so the rows shown before are replaced even then. After
  // any other result the old list stays.
  if (IsListJob(job_) && (result == OnlineResult::kListReceived || result == OnlineResult::kNoNewData)) {
    if (job_ == OnlineJob::kListTeams) Install(teams_, job->RemoteTeams());
    if (job_ == OnlineJob::kListTables) Install(tables_, job->RemoteTables());
    if (job_ == OnlineJob::kListChampionships) Install(championships_, job->RemoteChampionships());
  }
  ShowOnlineResult(result);
}

void OnlineClient::ShowOnlineResult(OnlineResult result) {
  lastResult_ = result;
  switch (result) {
    case OnlineResult::kSucceeded:
      // The first job that ends in kSucceeded clears the first-run mark; a received list or
      // downloaded files do not.
      if (menu_.FirstRun() != 0) menu_.SetFirstRun(0);
      menu_.SetScreen(ScreenId::kSucceeded);
      break;
    case OnlineResult::kFailed: menu_.ShowFailedBox(u"Failed.", menu_.FailureReturnScreen()); break;
    case OnlineResult::kEmailInUse: menu_.ShowFailedBox(u"E-mail in use.", menu_.FailureReturnScreen()); break;
    case OnlineResult::kNotRegistered: menu_.ShowFailedBox(u"Please register.", menu_.FailureReturnScreen()); break;
    case OnlineResult::kFileCorrupted: menu_.ShowFailedBox(u"File is corrupted.", menu_.FailureReturnScreen()); break;
    case OnlineResult::kNotActivated: menu_.SetScreen(ScreenId::kActivateEmailFirst); break;
    // A received list goes straight to its screen with no message in between.
    case OnlineResult::kListReceived: menu_.SetScreen(menu_.SuccessScreen()); break;
    case OnlineResult::kFilesDownloaded: {
      constexpr std::u16string_view kText = u"Files downloaded.";
      menu_.SetItemText(ScreenId::kFilesDownloaded, message_item::kText, kText);
      // Centres the text on x 319 by its measured width: 101 pixels give 319 - 50 = 269.
      menu_.SetItemX(ScreenId::kFilesDownloaded, message_item::kText,
                     319 - GraphicsPack::MeasureText(menu_.BigFont(), kText) / 2);
      menu_.SetScreen(ScreenId::kFilesDownloaded);
      break;
    }
    case OnlineResult::kNoNewData: menu_.SetScreen(ScreenId::kNoNewData); break;
  }
}

template <typename List>
bool OnlineClient::MoveInList(List& list, bool up, bool sound) {
  // The window is a copy; scroll and selection are written back before the menu's selected item
  // changes.
  board::ListWindow window{list.scroll, list.selection};
  const board::RowExists exists = [&list](int32_t row) { return row >= 0 && row < list.count; };
  const board::ListMove move = board::ListScreenKey(window, exists, menu_.SelectedItem() == list_screen_item::kList, up);
  list.scroll = window.top;
  list.selection = window.selected;
  if (move.exit == board::ListExit::kToPrevious) menu_.SetSelectedItem(menu_.SelectPreviousItem());
  if (move.exit == board::ListExit::kToNext) menu_.SetSelectedItem(menu_.SelectNextItem());
  // The sound depends on the caller, and a key that only leaves the list is silent here.
  if (move.moved && sound) Click();
  return true;
}

bool OnlineClient::ListKey(ScreenId id, int32_t key, const KeyList& keys) {
  // Other keys are reported as unhandled, unlike up and down on a list screen, which count as
  // handled even when nothing moves.
  if (key != keys.up && key != keys.down) return false;
  const bool up = key == keys.up;
  // Key scrolling is silent on the team list.
  switch (id) {
    case ScreenId::kTeamDownloads: return MoveInList(teams_, up, false);
    case ScreenId::kTableDownloads: return MoveInList(tables_, up, true);
    case ScreenId::kChampionshipDownloads: return MoveInList(championships_, up, true);
    default: return false;
  }
}

template <typename List>
void OnlineClient::TapList(List& list, ScreenId id, OnlineJob job, int32_t x, int32_t y) {
  board::ListWindow window{list.scroll, list.selection};
  const board::ListTapResult tap =
      board::ListTap(window, y, [&list](int32_t row) { return row >= 0 && row < list.count; });
  list.scroll = window.top;
  list.selection = window.selected;
  // Scrolling by an arrow and picking a row both click; a tap that does neither is silent.
  if (tap.moved || tap.pickedRow >= 0) Click();
  // A pick left or right of the GET column only selects the row.
  if (tap.pickedRow < 0 || x < kGetColumnLeft || x > kGetColumnRight) return;
  // All three screens point back to this list, so success, failure and cancel of the coming job
  // return here.
  menu_.SetJobStartScreen(id);
  menu_.SetSuccessScreen(id);
  menu_.SetFailureReturnScreen(id);
  // The job is only remembered; it starts once the get-or-send screen is answered, and
  // SelectedCode then reads the row selected above.
  job_ = job;
  menu_.SetScreen(ScreenId::kGetOrSend);
}

void OnlineClient::ListTap(ScreenId id, int32_t x, int32_t y) {
  switch (id) {
    case ScreenId::kTeamDownloads: TapList(teams_, id, OnlineJob::kGetTeams, x, y); break;
    case ScreenId::kTableDownloads: TapList(tables_, id, OnlineJob::kGetTables, x, y); break;
    case ScreenId::kChampionshipDownloads: TapList(championships_, id, OnlineJob::kGetChampionships, x, y); break;
    default: break;
  }
}

void OnlineClient::DrawView(KitSurface& surface, ScreenId id) {
  switch (id) {
    case ScreenId::kTeamDownloads: DrawList(surface, menu_, kTeamDownloadLayout, teams_); break;
    case ScreenId::kTableDownloads: DrawList(surface, menu_, kTableDownloadLayout, tables_); break;
    case ScreenId::kChampionshipDownloads: DrawList(surface, menu_, kChampionshipDownloadLayout, championships_); break;
    case ScreenId::kReceiving: {
      // Once the job has stopped the last figures are kept, so the text does not fall back to zero
      // while the screen is still up.
      if (runner_.Running()) {
        bytesReceived_ = runner_.BytesReceived();
        bytesExpected_ = runner_.BytesExpected();
      }
      const std::u16string text = Widen(std::to_string(bytesReceived_) + " of " + std::to_string(bytesExpected_));
      menu_.SetItemText(ScreenId::kReceiving, receiving_item::kProgress, text);
      // The width is measured from the item's stored text, so the text has to be set first. It is
      // centred anew at each draw because its length grows with the numbers.
      menu_.SetItemX(ScreenId::kReceiving, receiving_item::kProgress,
                     319 - GraphicsPack::MeasureText(menu_.BigFont(),
                                                     menu_.ItemText(ScreenId::kReceiving, receiving_item::kProgress)) / 2);
      break;
    }
    default: break;
  }
}
