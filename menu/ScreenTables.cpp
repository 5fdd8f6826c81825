/*
 * Holds the constant layout of the menu's screens and looks it up by screen number. A screen's
 * item list gives texts, flags and rectangles, and kScreens joins that list to the position of the
 * item that takes the focus and to a value that is zero or a single bit. ScreenSpecOf is the way
 * in: it tests the number first, then hands out a reference into kScreens or to the shared
 * kNoScreen. Nothing here changes at run time, so calls may come in any order. Item positions
 * matter: inserting an item shifts the numbers of those after it, and the focus positions must
 * follow.
 */
#include "menu/ScreenTables.h"

#include <array>

namespace {

using item_flag::kArrow;
using item_flag::kFlashing;
using item_flag::kFocusable;
using item_flag::kSmall;

// Screen 1.
constexpr ItemSpec kMainMenuItems[] = {
    {u"FRIENDLY", kFocusable, {130, 143, 168, 30}},
    {u"CHAMPIONSHIP", kFocusable, {130, 193, 244, 30}},
    {u"OPTIONS", kFocusable, {293, 243, 151, 30}},
    {u"HELP", kFocusable, {250, 293, 96, 31}},
    {u"STATS", kFocusable, {130, 343, 119, 30}},
    {u"TROPHY ROOM", kFocusable, {130, 393, 200, 30}},
    {u"EXIT", kFocusable, {503, 413, 82, 30}},
};

// Screen 2.
constexpr ItemSpec kFriendlySetupItems[] = {
    {u"Player", 0, {119, 110, 0, 0}},
    {u"CPU", 0, {434, 110, 0, 0}},
    {u"", 0, {77, 147, 119, 30}},
    {u"", 0, {376, 147, 82, 30}},
    {u"", 0, {53, 273, 0, 0}},
    {u"<", kFocusable | kSmall | kArrow, {62, 282, 17, 38}},
    {u"", 0, {80, 274, 193, 37}},
    {u"Unknown", kSmall, {0, 282, 0, 0}},
    {u"", 0, {272, 273, 0, 0}},
    {u">", kFocusable | kSmall | kArrow, {281, 282, 17, 38}},
    {u"", 0, {352, 273, 0, 0}},
    {u"<", kFocusable | kSmall | kArrow, {361, 282, 17, 38}},
    {u"", 0, {378, 274, 193, 37}},
    {u"Unknown", kSmall, {0, 282, 0, 0}},
    {u"", 0, {570, 273, 0, 0}},
    {u">", kFocusable | kSmall | kArrow, {579, 282, 17, 38}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
    {u"NEXT", kFocusable, {490, 420, 103, 30}},
};

// Screen 3.
constexpr ItemSpec kSelectChampionshipItems[] = {
    {u"Select Championship", 0, {150, 108, 0, 0}},
    {u"", 0, {221, 142, 0, 0}},
    {u"", 0, {203, 353, 0, 0}},
    {u"<", kFocusable | kSmall | kArrow, {212, 362, 17, 38}},
    {u"", 0, {230, 354, 193, 0}},
    {u"Unknown 01234567890123456789", kSmall, {0, 362, 0, 0}},
    {u"", 0, {422, 353, 0, 0}},
    {u">", kFocusable | kSmall | kArrow, {431, 362, 17, 38}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
    {u"NEXT", kFocusable, {490, 420, 103, 30}},
};

// Screen 4.
constexpr ItemSpec kOptionsItems[] = {
    {u"ACCOUNT", kFocusable, {230, 160, 157, 30}},
    {u"CONTROLS", kFocusable, {200, 210, 179, 30}},
    {u"GAMEPLAY", kFocusable, {170, 260, 177, 30}},
    {u"SOUND", kFocusable, {140, 310, 109, 30}},
    {u"ONLINE", kFocusable, {110, 360, 130, 30}},
    {u"", 0, {120, 394, 0, 0}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
};

// Screen 6.
constexpr ItemSpec kStatsItems[] = {
    {u"STATS", 0, {272, 107, 0, 0}},
    {u"", kFocusable, {13, 140, 615, 271}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
};

// Screen 7.
constexpr ItemSpec kSelectTableItems[] = {
    {u"Select Table", 0, {213, 110, 0, 0}},
    {u"", 0, {151, 147, 0, 0}},
    {u"", 0, {197, 353, 0, 0}},
    {u"<", kFocusable | kSmall | kArrow, {206, 362, 17, 38}},
    {u"", 0, {224, 354, 193, 0}},
    {u"Ultra Soft 01234567890123456789", kSmall, {0, 362, 0, 0}},
    {u"", 0, {416, 353, 0, 0}},
    {u">", kFocusable | kSmall | kArrow, {425, 362, 17, 38}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
    {u"NEXT", kFocusable, {490, 420, 103, 30}},
};

// Screen 8.
constexpr ItemSpec kContinueOrNewItems[] = {
    {u"CONTINUE", kFocusable, {235, 197, 180, 40}},
    {u"PLAY NEW", kFocusable, {224, 252, 200, 40}},
    {u"", 0, {203, 288, 0, 0}},
};

// Screen 9.
constexpr ItemSpec kSelectTeamItems[] = {
    {u"Select Your Team", 0, {170, 110, 0, 0}},
    {u"", 0, {219, 189, 0, 0}},
    {u"", 0, {203, 353, 0, 0}},
    {u"<", kFocusable | kSmall | kArrow, {212, 362, 17, 38}},
    {u"", 0, {230, 354, 193, 0}},
    {u"Unknown", kSmall, {0, 362, 0, 0}},
    {u"", 0, {422, 353, 0, 0}},
    {u">", kFocusable | kSmall | kArrow, {431, 362, 17, 38}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
    {u"NEXT", kFocusable, {490, 420, 103, 30}},
};

// Screen 10.
constexpr ItemSpec kGroupTableItems[] = {
    {u"Murvo Cup 01234567890123456789", 0, {229, 106, 0, 0}},
    {u"", 0, {204, 137, 0, 0}},
    {u"<", kFocusable | kSmall | kArrow, {213, 146, 17, 38}},
    {u"", 0, {231, 138, 193, 0}},
    {u"Group A", kSmall, {0, 146, 0, 0}},
    {u"", 0, {423, 137, 0, 0}},
    {u">", kFocusable | kSmall | kArrow, {432, 146, 17, 38}},
    {u"", 0, {111, 175, 0, 0}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
    {u"PLAY", kFocusable, {490, 420, 103, 30}},
};

// Screen 11.
constexpr ItemSpec kKnockoutTreeItems[] = {
    {u"Murvo Cup 01234567890123456789", 0, {230, 105, 0, 0}},
    {u"", 0, {20, 141, 0, 0}},
    {u"", 0, {41, 169, 0, 0}},
    {u"", kSmall, {70, 168, 0, 0}},
    {u"", 0, {134, 169, 0, 0}},
    {u"", kSmall, {163, 168, 0, 0}},
    {u"", 0, {87, 215, 0, 0}},
    {u"", kSmall, {112, 214, 0, 0}},
    {u"", 0, {204, 257, 0, 0}},
    {u"", kSmall, {233, 256, 0, 0}},
    {u"", 0, {87, 299, 0, 0}},
    {u"", kSmall, {116, 298, 0, 0}},
    {u"", 0, {41, 345, 0, 0}},
    {u"", kSmall, {70, 344, 0, 0}},
    {u"", 0, {134, 345, 0, 0}},
    {u"", kSmall, {163, 344, 0, 0}},
    {u"", 0, {0, 162, 0, 0}},
    {u"", 0, {271, 305, 0, 0}},
    {u"", 0, {481, 169, 0, 0}},
    {u"", kSmall, {431, 168, 0, 0}},
    {u"", 0, {574, 169, 0, 0}},
    {u"", kSmall, {524, 168, 0, 0}},
    {u"", 0, {528, 215, 0, 0}},
    {u"", kSmall, {478, 214, 0, 0}},
    {u"", 0, {411, 257, 0, 0}},
    {u"", kSmall, {361, 256, 0, 0}},
    {u"", 0, {528, 299, 0, 0}},
    {u"", kSmall, {478, 298, 0, 0}},
    {u"", 0, {481, 345, 0, 0}},
    {u"", kSmall, {431, 344, 0, 0}},
    {u"", 0, {574, 345, 0, 0}},
    {u"", kSmall, {524, 344, 0, 0}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
    {u"PLAY", kFocusable, {490, 420, 103, 30}},
};

// Screen 12.
constexpr ItemSpec kAccountItems[] = {
    {u"NAME", 0, {34, 128, 110, 30}},
    {u"", kFocusable, {185, 123, 338, 47}},
    {u"E-MAIL", 0, {34, 179, 130, 30}},
    {u"", kFocusable, {185, 174, 338, 47}},
    {u"", 0, {185, 225, 0, 0}},
    {u"", kFocusable, {80, 247, 523, 215}},
    {u"BACK", kFocusable, {51, 422, 97, 30}},
    {u"SEND", kFocusable, {500, 422, 80, 30}},
};

// Screen 13.
constexpr ItemSpec kControlsItems[] = {
    {u"DEFINE BUTTONS", kFocusable, {34, 175, 290, 30}},
    {u"PLAYER ROTATION", 0, {34, 225, 0, 0}},
    {u"", 0, {418, 219, 0, 0}},
    {u"<", kFocusable | kSmall | kArrow, {427, 226, 17, 38}},
    {u"", kFocusable, {445, 220, 148, 38}},
    {u"Unknown0123456789", kSmall, {451, 227, 0, 0}},
    {u"", 0, {592, 219, 0, 0}},
    {u">", kFocusable | kSmall | kArrow, {601, 226, 17, 38}},
    {u"ORIENTATION", 0, {34, 273, 0, 0}},
    {u"", 0, {418, 267, 0, 0}},
    {u"<", kFocusable | kSmall | kArrow, {427, 274, 17, 38}},
    {u"", kFocusable, {445, 268, 148, 38}},
    {u"Unknown0123456789", kSmall, {451, 275, 0, 0}},
    {u"", 0, {592, 267, 0, 0}},
    {u">", kFocusable | kSmall | kArrow, {601, 274, 17, 38}},
    {u"SENSITIVITY MOVE", 0, {34, 324, 0, 0}},
    {u"", 0, {418, 318, 0, 0}},
    {u"<", kFocusable | kSmall | kArrow, {427, 325, 17, 38}},
    {u"", kFocusable, {445, 319, 148, 38}},
    {u"Unknown", kSmall, {451, 326, 0, 0}},
    {u"", 0, {592, 318, 0, 0}},
    {u">", kFocusable | kSmall | kArrow, {601, 325, 17, 38}},
    {u"ROTATE", 0, {250, 373, 0, 0}},
    {u"", 0, {418, 367, 0, 0}},
    {u"<", kFocusable | kSmall | kArrow, {427, 374, 17, 38}},
    {u"", kFocusable, {445, 368, 148, 38}},
    {u"Unknown", kSmall, {451, 375, 0, 0}},
    {u"", 0, {592, 367, 0, 0}},
    {u">", kFocusable | kSmall | kArrow, {601, 374, 17, 38}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
};

// Screen 14.
constexpr ItemSpec kCaptureUpItems[] = {
    {u"Press UP", kFlashing, {235, 197, 0, 0}},
    {u"BACK", kFocusable, {264, 252, 97, 30}},
};

// Screen 15.
constexpr ItemSpec kCaptureDownItems[] = {
    {u"Press DOWN", kFlashing, {205, 197, 0, 0}},
    {u"BACK", kFocusable, {264, 252, 97, 30}},
};

// Screen 16.
constexpr ItemSpec kCaptureLeftItems[] = {
    {u"Press LEFT", kFlashing, {215, 197, 0, 0}},
    {u"BACK", kFocusable, {264, 252, 97, 30}},
};

// Screen 17.
constexpr ItemSpec kCaptureRightItems[] = {
    {u"Press RIGHT", kFlashing, {205, 197, 0, 0}},
    {u"BACK", kFocusable, {264, 252, 97, 30}},
};

// Screen 18.
constexpr ItemSpec kCaptureShootItems[] = {
    {u"Press SHOOT", kFlashing, {200, 197, 0, 0}},
    {u"BACK", kFocusable, {264, 252, 97, 30}},
};

// Screen 19.
constexpr ItemSpec kCapturePauseItems[] = {
    {u"Press PAUSE", kFlashing, {200, 197, 0, 0}},
    {u"BACK", kFocusable, {264, 252, 97, 30}},
};

// Screen 20.
constexpr ItemSpec kGameplayItems[] = {
    {u"DIFFICULTY", 0, {34, 175, 0, 0}},
    {u"", 0, {418, 169, 0, 0}},
    {u"<", kFocusable | kSmall | kArrow, {427, 176, 17, 38}},
    {u"", kFocusable, {445, 170, 148, 38}},
    {u"Unknown0123456789", kSmall, {451, 177, 0, 0}},
    {u"", 0, {592, 169, 0, 0}},
    {u">", kFocusable | kSmall | kArrow, {601, 176, 17, 38}},
    {u"MATCH TIME", 0, {34, 225, 0, 0}},
    {u"", 0, {418, 219, 0, 0}},
    {u"<", kFocusable | kSmall | kArrow, {427, 226, 17, 38}},
    {u"", kFocusable, {445, 220, 148, 38}},
    {u"Unknown", kSmall, {451, 227, 0, 0}},
    {u"", 0, {592, 219, 0, 0}},
    {u">", kFocusable | kSmall | kArrow, {601, 226, 17, 38}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
};

// Screen 21.
constexpr ItemSpec kSoundItems[] = {
    {u"MUSIC", 0, {34, 175, 0, 0}},
    {u"", 0, {418, 169, 0, 0}},
    {u"<", kFocusable | kSmall | kArrow, {427, 176, 17, 38}},
    {u"", kFocusable, {445, 170, 148, 38}},
    {u"Unknown0123456789", kSmall, {451, 177, 0, 0}},
    {u"", 0, {592, 169, 0, 0}},
    {u">", kFocusable | kSmall | kArrow, {601, 176, 17, 38}},
    {u"SOUND", 0, {34, 225, 0, 0}},
    {u"", 0, {418, 220, 0, 0}},
    {u"<", kFocusable | kSmall | kArrow, {427, 226, 17, 38}},
    {u"", kFocusable, {445, 220, 148, 38}},
    {u"Unknown", kSmall, {451, 227, 0, 0}},
    {u"", 0, {592, 220, 0, 0}},
    {u">", kFocusable | kSmall | kArrow, {601, 226, 17, 38}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
};

// Screen 22.
constexpr ItemSpec kNotAllDataItems[] = {
    {u"Not all data", 0, {200, 180, 0, 0}},
    {u"to play...", 0, {200, 220, 0, 0}},
    {u"BACK", kFocusable, {350, 260, 50, 30}},
};

// Screen 23.
constexpr ItemSpec kTrophyWonItems[] = {
    {u"", 0, {221, 100, 0, 0}},
    {u"Team Name is here123456789", 0, {320, 240, 0, 0}},
    {u"wins", 0, {270, 280, 0, 0}},
    {u"Trophy Name is here123456789", 0, {320, 320, 0, 0}},
    {u"CONTINUE", kFocusable, {230, 420, 140, 30}},
};

// Screen 24.
constexpr ItemSpec kNoChampionshipsItems[] = {
    {u"Championships", 0, {200, 180, 0, 0}},
    {u"not found.", 0, {230, 220, 0, 0}},
    {u"OK", kFocusable, {290, 260, 50, 30}},
};

// Screen 25.
constexpr ItemSpec kNoTeamsItems[] = {
    {u"Teams", 0, {255, 180, 0, 0}},
    {u"not found.", 0, {230, 220, 0, 0}},
    {u"OK", kFocusable, {290, 260, 50, 30}},
};

// Screen 26.
constexpr ItemSpec kNoTablesItems[] = {
    {u"Tables", 0, {245, 180, 0, 0}},
    {u"not found.", 0, {230, 220, 0, 0}},
    {u"OK", kFocusable, {290, 260, 50, 30}},
};

// Screen 27.
constexpr ItemSpec kOnlineItems[] = {
    {u"GET NEW TEAMS", kFocusable, {55, 162, 289, 26}},
    {u"GET NEW TABLES", kFocusable, {71, 210, 306, 26}},
    {u"GET NEW TOURNAMENTS", kFocusable, {85, 261, 420, 26}},
    {u"UPDATE ONLINE SCORE", kFocusable, {101, 330, 388, 26}},
    {u"", 0, {151, 363, 0, 0}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
};

// Screen 28.
constexpr ItemSpec kTeamDownloadsItems[] = {
    {u"Teams Downloads", 0, {182, 107, 0, 0}},
    {u"", kFocusable, {13, 140, 615, 271}},
    {u"BACK", kFocusable, {490, 420, 97, 30}},
};

// Screen 29.
constexpr ItemSpec kTableDownloadsItems[] = {
    {u"Tables Downloads", 0, {172, 107, 0, 0}},
    {u"", kFocusable, {13, 140, 615, 271}},
    {u"BACK", kFocusable, {490, 420, 97, 30}},
};

// Screen 30.
constexpr ItemSpec kChampionshipDownloadsItems[] = {
    {u"Championships Downloads", 0, {92, 107, 0, 0}},
    {u"", kFocusable, {13, 140, 615, 271}},
    {u"BACK", kFocusable, {490, 420, 97, 30}},
};

// Screen 31.
constexpr ItemSpec kConnectingItems[] = {
    {u"Connecting...", 0, {210, 200, 0, 0}},
    {u"  ", 0, {200, 220, 0, 0}},
    {u"CANCEL", kFocusable, {260, 260, 100, 30}},
};

// Screen 32.
constexpr ItemSpec kFailedItems[] = {
    {u"Failed.", 0, {200, 210, 0, 0}},
    {u"OK", kFocusable, {290, 260, 50, 30}},
};

// Screen 33.
constexpr ItemSpec kSucceededItems[] = {
    {u"Succeed.", 0, {250, 210, 0, 0}},
    {u"OK", kFocusable, {290, 260, 50, 30}},
};

// Screen 34.
constexpr ItemSpec kGetOrSendItems[] = {
    {u"GET FILES NOW", kFocusable, {175, 160, 350, 30}},
    {u"SEND BY E-MAIL", kFocusable, {175, 220, 350, 30}},
    {u"CANCEL", kFocusable, {340, 280, 50, 30}},
};

// Screen 35.
constexpr ItemSpec kReceivingItems[] = {
    {u"Receiving data...", 0, {195, 180, 150, 30}},
    {u"01234567890123456789 of 01234567890123456789", 0, {195, 220, 150, 30}},
    {u"CANCEL", kFocusable, {360, 260, 50, 30}},
};

// Screen 36.
constexpr ItemSpec kFilesDownloadedItems[] = {
    {u"Files downloaded.", 0, {200, 210, 0, 0}},
    {u"OK", kFocusable, {290, 260, 50, 30}},
};

// Screen 37.
constexpr ItemSpec kSkipAccountWarningItems[] = {
    {u"Skipping this page will make you", kSmall, {130, 160, 0, 0}},
    {u"not benefit from on-line features", kSmall, {130, 185, 0, 0}},
    {u"like downloading files or", kSmall, {130, 210, 0, 0}},
    {u"uploading score...", kSmall, {130, 235, 0, 0}},
    {u"BACK", kFocusable, {150, 280, 50, 30}},
    {u"SKIP", kFocusable, {410, 280, 50, 30}},
};

// Screen 40.
constexpr ItemSpec kUploadScorePromptItems[] = {
    {u"Do you want to", 0, {180, 180, 0, 0}},
    {u"upload score", 0, {200, 220, 0, 0}},
    {u"LATER", kFocusable, {200, 270, 100, 30}},
    {u"NOW", kFocusable, {360, 270, 100, 30}},
};

// Screen 41.
constexpr ItemSpec kActivateEmailFirstItems[] = {
    {u"Please activate your", 0, {140, 180, 0, 0}},
    {u"email account first.", 0, {155, 220, 0, 0}},
    {u"OK", kFocusable, {300, 280, 50, 30}},
};

// Screen 48.
constexpr ItemSpec kRefreshingItems[] = {
    {u"Refreshing...", 0, {210, 200, 0, 0}},
    {u"CANCEL", kFocusable, {260, 260, 100, 30}},
};

// Screen 49.
constexpr ItemSpec kNoNewDataItems[] = {
    {u"No new data", 0, {200, 200, 0, 0}},
    {u"OK", kFocusable, {300, 260, 100, 30}},
};

// Screen 50.
constexpr ItemSpec kTrophyRoomItems[] = {
    {u"Trophy Room", 0, {202, 107, 0, 0}},
    {u"", 0, {0, 152, 0, 0}},
    {u"                                              ", 0, {0, 366, 0, 0}},
    {u"PREVIOUS", kFocusable, {60, 413, 202, 30}},
    {u"EXIT", kFocusable, {323, 413, 82, 30}},
    {u"NEXT", kFocusable, {503, 413, 82, 30}},
};

// Screen 51.
constexpr ItemSpec kNoTrophiesItems[] = {
    {u"No trophies", 0, {205, 210, 0, 0}},
    {u"OK", kFocusable, {290, 260, 50, 30}},
};

// Screen 5.
constexpr ItemSpec kHelpPage1Items[] = {
    {u"A fast game of speed and skill.", kSmall, {15, 100, 0, 0}},
    {u"Score goals and keep the other", kSmall, {15, 120, 0, 0}},
    {u"team from scoring. Practise to", kSmall, {15, 140, 0, 0}},
    {u"become the grand champion.", kSmall, {15, 160, 0, 0}},
    {u" ", kSmall, {15, 180, 0, 0}},
    {u"Arcade:", kSmall, {15, 200, 0, 0}},
    {u"A free match: choose your team,", kSmall, {15, 220, 0, 0}},
    {u"bonus teams you have won too,", kSmall, {15, 240, 0, 0}},
    {u"the computer's team and the table.", kSmall, {15, 260, 0, 0}},
    {u" ", kSmall, {15, 280, 0, 0}},
    {u"Tournament:", kSmall, {15, 300, 0, 0}},
    {u"Championships that win trophies", kSmall, {15, 320, 0, 0}},
    {u"and bonus teams, played offline", kSmall, {15, 340, 0, 0}},
    {u"or online.", kSmall, {15, 360, 0, 0}},
    {u" ", kSmall, {15, 380, 0, 0}},
    {u"   ", kSmall, {51, 420, 97, 30}},
    {u"NEXT", kFocusable, {201, 420, 103, 30}},
    {u"EXIT", kFocusable, {490, 420, 103, 30}},
};

// Screen 38.
constexpr ItemSpec kHelpPage2Items[] = {
    {u"Online play needs your e-mail", kSmall, {15, 100, 0, 0}},
    {u"address and a user name. Then you", kSmall, {15, 120, 0, 0}},
    {u"can upload your score to the online", kSmall, {15, 140, 0, 0}},
    {u"service and compete for prizes.", kSmall, {15, 160, 0, 0}},
    {u" ", kSmall, {15, 180, 0, 0}},
    {u"Controls", kSmall, {15, 200, 0, 0}},
    {u"Stylus: your players follow the", kSmall, {15, 220, 0, 0}},
    {u"stylus as you move it.", kSmall, {15, 240, 0, 0}},
    {u"Buttons: buttons move the players", kSmall, {15, 260, 0, 0}},
    {u"and a special button kicks. Choose", kSmall, {15, 280, 0, 0}},
    {u"these buttons and the Pause/Exit", kSmall, {15, 300, 0, 0}},
    {u"button under Options.", kSmall, {15, 320, 0, 0}},
    {u" ", kSmall, {15, 340, 0, 0}},
    {u" ", kSmall, {15, 360, 0, 0}},
    {u" ", kSmall, {15, 380, 0, 0}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
    {u"NEXT", kFocusable, {201, 420, 103, 30}},
    {u"EXIT", kFocusable, {490, 420, 103, 30}},
};

// Screen 39.
constexpr ItemSpec kHelpPage3Items[] = {
    {u"Pause a match by tapping the time", kSmall, {15, 100, 0, 0}},
    {u"on the scoreboard or with your", kSmall, {15, 120, 0, 0}},
    {u"pause button. In the pause, Exit", kSmall, {15, 140, 0, 0}},
    {u"leaves the match, Continue goes on.", kSmall, {15, 160, 0, 0}},
    {u" ", kSmall, {15, 180, 0, 0}},
    {u"Stats", kSmall, {15, 200, 0, 0}},
    {u"Your match results, kept by team.", kSmall, {15, 220, 0, 0}},
    {u" ", kSmall, {15, 240, 0, 0}},
    {u"Options", kSmall, {15, 260, 0, 0}},
    {u"Account: your name and e-mail go", kSmall, {15, 280, 0, 0}},
    {u"to the online service, which sends", kSmall, {15, 300, 0, 0}},
    {u"you an e-mail to check. Once you", kSmall, {15, 320, 0, 0}},
    {u"confirm it you are registered.", kSmall, {15, 340, 0, 0}},
    {u" ", kSmall, {15, 360, 0, 0}},
    {u" ", kSmall, {15, 380, 0, 0}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
    {u"NEXT", kFocusable, {201, 420, 103, 30}},
    {u"EXIT", kFocusable, {490, 420, 103, 30}},
};

// Screen 42.
constexpr ItemSpec kHelpPage4Items[] = {
    {u"Registered players download teams,", kSmall, {15, 100, 0, 0}},
    {u"tables and championships without", kSmall, {15, 120, 0, 0}},
    {u"limit and upload their scores in", kSmall, {15, 140, 0, 0}},
    {u"online championships.", kSmall, {15, 160, 0, 0}},
    {u" ", kSmall, {15, 180, 0, 0}},
    {u"Controls", kSmall, {15, 200, 0, 0}},
    {u"Define Buttons: press the button", kSmall, {15, 220, 0, 0}},
    {u"you want for each move.", kSmall, {15, 240, 0, 0}},
    {u"Player Rotation: which way the", kSmall, {15, 260, 0, 0}},
    {u"rods turn.", kSmall, {15, 280, 0, 0}},
    {u"Orientation: turns the screen for", kSmall, {15, 300, 0, 0}},
    {u"the left or the right hand.", kSmall, {15, 320, 0, 0}},
    {u" ", kSmall, {15, 340, 0, 0}},
    {u" ", kSmall, {15, 360, 0, 0}},
    {u" ", kSmall, {15, 380, 0, 0}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
    {u"NEXT", kFocusable, {201, 420, 103, 30}},
    {u"EXIT", kFocusable, {490, 420, 103, 30}},
};

// Screen 43.
constexpr ItemSpec kHelpPage5Items[] = {
    {u"Sensitivity: how fast the players", kSmall, {15, 100, 0, 0}},
    {u"move and turn.", kSmall, {15, 120, 0, 0}},
    {u" ", kSmall, {15, 140, 0, 0}},
    {u"Gameplay", kSmall, {15, 160, 0, 0}},
    {u"Difficulty: Easy, Medium or Hard.", kSmall, {15, 180, 0, 0}},
    {u"Match time: 5, 10 or 20 minutes.", kSmall, {15, 200, 0, 0}},
    {u" ", kSmall, {15, 220, 0, 0}},
    {u"Sound", kSmall, {15, 240, 0, 0}},
    {u"Music and Sound: their volumes.", kSmall, {15, 260, 0, 0}},
    {u" ", kSmall, {15, 280, 0, 0}},
    {u"Online", kSmall, {15, 300, 0, 0}},
    {u"Get New Teams Here: the new teams", kSmall, {15, 320, 0, 0}},
    {u"of the online service, tap to get.", kSmall, {15, 340, 0, 0}},
    {u" ", kSmall, {15, 360, 0, 0}},
    {u" ", kSmall, {15, 380, 0, 0}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
    {u"NEXT", kFocusable, {201, 420, 103, 30}},
    {u"EXIT", kFocusable, {490, 420, 103, 30}},
};

// Screen 44.
constexpr ItemSpec kHelpPage6Items[] = {
    {u"A team comes by e-mail or straight", kSmall, {15, 100, 0, 0}},
    {u"to the game, as you choose.", kSmall, {15, 120, 0, 0}},
    {u" ", kSmall, {15, 140, 0, 0}},
    {u"Get New Tables: the new tables of", kSmall, {15, 160, 0, 0}},
    {u"the online service, tap to get.", kSmall, {15, 180, 0, 0}},
    {u" ", kSmall, {15, 200, 0, 0}},
    {u"Get New Championships: the new", kSmall, {15, 220, 0, 0}},
    {u"championships of the online", kSmall, {15, 240, 0, 0}},
    {u"service, tap to get.", kSmall, {15, 260, 0, 0}},
    {u" ", kSmall, {15, 280, 0, 0}},
    {u" ", kSmall, {15, 300, 0, 0}},
    {u" ", kSmall, {15, 320, 0, 0}},
    {u" ", kSmall, {15, 340, 0, 0}},
    {u" ", kSmall, {15, 360, 0, 0}},
    {u" ", kSmall, {15, 380, 0, 0}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
    {u"NEXT", kFocusable, {201, 420, 103, 30}},
    {u"EXIT", kFocusable, {490, 420, 103, 30}},
};

// Screen 45.
constexpr ItemSpec kHelpPage7Items[] = {
    {u"An online championship shows the", kSmall, {15, 100, 0, 0}},
    {u"date up to which its scores can be", kSmall, {15, 120, 0, 0}},
    {u"uploaded. After that date it is", kSmall, {15, 140, 0, 0}},
    {u"offline, but you can still play it.", kSmall, {15, 160, 0, 0}},
    {u" ", kSmall, {15, 180, 0, 0}},
    {u"Update Online Score: uploads the", kSmall, {15, 200, 0, 0}},
    {u"results of finished online", kSmall, {15, 220, 0, 0}},
    {u"championships that were not", kSmall, {15, 240, 0, 0}},
    {u"uploaded at once.", kSmall, {15, 260, 0, 0}},
    {u" ", kSmall, {15, 280, 0, 0}},
    {u" ", kSmall, {15, 300, 0, 0}},
    {u" ", kSmall, {15, 320, 0, 0}},
    {u" ", kSmall, {15, 340, 0, 0}},
    {u" ", kSmall, {15, 360, 0, 0}},
    {u" ", kSmall, {15, 380, 0, 0}},
    {u"BACK", kFocusable, {51, 420, 97, 30}},
    {u"NEXT", kFocusable, {201, 420, 103, 30}},
    {u"EXIT", kFocusable, {490, 420, 103, 30}},
};

// Screen 47.
constexpr ItemSpec kHelpAboutItems[] = {
    {u"Questions or suggestions? Write to", kSmall, {15, 120, 0, 0}},
    {kContactDetails.email, kSmall, {15, 140, 0, 0}},
    {kContactDetails.forum, kSmall, {15, 160, 0, 0}},
    {u" ", kSmall, {15, 180, 0, 0}},
    {u" ", kSmall, {15, 200, 0, 0}},
    {u" ", kSmall, {15, 220, 0, 0}},
    {u" ", kSmall, {15, 240, 0, 0}},
    {u" ", kSmall, {15, 260, 0, 0}},
    {u" ", kSmall, {15, 280, 0, 0}},
    {u"Version 1.2", kSmall, {15, 300, 0, 0}},
    {u" ", kSmall, {15, 320, 0, 0}},
    {u" ", kSmall, {15, 340, 0, 0}},
    {u" ", kSmall, {15, 360, 0, 0}},
    {u" ", kSmall, {15, 380, 0, 0}},
    {u" ", kSmall, {15, 400, 0, 0}},
    {u"   ", kSmall, {51, 420, 97, 30}},
    {u"BACK", kFocusable, {201, 420, 103, 30}},
    {u"EXIT", kFocusable, {490, 420, 103, 30}},
};

// The lambda is called on the spot and its result initialises a constexpr array, so the table is
// built at compile time and no start-up code has to run before the first lookup. Screen ids serve
// directly as indices and counting starts at 0, hence the + 1: id 51 needs at least 52 slots. A
// write past the end is not a constant expression and stops the build, so a screen with a higher
// id needs a larger kLastScreenId first.
constexpr std::array<ScreenSpec, kLastScreenId + 1> kScreens = [] {
  // The empty braces value-initialise the whole array, so slots without an assignment below, 0 and
  // 46 among them, hold a default spec rather than garbage. Each assignment names its slot, so
  // their order is free, but a second one for the same slot would silently replace the first.
  std::array<ScreenSpec, kLastScreenId + 1> screens{};
  // The second value counts the items from 0, so 0 is FRIENDLY here. Wherever it is not negative
  // it lands on an item marked kFocusable; keep that true when a list is edited, since the
  // compiler does not check it.
  screens[1] = {kMainMenuItems, 0, 0x0};
  // Two selectors share this screen: the arrows are items 5 and 9 on the Player side, 11 and 15 on
  // the CPU side. The focus position 17 is NEXT, the last of 18 items, so activating without
  // moving goes forward.
  screens[2] = {kFriendlySetupItems, 17, 0x0};
  // Screens 3, 7 and 9 have the same shape: ten items, arrows at 3 and 7, BACK at 8 and NEXT at 9.
  // A change to the item order of one breaks that match with the other two.
  screens[3] = {kSelectChampionshipItems, 9, 0x0};
  // BACK is item 6, not 5, because an item with empty text and no focus sits between ONLINE and
  // BACK and still counts.
  screens[4] = {kOptionsItems, 6, 0x0};
  // The help pages do not have consecutive ids: they run 5, 38, 39, 42, 43, 44, 45 and end at 47,
  // so the next page cannot be found by adding 1. This first page has nothing to go back to, yet
  // item 15 is still there as blank text without focus. It fills the place BACK has on the later
  // pages, which keeps NEXT at 16 and EXIT at 17.
  screens[5] = {kHelpPage1Items, 16, 0x0};
  // Item 1 has no text but a 615 by 271 area that can take the focus. The focus position is BACK
  // at 2 all the same, so the area is reached only by moving to it or tapping it.
  screens[6] = {kStatsItems, 2, 0x10};
  screens[7] = {kSelectTableItems, 9, 0x0};
  // The bit 0x1 is not unique to this screen: 24, 25 and 26 carry it too. Code that changes what
  // the bit leads to therefore affects all four.
  screens[8] = {kContinueOrNewItems, 0, 0x1};
  screens[9] = {kSelectTeamItems, 9, 0x0};
  // There is one item fewer before the selector than on screens 3, 7 and 9, so the arrows are
  // items 2 and 6 here instead of 3 and 7. Item 7 is a separate empty text below the selector, and
  // the last item is PLAY at 9 rather than NEXT.
  screens[10] = {kGroupTableItems, 9, 0x2};
  // Items 2 to 15 and 18 to 31 form fourteen pairs, a plain item at an even number followed by a
  // kSmall one at the odd number after it. The right half repeats the left one 16 numbers later at
  // the same heights: item 8 at y 257 matches item 24 at y 257. On the left the small item stands
  // to the right of its partner, on the right it stands to the left. Items 16 and 17 fall between
  // the halves and belong to no pair, and PLAY is 33.
  screens[11] = {kKnockoutTreeItems, 33, 0x0};
  // Labels and fields alternate at the top, so the two entry fields are the odd items 1 and 3, and
  // SEND is 7.
  screens[12] = {kAccountItems, 1, 0x4};  // the NAME field; the label before it takes no focus
  // After DEFINE BUTTONS at 0 come four rows of seven items each: label, empty text, left arrow,
  // box, value text, empty text, right arrow. Counting rows from 0, the left arrow of row r is 3 +
  // 7r and the right one 7 + 7r, so the first sensitivity row, r = 2, has its arrows at 17 and 21.
  // BACK follows the last row at 29. An item added to one row breaks this step for the rows below.
  screens[13] = {kControlsItems, 0, 0x0};
  // Screens 14 to 19 ask for one button each, in the order up, down, left, right, shoot, pause,
  // and have the same two items: a flashing prompt at 0 and BACK at 1. The position -1 means that
  // no item has the focus, although BACK could take it. Code that uses this value as an index has
  // to test for a negative number first.
  screens[14] = {kCaptureUpItems, -1, 0x8};
  screens[15] = {kCaptureDownItems, -1, 0x8};
  screens[16] = {kCaptureLeftItems, -1, 0x8};
  screens[17] = {kCaptureRightItems, -1, 0x8};
  screens[18] = {kCaptureShootItems, -1, 0x8};
  screens[19] = {kCapturePauseItems, -1, 0x8};
  // The rows have the seven items of screen 13, but no item comes before the first row, so its
  // arrows are 2 and 6 and those of the second row 9 and 13. BACK is 14, straight after the two
  // rows. Screen 21 is numbered in the same way.
  screens[20] = {kGameplayItems, 14, 0x0};
  screens[21] = {kSoundItems, 14, 0x0};
  screens[22] = {kNotAllDataItems, 2, 0x20};
  // Only item 4 can take the focus; the four texts above it are not focusable, so CONTINUE is the
  // sole way on that this list offers.
  screens[23] = {kTrophyWonItems, 4, 0x40};
  // The three boxes 24 to 26 differ only in their first line and its place. Two lines of text put
  // OK at 2, where the one-line box 51 has it at 1.
  screens[24] = {kNoChampionshipsItems, 2, 0x1};
  screens[25] = {kNoTeamsItems, 2, 0x1};
  screens[26] = {kNoTablesItems, 2, 0x1};
  screens[27] = {kOnlineItems, 0, 0x0};
  // The three remote lists share one shape. Item 1 is the list area and has no text of its own,
  // since OnlineScreens::DrawView draws the rows. The focus position is BACK at 2, and
  // OnlineScreens::ListKey gets the up and down keys before the menu navigates, which is how the
  // focus can move onto the list. Each of the three has its own bit, unlike the boxes 31 to 33.
  screens[28] = {kTeamDownloadsItems, 2, 0x80};
  screens[29] = {kTableDownloadsItems, 2, 0x100};
  screens[30] = {kChampionshipDownloadsItems, 2, 0x200};
  // Connecting, failed and succeeded share the bit 0x400. The focus position still differs: CANCEL
  // is 2 here because a second line of blanks counts as item 1, while the two result boxes have a
  // single line and OK at 1.
  screens[31] = {kConnectingItems, 2, 0x400};
  screens[32] = {kFailedItems, 1, 0x400};
  screens[33] = {kSucceededItems, 1, 0x400};
  // Both ways of getting the files come first, but the focus position is CANCEL at 2, so
  // activating without moving starts neither of them.
  screens[34] = {kGetOrSendItems, 2, 0x800};
  // The item texts are constants, so running progress cannot be written into this list. The text
  // OnlineScreens::DrawView prepares has to be kept outside it, and prepared before the items are
  // drawn so that a frame does not show the count of the one before.
  screens[35] = {kReceivingItems, 2, 0x1000};
  screens[36] = {kFilesDownloadedItems, 1, 0x2000};
  // The focus position is BACK at 4, not SKIP at 5, so leaving the account page unfilled takes a
  // deliberate move.
  screens[37] = {kSkipAccountWarningItems, 4, 0x4000};
  // Pages 38, 39 and 42 to 45 all have fifteen text lines at 0 to 14, padded with single blanks
  // where the text is shorter, then BACK at 15, NEXT at 16 and EXIT at 17. A line added to a page
  // must replace a blank one, or the position 16 no longer means NEXT.
  screens[38] = {kHelpPage2Items, 16, 0x0};
  screens[39] = {kHelpPage3Items, 16, 0x0};
  // The focus position is NOW at 3, so activating without moving accepts the upload. This is the
  // reverse of 34 and 37, which rest on the item that goes no further.
  screens[40] = {kUploadScorePromptItems, 3, 0x8000};
  screens[41] = {kActivateEmailFirstItems, 2, 0x10000};
  screens[42] = {kHelpPage4Items, 16, 0x0};
  screens[43] = {kHelpPage5Items, 16, 0x0};
  screens[44] = {kHelpPage6Items, 16, 0x0};
  screens[45] = {kHelpPage7Items, 16, 0x0};
  // On this last page item 16 is BACK, not NEXT, and 15 is blank, so code that treats 16 as NEXT
  // for all help pages would be wrong here. The focus position is EXIT at 17. Items 1 and 2 take
  // their text from kContactDetails, so those two lines are changed there and not in the list.
  screens[47] = {kHelpAboutItems, 17, 0x0};
  // The text is a single line, so CANCEL is item 1, whereas the similar connecting box 31 has it
  // at 2. A cancel handler cannot use one item number for both.
  screens[48] = {kRefreshingItems, 1, 0x20000};
  screens[49] = {kNoNewDataItems, 1, 0x40000};
  screens[50] = {kTrophyRoomItems, 4, 0x0};
  // The buttons are numbered from left to right: PREVIOUS 3, EXIT 4 and NEXT 5. The focus position
  // is the middle one, one step from either neighbour in number. Items 1 and 2 have no visible
  // text here but count all the same.
  screens[51] = {kNoTrophiesItems, 1, 0x80000};
  // The array is returned by value, and the constexpr variable outside is what lasts. The item
  // lists are constants at namespace scope, so they live as long as the program too.
  return screens;
}();

// The answer for numbers that are no screen. It is a named object at namespace scope because
// ScreenSpecOf returns a reference, and a default spec made inside the function would be gone once
// the call returned.
const ScreenSpec kNoScreen{};

}  // namespace

// Gives the layout for a screen number, and a default spec instead of an error when the number is
// not one. The result refers to a shared constant: the caller owns nothing, may keep the reference
// for as long as the program runs, and never has to test for null. Comparing addresses is no way
// to tell screens from non-screens outside this file, as kNoScreen has internal linkage; use
// IsScreen for that.
const ScreenSpec& ScreenSpecOf(int32_t id) {
  // This test has to come before the lookup, because operator[] of std::array does not promise a
  // range check of its own.
  if (!IsScreen(id)) return kNoScreen;
  // The cast only changes the type to that of an index and makes nothing valid: -1 would turn into
  // the largest std::size_t, far outside the table. The range thus rests wholly on IsScreen, which
  // must not accept a number below 0 or above kLastScreenId.
  return kScreens[static_cast<std::size_t>(id)];
}
