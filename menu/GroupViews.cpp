// The group table's standings, drawn every frame over the table picture, and
// the bracket's flags, codes and cups, written into screen 11 whenever the
// bracket changes.

#include "gfx/GraphicsPack.h"
#include "menu/MenuSystem.h"

namespace {

// The index is shownGroup_ & 3, so four names cover each result of that mask.
constexpr std::array<std::u16string_view, 4> kGroupNames{u"Group A", u"Group B", u"Group C",
                                                         u"Group D"};

// The standings' columns: header and its x, the value's x.
enum class Value { kCode, kPlayed, kWon, kDrawn, kLost, kGoalsFor, kGoalsAgainst, kPoints };
struct StandingsColumn {
  std::u16string_view header;
  int32_t headerX;
  int32_t valueX;
  Value value;
};
// Header and value share an x except in the team column, where the code starts 15 pixels to the
// right of its header.
constexpr std::array<StandingsColumn, 8> kStandingsColumns{{
    {u"Team", 144, 159, Value::kCode},
    {u"P", 222, 222, Value::kPlayed},
    {u"W", 260, 260, Value::kWon},
    {u"D", 306, 306, Value::kDrawn},
    {u"L", 351, 351, Value::kLost},
    {u"GF", 388, 388, Value::kGoalsFor},
    {u"GA", 431, 431, Value::kGoalsAgainst},
    {u"Pts.", 473, 473, Value::kPoints},
}};
constexpr int32_t kHeaderY = 194;
constexpr int32_t kFirstRowY = 229;
constexpr int32_t kPictureX = 131;

// A value's decimal digits, written into the buffer's end.
using DigitBuffer = std::array<char16_t, 12>;
// Digits are written from the last to the first, and the result is a view into the buffer, which
// must outlive it. For -45 the '5' goes to index 11, the '4' to 10 and the '-' to 9, giving three
// characters from index 9. The longest value takes ten digits and a sign, so twelve places are
// enough.
std::u16string_view Decimal(int32_t value, DigitBuffer& buffer) {
  // The wider type lets the lowest 32-bit value be negated without overflow.
  int64_t rest = value;
  const bool negative = rest < 0;
  if (negative) rest = -rest;
  std::size_t start = buffer.size();
  // The body runs once before the test, so zero still gives "0".
  do {
    buffer[--start] = static_cast<char16_t>(u'0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (negative) buffer[--start] = u'-';
  return {buffer.data() + start, buffer.size() - start};
}

// The code is a view into the line itself and leaves the buffer alone; the numbers are views into
// the buffer and last only until its next use.
std::u16string_view ValueText(const GroupEntry& line, Value value, DigitBuffer& buffer) {
  switch (value) {
    case Value::kCode:
      return line.code.substr(0, 3);
    case Value::kPlayed:
      return Decimal(line.played, buffer);
    case Value::kWon:
      return Decimal(line.won, buffer);
    case Value::kDrawn:
      return Decimal(line.drawn, buffer);
    case Value::kLost:
      return Decimal(line.lost, buffer);
    case Value::kGoalsFor:
      return Decimal(line.goalsFor, buffer);
    case Value::kGoalsAgainst:
      return Decimal(line.goalsAgainst, buffer);
    case Value::kPoints:
      return Decimal(line.points, buffer);
  }
  return {};
}

// The display order: more points, then more goals for, then fewer goals
// against. Unlike the group's own order, the player's team gets no edge.
bool ShowsAbove(const GroupEntry& a, const GroupEntry& b) {
  // A full tie returns false both ways, so neither line moves ahead of the other. With 6 points
  // each and 5 goals for each, 2 goals against shows above 4.
  if (a.points != b.points) return a.points > b.points;
  if (a.goalsFor != b.goalsFor) return a.goalsFor > b.goalsFor;
  return a.goalsAgainst < b.goalsAgainst;
}

// A bracket slot's flag and code items on screen 11.
struct BracketSlot {
  int32_t flagItem;
  int32_t codeItem;
};
// Each table is indexed by the bracket's own slot number, so its order and size must match the
// bracket's rounds. No item number occurs twice in the three tables.
constexpr std::array<BracketSlot, 8> kQuarterFinalItems{
    {{2, 3}, {4, 5}, {12, 13}, {14, 15}, {18, 19}, {20, 21}, {28, 29}, {30, 31}}};
constexpr std::array<BracketSlot, 4> kSemiFinalItems{{{6, 7}, {10, 11}, {22, 23}, {26, 27}}};
constexpr std::array<BracketSlot, 2> kFinalItems{{{8, 9}, {24, 25}}};

// A missing picture counts as zero wide, so the centring sums below still work.
uint32_t WidthOf(const KitSurface* surface) {
  return surface != nullptr ? static_cast<uint32_t>(surface->GetWidth()) : 0;
}

}  // namespace

void MenuSystem::DrawGroupStandings(KitSurface& backBuffer) {
  const FixtureList& group = groups_[static_cast<std::size_t>(shownGroup_ & 3)];
  const int32_t n = group.Count();
  // The standings keep pointers, not copies: new numbers in a line show at once, but a new order
  // or another group shows only after this flag is set again.
  if (groupsNeedSorting_ != 0) {
    // Clearing first drops pointers left from a group that had more lines.
    standings_ = {};
    for (int32_t i = 0; i < n; ++i) standings_[static_cast<std::size_t>(i)] = group.GetEntry(i);
    // Selection sort: each pass swaps the best remaining line into place i. Points 3, 7, 4 become
    // 7, 3, 4 and then 7, 4, 3. Null entries lose to any line and so end up last.
    for (int32_t i = 0; i < n; ++i) {
      int32_t best = i;
      for (int32_t j = i + 1; j < n; ++j) {
        const GroupEntry* candidate = standings_[static_cast<std::size_t>(j)];
        const GroupEntry* leader = standings_[static_cast<std::size_t>(best)];
        if (candidate != nullptr && (leader == nullptr || ShowsAbove(*candidate, *leader))) {
          best = j;
        }
      }
      if (best != i) {
        std::swap(standings_[static_cast<std::size_t>(i)], standings_[static_cast<std::size_t>(best)]);
      }
    }
    groupsNeedSorting_ = 0;
  }
  const std::u16string_view label = kGroupNames[static_cast<std::size_t>(shownGroup_ & 3)];
  // Comparing first avoids setting the same text again on each frame.
  if (ItemText(ScreenId::kGroupTable, group_table_item::kGroupName) != label) {
    SetItemText(ScreenId::kGroupTable, group_table_item::kGroupName, label);
  }

  // Up to three lines stand 40 pixels apart; more share 167 pixels, so 4 lines get 41 and 6 get
  // 27. The first case also keeps an empty group away from the division.
  const int32_t pitch = n <= 3 ? 40 : 167 / n;
  for (int32_t i = 0; i < n; ++i) {
    const GroupEntry* line = standings_[static_cast<std::size_t>(i)];
    // Skipping a line leaves its row blank, since the height comes from i and the rows below don't
    // move up.
    if (line == nullptr || line->image == nullptr) continue;
    // The team picture is copied plainly: no mask, no colour key.
    backBuffer.Blit(kPictureX, kFirstRowY + i * pitch, line->image, nullptr, blit_flag::kNone);
  }
  for (const StandingsColumn& column : kStandingsColumns) {
    GraphicsPack::DrawText(&backBuffer, column.headerX, kHeaderY, smallFont_, column.header);
    for (int32_t i = 0; i < n; ++i) {
      const GroupEntry* line = standings_[static_cast<std::size_t>(i)];
      if (line == nullptr) continue;
      DigitBuffer digits;
      GraphicsPack::DrawText(&backBuffer, column.valueX, kFirstRowY + i * pitch, smallFont_,
                             ValueText(*line, column.value, digits));
    }
  }
}

// Both filled and empty slots are rewritten, so the bracket may be in any state when this is
// called. A call can also switch screens, when the player's team is champion.
void MenuSystem::UpdateKnockoutBracket() {
  MenuScreen& screen = ScreenCopy(ScreenId::kKnockoutTree);
  const auto fill = [&](const BracketSlot& slot, const GroupEntry* entry) {
    // The item keeps the blank flag's mask, so every flag takes its shape.
    ItemImage& flag = screen.normal[static_cast<std::size_t>(slot.flagItem)];
    if (entry != nullptr) {
      flag.colour = entry->image;
      SetItemText(ScreenId::kKnockoutTree, slot.codeItem, entry->code.substr(0, 3));
    } else {
      flag.colour = blankFlag_.colour;
      SetItemText(ScreenId::kKnockoutTree, slot.codeItem, u"");
    }
  };
  for (int32_t k = 0; k < KnockoutBracket::kQuarterFinals; ++k) {
    fill(kQuarterFinalItems[static_cast<std::size_t>(k)], bracket_.QuarterFinalist(k));
  }
  for (int32_t k = 0; k < KnockoutBracket::kSemiFinals; ++k) {
    fill(kSemiFinalItems[static_cast<std::size_t>(k)], bracket_.SemiFinalist(k));
  }
  for (int32_t k = 0; k < KnockoutBracket::kFinals; ++k) {
    fill(kFinalItems[static_cast<std::size_t>(k)], bracket_.Finalist(k));
  }

  const GroupEntry* champion = bracket_.Champion();
  const ImagePair cup =
      champion != nullptr ? championships_->CurrentImage3() : championships_->CurrentImage2();
  screen.normal[knockout_tree_item::kCup] = {cup[0], cup[1]};
  // The sum is unsigned and cast back at the end, so a cup wider than the bracket gives a position
  // left of it. With the bracket at 100 and 400 wide, a cup of 60 goes to 100 + 200 - 30 = 270.
  const uint32_t bracketX = static_cast<uint32_t>(screen.rects[knockout_tree_item::kBracket].x);
  const uint32_t bracketWidth = WidthOf(screen.normal[knockout_tree_item::kBracket].colour);
  SetItemX(ScreenId::kKnockoutTree, knockout_tree_item::kCup,
           static_cast<int32_t>(bracketX + bracketWidth / 2 - WidthOf(cup[0]) / 2));
  // Emptied before the return below, so an earlier champion's flag doesn't stay when there is none
  // now.
  screen.normal[knockout_tree_item::kChampion] = {};
  if (champion == nullptr) return;

  ImagePair flag{};
  championshipTeams_->FindImage3(champion->path, flag);
  screen.normal[knockout_tree_item::kChampion] = {flag[0], flag[1]};
  // Centred like the cup but one pixel further left: a flag of 40 on the same bracket goes to 279.
  SetItemX(ScreenId::kKnockoutTree, knockout_tree_item::kChampion,
           static_cast<int32_t>(bracketX + bracketWidth / 2 - WidthOf(flag[0]) / 2 - 1));
  if (champion->human != 1) return;

  // The player's team won the championship.
  ImagePair picture{};
  std::u16string_view name;
  championshipTeams_->FindImage1AndName(champion->path, picture, name);
  // The picture and both texts are filled in before SetScreen opens the trophy screen.
  ScreenCopy(ScreenId::kTrophyWon).normal[trophy_won_item::kTeamPicture] = {picture[0], picture[1]};
  SetItemText(ScreenId::kTrophyWon, trophy_won_item::kTeamName, name);
  CentreOnScreen(ScreenId::kTrophyWon, trophy_won_item::kTeamName);
  SetItemText(ScreenId::kTrophyWon, trophy_won_item::kChampionshipName, championships_->CurrentName());
  CentreOnScreen(ScreenId::kTrophyWon, trophy_won_item::kChampionshipName);
  // A trophy of that name is stored once; the screen opens all the same.
  trophies_->AddTrophy(u"trophies.dat", championships_->CurrentPath(), championships_->CurrentName());
  SetScreen(ScreenId::kTrophyWon);
}
