/*
 * Sets up and tears down the menus and gives checked access to their screen copies. Init copies
 * the constant screen tables into writable screens, opens the main menu and makes empty content
 * lists; pictures and fonts come later through LoadResources. Other code changes texts and
 * positions through SetItemText and SetItemX, which ignore unknown screens and items. The account
 * fields are loaded here in spaced form, and the table getters choose between the friendly and the
 * championship table. ReleaseMenu ends online work before it frees what the menus own.
 */
#include "menu/MenuSystem.h"

#include "gfx/GraphicsPack.h"
#include "menu/ApplicationServices.h"
#include "platform/Text.h"

namespace {

// Texts written in place: value labels, the bracket's team codes, the
// trophy-won names and the progress text. Each takes at most its room.
struct InPlaceText {
  ScreenId screen;
  int32_t item;
  std::size_t room;  // 0: the placeholder's length
};
constexpr std::size_t kCodeRoom = 3;
constexpr std::size_t kNameRoom = 64;
// A room of 0 here is replaced by the placeholder's length in CopyScreenTables, so the placeholder
// in the screen table sets how long such a label can get.
constexpr std::array<InPlaceText, 25> kInPlaceTexts{{
    {ScreenId::kControls, 5, 0},         {ScreenId::kControls, 12, 0},
    {ScreenId::kControls, 19, 0},        {ScreenId::kControls, 26, 0},
    {ScreenId::kGameplay, 4, 0},         {ScreenId::kGameplay, 11, 0},
    {ScreenId::kSound, 4, 0},            {ScreenId::kSound, 11, 0},
    {ScreenId::kKnockoutTree, 3, kCodeRoom},  {ScreenId::kKnockoutTree, 5, kCodeRoom},
    {ScreenId::kKnockoutTree, 7, kCodeRoom},  {ScreenId::kKnockoutTree, 9, kCodeRoom},
    {ScreenId::kKnockoutTree, 11, kCodeRoom}, {ScreenId::kKnockoutTree, 13, kCodeRoom},
    {ScreenId::kKnockoutTree, 15, kCodeRoom}, {ScreenId::kKnockoutTree, 19, kCodeRoom},
    {ScreenId::kKnockoutTree, 21, kCodeRoom}, {ScreenId::kKnockoutTree, 23, kCodeRoom},
    {ScreenId::kKnockoutTree, 25, kCodeRoom}, {ScreenId::kKnockoutTree, 27, kCodeRoom},
    {ScreenId::kKnockoutTree, 29, kCodeRoom}, {ScreenId::kKnockoutTree, 31, kCodeRoom},
    {ScreenId::kTrophyWon, 1, kNameRoom},     {ScreenId::kTrophyWon, 3, kNameRoom},
    {ScreenId::kReceiving, 1, 0},
}};

// Stands in for an unknown screen. It has no items, so the range checks on Count() turn down each
// item number.
const MenuScreen kNoScreen{};

}  // namespace

MenuSystem::MenuSystem() = default;
MenuSystem::~MenuSystem() = default;

// Rebuilds each screen from its constant table, dropping changed texts, positions and pictures.
// The vectors of a screen share one index and must stay equally long, since Count() looks at the
// texts alone.
void MenuSystem::CopyScreenTables() {
  for (int32_t id = 0; id <= kLastScreenId; ++id) {
    const ScreenSpec& spec = ScreenSpecOf(id);
    MenuScreen& screen = screens_[static_cast<std::size_t>(id)];
    screen = MenuScreen{};
    for (const ItemSpec& item : spec.items) {
      screen.texts.emplace_back(item.text);
      screen.room.push_back(0);
      screen.flags.push_back(item.flags);
      screen.rects.push_back(item.rect);
    }
    // Every screen has both picture arrays, null until loaded.
    screen.normal.assign(spec.items.size(), ItemImage{});
    screen.highlighted.assign(spec.items.size(), ItemImage{});
    screen.defaultSelection = spec.defaultSelection;
    screen.kind = spec.kind;
  }
  // Runs after the copy because it measures the placeholders: one of five characters gives a room
  // of 5. An empty placeholder would give 0, which means no limit.
  for (const InPlaceText& text : kInPlaceTexts) {
    MenuScreen& screen = ScreenCopy(text.screen);
    const auto item = static_cast<std::size_t>(text.item);
    screen.room[item] = text.room != 0 ? text.room : screen.texts[item].size();
  }
}

void MenuSystem::Init(ApplicationServices* application, KitDevice* device, GraphicsPack* pack,
                      OnlineScreens* online) {
  // The shared default object keeps online_ from being null after Init, so SetScreen and
  // FinishOnlineJob can call it without a test.
  static OnlineScreens noOnline;
  application_ = application;
  device_ = device;
  pack_ = pack;
  online_ = online != nullptr ? online : &noOnline;
  active_ = 1;

  // The plain pointers refer to pictures of the pack, so setting them to null frees nothing; the
  // titled background is the menu's own and is freed by the reset.
  background_ = nullptr;
  title_ = {};
  titledBackground_.reset();
  blankFlag_ = {};
  savedChampionship_ = 0;

  CopyScreenTables();
  listDecorations_ = {};
  selectionBall_ = {};
  smallBox_ = {};
  middleBox_ = {};
  largeBox_ = {};
  pressedKeyColour_.reset();
  pressedKeyMask_.reset();

  menuFont_.reset();
  pressed_ = 0;

  firstRun_ = 0;
  // Needs the screen copies and online_ from above. The content lists are made only further down,
  // so nothing that opening the main menu runs may count on them.
  SetScreen(ScreenId::kMainMenu);

  playerTeams_ = std::make_unique<TeamList>();
  opponentTeams_ = std::make_unique<TeamList>();
  championshipTeams_ = std::make_unique<TeamList>();
  championshipPlayerTeams_ = std::make_unique<TeamList>();
  for (TeamList* list : {playerTeams_.get(), opponentTeams_.get(), championshipTeams_.get(),
                         championshipPlayerTeams_.get()}) {
    list->Init(pack, application);
  }
  tables_ = std::make_unique<TableList>();
  championshipTables_ = std::make_unique<TableList>();
  tables_->Init(pack);
  championshipTables_->Init(pack);
  championships_ = std::make_unique<ChampionshipList>();
  championships_->Init(pack);

  for (FixtureList& group : groups_) group.Init();
  bracket_.Init();
  trophies_ = std::make_unique<TrophyCase>();
  trophies_->Init(pack);
  shownGroup_ = 0;

  GraphicsPack::ClearGlyphFont(bigFont_);
  GraphicsPack::ClearGlyphFont(bigHighlightedFont_);
  GraphicsPack::ClearGlyphFont(smallFont_);
  GraphicsPack::ClearGlyphFont(smallHighlightedFont_);

  name_.fill(0);
  email_.fill(0);
  nameEdit_.fill(0);
  emailEdit_.fill(0);

  // The application overwrites these with the stored options at once.
  options_ = MenuOptionValues{};

  championshipTableSet_ = 0;
  knockoutStage_ = 0;
  refresh_ = 0;
  totals_ = {};
}

// The null tests let this run before Init or twice in a row. Afterwards the list and trophy
// accessors have nothing to refer to and must not be called until Init has made new objects.
void MenuSystem::ReleaseMenu() {
  // No online worker may outlive the menu.
  if (online_ != nullptr) online_->Finish();
  pressedKeyColour_.reset();
  pressedKeyMask_.reset();
  menuFont_.reset();
  GraphicsPack::FreeGlyphFont(bigFont_);
  GraphicsPack::FreeGlyphFont(bigHighlightedFont_);
  GraphicsPack::FreeGlyphFont(smallFont_);
  GraphicsPack::FreeGlyphFont(smallHighlightedFont_);
  for (auto* list : {&playerTeams_, &opponentTeams_, &championshipTeams_,
                     &championshipPlayerTeams_}) {
    // Each list releases its contents while it still exists, and only then is the object itself
    // deleted.
    if (*list) (*list)->Release();
    list->reset();
  }
  for (auto* list : {&tables_, &championshipTables_}) {
    if (*list) (*list)->Release();
    list->reset();
  }
  if (championships_) championships_->Release();
  championships_.reset();
  for (FixtureList& group : groups_) group.FreeEntries();
  if (trophies_) trophies_->Release();
  trophies_.reset();
  bracket_.FreeEntries();
}

void MenuSystem::OpenFirstScreen(int32_t firstRun) {
  // Must be set before SetScreen, which reads it to label the account screen's button SKIP or
  // BACK. Only 1 opens the account screen, but other nonzero values still give SKIP later.
  firstRun_ = firstRun;
  SetScreen(firstRun == 1 ? ScreenId::kAccount : ScreenId::kMainMenu);
}

void MenuSystem::SetControlKeys(int32_t up, int32_t down, int32_t rotateLeft, int32_t rotateRight,
                                int32_t shoot, int32_t pause) {
  controlKeys_ = {up, down, rotateLeft, rotateRight, shoot, pause};
}

// All 64 bytes are converted, without stopping at a zero. "AB" followed by zeros becomes 'A', '*',
// 'B', '*', 0, '*' and so on, and the first zero ends the text at length 4. A full field has
// length 128, with its terminator at position 128.
void MenuSystem::LoadSpaced(AccountField& field, std::span<const char, kAccountTextLength> stored) {
  for (std::size_t k = 0; k < stored.size(); ++k) {
    // Signed widening: bytes 0x80..0xFF become 0xFF80..0xFFFF.
    field[2 * k] = static_cast<char16_t>(static_cast<int16_t>(static_cast<int8_t>(stored[k])));
    field[2 * k + 1] = u'*';
  }
  field[2 * stored.size()] = 0;
}

// Fills only the committed name. The edit copy is taken from it when the account screen opens, so
// loading while that screen is open does not change what is being edited.
void MenuSystem::LoadAccountName(std::span<const char, kAccountTextLength> stored) {
  LoadSpaced(name_, stored);
}

void MenuSystem::LoadAccountEmail(std::span<const char, kAccountTextLength> stored) {
  LoadSpaced(email_, stored);
}

// These views still contain the '*' spacers. They point into the fields, so a later load, tap or
// commit changes what they show.
std::u16string_view MenuSystem::AccountName() const { return platform::BoundedView(name_); }
std::u16string_view MenuSystem::AccountEmail() const { return platform::BoundedView(email_); }
std::u16string_view MenuSystem::EditedName() const { return platform::BoundedView(nameEdit_); }
std::u16string_view MenuSystem::EditedEmail() const { return platform::BoundedView(emailEdit_); }

// The four table getters test the same flag, so picture, rods, friction and speed come from one
// table. Changing the flag between calls would mix two tables.
void MenuSystem::GetTableImage(KitSurface*& playfield) const {
  const TableList& list = championshipTableSet_ != 0 ? *championshipTables_ : *tables_;
  playfield = list.CurrentPlayfieldImage();
}

void MenuSystem::GetTableRodImages(ItemImage& rods) const {
  const TableList& list = championshipTableSet_ != 0 ? *championshipTables_ : *tables_;
  const ImagePair pair = list.CurrentRodImage();
  rods = {pair[0], pair[1]};
}

int32_t MenuSystem::GetTableFriction() const {
  return (championshipTableSet_ != 0 ? *championshipTables_ : *tables_).CurrentFriction();
}

int32_t MenuSystem::GetTableSpeed() const {
  return (championshipTableSet_ != 0 ? *championshipTables_ : *tables_).CurrentSpeed();
}

// The checked way to read a screen. ScreenCopy indexes without a check, so code that takes an id
// from outside tests IsScreen before using it.
const MenuScreen& MenuSystem::Screen(ScreenId id) const {
  if (!IsScreen(static_cast<int32_t>(id))) return kNoScreen;
  return screens_[static_cast<std::size_t>(id)];
}

// The view points into the stored text and must not be kept over a SetItemText on the same item.
std::u16string_view MenuSystem::ItemText(ScreenId id, int32_t item) const {
  const MenuScreen& screen = Screen(id);
  if (item < 0 || item >= screen.Count()) return {};
  return screen.texts[static_cast<std::size_t>(item)];
}

void MenuSystem::SetItemText(ScreenId id, int32_t item, std::u16string_view text) {
  if (!IsScreen(static_cast<int32_t>(id))) return;
  MenuScreen& screen = ScreenCopy(id);
  if (item < 0 || item >= screen.Count()) return;
  const auto index = static_cast<std::size_t>(item);
  const std::size_t room = screen.room[index];
  // Texts are kept up to their first zero, as they are drawn.
  text = text.substr(0, text.find(u'\0'));
  // With a room of 3, "ITALY" is stored as "ITA". Shorter texts are not padded.
  if (room != 0 && text.size() > room) text = text.substr(0, room);
  screen.texts[index].assign(text);
}

ItemRect MenuSystem::ItemRectOf(ScreenId id, int32_t item) const {
  const MenuScreen& screen = Screen(id);
  if (item < 0 || item >= screen.Count()) return {};
  return screen.rects[static_cast<std::size_t>(item)];
}

void MenuSystem::SetItemX(ScreenId id, int32_t item, int32_t x) {
  if (!IsScreen(static_cast<int32_t>(id))) return;
  MenuScreen& screen = ScreenCopy(id);
  if (item < 0 || item >= screen.Count()) return;
  screen.rects[static_cast<std::size_t>(item)].x = x;
}

// The text is stored first and then measured as stored. A width of 100 puts it at 321 - 50 = 271.
void MenuSystem::ShowFailedBox(std::u16string_view text, ScreenId returnScreen) {
  SetItemText(ScreenId::kFailed, message_item::kText, text);
  SetItemX(ScreenId::kFailed, message_item::kText,
           321 - GraphicsPack::MeasureText(bigFont_, ItemText(ScreenId::kFailed, message_item::kText)) / 2);
  // Both return screens are set before the box opens, replacing those of an earlier job.
  jobStartScreen_ = returnScreen;
  failureReturnScreen_ = returnScreen;
  SetScreen(ScreenId::kFailed);
}

int32_t MenuSystem::GetOnlineScoreCount() const {
  return application_ != nullptr ? application_->GetOnlineScoreCount() : 0;
}

// Without an application the outputs keep their values, so callers should give them a start value.
// Goals conceded come before goals scored, as in OnlineTotals; swapping them would still compile.
void MenuSystem::GetOnlineScore(int32_t index, std::u16string_view& championshipCode,
                                std::u16string_view& teamCode, int32_t& wins, int32_t& draws,
                                int32_t& losses, int32_t& goalsConceded,
                                int32_t& goalsScored) const {
  if (application_ == nullptr) return;
  application_->GetOnlineScore(index, championshipCode, teamCode, wins, draws, losses,
                               goalsConceded, goalsScored);
}
