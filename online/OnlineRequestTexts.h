#pragma once
// The request texts, byte for byte, and the fields they carry.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "online/OnlineCodes.h"
#include "online/OnlineJobInputs.h"

// The request buffer; no request or score body is longer.
inline constexpr std::size_t kRequestBufferSize = 4096;
inline constexpr std::size_t kAccountTextBytes = 64;

// The 8-bit account text of a spaced field: the characters at the even
// indices up to a 0, at most 64, each cut to its low 8 bits. Control bytes
// (below 0x20) are dropped, so a field cannot add a line to a request.
std::string AccountTextFromSpaced(std::span<const char16_t> spaced);

// A code as 8-bit text: its characters' low bytes up to a 0, control bytes
// dropped.
std::string CodeText(std::span<const char16_t> code);

// Local code lists: the codes of the content files of one kind beside the
// program, each three letters or digits, separated by one space. At most 96
// team, 24 table and 48 championship codes; others are skipped.
inline constexpr std::size_t LocalCodeCapacity(ContentFileKind kind) {
  return kind == ContentFileKind::kTeam ? 96 : kind == ContentFileKind::kTable ? 24 : 48;
}
std::string BuildLocalCodeList(std::u16string_view programPath, ContentFileKind kind);

std::string ActivateRequest(std::string_view email, std::string_view name);
std::string ConnectRequest(std::string_view email, std::string_view teams, std::string_view tables,
                           std::string_view championships);
// The job's own command of a list, get or send job; empty for other jobs.
std::string JobRequest(OnlineJob job, std::string_view email, std::string_view code);
// "SAVE SCORES" with the e-mail and one row per record, or "*" when there is
// none. nullopt when the body would pass the request buffer.
std::optional<std::string> ScoreUploadBody(std::string_view email, std::span<const OnlineScoreRow> scores);

// The file name of a downloaded code beside the program: "Teams\ABC_TEAM.DAT".
std::u16string ContentFileName(ContentFileKind kind, std::u16string_view code);
// True when all three characters are ASCII letters or digits.
bool IsContentCode(std::u16string_view code);
