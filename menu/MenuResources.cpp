/*
 * Fills the screen copies with pictures, names and positions that depend on loaded content.
 * LoadResources does the whole job after the graphics cache was emptied: it clears the old picture
 * pointers, scans the content lists, builds the fonts, refreshes the choosers and then loads the
 * fixed pictures from a table. ReloadContentLists repeats just the scan and the chooser refresh.
 * The noTeams_, noTables_ and noChampionships_ flags set by the scan decide which choosers may be
 * refreshed. Centring measures text and picture widths, so fonts, texts and pictures must be in
 * place before it gives the final position.
 */
#include <algorithm>
#include <utility>

#include "gfx/GraphicsPack.h"
#include "menu/MenuSystem.h"

namespace {

constexpr std::u16string_view kMenuFontCharacters =
    u"* @!?+-=,.:|0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr uint32_t kMenuFontColorKey = 0xFF00FF;

// The pictures that items take, in the order they are loaded.
struct ItemPicture {
  ScreenId screen;
  // Unused places are filled with 0, which is itself an item number, so a list without its -1
  // would go on to overwrite the picture of item 0.
  std::array<int32_t, 14> items;  // -1 ends the list
  std::u16string_view path;
  bool highlightedToo;
};

constexpr std::u16string_view kSelectLeft = u"/Data/Menu/select_left.png";
constexpr std::u16string_view kSelectCenter = u"/Data/Menu/select_center.png";
constexpr std::u16string_view kSelectCenterOptions = u"/Data/Menu/select_center_options.png";
constexpr std::u16string_view kBlankFlag = u"/Data/Menu/blank_flagsmall.png";
constexpr std::u16string_view kBoard = u"/Data/Menu/board_tables.png";

constexpr int32_t E = -1;
// The size must match the number of rows. A row too few would leave a zero-filled one, whose list
// starts with item 0 instead of -1.
constexpr std::array<ItemPicture, 30> kItemPictures{{
    {ScreenId::kFriendlySetup, {4, 8, 10, 14, E}, kSelectLeft, false},
    {ScreenId::kSelectTable, {2, 6, E}, kSelectLeft, false},
    {ScreenId::kSelectChampionship, {2, 6, E}, kSelectLeft, false},
    {ScreenId::kSelectTeam, {2, 6, E}, kSelectLeft, false},
    {ScreenId::kGroupTable, {1, 5, E}, kSelectLeft, false},
    {ScreenId::kControls, {2, 6, 9, 13, 16, 20, 23, 27, E}, kSelectLeft, false},
    {ScreenId::kGameplay, {1, 5, 8, 12, E}, kSelectLeft, false},
    {ScreenId::kSound, {1, 5, 8, 12, E}, kSelectLeft, false},
    {ScreenId::kFriendlySetup, {6, 12, E}, kSelectCenter, false},
    {ScreenId::kSelectTable, {4, E}, kSelectCenter, false},
    {ScreenId::kSelectChampionship, {4, E}, kSelectCenter, false},
    {ScreenId::kSelectTeam, {4, E}, kSelectCenter, false},
    {ScreenId::kGroupTable, {3, E}, kSelectCenter, false},
    {ScreenId::kContinueOrNew, {2, E}, u"/Data/Menu/lost_state.png", false},
    {ScreenId::kGroupTable, {7, E}, u"/Data/Menu/group_tournament_table.png", false},
    {ScreenId::kKnockoutTree, {1, E}, u"/Data/Menu/final_tournament_table.png", false},
    {ScreenId::kKnockoutTree, {2, 4, 6, 8, 10, 12, 14, E}, kBlankFlag, false},
    {ScreenId::kKnockoutTree, {18, 20, 22, 24, 26, 28, 30, E}, kBlankFlag, false},
    {ScreenId::kOptions, {5, E}, u"/Data/Menu/options_connected.png", false},
    {ScreenId::kAccount, {1, 3, E}, u"/Data/Menu/account_inputfield.png", true},
    {ScreenId::kAccount, {4, E}, u"/Data/Menu/enter_valid_email.png", false},
    {ScreenId::kAccount, {5, E}, u"/Data/Menu/keyboard_off.png", false},
    {ScreenId::kControls, {4, 11, 18, 25, E}, kSelectCenterOptions, true},
    {ScreenId::kGameplay, {3, 10, E}, kSelectCenterOptions, true},
    {ScreenId::kSound, {3, 10, E}, kSelectCenterOptions, true},
    {ScreenId::kStats, {1, E}, kBoard, true},
    {ScreenId::kOnline, {4, E}, u"/Data/Menu/acc_activated.png", false},
    {ScreenId::kTeamDownloads, {1, E}, kBoard, true},
    {ScreenId::kTableDownloads, {1, E}, kBoard, true},
    {ScreenId::kChampionshipDownloads, {1, E}, kBoard, true},
}};

ItemImage ToItemImage(const ImagePair& pair) { return {pair[0], pair[1]}; }

}  // namespace

// The pointers start as null, so a half that the pack does not fill ends up null instead of
// keeping its earlier value. The surfaces belong to the pack; an ItemImage only points at them.
void MenuSystem::LoadPair(ItemImage& image, std::u16string_view path) {
  std::array<KitSurface*, 2> pair{};
  pack_->LoadImagePair(pair, path);
  image = {pair[0], pair[1]};
}

// The picture is loaded once and its pointers are shared by all items of the list. The item
// numbers index the picture arrays directly, so CopyScreenTables must have sized them first.
void MenuSystem::LoadItemPicture(ScreenId id, std::span<const int32_t> items,
                                 std::u16string_view path, bool highlightedToo) {
  ItemImage image;
  LoadPair(image, path);
  MenuScreen& screen = ScreenCopy(id);
  for (int32_t item : items) {
    if (item < 0) break;
    screen.normal[static_cast<std::size_t>(item)] = image;
    if (highlightedToo) screen.highlighted[static_cast<std::size_t>(item)] = image;
  }
}

// Both team lists must hold something for noTeams_ to be 0. The opponents are scanned only when
// the player's list succeeded, and their result then replaces the first one. Tables and
// championships are judged separately, so one empty kind does not close the others.
void MenuSystem::ScanContentLists() {
  // A scan that lists nothing counts as none found, also when every file
  // failed to read: the choosers then never open on an empty list.
  const auto noneFound = [](int32_t result, int32_t count) { return result != 0 || count == 0 ? 1 : 0; };
  int32_t result = playerTeams_->ScanTeams(TeamList::kListUnlockedBonusTeams);
  noTeams_ = noneFound(result, playerTeams_->Count());
  if (noTeams_ == 0) {
    result = opponentTeams_->ScanTeams(TeamList::kListNoBonusTeams);
    noTeams_ = noneFound(result, opponentTeams_->Count());
  }
  // The CPU team starts as the second team by name.
  if (noTeams_ == 0) opponentTeams_->Next();
  result = tables_->ScanTables();
  noTables_ = noneFound(result, tables_->Count());
  result = championships_->ScanChampionships();
  noChampionships_ = noneFound(result, championships_->Count());
}

// Measures the label's present text in the small font, so the text must be set and the font built
// beforehand. A box at x 100, 200 wide, with a text 51 wide puts the label at 100 + 100 - 25 =
// 175.
void MenuSystem::CentreInBox(ScreenId id, int32_t label, int32_t box) {
  const ItemRect rect = ItemRectOf(id, box);
  const int32_t width = GraphicsPack::MeasureText(smallFont_, ItemText(id, label));
  SetItemX(id, label, rect.x + rect.w / 2 - width / 2);
}

// Like CentreInBox, but in the big font and around x 320: a text 101 wide starts at 270.
void MenuSystem::CentreOnScreen(ScreenId id, int32_t item) {
  SetItemX(id, item, 320 - GraphicsPack::MeasureText(bigFont_, ItemText(id, item)) / 2);
}

// The name is set before it is centred, because CentreInBox measures the stored text. Only the
// plain picture is replaced; the highlighted one is left alone.
void MenuSystem::RefreshChooser(ScreenId id, int32_t pictureItem, int32_t nameItem, int32_t boxItem,
                                const ImagePair& picture, std::u16string_view name) {
  ScreenCopy(id).normal[static_cast<std::size_t>(pictureItem)] = ToItemImage(picture);
  SetItemText(id, nameItem, name);
  CentreInBox(id, nameItem, boxItem);
}

void MenuSystem::RefreshFriendlyChoosers() {
  RefreshChooser(ScreenId::kFriendlySetup, friendly_setup_item::kPlayerPicture,
                 friendly_setup_item::kPlayerName, friendly_setup_item::kPlayerBox,
                 playerTeams_->CurrentImage1(), playerTeams_->CurrentName());
  RefreshChooser(ScreenId::kFriendlySetup, friendly_setup_item::kOpponentPicture,
                 friendly_setup_item::kOpponentName, friendly_setup_item::kOpponentBox,
                 opponentTeams_->CurrentImage1(), opponentTeams_->CurrentName());
}

void MenuSystem::RefreshTableChooser() {
  RefreshChooser(ScreenId::kSelectTable, chooser_item::kPicture, chooser_item::kName, chooser_item::kBox,
                 tables_->CurrentPreviewImage(), tables_->CurrentName());
}

// The chosen championship also shows on two other screens: its name becomes the title of the group
// table and the bracket, and its second image becomes the bracket's cup. The cup is centred again
// because the new picture may have another width.
void MenuSystem::RefreshChampionshipChooser() {
  RefreshChooser(ScreenId::kSelectChampionship, chooser_item::kPicture, chooser_item::kName,
                 chooser_item::kBox, championships_->CurrentImage1(), championships_->CurrentName());
  for (const auto& [id, title] : {std::pair{ScreenId::kGroupTable, group_table_item::kTitle},
                                  std::pair{ScreenId::kKnockoutTree, knockout_tree_item::kTitle}}) {
    SetItemText(id, title, championships_->CurrentName());
    CentreOnScreen(id, title);
  }
  ScreenCopy(ScreenId::kKnockoutTree).normal[knockout_tree_item::kCup] =
      ToItemImage(championships_->CurrentImage2());
  CentreCupOverBracket();
}

void MenuSystem::CentreCupOverBracket() {
  // A picture not loaded yet has width 0.
  const MenuScreen& bracket = Screen(ScreenId::kKnockoutTree);
  const auto widthOf = [](const ItemImage& image) -> uint32_t {
    return image.colour != nullptr ? static_cast<uint32_t>(image.colour->GetWidth()) : 0;
  };
  const ItemImage& picture = bracket.normal[knockout_tree_item::kBracket];
  // The sum is unsigned and wraps, and the cast back restores a negative result. With the bracket
  // at x 20 and 600 wide, a cup 80 wide goes to 20 + 300 - 40 = 280; with no bracket picture yet
  // it goes to -20 until the next call.
  const uint32_t x = static_cast<uint32_t>(bracket.rects[knockout_tree_item::kBracket].x) +
                     widthOf(picture) / 2 - widthOf(bracket.normal[knockout_tree_item::kCup]) / 2;
  SetItemX(ScreenId::kKnockoutTree, knockout_tree_item::kCup, static_cast<int32_t>(x));
}

// The order of the steps matters, as later ones use what earlier ones left. No step ends the load
// early, and the result is 0 in each case.
int32_t MenuSystem::LoadResources() {
  // The cache that held the items' pictures was emptied: none may be read
  // (a width, for centring) before it is loaded again.
  for (MenuScreen& screen : screens_) {
    std::fill(screen.normal.begin(), screen.normal.end(), ItemImage{});
    std::fill(screen.highlighted.begin(), screen.highlighted.end(), ItemImage{});
  }
  LoadPair(selectionBall_, u"/Data/Menu/select_ball.png");
  LoadPair(smallBox_, u"/Data/Menu/new_continue_tournament.png");
  LoadPair(middleBox_, u"/Data/Menu/msg_box_mid.png");
  LoadPair(largeBox_, u"/Data/Menu/msg_box_large.png");

  ScanContentLists();
  // Done before the choosers are refreshed, since they show whichever entry is current at that
  // time.
  RestoreChampionship();

  // The glyph fonts must exist before the refreshes below, which measure names with them.
  pack_->BuildGlyphFont(bigFont_, bigHighlightedFont_, u"/Data/Menu/font.png");
  pack_->BuildGlyphFont(smallFont_, smallHighlightedFont_, u"/Data/Menu/font_menu_small.png");
  // The font object is kept over reloads and just its contents are made again, so a pointer from
  // MenuKitFont stays valid until Init or ReleaseMenu.
  if (!menuFont_) menuFont_ = std::make_unique<KitFont>(device_);
  menuFont_->CreateFromArchive(surface_option::kNone, pack_->GetArchive(), u"/Data/font_1.png");
  menuFont_->Build(kMenuFontCharacters, kMenuFontColorKey, 0, nullptr);

  pack_->LoadImage(background_, u"/Data/Menu/menu_background.png");
  LoadPair(title_, u"/Data/Menu/title.png");
  ComposeTitledBackground();

  // A list without entries has no current one to show, so its chooser keeps its earlier texts.
  if (noTeams_ == 0) RefreshFriendlyChoosers();
  if (noTables_ == 0) RefreshTableChooser();
  if (noChampionships_ == 0) RefreshChampionshipChooser();
  // This label does not depend on a list, so it is centred whatever the scans found. It still
  // needs the small font.
  CentreInBox(ScreenId::kGroupTable, 4, 3);

  for (const ItemPicture& picture : kItemPictures) {
    LoadItemPicture(picture.screen, picture.items, picture.path, picture.highlightedToo);
  }
  // The lit keyboard, from which the pressed keys are cut.
  LoadPair(ScreenCopy(ScreenId::kAccount).highlighted[account_item::kKeyboard], u"/Data/Menu/keyboard_on.png");
  LoadPair(blankFlag_, kBlankFlag);
  LoadPair(listDecorations_[0], u"/Data/Menu/board_dot_green.png");
  LoadPair(listDecorations_[1], u"/Data/Menu/board_dot_black.png");
  LoadPair(listDecorations_[2], u"/Data/Menu/board_sipka.png");
  LoadPair(listDecorations_[3], u"/Data/Menu/board_sipka_up.png");
  // The cup is centred once the bracket picture it sits on is loaded.
  CentreCupOverBracket();
  LoadChampionshipViews();
  return 0;
}

// Fonts and fixed pictures are kept, so LoadResources must have run before: the refreshes measure
// with its fonts and centre the cup on its bracket picture.
void MenuSystem::ReloadContentLists() {
  ScanContentLists();
  // Must come between the scan and the refreshes, which copy the name and pictures of the current
  // championship.
  ReselectSavedChampionship();
  if (noTeams_ == 0) RefreshFriendlyChoosers();
  if (noTables_ == 0) RefreshTableChooser();
  if (noChampionships_ == 0) RefreshChampionshipChooser();
}
