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
