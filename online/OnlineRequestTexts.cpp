/*
 * Builds request texts as 8-bit lines joined by CRLF and turns UTF-16 fields into the bytes those
 * lines carry. AccountTextFromSpaced and CodeText drop control bytes, but the request builders
 * join their parts as given, so e-mail, name and codes must be converted before they are passed
 * in. ContentFileName and BuildLocalCodeList share one folder and suffix per kind, so a file named
 * by the first matches the search of the second.
 */
#include "online/OnlineRequestTexts.h"

#include <cstdio>

#include "content/ContentFolders.h"
#include "platform/Files.h"

namespace {

// The test looks at the cut byte, not the whole character: U+010A is cut to 0x0A, a line feed, and
// so is dropped as well.
void AppendCut(std::string& text, char16_t ch) {
  const auto byte = static_cast<unsigned char>(ch & 0xFF);
  if (byte >= 0x20) text.push_back(static_cast<char>(byte));
}

bool IsAsciiAlnum(char16_t ch) {
  return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
}

std::u16string_view FolderOf(ContentFileKind kind) {
  switch (kind) {
    case ContentFileKind::kTeam: return kTeamFolder;
    case ContentFileKind::kTable: return kTableFolder;
    case ContentFileKind::kChampionship: break;
  }
  return kChampionshipFolder;
}

std::u16string_view SuffixOf(ContentFileKind kind) {
  switch (kind) {
    case ContentFileKind::kTeam: return u"_TEAM.DAT";
    case ContentFileKind::kTable: return u"_TABLE.DAT";
    case ContentFileKind::kChampionship: break;
  }
  return u"_CHAMP.DAT";
}

std::string_view CommandOf(OnlineJob job) {
  switch (job) {
    case OnlineJob::kListTeams: return "LIST TEAMS";
    case OnlineJob::kListTables: return "LIST TABLES";
    case OnlineJob::kListChampionships: return "LIST CHAMPIONSHIPS";
    case OnlineJob::kGetTeams: return "GET TEAMS";
    case OnlineJob::kGetTables: return "GET TABLES";
    case OnlineJob::kGetChampionships: return "GET CHAMPIONSHIPS";
    case OnlineJob::kSendTeams: return "SEND TEAMS";
    case OnlineJob::kSendTables: return "SEND TABLES";
    case OnlineJob::kSendChampionships: return "SEND CHAMPIONSHIPS";
    default: return {};
  }
}

// An empty part after the first text still gets its CRLF, so a CONNECT without local teams keeps
// an empty third line and the tables stay on the fourth. An empty last part leaves the text ending
// in CRLF.
std::string Lines(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) {
    if (!text.empty()) text += "\r\n";
    text += part;
  }
  return text;
}

}  // namespace

std::string AccountTextFromSpaced(std::span<const char16_t> spaced) {
  std::string text;
  // Dropped control characters count towards the limit too, so the last index read is 126. A 0 at
  // an odd index is stepped over and ends nothing.
  for (std::size_t i = 0, taken = 0; i < spaced.size() && taken < kAccountTextBytes; i += 2, ++taken) {
    if (spaced[i] == 0) break;
    AppendCut(text, spaced[i]);
  }
  return text;
}

std::string CodeText(std::span<const char16_t> code) {
  std::string text;
  for (char16_t ch : code) {
    if (ch == 0) break;
    AppendCut(text, ch);
  }
  return text;
}

bool IsContentCode(std::u16string_view code) {
  // The size is tested first because the three index reads depend on it.
  return code.size() == 3 && IsAsciiAlnum(code[0]) && IsAsciiAlnum(code[1]) && IsAsciiAlnum(code[2]);
}

std::u16string ContentFileName(ContentFileKind kind, std::u16string_view code) {
  std::u16string name(FolderOf(kind));
  return name.append(code).append(SuffixOf(kind));
}

std::string BuildLocalCodeList(std::u16string_view programPath, ContentFileKind kind) {
  std::string list;
  const std::size_t cut = programPath.rfind(u'\\');
  if (cut == std::u16string_view::npos) return list;
  // Keeping the backslash at the cut lets the kind's folder be appended directly: "\Games\App.exe"
  // gives "\Games\" and then the team folder.
  std::u16string pattern(programPath.substr(0, cut + 1));
  pattern.append(FolderOf(kind)).append(u"???").append(SuffixOf(kind));
  std::size_t codes = 0;
  for (const std::u16string& name : platform::FindFiles(pattern)) {
    // Only accepted codes count towards the capacity. FindFiles returns sorted names, so when
    // there are too many files the codes that sort first are kept.
    if (codes == LocalCodeCapacity(kind)) break;
    const std::u16string_view code = std::u16string_view(name).substr(0, 3);
    // The '?' in the pattern matches any character, so "A-B_TEAM.DAT" is found but rejected here.
    // Codes that pass are ASCII, which makes the narrowing to char below lossless.
    if (!IsContentCode(code)) continue;
    if (!list.empty()) list += ' ';
    for (char16_t ch : code) list.push_back(static_cast<char>(ch));
    ++codes;
  }
  return list;
}

std::string ActivateRequest(std::string_view email, std::string_view name) {
  return Lines({"ACTIVATE", email, name, "DeviceID"});
}

std::string ConnectRequest(std::string_view email, std::string_view teams, std::string_view tables,
                           std::string_view championships) {
  return Lines({"CONNECT", email, teams, tables, championships});
}

std::string JobRequest(OnlineJob job, std::string_view email, std::string_view code) {
  const std::string_view command = CommandOf(job);
  if (command.empty()) return {};
  if (job == OnlineJob::kListTeams || job == OnlineJob::kListTables || job == OnlineJob::kListChampionships) {
    return Lines({command, email});
  }
  // The code line is present even for an empty code; the text then ends in CRLF.
  return Lines({command, email, code});
}

std::optional<std::string> ScoreUploadBody(std::string_view email, std::span<const OnlineScoreRow> scores) {
  // The empty last part ends the e-mail line, so the first row or the '*' starts a line of its
  // own.
  std::string body = Lines({"SAVE SCORES", email, ""});
  if (scores.empty()) body += '*';
  for (const OnlineScoreRow& score : scores) {
    // Five 32-bit values of up to 11 characters, five spaces, CRLF and the closing 0 need at most
    // 63 bytes.
    char values[64];
    std::snprintf(values, sizeof values, " %d %d %d %d %d\r\n", score.wins, score.draws, score.losses,
                  score.goalsConceded, score.goalsScored);
    body += CodeText(score.championshipCode);
    body += ' ';
    body += CodeText(score.teamCode);
    body += values;
    // Checking after each row stops a long list early; a body of exactly 4096 bytes still passes.
    if (body.size() > kRequestBufferSize) return std::nullopt;
  }
  // Covers the case without scores, where the loop never runs.
  if (body.size() > kRequestBufferSize) return std::nullopt;
  return body;
}
