// The reply readers and the request texts, as tables.
#include <gtest/gtest.h>

#include "online/OnlineReplyReaders.h"
#include "online/OnlineRequestTexts.h"
#include "tests/online/OnlineFixture.h"

namespace {

// The span only views the characters, so the text must outlive whatever reads through it. A
// temporary string is good until the end of the full expression that makes it, which is enough for
// a direct reader call.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The name ends at its first NUL, or at the end of the array when there is none, so a name that
// fills the array is still read within bounds.
std::u16string Name(const RemoteName& name) {
  return std::u16string(name.data(), std::find(name.begin(), name.end(), u'\0'));
}
std::u16string CodeOf(const RemoteCode& code) {
  return std::u16string(code.data(), std::find(code.begin(), code.end(), u'\0'));
}

TEST(ReplyStatus, FirstByteOOrSecondByteKWithTheDigitAtIndexNine) {
  struct Case {
    std::string reply;
    bool ok;
    char digit;
  };
  // A lone O passes but a lone K does not, since K counts only as the second byte. The digit sits
  // at index 9, right after "FAILURE: ". Without the space the 5 falls at index 8, nothing stands
  // at index 9, and the digit is 0.
  const Case cases[] = {
      {"OK\r\n", true, 0}, {"xK", true, 0}, {"Ox", true, 0}, {"O", true, 0}, {"", false, 0}, {"K", false, 0},
      {"FAILURE: 5", false, '5'}, {"FAILURE:5", false, 0}, {"FAILURE: 6 more", false, '6'},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(IsReplyOk(Bytes(test.reply)), test.ok) << test.reply;
    EXPECT_EQ(ReasonDigit(Bytes(test.reply)), test.digit) << test.reply;
  }
}

TEST(RemoteListReader, RowsAsTheServiceSendsThemAndTheirOddForms) {
  RemoteTeamList list;
  ReadRemoteList(Bytes("OK\r\n1024 ABC First Team\r\n2,048 DEF Second\r\n"), list);
  ASSERT_EQ(list.count, 3) << "a byte after the last CR begins an empty row";
  EXPECT_EQ(list.entries[0].size, 1024);
  EXPECT_EQ(CodeOf(list.entries[0].code), u"ABC");
  EXPECT_EQ(Name(list.entries[0].name), u"First Team");
  EXPECT_EQ(list.entries[1].size, 2048) << "a non-digit in a size is passed over";
  EXPECT_EQ(Name(list.entries[1].name), u"Second");
  EXPECT_EQ(list.entries[2].size, 0);
  EXPECT_EQ(CodeOf(list.entries[2].code), u"");

  // Codes cut to 3, names to 64, a row with a number past 2^31 - 1 dropped,
  // bytes above 0x7F widened as they are.
  RemoteTableList tables;
  // The oversized number drops its whole row without leaving a gap, so MAX lands in entry 1. That
  // last row has no CR and still counts, because the end of the reply ends it too.
  ReadRemoteList(Bytes("OK\r\n5 LONGCODE " + std::string(80, 'n') + "\r\n\n2147483648 BIG Dropped\r\n\n"
                       "2147483647 MAX \xE9t\xE9"),
                 tables);
  ASSERT_EQ(tables.count, 2);
  EXPECT_EQ(CodeOf(tables.entries[0].code), u"LON");
  EXPECT_EQ(Name(tables.entries[0].name), std::u16string(64, u'n'));
  EXPECT_EQ(tables.entries[1].size, 2147483647);
  EXPECT_EQ(Name(tables.entries[1].name), u"\u00e9t\u00e9");

  RemoteChampionshipList cups;
  // A championship row carries a date between code and name. The date 0-0-0 is accepted and keeps
  // its row, but leaves hasDate at 0.
  ReadRemoteList(Bytes("OK\r\n300 CUP 2004-10-31 Summer Cup\r\n\n20 OFF 0-0-0 Offline"), cups);
  ASSERT_EQ(cups.count, 2);
  EXPECT_EQ(cups.entries[0].year, 2004);
  EXPECT_EQ(cups.entries[0].month, 10);
  EXPECT_EQ(cups.entries[0].day, 31);
  EXPECT_EQ(cups.entries[0].hasDate, 1);
  EXPECT_EQ(Name(cups.entries[0].name), u"Summer Cup");
  EXPECT_EQ(cups.entries[1].hasDate, 0);
}

TEST(RemoteListReader, NothingPastTheCapacity) {
  std::string reply = "OK\r\n";
  // The line end goes before each row but the first, so no trailing CR adds an empty row to the
  // count. Row i has size i, which lets the last entry show that the first 32 rows were kept and
  // the later 8 ignored.
  for (int i = 0; i < 40; ++i) reply += (i ? "\r\n" : "") + std::to_string(i) + " T" + std::to_string(i % 10) + "X Row";
  RemoteTableList tables;
  ReadRemoteList(Bytes(reply), tables);
  EXPECT_EQ(tables.count, 32);
  EXPECT_EQ(tables.entries[31].size, 31);
}

TEST(NumberLines, NeedADigitAndTheCrAndFitInt32) {
  struct Case {
    std::string bytes;
    bool lineFeed;
    std::optional<int32_t> value;
  };
  // A minus is passed over like other non-digits, so -7 reads as 7. In the zero-padded cases, 31
  // zeros and a 1 make 32 bytes before the CR and still read as 1. One more zero is refused,
  // although the value itself would fit.
  const Case cases[] = {
      {"5000\r\n", true, 5000},
      {"\n1 2\r\n", true, 12},          // other bytes passed over
      {"0\r", false, 0},                // a section count reads no LF
      {"0\r", true, std::nullopt},      // the LF is missing
      {"\r\n", true, std::nullopt},     // no digit
      {"12", true, std::nullopt},       // no CR
      {"-7\r\n", true, 7},
      {"2147483647\r\n", true, 2147483647},
      {"2147483648\r\n", true, std::nullopt},
      {std::string(31, '0') + "1\r\n", true, 1},
      {std::string(32, '0') + "1\r\n", true, std::nullopt},  // past 32 bytes
  };
  for (const Case& test : cases) {
    MemoryReplyStream stream(Bytes(test.bytes));
    EXPECT_EQ(ReadNumberLine(stream, test.lineFeed), test.value) << test.bytes;
  }
  // The text stays in a named string because Bytes makes no copy, and the stream is read in a
  // later statement.
  std::string section = "\nTEAMS\r\nX";
  MemoryReplyStream stream(Bytes(section));
  EXPECT_TRUE(SkipSectionLine(stream));
  const std::string longLine = "\n" + std::string(1100, 's') + "\r\n";
  MemoryReplyStream tooLong(Bytes(longLine));
  // Both refusals concern the line's end: here it comes after more bytes than the skip accepts,
  // and in the next case the reply stops before any CR.
  EXPECT_FALSE(SkipSectionLine(tooLong));
  MemoryReplyStream cut(Bytes("\nTEAMS"));
  EXPECT_FALSE(SkipSectionLine(cut));
}

// In the mixed case below, U+0141 keeps its low byte 0x41, which is A, while U+010A becomes 0x0A,
// a line feed, and is dropped. The control check therefore has to work on the narrowed byte;
// testing the wide character first would let a line end into the request.
TEST(RequestTexts, AccountAndCodeFieldsAreCutToTheirBytes) {
  EXPECT_EQ(AccountTextFromSpaced(Spaced(u"Anna")), "Anna");
  EXPECT_EQ(AccountTextFromSpaced(Spaced(u"")), "");
  // Low bytes only; control bytes (a line end smuggled in) dropped.
  EXPECT_EQ(AccountTextFromSpaced(Spaced(u"a\r\nb\u0141\u010A")), "abA");
  EXPECT_EQ(AccountTextFromSpaced(Spaced(std::u16string(70, u'x'))), std::string(64, 'x'));
  EXPECT_EQ(CodeText(Code(u"A\nB")), "AB");
  EXPECT_EQ(CodeText(Code(u"AB")), "AB");

  // Fields are told apart by their line, so the empty second field still gets its own line end and
  // the codes stay on the fourth line.
  EXPECT_EQ(ConnectRequest("e", "", "T1 T2", ""), "CONNECT\r\ne\r\n\r\nT1 T2\r\n");
  // A list request leaves out the code it is given; a GET puts it on the third line. Connect has
  // its own builder, so JobRequest answers it with an empty text.
  EXPECT_EQ(JobRequest(OnlineJob::kListChampionships, "e", "X"), "LIST CHAMPIONSHIPS\r\ne");
  EXPECT_EQ(JobRequest(OnlineJob::kGetTables, "e", "XYZ"), "GET TABLES\r\ne\r\nXYZ");
  EXPECT_EQ(JobRequest(OnlineJob::kConnect, "e", "XYZ"), "");
}

TEST(RequestTexts, LocalCodesSkipOddNamesAndStopAtTheirCapacity) {
  ProgramFolder folder;
  // The 30 names run from TA0 to TZ0 and then from TA1 to TD1, six more than the list takes.
  for (int i = 0; i < 30; ++i) folder.Write("Tables/T" + std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i / 26) + "_TABLE.DAT", "");
  folder.Write("Tables/.._TABLE.DAT", "");
  folder.Write("Tables/a b_table.dat", "");
  folder.Write("Champs/abc_champ.dat", "");
  const std::string tables = BuildLocalCodeList(folder.ProgramPath(), ContentFileKind::kTable);
  // 24 codes of three letters, with a space between neighbours, make 24 * 4 - 1 = 95 characters.
  // The code ".." would sort before TA0, so the next check also shows that it was skipped.
  EXPECT_EQ(tables.size(), 24u * 4 - 1) << tables;
  EXPECT_TRUE(tables.starts_with("TA0 TA1 TB0")) << tables;
  EXPECT_EQ(BuildLocalCodeList(folder.ProgramPath(), ContentFileKind::kChampionship), "abc");
  EXPECT_EQ(BuildLocalCodeList(folder.ProgramPath(), ContentFileKind::kTeam), "");
  EXPECT_EQ(BuildLocalCodeList(u"rodster", ContentFileKind::kTable), "");
}

TEST(RequestTexts, ScoreBodyRowsOrStarAndNeverPastTheBuffer) {
  // The star stands in for the rows when there are none, and has no line end after it, unlike a
  // row.
  EXPECT_EQ(ScoreUploadBody("e", {}), "SAVE SCORES\r\ne\r\n*");
  const std::vector<OnlineScoreRow> two = {{Code(u"C1A"), Code(u"T\r1"), 1, 2, 3, 4, 5},
                                           {Code(u"C2"), Code(u"T2B"), -1, 0, 0, 0, 0}};
  EXPECT_EQ(ScoreUploadBody("e", two), "SAVE SCORES\r\ne\r\nC1A T1 1 2 3 4 5\r\nC2 T2B -1 0 0 0 0\r\n");
  // A row of these is 69 bytes: 7 for the codes, 5 * 12 for the numbers with their spaces, 2 for
  // the line end. With the 79 bytes before the rows, 64 rows need 4495 bytes and are refused as a
  // whole, not cut short; 50 rows need 3529 and fit.
  const OnlineScoreRow huge{Code(u"CCC"), Code(u"TTT"), -2000000000, -2000000000, -2000000000, -2000000000, -2000000000};
  const std::vector<OnlineScoreRow> many(64, huge);
  EXPECT_EQ(ScoreUploadBody(std::string(64, 'e'), many), std::nullopt);
  const std::vector<OnlineScoreRow> fits(50, huge);
  EXPECT_NE(ScoreUploadBody(std::string(64, 'e'), fits), std::nullopt);
}

}  // namespace
