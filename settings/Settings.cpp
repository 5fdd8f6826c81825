/*
 * Keeps the game's settings as one set of blocks in memory and moves them to and from the file as
 * a whole. Open comes before Load, and SanitizeOptions after it; the accessors in between touch
 * just the blocks, so a change lasts only once Save has run. Texts go in through StoreText and
 * come out as views into the blocks. Team statistics and online scores are packed from the front
 * of their arrays, and their counts are found by running to the first empty entry.
 */
#include "settings/Settings.h"

#include <algorithm>
#include <vector>

#include "platform/Text.h"
#include "settings/StoredCount.h"

namespace {

constexpr std::u16string_view kFileName = u"rodster.cfg";

// What a field of capacity characters keeps of a text: up to its first 0, cut
// to the capacity (a text that fills the field has no terminator).
std::u16string_view StoredForm(std::u16string_view text, std::size_t capacity) {
  // Without a 0, find gives npos and the capacity decides; substr then stops at the text's own
  // end. "AB" with capacity 4 stays "AB", "ABCDE" becomes "ABCD".
  return text.substr(0, std::min(text.find(u'\0'), capacity));
}

// The rest of the field is cleared, so nothing of a longer earlier text remains and equal texts
// give equal arrays. RecordOnlineScore compares whole arrays and depends on that.
void StoreText(std::span<char16_t> field, std::u16string_view text) {
  text = StoredForm(text, field.size());
  std::fill(std::copy(text.begin(), text.end(), field.begin()), field.end(), u'\0');
}

std::u16string_view View(std::span<const char16_t> field) { return platform::BoundedView(field); }

// Cuts the text as StoreText would before comparing. A 70-character name kept in a 64-character
// slot therefore still matches its own entry.
bool Holds(std::span<const char16_t> field, std::u16string_view text) {
  return View(field) == StoredForm(text, field.size());
}

// "J*o*" is stored as "Jo" followed by zeros. A '*' is dropped wherever it stands, so the stored
// text cannot contain one.
void StoreSpaced(AccountText& field, std::span<const char16_t> spaced) {
  field.fill(0);
  std::size_t stored = 0;
  for (char16_t element : spaced) {
    if (element == 0 || stored == field.size()) break;
    if (element == u'*') continue;
    field[stored++] = static_cast<char>(element & 0xFF);
  }
}

// A value outside low..high becomes the fallback, not the nearer limit.
void KeepInRange(int32_t& value, int32_t low, int32_t high, int32_t fallback) {
  if (value < low || value > high) value = fallback;
}

// The rows of all groups lie in one flat array: group 2, row 3 is element 2 * kGroupRows + 3. A
// row of kGroupRows or more would land in the next group.
std::size_t RowIndex(int32_t group, int32_t row) {
  return static_cast<std::size_t>(group * kGroupRows + row);
}

}  // namespace

// The score count is reset together with the blocks it describes. The file is closed as well, so
// Open is needed again before Load.
void Settings::SetDefaults() {
  file_.Close();
  blocks_ = SettingsBlocks{};
  onlineScoreCount_ = 0;
}

int32_t Settings::Open(int32_t& existed) { return file_.Open(kFileName, existed); }

int32_t Settings::Load() {
  int32_t result = 0;
  // Reading starts from the beginning of the file whatever was done with it before, since the
  // blocks are taken one after another.
  if (!file_.IsOpen() || !file_.Rewind()) {
    result = 1;
  } else {
    std::vector<uint8_t> buffer;
    settings_layout::ForEachBlock(blocks_, [&]<class Block>(Block& block) {
      // The buffer is sized to the block, which makes a short read show as a smaller count. Such a
      // block is skipped without changing the result: a short file still gives 0.
      buffer.resize(static_cast<std::size_t>(settings_layout::BlockOf<Block>().size));
      // A block the file does not hold whole keeps what it held.
      if (file_.Read(buffer) == buffer.size())
        settings_layout::DecodeBlock(std::span<const uint8_t>(buffer), block);
    });
  }
  // The count is derived from the list, so it must be taken anew after the blocks may have
  // changed.
  CountOnlineScores();
  return result;
}

int32_t Settings::Save() {
  std::vector<uint8_t> image(kSettingsFileSize);
  // The fixed-size span requires the image to be exactly kSettingsFileSize bytes long.
  settings_layout::EncodeImage(blocks_, std::span<uint8_t, kSettingsFileSize>(image));
  return file_.Save(image) ? 0 : 1;
}

// The blocks stay in memory, so the accessors go on working after this.
int32_t Settings::Close() {
  file_.Close();
  return 0;
}

void Settings::SanitizeOptions() {
  // Default-constructed blocks supply the fallbacks, so a changed default carries over here by
  // itself. It must lie within the range given below.
  const ControlOptions control{};
  const GameplayOptions gameplay{};
  const SoundOptions sound{};
  KeepInRange(blocks_.controlOptions.rotationSpeed, 0, 15, control.rotationSpeed);
  KeepInRange(blocks_.controlOptions.movementSpeed, 0, 15, control.movementSpeed);
  KeepInRange(blocks_.gameplayOptions.difficulty, 0, 2, gameplay.difficulty);
  KeepInRange(blocks_.gameplayOptions.matchLength, 0, 2, gameplay.matchLength);
  KeepInRange(blocks_.soundOptions.musicVolume, 0, 5, sound.musicVolume);
  KeepInRange(blocks_.soundOptions.effectsVolume, 0, 5, sound.effectsVolume);
}

void Settings::SetControlKeys(int32_t up, int32_t down, int32_t left, int32_t right, int32_t shoot,
                              int32_t pause) {
  // Filled by position: the arguments must stand in the order of the fields of ControlKeys.
  blocks_.controlKeys = ControlKeys{up, down, left, right, shoot, pause};
}

void Settings::SetAccountName(std::span<const char16_t> spaced) {
  StoreSpaced(blocks_.account.name, spaced);
}

void Settings::SetAccountEmail(std::span<const char16_t> spaced) {
  StoreSpaced(blocks_.account.email, spaced);
}

// A name that fills the field comes out with no 0 after it, so the reader must stop at the length
// of out.
void Settings::GetAccountName(std::span<char, kAccountTextLength> out) const {
  std::copy(blocks_.account.name.begin(), blocks_.account.name.end(), out.begin());
}

void Settings::GetAccountEmail(std::span<char, kAccountTextLength> out) const {
  std::copy(blocks_.account.email.begin(), blocks_.account.email.end(), out.begin());
}

void Settings::SetChampionshipPath(std::u16string_view path) {
  StoreText(blocks_.championship.championshipPath, path);
}

std::u16string_view Settings::GetChampionshipPath() const {
  return View(blocks_.championship.championshipPath);
}

// A group's header is spread over parallel arrays with one element per group. GetGroupHeader reads
// the same arrays back and has to be changed along with this.
void Settings::SetGroupHeader(int32_t group, int32_t pairingIndex, int32_t roundOffset, int32_t leg,
                              int32_t teamCount, int32_t humanInGroup) {
  SavedChampionship& c = blocks_.championship;
  const auto g = static_cast<std::size_t>(group);
  c.pairingIndex[g] = pairingIndex;
  c.roundOffset[g] = roundOffset;
  c.leg[g] = leg;
  c.teamCount[g] = teamCount;
  c.humanInGroup[g] = humanInGroup;
}

void Settings::GetGroupHeader(int32_t group, int32_t& pairingIndex, int32_t& roundOffset,
                              int32_t& leg, int32_t& teamCount, int32_t& humanInGroup) const {
  const SavedChampionship& c = blocks_.championship;
  const auto g = static_cast<std::size_t>(group);
  pairingIndex = c.pairingIndex[g];
  roundOffset = c.roundOffset[g];
  leg = c.leg[g];
  teamCount = c.teamCount[g];
  humanInGroup = c.humanInGroup[g];
}

// The row's path and numbers share one index from RowIndex, so they are replaced together.
void Settings::SetGroupRow(int32_t group, int32_t row, std::u16string_view path, int32_t played,
                           int32_t won, int32_t drawn, int32_t lost, int32_t goalsFor,
                           int32_t goalsAgainst, int32_t points, int32_t human) {
  SavedChampionship& c = blocks_.championship;
  const std::size_t i = RowIndex(group, row);
  StoreText(c.rowPath[i], path);
  c.played[i] = played;
  c.won[i] = won;
  c.drawn[i] = drawn;
  c.lost[i] = lost;
  c.goalsFor[i] = goalsFor;
  c.goalsAgainst[i] = goalsAgainst;
  c.points[i] = points;
  c.human[i] = human;
}

// The numbers are written even for a row without a team; the empty view returned is what marks it.
std::u16string_view Settings::GetGroupRow(int32_t group, int32_t row, int32_t& played, int32_t& won,
                                          int32_t& drawn, int32_t& lost, int32_t& goalsFor,
                                          int32_t& goalsAgainst, int32_t& points,
                                          int32_t& human) const {
  const SavedChampionship& c = blocks_.championship;
  const std::size_t i = RowIndex(group, row);
  played = c.played[i];
  won = c.won[i];
  drawn = c.drawn[i];
  lost = c.lost[i];
  goalsFor = c.goalsFor[i];
  goalsAgainst = c.goalsAgainst[i];
  points = c.points[i];
  human = c.human[i];
  return View(c.rowPath[i]);
}

// An empty path clears the whole field, but human is still stored as given.
void Settings::SetQuarterFinalSlot(int32_t slot, std::u16string_view path, int32_t human) {
  StoreText(blocks_.championship.quarterFinalPath[static_cast<std::size_t>(slot)], path);
  blocks_.championship.quarterFinalHuman[static_cast<std::size_t>(slot)] = human;
}

void Settings::SetSemiFinalSlot(int32_t slot, std::u16string_view path, int32_t human) {
  StoreText(blocks_.championship.semiFinalPath[static_cast<std::size_t>(slot)], path);
  blocks_.championship.semiFinalHuman[static_cast<std::size_t>(slot)] = human;
}

void Settings::SetFinalSlot(int32_t slot, std::u16string_view path, int32_t human) {
  StoreText(blocks_.championship.finalPath[static_cast<std::size_t>(slot)], path);
  blocks_.championship.finalHuman[static_cast<std::size_t>(slot)] = human;
}

// The view points into the slot and shows the new text once the slot is stored again.
std::u16string_view Settings::GetQuarterFinalSlot(int32_t slot, int32_t& human) const {
  human = blocks_.championship.quarterFinalHuman[static_cast<std::size_t>(slot)];
  return View(blocks_.championship.quarterFinalPath[static_cast<std::size_t>(slot)]);
}

std::u16string_view Settings::GetSemiFinalSlot(int32_t slot, int32_t& human) const {
  human = blocks_.championship.semiFinalHuman[static_cast<std::size_t>(slot)];
  return View(blocks_.championship.semiFinalPath[static_cast<std::size_t>(slot)]);
}

std::u16string_view Settings::GetFinalSlot(int32_t slot, int32_t& human) const {
  human = blocks_.championship.finalHuman[static_cast<std::size_t>(slot)];
  return View(blocks_.championship.finalPath[static_cast<std::size_t>(slot)]);
}

int32_t Settings::IsTeamUnlocked(std::u16string_view name) const {
  // Needed before the search: an empty name would match the first free slot and count as unlocked.
  if (StoredForm(name, kUnlockedNameLength).empty()) return 0;
  const auto& names = blocks_.unlockedTeams.names;
  return std::any_of(names.begin(), names.end(),
                     [&](const UnlockedName& slot) { return Holds(slot, name); })
             ? 1
             : 0;
}

void Settings::UnlockTeam(std::u16string_view name) {
  // The second test keeps a name from taking two slots.
  if (StoredForm(name, kUnlockedNameLength).empty() || IsTeamUnlocked(name)) return;
  auto& names = blocks_.unlockedTeams.names;
  const auto slot =
      std::find_if(names.begin(), names.end(), [](const UnlockedName& s) { return s[0] == 0; });
  // With no free slot left the name is dropped without a sign to the caller.
  if (slot != names.end()) StoreText(*slot, name);
}

void Settings::RecordMatchResult(std::u16string_view teamPath, std::u16string_view teamCode,
                                 int32_t minutesPlayed, int32_t won, int32_t drawn,
                                 int32_t goalsAgainst, int32_t goalsFor) {
  TeamStats& s = blocks_.teamStats;
  // Stops at the team's own entry, at the first free one or at the end. New entries thus follow
  // the used ones directly, which CountTeamStats relies on.
  std::size_t e = 0;
  while (e < s.path.size() && s.path[e][0] != 0 && !Holds(s.path[e], teamPath)) ++e;
  if (e == s.path.size()) return;

  // For an existing entry this rewrites the same path, while the code takes the latest value
  // given.
  StoreText(s.path[e], teamPath);
  StoreText(s.code[e], teamCode);
  // One carry only: a match lasts at most 20 minutes. Counters loaded from
  // a file may stand anywhere; the sums stop at the stored-count limit.
  int64_t minutes = minutesPlayed;
  // With 50 minutes stored and a match of 12, the sum 62 is over 59: one hour is added and minutes
  // becomes -48, which brings the stored 50 down to 2.
  if (s.minutes[e] + minutes > 59) {
    s.hours[e] = AddToCount(s.hours[e], 1);
    minutes -= 60;
  }
  s.minutes[e] = AddToCount(s.minutes[e], minutes);
  s.matches[e] = AddToCount(s.matches[e], 1);
  // A nonzero won outranks drawn; with both 0 the match counts as lost.
  if (won) {
    s.wins[e] = AddToCount(s.wins[e], 1);
  } else if (drawn) {
    s.draws[e] = AddToCount(s.draws[e], 1);
  } else {
    s.losses[e] = AddToCount(s.losses[e], 1);
  }
  // Goals against come before goals for in this method, the reverse of SetGroupRow; mind the order
  // when calling.
  s.goalsAgainst[e] = AddToCount(s.goalsAgainst[e], goalsAgainst);
  s.goalsFor[e] = AddToCount(s.goalsFor[e], goalsFor);
}

int32_t Settings::HasTeamStats(int32_t index) const {
  // The range is tested first, so an index outside the table gives 0 without touching the array.
  return index >= 0 && index < kTeamStatsCapacity &&
                 blocks_.teamStats.path[static_cast<std::size_t>(index)][0] != 0
             ? 1
             : 0;
}

// Returns the team's code, not the path by which the entry is found.
std::u16string_view Settings::GetTeamStats(int32_t index, int32_t& hours, int32_t& minutes,
                                           int32_t& matches, int32_t& wins, int32_t& draws,
                                           int32_t& losses, int32_t& goalsAgainst,
                                           int32_t& goalsFor) const {
  const TeamStats& s = blocks_.teamStats;
  const auto e = static_cast<std::size_t>(index);
  hours = s.hours[e];
  minutes = s.minutes[e];
  matches = s.matches[e];
  wins = s.wins[e];
  draws = s.draws[e];
  losses = s.losses[e];
  goalsAgainst = s.goalsAgainst[e];
  goalsFor = s.goalsFor[e];
  return View(s.code[e]);
}

// Counts up to the first empty path; the capacity test comes first so that a full table ends the
// loop before an element past the end is read.
int32_t Settings::CountTeamStats() const {
  int32_t used = 0;
  while (used < kTeamStatsCapacity &&
         blocks_.teamStats.path[static_cast<std::size_t>(used)][0] != 0)
    ++used;
  return used;
}

void Settings::RecordOnlineScore(std::u16string_view championshipCode, std::u16string_view teamCode,
                                 int32_t wins, int32_t draws, int32_t losses, int32_t goalsConceded,
                                 int32_t goalsScored) {
  OnlineScoreList& list = blocks_.onlineScores;
  // The code is brought into its stored form, zeros included, so that find can compare whole
  // arrays.
  SettingsCode code{};
  StoreText(code, championshipCode);
  auto index =
      static_cast<std::size_t>(std::find(list.championshipCode.begin(),
                                         list.championshipCode.begin() + onlineScoreCount_, code) -
                               list.championshipCode.begin());
  // Not found means index equals the count, which is also the next free place. The capacity is
  // tested only here, so a full list still takes a new score for a code it already has.
  if (index == static_cast<std::size_t>(onlineScoreCount_)) {
    if (onlineScoreCount_ == kOnlineScoreCapacity) return;
    list.championshipCode[index] = code;
    ++onlineScoreCount_;
  }
  // The values replace the earlier ones; nothing is added up.
  StoreText(list.teamCode[index], teamCode);
  list.wins[index] = wins;
  list.draws[index] = draws;
  list.losses[index] = losses;
  list.goalsConceded[index] = goalsConceded;
  list.goalsScored[index] = goalsScored;
}

// Both codes are views into the list, so recording a new score for the same championship can
// change the text behind teamCode.
void Settings::GetOnlineScore(int32_t index, std::u16string_view& championshipCode,
                              std::u16string_view& teamCode, int32_t& wins, int32_t& draws,
                              int32_t& losses, int32_t& goalsConceded, int32_t& goalsScored) const {
  const OnlineScoreList& list = blocks_.onlineScores;
  const auto i = static_cast<std::size_t>(index);
  championshipCode = View(list.championshipCode[i]);
  teamCode = View(list.teamCode[i]);
  wins = list.wins[i];
  draws = list.draws[i];
  losses = list.losses[i];
  goalsConceded = list.goalsConceded[i];
  goalsScored = list.goalsScored[i];
}

// Finds the length of the list by its first empty championship code; records behind such a gap are
// not counted.
void Settings::CountOnlineScores() {
  onlineScoreCount_ = 0;
  while (onlineScoreCount_ < kOnlineScoreCapacity &&
         blocks_.onlineScores.championshipCode[static_cast<std::size_t>(onlineScoreCount_)][0] !=
             0) {
    ++onlineScoreCount_;
  }
}
