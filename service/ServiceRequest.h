#pragma once
// A request body of the game as the service reads it: the command on the
// first line, then its fields, one a line, the lines ending with CR LF.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace service {

// At most this many fields are kept; a score upload of 64 rows is well below.
inline constexpr std::size_t kMaxFields = 256;

struct ServiceRequest {
  std::string command;
  std::vector<std::string> fields;

  // The field at index, or empty when the body has no such line.
  std::string_view Field(std::size_t index) const {
    return index < fields.size() ? std::string_view(fields[index]) : std::string_view();
  }
};

ServiceRequest ParseServiceRequest(std::string_view body);

// The codes of a login's code list: three-character words separated by
// spaces. Words of another length are passed over.
std::vector<std::string> SplitCodes(std::string_view list);

// A score row: "CHM TEM wins draws losses conceded scored".
struct ScoreRow {
  std::string championshipCode;
  std::string teamCode;
  int wins = 0;
  int draws = 0;
  int losses = 0;
  int goalsConceded = 0;
  int goalsScored = 0;
};
// False for a row of another form.
bool ParseScoreRow(std::string_view row, ScoreRow& score);

}  // namespace service
