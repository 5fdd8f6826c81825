// Download replies read from memory into a program folder: the files
// written, the failures and what they leave behind.
#include <gtest/gtest.h>

#include <map>

#include "online/ContentDownload.h"
#include "tests/online/OnlineFixture.h"

namespace {

// Feeds whole replies from memory to the download reader, then checks its result, the files left
// in the folder and what the sink was told. Record() and Section() assemble the replies, and
// Download() runs one of them and checks that every file opened was closed again. The case tables
// cut or spoil a reply at one place after another. Files finished before the fault stay, and the
// file being read when it happens leaves nothing behind.
std::string Record(const std::string& code, const std::string& data) {
  return code + "\r\n" + std::to_string(data.size()) + "\r\n" + data;
}

// Takes the reader's reports and keeps them for the tests. It also decides, as a real sink can,
// whether a finished file is put in place.
class RecordingSink : public DownloadSink {
 public:
  void SetDownloadProgress(int32_t received, int32_t expected) override { progress.emplace_back(received, expected); }
  // Opening adds one and closing takes one away, so the sum is 0 again when each open file was
  // closed, on failures too.
  void SetDownloadFile(std::u16string_view, ContentFileKind, bool open) override { openFiles += open ? 1 : -1; }
  // When cancelled, the old file is not touched and false is returned, which the reader has to
  // turn into a failure.
  bool CommitDownloadFile(std::u16string_view from, std::u16string_view to) override {
    return !cancelled && ReplaceContentFile(from, to);
  }
  std::vector<std::pair<int32_t, int32_t>> progress;
  int openFiles = 0;
  bool cancelled = false;
};

struct Outcome {
  OnlineResult result;
  std::vector<std::string> files;  // every file of the program folder afterwards
};

Outcome Download(ProgramFolder& folder, OnlineJob job, const std::string& reply, RecordingSink& sink) {
  // The stream gets a span over the reply's own bytes, so the reply has to live until
  // ReadDownload() returns. A temporary passed by a caller does, because it lasts until the end of
  // the full call.
  MemoryReplyStream stream(std::span(reinterpret_cast<const uint8_t*>(reply.data()), reply.size()));
  const OnlineResult result = ReadDownload(stream, job, folder.ProgramPath(), sink);
  EXPECT_EQ(sink.openFiles, 0) << "every file opened is closed";
  return {result, folder.Files()};
}

// At 5000 bytes it takes more than one chunk of 4096. The factor 13 is odd, so every byte value
// turns up, zeros and line ends included, and the data must be copied by its length and not read
// as text.
const std::string kData5000 = [] {
  std::string data(5000, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 13);
  return data;
}();

TEST(TeamDownload, WritesTheFileInChunksAndReplacesAnOlderOneOfAnyCase) {
  ProgramFolder folder;
  RecordingSink sink;
  // The reply opens with the status, the number of files and the total of their sizes; then each
  // record brings its code, its own size and its data.
  const Outcome outcome = Download(folder, OnlineJob::kGetTeams, "OK\r\n1\r\n5000\r\n" + Record("NEW", kData5000), sink);
  EXPECT_EQ(outcome.result, OnlineResult::kFilesDownloaded);
  EXPECT_EQ(outcome.files, std::vector<std::string>{"Teams/NEW_TEAM.DAT"});
  EXPECT_TRUE(folder.Read("Teams/NEW_TEAM.DAT") == kData5000);
  // Progress is told once before any data and then after each chunk: 4096 bytes, and the remaining
  // 904.
  EXPECT_EQ(sink.progress, (std::vector<std::pair<int32_t, int32_t>>{{0, 5000}, {4096, 5000}, {5000, 5000}}));

  // The name differs only in case. Where the file system tells case apart, the old file would stay
  // beside the new one unless it was removed.
  folder.Write("Teams/new_team.dat", "same file on the handheld");
  const std::string team = WholeTeamFile("NEW");
  RecordingSink replacing;
  const std::string size = std::to_string(team.size());
  EXPECT_EQ(Download(folder, OnlineJob::kGetTeams, "OK\r\n1\r\n" + size + "\r\n" + Record("NEW", team), replacing).result,
            OnlineResult::kFilesDownloaded);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"Teams/NEW_TEAM.DAT"});
  EXPECT_TRUE(folder.Read("Teams/NEW_TEAM.DAT") == team);

  RecordingSink tables;
  // T01 has size 0 and must still become a file, while the total of 3 comes from T02 alone.
  EXPECT_EQ(Download(folder, OnlineJob::kGetTables, "OK\r\n2\r\n3\r\n" + Record("T01", "") + Record("T02", "abc"), tables).result,
            OnlineResult::kFilesDownloaded);
  EXPECT_TRUE(folder.Exists("Tables/T01_TABLE.DAT"));
  EXPECT_EQ(folder.Read("Tables/T02_TABLE.DAT"), "abc");
}

// Codes with a slash, backslash, colon, dot or high byte are refused, since the code becomes part
// of a file name and could otherwise lead out of the folder.
TEST(TeamDownload, EveryFailureLeavesTheOldFilesWholeAndNoTemporaryFile) {
  struct Case {
    const char* what;
    std::string reply;
    // In this table kFileCorrupted means that the data of a file broke off. Faults in the status,
    // the numbers or the code give kFailed, and a count of 0 is a success with nothing written.
    OnlineResult result;
    std::vector<std::string> files;
  };
  const std::vector<std::string> untouched = {"Teams/OLD_TEAM.DAT"};
  // A file that was complete before the fault is kept. The order here is not sorted, so the
  // expected list is sorted before it is compared.
  const std::vector<std::string> firstKept = {"Teams/ONE_TEAM.DAT", "Teams/OLD_TEAM.DAT"};
  // For the sizes past the total of 4, ONE takes 3 and is kept, then TWO would make it 6 and the
  // download fails before TWO is written. The literal with the high byte is split in two because a
  // B straight after C1 would be read as a further hex digit.
  const std::vector<Case> cases = {
      {"count 0", "OK\r\n0\r\n", OnlineResult::kSucceeded, untouched},
      {"status not OK", "NO\r\n1\r\n3\r\n" + Record("OLD", "new"), OnlineResult::kFailed, untouched},
      {"status cut", "OK", OnlineResult::kFailed, untouched},
      {"count without digit", "OK\r\n\r\n", OnlineResult::kFailed, untouched},
      {"count without CR", "OK\r\n1", OnlineResult::kFailed, untouched},
      {"count negative passes its sign", "OK\r\n-0\r\n", OnlineResult::kSucceeded, untouched},
      {"count huge", "OK\r\n99999999999\r\n1\r\n", OnlineResult::kFailed, untouched},
      {"endless count line", "OK\r\n" + std::string(5000, '1'), OnlineResult::kFailed, untouched},
      {"total cut", "OK\r\n1\r\n3", OnlineResult::kFailed, untouched},
      {"code cut", "OK\r\n1\r\n3\r\nOL", OnlineResult::kFailed, untouched},
      {"code line end cut", "OK\r\n1\r\n3\r\nOLD\r", OnlineResult::kFailed, untouched},
      {"size cut", "OK\r\n1\r\n3\r\nOLD\r\n3", OnlineResult::kFailed, untouched},
      {"size without digit", "OK\r\n1\r\n3\r\nOLD\r\n\r\nnew", OnlineResult::kFailed, untouched},
      {"data cut", "OK\r\n1\r\n5000\r\nOLD\r\n5000\r\n" + kData5000.substr(0, 4500), OnlineResult::kFileCorrupted, untouched},
      {"file past the total", "OK\r\n1\r\n2\r\n" + Record("OLD", "new"), OnlineResult::kFailed, untouched},
      {"sizes past the total", "OK\r\n2\r\n4\r\n" + Record("ONE", "abc") + Record("TWO", "abc"), OnlineResult::kFailed, firstKept},
      {"second file cut", "OK\r\n2\r\n6\r\n" + Record("ONE", "abc") + "TWO\r\n3\r\nab", OnlineResult::kFileCorrupted, firstKept},
      {"parent folder", "OK\r\n1\r\n1\r\n" + Record("../", "x"), OnlineResult::kFailed, untouched},
      {"backslash parent", "OK\r\n1\r\n1\r\n" + Record("..\\", "x"), OnlineResult::kFailed, untouched},
      {"slash", "OK\r\n1\r\n1\r\n" + Record("A/B", "x"), OnlineResult::kFailed, untouched},
      {"colon", "OK\r\n1\r\n1\r\n" + Record("A:B", "x"), OnlineResult::kFailed, untouched},
      {"dot", "OK\r\n1\r\n1\r\n" + Record("A.B", "x"), OnlineResult::kFailed, untouched},
      {"high byte", "OK\r\n1\r\n1\r\n" + Record("A\xC1" "B", "x"), OnlineResult::kFailed, untouched},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // A fresh folder for each case keeps the files of one case out of the next.
    ProgramFolder folder;
    folder.Write("Teams/OLD_TEAM.DAT", "old");
    RecordingSink sink;
    const Outcome outcome = Download(folder, OnlineJob::kGetTeams, test.reply, sink);
    EXPECT_EQ(outcome.result, test.result);
    std::vector<std::string> expected = test.files;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(outcome.files, expected);
    // The list of names would look the same if the old file had been overwritten, so its contents
    // are checked too.
    EXPECT_EQ(folder.Read("Teams/OLD_TEAM.DAT"), "old");
  }
}

TEST(TeamDownload, AFileThatCannotBeCreatedOrPutInPlaceFails) {
  ProgramFolder folder;
  // Without its folder the team file cannot be created, so the download fails before any data is
  // stored.
  std::filesystem::remove(folder.Path() / "Teams");
  RecordingSink sink;
  EXPECT_EQ(Download(folder, OnlineJob::kGetTeams, "OK\r\n1\r\n1\r\n" + Record("NEW", "x"), sink).result, OnlineResult::kFailed);

  ProgramFolder cancelled;
  cancelled.Write("Teams/NEW_TEAM.DAT", "old");
  RecordingSink refusing;
  // The data arrives whole, and only the last step, putting the file in place, is refused. The old
  // file must stay and the temporary one must go.
  refusing.cancelled = true;
  const std::string team = WholeTeamFile("NEW");
  const Outcome outcome = Download(cancelled, OnlineJob::kGetTeams,
                                   "OK\r\n1\r\n" + std::to_string(team.size()) + "\r\n" + Record("NEW", team), refusing);
  EXPECT_EQ(outcome.result, OnlineResult::kFailed);
  EXPECT_EQ(outcome.files, std::vector<std::string>{"Teams/NEW_TEAM.DAT"});
  EXPECT_EQ(cancelled.Read("Teams/NEW_TEAM.DAT"), "old");

  RecordingSink noFolder;
  // The length 7 counts the reply's bytes without the zero that ends the literal.
  MemoryReplyStream stream(std::span(reinterpret_cast<const uint8_t*>("OK\r\n0\r\n"), 7));
  // The path has no folder part, which is a failure even though a reply with a count of 0 succeeds
  // otherwise.
  EXPECT_EQ(ReadDownload(stream, OnlineJob::kGetTeams, u"rodster", noFolder), OnlineResult::kFailed);
}

// Builds one part of a championship reply: the number of files, a SECTION line only if there are
// any, then the records. Unlike in the plain downloads, each record is followed by a line end.
std::string Section(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string section = std::to_string(files.size()) + "\r\n";
  if (!files.empty()) section += "SECTION\r\n";
  for (const auto& [code, data] : files) section += Record(code, data) + "\r\n";
  return section;
}

// The sections come in the order teams, tables, championship, and the first failure ends the
// download, so sections after it are not read even when they are whole.
TEST(ChampionshipDownload, SectionsOfTeamsTablesAndTheChampionship) {
  struct Case {
    const char* what;
    std::string reply;
    OnlineResult result;
    std::vector<std::string> files;
  };
  // The total of 9 fits three files of 3 bytes. Cases with fewer files succeed as well, so staying
  // below the total is no failure.
  const std::string head = "OK\r\n3\r\n9\r\n";
  // When two files are announced but the reply ends after CUP, CUP is already in place and stays,
  // and the missing second record gives kFailed. A team section that ends the reply fails in the
  // same way, because the table section's count should follow, and TM1 is kept.
  const std::vector<Case> cases = {
      {"three sections", head + Section({{"TM1", "aaa"}}) + Section({{"TB1", "bbb"}}) + Section({{"CUP", "ccc"}}),
       OnlineResult::kFilesDownloaded, {"Champs/CUP_CHAMP.DAT", "Tables/TB1_TABLE.DAT", "Teams/TM1_TEAM.DAT"}},
      {"empty championship section", head + Section({{"TM1", "aaa"}}) + Section({{"TB1", "bbb"}}) + Section({}),
       OnlineResult::kFilesDownloaded, {"Tables/TB1_TABLE.DAT", "Teams/TM1_TEAM.DAT"}},
      {"team section cut: the first failure ends it", head + "1\r\nSECTION\r\nTM1\r\n3\r\naa",
       OnlineResult::kFileCorrupted, {}},
      {"team section bad code, later sections whole", head + Section({{"T.1", "aaa"}}) + Section({{"TB1", "bbb"}}) + Section({{"CUP", "ccc"}}),
       OnlineResult::kFailed, {}},
      {"section line past 1024 bytes", head + "1\r\n" + std::string(1100, 'S') + "\r\n" + Record("TM1", "aaa"),
       OnlineResult::kFailed, {}},
      // The line end after a file is not examined: the reply may end without
      // the last one, but one missing between files ends the download.
      {"last line end missing", head + Section({{"TM1", "aaa"}}) + Section({}) + "1\r\nSECTION\r\n" + Record("CUP", "ccc"),
       OnlineResult::kFilesDownloaded, {"Champs/CUP_CHAMP.DAT", "Teams/TM1_TEAM.DAT"}},
      {"last line end cut", head + Section({}) + Section({}) + "1\r\nSECTION\r\n" + Record("CUP", "ccc") + "\r",
       OnlineResult::kFilesDownloaded, {"Champs/CUP_CHAMP.DAT"}},
      {"last two files, the first line end missing", head + Section({}) + Section({}) + "2\r\nSECTION\r\n" + Record("CUP", "ccc"),
       OnlineResult::kFailed, {"Champs/CUP_CHAMP.DAT"}},
      {"team section ends the reply without its line end", head + "1\r\nSECTION\r\n" + Record("TM1", "aaa"),
       OnlineResult::kFailed, {"Teams/TM1_TEAM.DAT"}},
      {"section count missing", head + Section({{"TM1", "aaa"}}), OnlineResult::kFailed, {"Teams/TM1_TEAM.DAT"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ProgramFolder folder;
    RecordingSink sink;
    const Outcome outcome = Download(folder, OnlineJob::kGetChampionships, test.reply, sink);
    EXPECT_EQ(outcome.result, test.result);
    // The expected lists are already written in sorted order, so they are compared as they stand.
    EXPECT_EQ(outcome.files, test.files);
  }
}

}  // namespace
