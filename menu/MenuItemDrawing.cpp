/*
 * Draws the items of a screen that lies under a dialog, and fills the value labels of the options
 * screens. DrawScreenItems accepts only the listed base screens and adds the table for those that
 * have one. UpdateOptionValueTexts walks a table that ties each label to an option value, its
 * wording and the box it is centred in. The labels are stored as item texts, so the normal item
 * drawing shows them later.
 */
#include <algorithm>
#include <string>

#include "gfx/GraphicsPack.h"
#include "menu/MenuSystem.h"

namespace {

// The screens that can lie under a dialog box.
constexpr std::array<ScreenId, 10> kBaseScreens{
    ScreenId::kMainMenu,      ScreenId::kSelectChampionship,    ScreenId::kGroupTable,
    ScreenId::kKnockoutTree,  ScreenId::kAccount,               ScreenId::kControls,
    ScreenId::kOnline,        ScreenId::kTeamDownloads,         ScreenId::kTableDownloads,
    ScreenId::kChampionshipDownloads};

enum class LabelKind { kStraightInverted, kLeftRight, kNumber, kDifficulty, kMatchTime, kVolume };

// A value label, the box it is centred in and what it shows.
struct ValueLabel {
  ScreenId screen;
  int32_t label;
  int32_t box;
  // A pointer to a member, so one table can read different fields of options_; a new int32_t
  // option needs only a row here and, if worded differently, a new LabelKind.
  int32_t MenuOptionValues::*value;
  LabelKind kind;
};
constexpr std::array<ValueLabel, 8> kValueLabels{{
    {ScreenId::kControls, controls_item::kRotationLabel, controls_item::kRotationBox,
     &MenuOptionValues::rotationInverted, LabelKind::kStraightInverted},
    {ScreenId::kControls, controls_item::kOrientationLabel, controls_item::kOrientationBox,
     &MenuOptionValues::orientation, LabelKind::kLeftRight},
    {ScreenId::kControls, controls_item::kRotateLabel, controls_item::kRotateBox,
     &MenuOptionValues::rotateStep, LabelKind::kNumber},
    {ScreenId::kControls, controls_item::kSensitivityLabel, controls_item::kSensitivityBox,
     &MenuOptionValues::moveSensitivity, LabelKind::kNumber},
    {ScreenId::kGameplay, gameplay_item::kDifficultyLabel, gameplay_item::kDifficultyBox,
     &MenuOptionValues::difficulty, LabelKind::kDifficulty},
    {ScreenId::kGameplay, gameplay_item::kMatchTimeLabel, gameplay_item::kMatchTimeBox,
     &MenuOptionValues::matchTime, LabelKind::kMatchTime},
    {ScreenId::kSound, sound_item::kMusicLabel, sound_item::kMusicBox, &MenuOptionValues::musicVolume,
     LabelKind::kVolume},
    {ScreenId::kSound, sound_item::kEffectsLabel, sound_item::kEffectsBox,
     &MenuOptionValues::soundVolume, LabelKind::kVolume},
}};

std::u16string Number(int32_t value) {
  std::u16string text;
  // Digits and the minus sign are plain ASCII, so each char can be widened on its own.
  for (char ch : std::to_string(value)) text += static_cast<char16_t>(ch);
  return text;
}

// The label's text; empty: the old text stays.
std::u16string LabelText(LabelKind kind, int32_t value) {
  static constexpr std::array<std::u16string_view, 3> kDifficulties{u"EASY", u"MEDIUM", u"HARD"};
  static constexpr std::array<std::u16string_view, 3> kMatchTimes{u"5 min", u"10 min", u"20 min"};
  switch (kind) {
    case LabelKind::kStraightInverted:
      return value != 0 ? u"INVERTED" : u"STRAIGHT";
    case LabelKind::kLeftRight:
      return value != 0 ? u"RIGHT" : u"LEFT";
    case LabelKind::kNumber:
      return Number(value);
    case LabelKind::kDifficulty:
      // The value is an index into the names, 0 for EASY up to 2 for HARD; anything else gives the
      // empty text instead of reading past the array.
      if (value < 0 || value > 2) return {};
      return std::u16string(kDifficulties[static_cast<std::size_t>(value)]);
    case LabelKind::kMatchTime:
      if (value < 0 || value > 2) return {};
      return std::u16string(kMatchTimes[static_cast<std::size_t>(value)]);
    case LabelKind::kVolume:
      // The ends of the scale are words: 0 gives "Mute", 5 gives "Max", and 3 gives "3".
      return value == 0 ? u"Mute" : value == 5 ? u"Max" : Number(value);
  }
  return {};
}

}  // namespace

void MenuSystem::DrawScreenItems(KitSurface& backBuffer, ScreenId id) {
  // A screen outside the list leaves the back buffer untouched.
  if (std::find(kBaseScreens.begin(), kBaseScreens.end(), id) == kBaseScreens.end()) return;
  DrawPlainItems(backBuffer, Screen(id));
  // The remaining base screens get their plain items only.
  if (id == ScreenId::kGroupTable || id == ScreenId::kTeamDownloads ||
      id == ScreenId::kTableDownloads || id == ScreenId::kChampionshipDownloads) {
    DrawTableView(backBuffer, id);
  }
}

// Ignores selected_, which indexes the current screen and not this one. Items under a dialog
// therefore appear in their normal picture or font, and flashing ones stand still.
void MenuSystem::DrawPlainItems(KitSurface& backBuffer, const MenuScreen& screen) {
  for (int32_t i = 0; i < screen.Count(); ++i) {
    const auto index = static_cast<std::size_t>(i);
    const ItemRect& rect = screen.rects[index];
    if (screen.texts[index].empty()) {
      DrawPicture(backBuffer, screen.normal[index], rect.x, rect.y);
    } else {
      const bool small = (screen.flags[index] & item_flag::kSmall) != 0;
      GraphicsPack::DrawText(&backBuffer, rect.x, rect.y, small ? smallFont_ : bigFont_,
                             screen.texts[index]);
    }
  }
}

void MenuSystem::UpdateOptionValueTexts(ScreenId id) {
  for (const ValueLabel& label : kValueLabels) {
    if (label.screen != id) continue;
    const std::u16string text = LabelText(label.kind, options_.*label.value);
    if (!text.empty()) SetItemText(id, label.label, text);
    // Done even when the old text stays, and after the text is set, so that the label is placed by
    // what it now shows.
    CentreInBox(id, label.label, label.box);
  }
}
