/*
 * Splits the text of a request into command, fields, codes and score values. The three parsers
 * share no state; they walk a view forward separator by separator and copy out what they keep, so
 * results do not depend on the caller's buffer.
 */
#include "service/ServiceRequest.h"

#include <charconv>

namespace service {

// "X\r\na" gives command "X" and field "a"; a closing CR LF adds one empty field. An empty body
// gives an empty command and no fields.
ServiceRequest ParseServiceRequest(std::string_view body) {
  ServiceRequest request;
  bool first = true;
  while (true) {
    const std::size_t end = body.find("\r\n");
    const std::string_view line = body.substr(0, end);
    if (first) {
      request.command = std::string(line);
      first = false;
    } else if (request.fields.size() < kMaxFields) {
      request.fields.emplace_back(line);
    }
    if (end == std::string_view::npos) break;
    body.remove_prefix(end + 2);
  }
  return request;
}

std::vector<std::string> SplitCodes(std::string_view list) {
  std::vector<std::string> codes;
  while (!list.empty()) {
    const std::size_t space = list.find(' ');
    const std::string_view word = list.substr(0, space);
    // Doubled spaces yield empty words, which this test drops too.
    if (word.size() == 3) codes.emplace_back(word);
    if (space == std::string_view::npos) break;
    list.remove_prefix(space + 1);
  }
  return codes;
}

bool ParseScoreRow(std::string_view row, ScoreRow& score) {
  std::vector<std::string_view> words;
  // The limit of eight lets one surplus word in, enough for the count check to refuse the row.
  while (!row.empty() && words.size() < 8) {
    const std::size_t space = row.find(' ');
    words.push_back(row.substr(0, space));
    if (space == std::string_view::npos) break;
    row.remove_prefix(space + 1);
  }
  if (words.size() != 7 || words[0].empty() || words[1].empty()) return false;
  score.championshipCode = std::string(words[0]);
  score.teamCode = std::string(words[1]);
  // In the order of the row: conceded comes before scored.
  int* values[] = {&score.wins, &score.draws, &score.losses, &score.goalsConceded, &score.goalsScored};
  for (std::size_t i = 0; i < 5; ++i) {
    const std::string_view word = words[i + 2];
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), *values[i]);
    // Refuses overflow and trailing characters such as "3x". By then score may be partly filled,
    // so use it only after true.
    if (error != std::errc() || end != word.data() + word.size()) return false;
  }
  return true;
}

}  // namespace service
