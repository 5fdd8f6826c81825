// What the championship screens do when they open.
#include "menu/MenuSystem.h"

void MenuSystem::SetUpChampionshipScreen(ScreenId id) {
  switch (id) {
    case ScreenId::kSelectChampionship:
      // A new championship starts from here.
      SetItemText(ScreenId::kGroupTable, group_table_item::kPlay, u"PLAY");
      SetItemText(ScreenId::kKnockoutTree, knockout_tree_item::kPlay, u"PLAY");
      totals_ = {};
      break;
    case ScreenId::kStats:
      statsTopRow_ = 0;
      statsSelectedRow_ = 0;
      break;
    case ScreenId::kGroupTable: {
      groupsNeedSorting_ = 1;
      const int32_t group = HumanGroup();
      if (group >= 0) shownGroup_ = group;
      savedChampionship_ = 1;
      break;
    }
    default:
      break;
  }
}
