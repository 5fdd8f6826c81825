// Screen 6: the team statistics on the dot board, and its list window.
#include "menu/ApplicationServices.h"
#include "menu/MenuSystem.h"
#include "menu/StatsBoard.h"

namespace {

// A statistics row exists while its entry is used.
board::RowExists StatsRows(const ApplicationServices* application) {
  // The lambda keeps the bare pointer, so the predicate must not outlive the application object.
  // Without an application no row exists.
  return [application](int32_t row) {
    return row >= 0 && application != nullptr && application->HasTeamStats(row) != 0;
  };
}

}  // namespace

void MenuSystem::DrawStatsTable(KitSurface& backBuffer) {
  const auto sprite = [](const ItemImage& image) { return board::Sprite{image.colour, image.mask}; };
  const board::Sprites sprites{sprite(listDecorations_[0]), sprite(listDecorations_[1]),
                               sprite(listDecorations_[2]), sprite(listDecorations_[3])};
  std::array<board::RowTexts, board::kVisibleRows> rows;
  std::size_t shown = 0;
  int32_t barRow = -1;
  if (application_ != nullptr) {
    // With no statistics the bar stays off; otherwise its place is relative to the top row, so top
    // 4 and selected 6 give 2.
    if (application_->CountTeamStats() > 0) barRow = statsSelectedRow_ - statsTopRow_;
    for (int32_t k = 0; k < board::kVisibleRows; ++k) {
      const int32_t entry = statsTopRow_ + k;
      // The first unused entry ends the rows, which keeps the shown ones free of gaps and lets the
      // count bound the span passed to the board.
      if (application_->HasTeamStats(entry) == 0) break;
      int32_t v[8]{};
      const std::u16string_view code =
          application_->GetTeamStats(entry, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
      board::RowTexts& row = rows[shown++];
      row[0] = board::Spaced(code.substr(0, 3));
      row[1] = board::HoursText(v[0]);
      row[2] = board::MinutesText(v[1]);
      // The count columns run one ahead of the values because the code takes column 0: column 3
      // shows v[2] and column 8 shows v[7].
      for (std::size_t c = 3; c < board::kMaxColumns; ++c) row[c] = board::CountText(v[c - 1]);
    }
  }
  board::DrawBoard(backBuffer, board::kStatsLayout, sprites, boardDots_, menuFont_.get(), barRow,
                   std::span<const board::RowTexts>(rows.data(), shown));
}

bool MenuSystem::StatsListKey(int32_t key, const KeyList& keys) {
  if (key != keys.up && key != keys.down) {
    // The action key does nothing while the list is selected.
    return selected_ == list_screen_item::kList && key == keys.start;
  }
  // The key works on a copy of the window, which is written back below whether or not the row
  // changed.
  board::ListWindow window{statsTopRow_, statsSelectedRow_};
  const board::ListMove move =
      board::ListScreenKey(window, StatsRows(application_), selected_ == list_screen_item::kList, key == keys.up);
  statsTopRow_ = window.top;
  statsSelectedRow_ = window.selected;
  // Entering the list from another item counts as moved and clicks too; leaving it makes no click
  // here unless the row also moved.
  if (move.moved) Click();
  if (move.exit == board::ListExit::kToPrevious) selected_ = SelectPreviousItem();
  if (move.exit == board::ListExit::kToNext) selected_ = SelectNextItem();
  return true;
}

void MenuSystem::StatsListTap(int32_t y) {
  const board::RowExists exists = StatsRows(application_);
  // The tap's result is dropped, so picking a row does nothing beyond what it leaves in the
  // window.
  board::ListWindow window{statsTopRow_, statsSelectedRow_};
  // No sound for taps on the statistics.
  board::ListTap(window, y, exists);
  statsTopRow_ = window.top;
  statsSelectedRow_ = window.selected;
}
