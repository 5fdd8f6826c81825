/*
 * Turns the entries of a remote list into spaced row texts and pairs them with constant layouts.
 * The DownloadRows overloads share the Rows template, which walks the visible window and calls a
 * lambda for each entry. A lambda's cell n belongs to the nth x in the matching column array, so a
 * column has to be added or moved in both. The layouts hold spans onto the arrays here, which
 * therefore need static lifetime.
 */
#include "online/DownloadListViews.h"

#include <algorithm>

namespace {

constexpr char16_t kGet[] = u"G*E*T";
// Half of what an entry can store; a longer name is cut to 32 characters, which is 63 with the
// spacers between them.
constexpr std::size_t kShownNameLength = 32;

constexpr board::Header kTeamHeaders[] = {
    {u"T*E*A*M* *N*A*M*E", 29, 170}, {u"S*I*Z*E", 410, 170}, {u"D*O*W*N*L*O*A*D", 500, 170}};
constexpr board::Header kTableHeaders[] = {
    {u"T*A*B*L*E* *N*A*M*E", 29, 170}, {u"S*I*Z*E", 410, 170}, {u"D*O*W*N*L*O*A*D", 500, 170}};
constexpr board::Header kChampionshipHeaders[] = {{u"N*A*M*E", 29, 170},
                                                  {u"O*N*L*I*N*E", 238, 170},
                                                  {u"S*I*Z*E", 410, 170},
                                                  {u"D*O*W*N*L*O*A*D", 500, 170}};
constexpr int32_t kListRules[] = {380, 479};
constexpr int32_t kChampionshipRules[] = {230, 380, 479};
constexpr int32_t kTeamColumns[] = {29, 110, 398, 494};      // code, name, size, GET
constexpr int32_t kTableColumns[] = {29, 398, 494};          // name, size, GET
constexpr int32_t kChampionshipColumns[] = {29, 252, 398, 494};  // name, date, size, GET

// A full array has no terminator; the search then returns the end and the view covers the whole
// array. The view points into the entry and must not outlive it.
template <std::size_t N>
std::u16string_view Bounded(const std::array<char16_t, N>& text) {
  return std::u16string_view(text.data(), static_cast<std::size_t>(std::find(text.begin(), text.end(), u'\0') - text.begin()));
}

std::u16string NameText(const RemoteName& name) { return board::Spaced(Bounded(name), kShownNameLength); }

template <typename List, typename MakeRow>
std::vector<board::RowTexts> Rows(const List& list, MakeRow make) {
  std::vector<board::RowTexts> rows;
  // The list's end can come before the seventh row: scroll 30 with count 32 gives two rows. The
  // index check inside also keeps a bad scroll or count from reaching past the array.
  for (int32_t k = 0; k < board::kVisibleRows && list.scroll + k < list.count; ++k) {
    const int32_t index = list.scroll + k;
    if (index < 0 || index >= static_cast<int32_t>(List::kCapacity)) break;
    rows.push_back(make(list.entries[static_cast<std::size_t>(index)]));
  }
  return rows;
}

}  // namespace

// Constants at namespace scope are local to their file by default; the extern declarations in the
// header are what let other files link to these.
const board::Layout kTeamDownloadLayout{kTeamHeaders, kListRules, kTeamColumns};
const board::Layout kTableDownloadLayout{kTableHeaders, kListRules, kTableColumns};
const board::Layout kChampionshipDownloadLayout{kChampionshipHeaders, kChampionshipRules, kChampionshipColumns};

std::u16string DownloadSizeText(int32_t size) {
  int32_t kib = size / 1024;
  if (kib < 0) kib = 1;
  // Whole units only, the rest is dropped: 2048 bytes show as 0*0*0*2*K*B, and 1,572,864 bytes are
  // 1536 KiB and show as 0*0*0*1*M*B.
  if (kib / 1024 == 0) return board::Places(kib, 4) + u"*K*B";
  return board::Places(kib / 1024, 4) + u"*M*B";
}

std::u16string OnlineDateText(const ChampionshipDownloadEntry& entry) {
  if (entry.hasDate == 0) return u"O*F*F*L*I*N*E";
  // Day 5, month 11, year 2009 gives 0*5*.*1*1*.*2*0*0*9.
  return board::Places(entry.day, 2) + u"*.*" + board::Places(entry.month, 2) + u"*.*" + board::Places(entry.year, 4);
}

std::vector<board::RowTexts> DownloadRows(const RemoteTeamList& list) {
  return Rows(list, [](const DownloadEntry& entry) {
    board::RowTexts row;
    row[0] = board::Spaced(Bounded(entry.code));
    row[1] = NameText(entry.name);
    row[2] = DownloadSizeText(entry.size);
    row[3] = kGet;
    return row;
  });
}

std::vector<board::RowTexts> DownloadRows(const RemoteTableList& list) {
  return Rows(list, [](const DownloadEntry& entry) {
    board::RowTexts row;
    row[0] = NameText(entry.name);
    row[1] = DownloadSizeText(entry.size);
    row[2] = kGet;
    return row;
  });
}

std::vector<board::RowTexts> DownloadRows(const RemoteChampionshipList& list) {
  return Rows(list, [](const ChampionshipDownloadEntry& entry) {
    board::RowTexts row;
    row[0] = NameText(entry.name);
    row[1] = OnlineDateText(entry);
    row[2] = DownloadSizeText(entry.size);
    row[3] = kGet;
    return row;
  });
}
