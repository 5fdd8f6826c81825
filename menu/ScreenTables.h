#pragma once
// The menu screens as data: every screen's items (text, flags, rectangle),
// its default selection and its kind bits. The tables here never change;
// each MenuSystem works on a copy of its own.
#include <cstdint>
#include <span>
#include <string_view>

enum class ScreenId : int32_t {
  kMainMenu = 1,
  kFriendlySetup = 2,
  kSelectChampionship = 3,
  kOptions = 4,
  kHelpPage1 = 5,
  kStats = 6,
  kSelectTable = 7,
  kContinueOrNew = 8,
  kSelectTeam = 9,
  kGroupTable = 10,
  kKnockoutTree = 11,
  kAccount = 12,
  kControls = 13,
  kCaptureUp = 14,
  kCaptureDown = 15,
  kCaptureLeft = 16,
  kCaptureRight = 17,
  kCaptureShoot = 18,
  kCapturePause = 19,
  kGameplay = 20,
  kSound = 21,
  kNotAllData = 22,
  kTrophyWon = 23,
  kNoChampionships = 24,
  kNoTeams = 25,
  kNoTables = 26,
  kOnline = 27,
  kTeamDownloads = 28,
  kTableDownloads = 29,
  kChampionshipDownloads = 30,
  kConnecting = 31,
  kFailed = 32,
  kSucceeded = 33,
  kGetOrSend = 34,
  kReceiving = 35,
  kFilesDownloaded = 36,
  kSkipAccountWarning = 37,
  kHelpPage2 = 38,
  kHelpPage3 = 39,
  kUploadScorePrompt = 40,
  kActivateEmailFirst = 41,
  kHelpPage4 = 42,
  kHelpPage5 = 43,
  kHelpPage6 = 44,
  kHelpPage7 = 45,
  kFullScreenPicture = 46,  // no screen: nothing opens this id
  kHelpAbout = 47,
  kRefreshing = 48,
  kNoNewData = 49,
  kTrophyRoom = 50,
  kNoTrophies = 51,
};

constexpr int32_t kLastScreenId = 51;

// The items that the actions, the input and the drawing name, by screen:
// indexes into the screen's table (ScreenTables.cpp), fixed for good. Screens
// that share a layout share their names.
namespace main_menu_item {
constexpr int32_t kFriendly = 0;
constexpr int32_t kChampionship = 1;
constexpr int32_t kOptions = 2;
constexpr int32_t kHelp = 3;
constexpr int32_t kStats = 4;
constexpr int32_t kTrophyRoom = 5;
constexpr int32_t kExit = 6;
}  // namespace main_menu_item

namespace friendly_setup_item {
constexpr int32_t kPlayerPicture = 2;
constexpr int32_t kOpponentPicture = 3;
constexpr int32_t kPlayerLess = 5;
constexpr int32_t kPlayerBox = 6;
constexpr int32_t kPlayerName = 7;
constexpr int32_t kPlayerMore = 9;
constexpr int32_t kOpponentLess = 11;
constexpr int32_t kOpponentBox = 12;
constexpr int32_t kOpponentName = 13;
constexpr int32_t kOpponentMore = 15;
constexpr int32_t kBack = 16;
constexpr int32_t kNext = 17;
}  // namespace friendly_setup_item

// Screens 3, 7 and 9: the choice of the championship, the table, the team.
namespace chooser_item {
constexpr int32_t kPicture = 1;
constexpr int32_t kLess = 3;
constexpr int32_t kBox = 4;
constexpr int32_t kName = 5;
constexpr int32_t kMore = 7;
constexpr int32_t kBack = 8;
constexpr int32_t kNext = 9;
}  // namespace chooser_item

namespace options_item {
constexpr int32_t kAccount = 0;
constexpr int32_t kControls = 1;
constexpr int32_t kGameplay = 2;
constexpr int32_t kSound = 3;
constexpr int32_t kOnline = 4;
constexpr int32_t kBack = 6;
}  // namespace options_item

// Screens 6 and 28 to 30: the statistics and the three download lists.
namespace list_screen_item {
constexpr int32_t kList = 1;
constexpr int32_t kBack = 2;
}  // namespace list_screen_item

namespace continue_or_new_item {
constexpr int32_t kContinue = 0;
constexpr int32_t kPlayNew = 1;
}  // namespace continue_or_new_item

namespace group_table_item {
constexpr int32_t kTitle = 0;
constexpr int32_t kGroupLess = 2;
constexpr int32_t kGroupName = 4;
constexpr int32_t kGroupMore = 6;
constexpr int32_t kBack = 8;
constexpr int32_t kPlay = 9;  // NEXT once every group is complete
}  // namespace group_table_item

namespace knockout_tree_item {
constexpr int32_t kTitle = 0;
constexpr int32_t kBracket = 1;
constexpr int32_t kCup = 16;
constexpr int32_t kChampion = 17;
constexpr int32_t kBack = 32;
constexpr int32_t kPlay = 33;  // empty after the final
}  // namespace knockout_tree_item

namespace account_item {
constexpr int32_t kNameField = 1;
constexpr int32_t kEmailField = 3;
constexpr int32_t kKeyboard = 5;  // covers the BACK/SKIP and SEND buttons
constexpr int32_t kBack = 6;      // SKIP on the first run
constexpr int32_t kSend = 7;
}  // namespace account_item

namespace controls_item {
constexpr int32_t kDefineButtons = 0;
constexpr int32_t kRotationLess = 3;
constexpr int32_t kRotationBox = 4;
constexpr int32_t kRotationLabel = 5;
constexpr int32_t kRotationMore = 7;
constexpr int32_t kOrientationLess = 10;
constexpr int32_t kOrientationBox = 11;
constexpr int32_t kOrientationLabel = 12;
constexpr int32_t kOrientationMore = 14;
constexpr int32_t kSensitivityLess = 17;
constexpr int32_t kSensitivityBox = 18;
constexpr int32_t kSensitivityLabel = 19;
constexpr int32_t kSensitivityMore = 21;
constexpr int32_t kRotateLess = 24;
constexpr int32_t kRotateBox = 25;
constexpr int32_t kRotateLabel = 26;
constexpr int32_t kRotateMore = 28;
constexpr int32_t kBack = 29;
}  // namespace controls_item

// Screens 14 to 19: the key-capture prompts.
namespace key_capture_item {
constexpr int32_t kBack = 1;
}  // namespace key_capture_item

namespace gameplay_item {
constexpr int32_t kDifficultyLess = 2;
constexpr int32_t kDifficultyBox = 3;
constexpr int32_t kDifficultyLabel = 4;
constexpr int32_t kDifficultyMore = 6;
constexpr int32_t kMatchTimeLess = 9;
constexpr int32_t kMatchTimeBox = 10;
constexpr int32_t kMatchTimeLabel = 11;
constexpr int32_t kMatchTimeMore = 13;
constexpr int32_t kBack = 14;
}  // namespace gameplay_item

namespace sound_item {
constexpr int32_t kMusicLess = 2;
constexpr int32_t kMusicBox = 3;
constexpr int32_t kMusicLabel = 4;
constexpr int32_t kMusicMore = 6;
constexpr int32_t kEffectsLess = 9;
constexpr int32_t kEffectsBox = 10;
constexpr int32_t kEffectsLabel = 11;
constexpr int32_t kEffectsMore = 13;
constexpr int32_t kBack = 14;
}  // namespace sound_item

// Screens 22 and 24 to 26: not all data to play, no championships, teams or
// tables.
namespace missing_data_item {
constexpr int32_t kOk = 2;  // BACK on screen 22
}  // namespace missing_data_item

namespace trophy_won_item {
constexpr int32_t kTeamPicture = 0;
constexpr int32_t kTeamName = 1;
constexpr int32_t kChampionshipName = 3;
constexpr int32_t kContinue = 4;
}  // namespace trophy_won_item

namespace online_item {
constexpr int32_t kGetTeams = 0;
constexpr int32_t kGetTables = 1;
constexpr int32_t kGetChampionships = 2;
constexpr int32_t kUploadScore = 3;
constexpr int32_t kBack = 5;
}  // namespace online_item

namespace connecting_item {
constexpr int32_t kCancel = 2;
}  // namespace connecting_item

// Screens 32, 33, 36, 49 and 51: a message and its OK.
namespace message_item {
constexpr int32_t kText = 0;
constexpr int32_t kOk = 1;
}  // namespace message_item

namespace get_or_send_item {
constexpr int32_t kGetFiles = 0;
constexpr int32_t kSendByEmail = 1;
constexpr int32_t kCancel = 2;
}  // namespace get_or_send_item

namespace receiving_item {
constexpr int32_t kProgress = 1;
constexpr int32_t kCancel = 2;
}  // namespace receiving_item

namespace skip_account_warning_item {
constexpr int32_t kBack = 4;
constexpr int32_t kSkip = 5;
}  // namespace skip_account_warning_item

namespace upload_score_prompt_item {
constexpr int32_t kLater = 2;
constexpr int32_t kNow = 3;
}  // namespace upload_score_prompt_item

namespace activate_email_first_item {
constexpr int32_t kOk = 2;
}  // namespace activate_email_first_item

namespace refreshing_item {
constexpr int32_t kCancel = 1;
}  // namespace refreshing_item

namespace trophy_room_item {
constexpr int32_t kTrophyPicture = 1;
constexpr int32_t kTrophyName = 2;
constexpr int32_t kPrevious = 3;
constexpr int32_t kExit = 4;
constexpr int32_t kNext = 5;
}  // namespace trophy_room_item

// The help pages 5, 38, 39, 42 to 45 and 47. The first has no BACK, the
// last no NEXT: its BACK stands in NEXT's place.
namespace help_page_item {
constexpr int32_t kBack = 15;
constexpr int32_t kNext = 16;
constexpr int32_t kLastPageBack = 16;
constexpr int32_t kExit = 17;
}  // namespace help_page_item

// Per-item bits.
using ItemFlags = int32_t;
namespace item_flag {
constexpr ItemFlags kFocusable = 0x04;  // keys stop on it, the stylus finds it
constexpr ItemFlags kSmall = 0x08;      // small font; no selection ball
constexpr ItemFlags kFlashing = 0x20;   // the key-capture prompts
constexpr ItemFlags kArrow = 0x80;      // hit zone reaches 6 pixels further left
}  // namespace item_flag

// A screen's kind bits: what lies under a dialog box, which table view it
// draws. A screen has at most one of the dialog bits.
using ScreenKind = uint32_t;
namespace screen_kind {
constexpr ScreenKind kBoxOverMainMenu = 0x1;
constexpr ScreenKind kGroupStandings = 0x2;
constexpr ScreenKind kAccountFields = 0x4;
constexpr ScreenKind kBoxOverControls = 0x8;
constexpr ScreenKind kStatsTable = 0x10;
constexpr ScreenKind kBoxOverChampionshipChoice = 0x20;
constexpr ScreenKind kNoTitle = 0x40;
constexpr ScreenKind kTeamDownloadList = 0x80;
constexpr ScreenKind kTableDownloadList = 0x100;
constexpr ScreenKind kChampionshipDownloadList = 0x200;
constexpr ScreenKind kSmallBoxOverJobStart = 0x400;
constexpr ScreenKind kLargeBoxOverFailureReturn = 0x800;
constexpr ScreenKind kProgressBoxOverFailureReturn = 0x1000;
constexpr ScreenKind kMiddleBoxOverJobStart = 0x2000;
constexpr ScreenKind kLargeBoxOverAccount = 0x4000;
constexpr ScreenKind kMiddleBoxOverFailureReturn = 0x8000;
constexpr ScreenKind kActivateBoxOverFailureReturn = 0x10000;
constexpr ScreenKind kRefreshingBoxOverJobStart = 0x20000;
constexpr ScreenKind kNoNewDataBoxOverJobStart = 0x40000;
constexpr ScreenKind kNoTrophiesBoxOverMainMenu = 0x80000;
}  // namespace screen_kind

// An item's place on the 640 x 480 screen; w and h matter only for a hit
// zone or a box a label is centred in (labels have 0 x 0).
struct ItemRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
  friend constexpr bool operator==(const ItemRect&, const ItemRect&) = default;
};

// An item whose text is empty is a picture item; any other text, blanks
// too, is drawn as text.
struct ItemSpec {
  std::u16string_view text;
  ItemFlags flags = 0;
  ItemRect rect;
};

struct ScreenSpec {
  std::span<const ItemSpec> items;  // empty: the id is not a screen
  int32_t defaultSelection = -1;    // -1: nothing selected
  ScreenKind kind = 0;
};

// True for the ids 1..51 but 46.
constexpr bool IsScreen(int32_t id) {
  return id >= 1 && id <= kLastScreenId && id != static_cast<int32_t>(ScreenId::kFullScreenPicture);
}

// The table of a screen id; an empty one for an id that is no screen.
const ScreenSpec& ScreenSpecOf(int32_t id);

// Where the last help page sends questions and suggestions.
struct ContactDetails {
  std::u16string_view email;
  std::u16string_view forum;
};
inline constexpr ContactDetails kContactDetails{u"support@rodster.example", u"forum.rodster.example"};
