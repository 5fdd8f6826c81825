#pragma once
// The menus: the current screen with its copy of the screen tables, the
// selection, the menu fonts and pictures, the option values and account
// fields that the option screens show, the content lists that teams, tables
// and championships are chosen from, the running championship (groups,
// bracket, running totals), the trophy case, and the wait screens drawn
// while a slow step is held back.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/ChampionshipList.h"
#include "content/FixtureList.h"
#include "content/KnockoutBracket.h"
#include "content/TableList.h"
#include "content/TeamList.h"
#include "content/TrophyCase.h"
#include "gfx/GlyphFont.h"
#include "kit/KeyList.h"
#include "kit/KitDevice.h"
#include "kit/KitFont.h"
#include "kit/KitSurface.h"
#include "menu/OnlineScreens.h"
#include "menu/ScreenTables.h"
#include "menu/StatsBoard.h"
#include "settings/SettingsLayout.h"

class ApplicationServices;
class GraphicsPack;

// A picture of the graphics cache with its grey alpha mask; both null when
// not loaded.
struct ItemImage {
  KitSurface* colour = nullptr;
  KitSurface* mask = nullptr;
};

// What the option screens show and step; the Settings hold the stored values.
struct MenuOptionValues {
  int32_t rotationInverted = 0;  // 0 straight, 1 inverted
  int32_t orientation = 0;       // 0 left, 1 right
  int32_t rotateStep = 0;        // 0..15
  int32_t moveSensitivity = 0;   // 0..15
  int32_t difficulty = 2;        // 0..2
  int32_t matchTime = 1;         // 0..2
  int32_t musicVolume = 0;       // 0..5
  int32_t soundVolume = 3;       // 0..5
};

// The player's matches in the running championship, in the order they are
// stored and uploaded.
struct OnlineTotals {
  int32_t wins = 0;
  int32_t draws = 0;
  int32_t losses = 0;
  int32_t goalsAgainst = 0;
  int32_t goalsFor = 0;
};

// One screen's writable copy of its table, with its item pictures.
struct MenuScreen {
  std::vector<std::u16string> texts;
  // Room of a text written in place (0: any text, which is copied whole).
  std::vector<std::size_t> room;
  std::vector<ItemFlags> flags;
  std::vector<ItemRect> rects;
  std::vector<ItemImage> normal;
  std::vector<ItemImage> highlighted;
  int32_t defaultSelection = -1;
  ScreenKind kind = 0;

  int32_t Count() const { return static_cast<int32_t>(texts.size()); }
};

class MenuSystem {
 public:
  // An account field in spaced form (each character followed by '*') and
  // its terminator.
  static constexpr std::size_t kAccountFieldLength = 2 * kAccountTextLength + 1;
  using AccountField = std::array<char16_t, kAccountFieldLength>;
  // Frames key releases are ignored after a key-capture prompt advances.
  static constexpr int32_t kCaptureDebounceFrames = 10;

  MenuSystem();
  ~MenuSystem();
  MenuSystem(const MenuSystem&) = delete;
  MenuSystem& operator=(const MenuSystem&) = delete;

  // online: null for the default, which starts no job.
  void Init(ApplicationServices* application, KitDevice* device, GraphicsPack* pack,
            OnlineScreens* online = nullptr);
  // Ends a running online job, then frees what the menu made and owns; the
  // cached pictures stay the pack's.
  void ReleaseMenu();
  // Ends a running online job and its worker; the application calls it
  // first at shut-down, before the settings the worker reads go away.
  void FinishOnlineJob() { online_->Finish(); }

  // While inactive the match runs and the menus are neither drawn nor fed input.
  bool IsActive() const { return active_ != 0; }
  void Activate() { active_ = 1; }
  // While the match runs, the titled background is let go; the next menu
  // frame makes it again.
  void Deactivate();

  // firstRun 1 (no settings file existed) opens the account screen, else the
  // main menu.
  void OpenFirstScreen(int32_t firstRun);

  // The stored options, each kept as given.
  void SetControlKeys(int32_t up, int32_t down, int32_t rotateLeft, int32_t rotateRight,
                      int32_t shoot, int32_t pause);
  void SetRotationInverted(int32_t value) { options_.rotationInverted = value; }
  void SetOrientation(int32_t value) { options_.orientation = value; }
  void SetRotateStep(int32_t value) { options_.rotateStep = value; }
  void SetMoveSensitivity(int32_t value) { options_.moveSensitivity = value; }
  void SetDifficulty(int32_t value) { options_.difficulty = value; }
  void SetMatchTime(int32_t value) { options_.matchTime = value; }
  void SetMusicVolume(int32_t value) { options_.musicVolume = value; }
  void SetSoundVolume(int32_t value) { options_.soundVolume = value; }

  // The 64 stored bytes of the account name (e-mail) into NAME (E-MAIL) in
  // spaced form, each byte widened as a signed value; a zero byte ends the text.
  void LoadAccountName(std::span<const char, kAccountTextLength> stored);
  void LoadAccountEmail(std::span<const char, kAccountTextLength> stored);

  // Scans the content lists and takes every picture and font again after
  // the graphics cache was emptied. 0 on success.
  int32_t LoadResources();
  // Rescans the content lists and refreshes the choosers (after a download).
  void ReloadContentLists();

  // Screens. An id that is no screen changes nothing.
  void SetScreen(ScreenId id);
  ScreenId CurrentScreen() const { return currentScreen_; }
  int32_t SelectedItem() const { return selected_; }
  void SetSelectedItem(int32_t item) { selected_ = item; }
  bool IsPressed() const { return pressed_ != 0; }

  // Input, as the application hands it on while the menus are active; each
  // returns 0.
  int32_t OnKeyDown(int32_t key, const KeyList& keys);
  int32_t OnKeyUp(int32_t key, const KeyList& keys);
  int32_t OnStylusDown(int32_t x, int32_t y);
  int32_t OnStylusUp(int32_t x, int32_t y);
  int32_t OnStylusMove(int32_t x, int32_t y);
  // The item of the current screen under the point, or -1.
  int32_t HitTestItem(int32_t x, int32_t y) const;
  // The next (previous) focusable item from the selected one, wrapping; not
  // stored.
  int32_t SelectNextItem() const;
  int32_t SelectPreviousItem() const;
  // What an activated item of the current screen does; -1 does nothing.
  void ActivateItem(int32_t item);

  // The on-screen keyboard: the key's character under a tap (0 for none),
  // with the keyboard's origin; a hit cuts the pressed key's picture.
  char HitTestKeyboard(int32_t x, int32_t y, int32_t originX, int32_t originY);
  void OnKeyboardTap(int32_t x, int32_t y);

  // One whole menu frame. 0, or the last failure of a picture blit.
  int32_t DrawFrame(KitSurface& backBuffer);
  // A screen's items in their plain state and its table view (the screens
  // that lie under a dialog box); other screens draw nothing.
  void DrawScreenItems(KitSurface& backBuffer, ScreenId id);
  // Rewrites the value labels of the controls, gameplay or sound screen.
  void UpdateOptionValueTexts(ScreenId id);
  // The pre-match screen with both teams of the next match.
  void DrawLoadingScreen(KitSurface& backBuffer, std::u16string_view firstTeamPath,
                         std::u16string_view secondTeamPath);
  // The notice over the menu frame before the display turns.
  void DrawRotatingScreen(KitSurface& backBuffer);

  // The chosen table of the next match: the championship's while a
  // championship match is set up, else the friendly one. Null pictures and
  // 0 when there is no current table.
  void GetTableImage(KitSurface*& playfield) const;
  void GetTableRodImages(ItemImage& rods) const;
  int32_t GetTableFriction() const;
  int32_t GetTableSpeed() const;

  // The running championship, for the match's start and end.
  // 0..2, or 3 for the player's own option.
  int32_t GetChampionshipDifficulty() const;
  int32_t GetChampionshipMatchTime() const;
  int32_t IsKnockoutStage() const { return knockoutStage_; }
  void PostGroupResult(int32_t homeGoals, int32_t awayGoals);
  void AdvanceKnockoutWinner(std::u16string_view winnerPath);
  void AdvanceChampionship();
  void RewindGroupFixtures();
  void ClearChampionshipTableFlag() { championshipTableSet_ = 0; }
  void AddOnlineScore(int32_t wins, int32_t draws, int32_t losses, int32_t goalsAgainst,
                      int32_t goalsFor);
  void SortGroups();
  const OnlineTotals& RunningTotals() const { return totals_; }

  // The championship views: the shown group's standings over the group
  // table, and the bracket's flags, codes and cups written into screen 11
  // (which opens the trophy-won screen when the player's team is champion).
  void DrawGroupStandings(KitSurface& backBuffer);
  void UpdateKnockoutBracket();
  // The team statistics on the dot board of screen 6.
  void DrawStatsTable(KitSurface& backBuffer);
  // The running championship, read.
  int32_t SavedChampionshipFlag() const { return savedChampionship_; }
  int32_t ChampionshipTableSet() const { return championshipTableSet_; }
  int32_t ShownGroup() const { return shownGroup_; }
  const FixtureList& Group(int32_t g) const { return groups_[static_cast<std::size_t>(g & 3)]; }
  const KnockoutBracket& Bracket() const { return bracket_; }
  const TeamList& ChampionshipTeams() const { return *championshipTeams_; }
  const TeamList& ChampionshipPlayerTeams() const { return *championshipPlayerTeams_; }
  const TableList& ChampionshipTables() const { return *championshipTables_; }
  const TrophyCase& Trophies() const { return *trophies_; }
  int32_t StatsTopRow() const { return statsTopRow_; }
  int32_t StatsSelectedRow() const { return statsSelectedRow_; }

  // Item texts and positions of any screen's copy. A text written in place
  // (value labels, bracket codes, the trophy-won names, the progress text)
  // is cut to its room; any other is copied whole.
  std::u16string_view ItemText(ScreenId id, int32_t item) const;
  void SetItemText(ScreenId id, int32_t item, std::u16string_view text);
  ItemRect ItemRectOf(ScreenId id, int32_t item) const;
  void SetItemX(ScreenId id, int32_t item, int32_t x);
  const MenuScreen& Screen(ScreenId id) const;

  // Shows the Failed box with the text centred on x 321 over a screen,
  // whose OK returns to that screen.
  void ShowFailedBox(std::u16string_view text, ScreenId returnScreen);

  // The screens an online job returns to.
  ScreenId JobStartScreen() const { return jobStartScreen_; }
  ScreenId SuccessScreen() const { return successScreen_; }
  ScreenId FailureReturnScreen() const { return failureReturnScreen_; }
  void SetJobStartScreen(ScreenId id) { jobStartScreen_ = id; }
  void SetSuccessScreen(ScreenId id) { successScreen_ = id; }
  void SetFailureReturnScreen(ScreenId id) { failureReturnScreen_ = id; }
  int32_t FirstRun() const { return firstRun_; }
  void SetFirstRun(int32_t value) { firstRun_ = value; }
  int32_t RefreshFlag() const { return refresh_; }
  void SetRefreshFlag(int32_t value) { refresh_ = value; }

  // Fonts and pictures for the online views.
  const GlyphFont& BigFont() const { return bigFont_; }
  const GlyphFont& SmallFont() const { return smallFont_; }
  const KitFont* MenuKitFont() const { return menuFont_.get(); }
  // Green dot, black dot, arrow down, arrow up.
  const std::array<ItemImage, 4>& ListDecorations() const { return listDecorations_; }
  // The board's dot lines composed from them at the last load.
  const board::DotStrips& BoardDots() const { return boardDots_; }

  // Account fields in spaced form: the committed ones, which the online
  // worker reads, and the edit copies that the keyboard writes.
  std::span<const char16_t, kAccountFieldLength> AccountNameField() const { return name_; }
  std::span<const char16_t, kAccountFieldLength> AccountEmailField() const { return email_; }
  std::u16string_view AccountName() const;
  std::u16string_view AccountEmail() const;
  std::u16string_view EditedName() const;
  std::u16string_view EditedEmail() const;
  bool EditingName() const { return editingName_ != 0; }
  bool SendArmed() const { return sendArmed_ != 0; }

  // The stored online scores, read through the application (also by the
  // online worker).
  int32_t GetOnlineScoreCount() const;
  void GetOnlineScore(int32_t index, std::u16string_view& championshipCode,
                      std::u16string_view& teamCode, int32_t& wins, int32_t& draws,
                      int32_t& losses, int32_t& goalsConceded, int32_t& goalsScored) const;

  int32_t FirstRunFlag() const { return firstRun_; }
  const MenuOptionValues& OptionValues() const { return options_; }
  const std::array<int32_t, 6>& ControlKeyCodes() const { return controlKeys_; }
  int32_t NoTeamsFound() const { return noTeams_; }
  int32_t NoTablesFound() const { return noTables_; }
  int32_t NoChampionshipsFound() const { return noChampionships_; }
  int32_t KeyCaptureDebounce() const { return keyCaptureDebounce_; }

  // The content lists.
  const TeamList& PlayerTeams() const { return *playerTeams_; }
  const TeamList& OpponentTeams() const { return *opponentTeams_; }
  const TableList& Tables() const { return *tables_; }
  const ChampionshipList& Championships() const { return *championships_; }

 private:
  MenuScreen& ScreenCopy(ScreenId id) { return screens_[static_cast<std::size_t>(id)]; }
  MenuScreen& Current() { return ScreenCopy(currentScreen_); }
  const MenuScreen& Current() const { return screens_[static_cast<std::size_t>(currentScreen_)]; }
  void CopyScreenTables();

  void LoadPair(ItemImage& image, std::u16string_view path);
  void LoadItemPicture(ScreenId id, std::span<const int32_t> items, std::u16string_view path,
                       bool highlightedToo);
  static KitResult DrawPicture(KitSurface& target, const ItemImage& image, int32_t x, int32_t y);
  static void LoadSpaced(AccountField& field, std::span<const char, kAccountTextLength> stored);

  // Scans: a list that holds nothing counts as none found.
  void ScanContentLists();
  void RefreshFriendlyChoosers();
  void RefreshTableChooser();
  void RefreshChampionshipChooser();
  // The chooser's picture, name label and the label centred in its box.
  void RefreshChooser(ScreenId id, int32_t pictureItem, int32_t nameItem, int32_t boxItem,
                      const ImagePair& picture, std::u16string_view name);
  void CentreInBox(ScreenId id, int32_t label, int32_t box);
  void CentreOnScreen(ScreenId id, int32_t item);
  void CentreCupOverBracket();

  // Input parts.
  void OnKeyCaptureRelease(int32_t key);
  void NavigateOrActivate(int32_t key, const KeyList& keys);
  void CornerTap(int32_t x, int32_t y);
  void DeletePressedKey();
  // BACK/SKIP or SEND under a point of the keyboard item, or -1.
  int32_t AccountButtonAt(int32_t x, int32_t y) const;
  // The edit copies become NAME and E-MAIL and are stored.
  void CommitAccountFields();

  // Actions by screen.
  void ActivateMainMenu(int32_t item);
  void ActivateHelpPage(int32_t item);
  void Click();
  void Step();
  bool StepOption(int32_t item);
  void ActivateOptionScreen(int32_t item);
  void ActivateAccount(int32_t item);
  // CHAMPIONSHIP's way in; direct (the help corner) skips CONTINUE / PLAY NEW.
  void OpenChampionship(bool direct);
  void StepChooser(ScreenId id, int32_t item);

  // The championship: set-ups, actions, flow, storing and the restore.
  void SetUpChampionshipScreen(ScreenId id);
  bool ActivateChampionshipItem(ScreenId id, int32_t item);
  void StartChampionshipChoice();
  void ActivateTeamChoice(int32_t item);
  void ChooseChampionshipTeam();
  void ActivateGroupTable(int32_t item);
  void PlayGroupStage();
  void QualifyOrEnd();
  void ActivateBracket(int32_t item);
  void PlayKnockoutMatch();
  void EndChampionship();
  void PlayNewChampionship();
  void OpenUploadPrompt(ScreenId returnScreen);
  void AdvanceKnockoutStage();
  void AdvanceGroupStage();
  void DecideRemainingGroupMatches();
  void RequestChampionshipMatch(std::u16string_view first, std::u16string_view second,
                                int32_t humanSide);
  int32_t HumanGroup() const;
  void ResetGroupsAndBracket();
  void StoreTotals();
  void StoreGroups();
  void StoreBracket();
  void RestoreChampionship();
  bool RestoreTeamCheck();
  bool RestoreGroups();
  bool RestoreBracket();
  void DropRestore(bool atTeamCheck);
  // False when the stored totals taken are no counts the game stores.
  bool RestoreTotals(std::u16string_view teamCode);
  bool MakeRestoredLine(std::u16string_view path, GroupEntry& line) const;
  // The bracket of a restored knock-out stage and the board's dot strips.
  void LoadChampionshipViews();
  void ReselectSavedChampionship();
  void OpenTrophyRoom();
  void ActivateTrophyRoom(int32_t item);
  void ShowCurrentTrophy();
  // The statistics list of screen 6: key and stylus releases.
  bool StatsListKey(int32_t key, const KeyList& keys);
  void StatsListTap(int32_t y);

  // Drawing parts.
  void ComposeTitledBackground();
  // Frees the titled background until the next menu frame, which makes it
  // again: while a match starts and runs, the menus draw nothing with it.
  void LetTitledBackgroundGo();
  KitResult DrawItems(KitSurface& backBuffer);
  void DrawDialogBase(KitSurface& backBuffer);
  void DrawTableView(KitSurface& backBuffer, ScreenId id);
  void DrawAccountFields(KitSurface& backBuffer);
  void DrawPlainItems(KitSurface& backBuffer, const MenuScreen& screen);

  int32_t active_ = 0;
  ApplicationServices* application_ = nullptr;
  KitDevice* device_ = nullptr;
  GraphicsPack* pack_ = nullptr;
  GlyphFont bigFont_;
  GlyphFont bigHighlightedFont_;
  GlyphFont smallFont_;
  GlyphFont smallHighlightedFont_;
  std::unique_ptr<KitFont> menuFont_;  // draws the account fields and the boards
  ScreenId currentScreen_ = ScreenId::kMainMenu;
  int32_t selected_ = -1;
  int32_t pressed_ = 0;
  ScreenId jobStartScreen_ = ScreenId::kMainMenu;
  ScreenId successScreen_ = ScreenId::kMainMenu;
  ScreenId failureReturnScreen_ = ScreenId::kMainMenu;
  MenuOptionValues options_;
  int32_t statsTopRow_ = 0;
  int32_t statsSelectedRow_ = 0;
  int32_t keyCaptureDebounce_ = 0;
  std::array<int32_t, 6> controlKeys_{};  // up, down, rotate left, rotate right, shoot, pause
  ItemImage selectionBall_;
  ItemImage smallBox_;
  std::unique_ptr<KitSurface> pressedKeyColour_;
  std::unique_ptr<KitSurface> pressedKeyMask_;
  ItemImage middleBox_;
  ItemImage largeBox_;
  int32_t pressedKeyX_ = 0;
  int32_t pressedKeyY_ = 0;
  int32_t cursorCounter_ = 0;
  int32_t cursorPhase_ = 0;
  int32_t flashCounter_ = 0;
  int32_t flashPhase_ = 0;
  int32_t savedChampionship_ = 0;
  int32_t championshipTableSet_ = 0;
  int32_t groupsNeedSorting_ = 0;
  int32_t knockoutStage_ = 0;
  int32_t noChampionships_ = 0;
  int32_t noTeams_ = 0;
  int32_t noTables_ = 0;
  KitSurface* background_ = nullptr;
  ItemImage title_;
  // The background with the title blended on, made when both are loaded;
  // null while the title does not lie wholly on the background.
  std::unique_ptr<KitSurface> titledBackground_;
  int32_t composeTitledBackground_ = 0;  // 1: made again before the next frame
  ItemImage blankFlag_;
  // Index: the screen id (0 and 46 stay empty).
  std::array<MenuScreen, kLastScreenId + 1> screens_;
  std::array<ItemImage, 4> listDecorations_{};
  std::unique_ptr<TeamList> playerTeams_;
  std::unique_ptr<TeamList> opponentTeams_;
  std::unique_ptr<TeamList> championshipTeams_;
  std::unique_ptr<TeamList> championshipPlayerTeams_;
  std::unique_ptr<TableList> tables_;
  std::unique_ptr<TableList> championshipTables_;
  std::unique_ptr<ChampionshipList> championships_;
  std::array<FixtureList, kChampionshipGroups> groups_;
  KnockoutBracket bracket_;
  std::unique_ptr<TrophyCase> trophies_;
  int32_t shownGroup_ = 0;
  AccountField name_{};
  AccountField email_{};
  AccountField nameEdit_{};
  AccountField emailEdit_{};
  int32_t editingName_ = 1;
  int32_t sendArmed_ = 0;
  // The player's pairing: home and away team paths of the match being played.
  std::u16string playerHomePath_;
  std::u16string playerAwayPath_;
  std::array<int32_t, 6> capturedKeys_{};
  // Of the online client's state: no settings file existed at start-up; a
  // list screen fetches its list again on its next opening.
  int32_t firstRun_ = 0;
  int32_t refresh_ = 0;
  OnlineScreens* online_ = nullptr;
  OnlineTotals totals_;
  // The shown group's lines in display order, rebuilt when the groups need
  // sorting.
  std::array<const GroupEntry*, FixtureList::kCapacity> standings_{};
  // The computer matches drawn with the player's match, decided after it
  // (views into the group lines; empty: none).
  std::array<std::u16string_view, 4> pendingHome_{};
  std::array<std::u16string_view, 4> pendingAway_{};
  std::array<std::array<int32_t, 3>, 4> pendingHomeSkills_{};
  std::array<std::array<int32_t, 3>, 4> pendingAwaySkills_{};
  // The score key of the last stored totals.
  std::u16string_view scoreChampionshipCode_;
  std::u16string_view scoreTeamCode_;
  board::DotStrips boardDots_;
};
