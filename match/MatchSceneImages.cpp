// The scene's pictures: the fixed images after each emptying of the cache,
// the per-match table surface, rod bar and team sprites, and their release.
#include <string>

#include "gfx/GraphicsPack.h"
#include "match/MatchRules.h"
#include "match/MatchScene.h"

namespace {

// Fills the picture members that the drawing reads, mostly through the GraphicsPack, and builds
// the table surface and fonts that the scene owns. Team sprites take two stages: the figure sheets
// are cut into a left and a right set per team, then ResetTeamSprites or SwapTeamSprites copies
// one set of each team to the table sides. Both teams must be loaded before that copy, because the
// sides hold their own pointers and do not follow a later cut. ReleaseTeamSprites ends the cycle
// by removing the names and clearing the sets.
constexpr std::u16string_view kFontCharacters =
    u"* @!?+-=,.:|0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr uint32_t kFontColorKey = 0xFF00FF;
constexpr std::array<std::u16string_view, MatchScene::kFontCount> kFontSheets{
    u"/Data/font_1.png", u"/Data/font_2.png", u"/Data/font_3.png"};
constexpr std::u16string_view kSharedFigureMasks = u"/Data/PL_ALPHA.png";


// These prefixes keep the two teams' cache names apart; cutting and release must both use them, or
// the release would miss sprites.
constexpr std::array<std::u16string_view, 2> kTeams{u"LEFT PLAYER", u"RIGHT PLAYER"};

// "<team> <middle><pose>", as the pose names are registered in the cache.
std::u16string SpriteName(std::u16string_view team, std::u16string_view middle, int32_t pose) {
  // The middle part brings its own trailing space, so "LEFT PLAYER", "ALFA RIGHT " and 8 give
  // "LEFT PLAYER ALFA RIGHT 8".
  std::u16string name(team);
  name += u' ';
  name += middle;
  for (const char c : std::to_string(pose)) name += static_cast<char16_t>(c);
  return name;
}

KitRect SpriteRect(int32_t column, int32_t pose) {
  // Cells are one pixel wider and higher than the sprite, and that last column and row are left
  // out. Column 3, pose 8 gives left 294, top 256, right 391, bottom 287.
  const int32_t left = kFigureCellWidth * column;
  const int32_t top = kFigureCellHeight * pose;
  return {left, top, left + kFigureWidth, top + kFigureHeight};
}

// A load that stops early must not leave a pointer from before the cache
// was emptied.
ScenePair& Cleared(ScenePair& pair) {
  pair = {};
  return pair;
}

}  // namespace

MatchScene::MatchScene(KitDevice* device, GraphicsPack* pack) : device_(device), pack_(pack) {}

MatchScene::~MatchScene() = default;

int32_t MatchScene::LoadGoalImages() {
  // Both goals come from the same two files; the left one is the mirrored picture.
  pack_->LoadImagePairMirrored(Cleared(leftGoal_), u"/Data/branka.png");
  pack_->LoadImagePairMirrored(Cleared(leftGoalShadow_), u"/Data/branka_shadow.png");
  pack_->LoadImagePair(Cleared(rightGoal_), u"/Data/branka.png");
  pack_->LoadImagePair(Cleared(rightGoalShadow_), u"/Data/branka_shadow.png");
  return 0;
}

int32_t MatchScene::LoadFigureShadows() {
  // The colour picture is the same for all poses, and the mask gives each shadow its shape. The
  // mask sheet has one row per pose, with the left side in the first 111 columns and the right
  // side in the next 111; pose 8 covers rows 408 to 458.
  for (int32_t pose = 0; pose < kPoseCount; ++pose) {
    const int32_t top = kShadowHeight * pose;
    pack_->LoadImage(leftShadows_[pose][0], u"/Data/players_shadow_bl.png");
    pack_->LoadImageMaskRect(leftShadows_[pose][1], u"/Data/players_shadow.png",
                             {0, top, kShadowWidth, top + kShadowHeight});
    pack_->LoadImage(rightShadows_[pose][0], u"/Data/players_shadow_bl.png");
    pack_->LoadImageMaskRect(rightShadows_[pose][1], u"/Data/players_shadow.png",
                             {kShadowWidth, top, 2 * kShadowWidth, top + kShadowHeight});
  }
  return 0;
}

int32_t MatchScene::LoadRodHandleImages() {
  pack_->LoadImagePair(Cleared(handleTop_), u"/Data/uchyt_tycky_top.png");
  pack_->LoadImagePair(Cleared(handleBottom_), u"/Data/uchyt_tycky_bottom.png");
  return 0;
}

int32_t MatchScene::LoadBallImage() {
  pack_->LoadImagePair(Cleared(ball_), u"/Data/ball.png");
  return 0;
}

int32_t MatchScene::LoadLineShadowImage() {
  pack_->LoadImagePair(Cleared(lineShadow_), u"/Data/lines_shadow.png");
  return 0;
}

int32_t MatchScene::LoadScoreboardImage() {
  pack_->LoadImage(scoreboard_, u"/Data/scoreboard_top.png");
  return 0;
}

int32_t MatchScene::LoadStadiumImages() {
  pack_->LoadImage(stadiumLeft_, u"/Data/stadion_leftside.png");
  pack_->LoadImage(stadiumRight_, u"/Data/stadion_rightside.png");
  pack_->LoadImage(stadiumBottom_, u"/Data/stadion_bottom.png");
  return 0;
}

int32_t MatchScene::LoadMatchFonts() {
  // The font objects stay across reloads; only their sheets are read again.
  for (std::unique_ptr<KitFont>& font : fonts_) {
    // All three objects are created before any sheet is read, so after a failed load Font still
    // returns an object for 1..3.
    if (!font) font = std::make_unique<KitFont>(device_);
  }
  for (int32_t i = 0; i < kFontCount; ++i) {
    KitFont& font = *fonts_[i];
    // The first failure ends the loop, so the sheets after it are not read or built in this call.
    if (const KitResult result =
            font.CreateFromArchive(surface_option::kNone, pack_->GetArchive(), kFontSheets[i]);
        result != kKitOk) {
      return result;
    }
    // The glyphs are built from the sheet just read, so this must follow the load on every reload.
    if (const KitResult result = font.Build(kFontCharacters, kFontColorKey, 0, nullptr);
        result != kKitOk) {
      return result;
    }
  }
  return 0;
}

const KitFont* MatchScene::Font(int32_t number) const {
  // Font numbers start at 1 while the array starts at 0.
  if (number < 1 || number > kFontCount) return nullptr;
  return fonts_[number - 1].get();
}

int32_t MatchScene::BuildTableSurface(const KitSurface* playfield) {
  // The surface object is made once and kept; a later match creates its 614 x 384 area again and
  // tiles the new playfield over it.
  if (!table_) table_ = std::make_unique<KitSurface>(device_);
  table_->Create(surface_option::kNone, kTableWidth, kTableHeight);
  GraphicsPack::TileSurface(table_.get(), playfield);
  return 0;
}

int32_t MatchScene::SetRodBarImages(KitSurface* colour, KitSurface* mask) {
  // Only the pointers are kept, so both surfaces must outlive their use in DrawRodBar.
  // ReleaseTeamSprites does not clear them.
  rodBar_ = {colour, mask};
  return 0;
}

void MatchScene::CutTeamSprites(std::u16string_view team, const KitSurface* figureSheet,
                                const KitSurface* alphaSheet, int32_t leftColumn,
                                FigureSpriteSet& leftSet, FigureSpriteSet& rightSet) {
  for (int32_t pose = 0; pose < kPoseCount; ++pose) {
    // The colour sprites of both directions are cut from the sheet as they are, from neighbouring
    // columns; only the masks are mirrored.
    pack_->CropSurface(leftSet.poses[pose][0], figureSheet, SpriteName(team, u"LEFT ", pose),
                       SpriteRect(leftColumn, pose));
  }
  for (int32_t pose = 0; pose < kPoseCount; ++pose) {
    pack_->CropSurface(rightSet.poses[pose][0], figureSheet, SpriteName(team, u"RIGHT ", pose),
                       SpriteRect(leftColumn + 1, pose));
  }
  // One column of masks serves both teams; the right side's is mirrored.
  for (int32_t pose = 0; pose < kPoseCount; ++pose) {
    // Masks come from column 0 whichever team is cut, so pose 3 uses the rectangle 0, 96, 97, 127
    // for both directions.
    const KitRect rect = SpriteRect(0, pose);
    if (alphaSheet != nullptr) {
      pack_->CropSurfaceMask(leftSet.poses[pose][1], alphaSheet,
                             SpriteName(team, u"ALFA LEFT ", pose), rect);
      pack_->CropSurfaceMaskMirrored(rightSet.poses[pose][1], alphaSheet,
                                     SpriteName(team, u"ALFA RIGHT ", pose), rect);
    } else {
      // The shared masks are requested by file and rectangle instead of a team sprite name, which
      // is why removing the team names leaves them in the cache.
      pack_->LoadImageMaskRect(leftSet.poses[pose][1], kSharedFigureMasks, rect);
      pack_->LoadImageMaskRectMirrored(rightSet.poses[pose][1], kSharedFigureMasks, rect);
    }
  }
}

int32_t MatchScene::LoadLeftPlayerSprites(const KitSurface* figureSheet,
                                          const KitSurface* alphaSheet) {
  // The first team uses sheet columns 0 and 1.
  CutTeamSprites(kTeams[0], figureSheet, alphaSheet, 0, firstLeft_, firstRight_);
  return 0;
}

int32_t MatchScene::LoadRightPlayerSprites(const KitSurface* figureSheet,
                                           const KitSurface* alphaSheet) {
  // The second team uses columns 2 and 3, so its left set starts at x 196 and its right set at x
  // 294.
  CutTeamSprites(kTeams[1], figureSheet, alphaSheet, 2, secondLeft_, secondRight_);
  return 0;
}

int32_t MatchScene::ReleaseTeamSprites() {
  // Two teams, 17 poses and four kinds give the 136 names. The mask names are removed too, even if
  // the team used the shared masks and never registered them.
  for (const std::u16string_view team : kTeams) {
    for (int32_t pose = 0; pose < kPoseCount; ++pose) {
      for (const std::u16string_view middle :
           {u"LEFT ", u"RIGHT ", u"ALFA LEFT ", u"ALFA RIGHT "}) {
        pack_->RemoveByName(SpriteName(team, middle, pose));
      }
    }
  }
  // Nothing may draw the removed sprites until the next match cuts new ones.
  for (FigureSpriteSet* set :
       {&leftSide_, &rightSide_, &firstLeft_, &firstRight_, &secondLeft_, &secondRight_}) {
    *set = FigureSpriteSet{};
  }
  return 0;
}

void MatchScene::ResetTeamSprites() {
  // This copies pointers, not pixels. It must run after both teams are cut, and again after a
  // release and new cut, or the sides stay empty.
  leftSide_ = firstLeft_;
  rightSide_ = secondRight_;
}

void MatchScene::SwapTeamSprites() {
  // Both directions of each team were cut beforehand, so changing sides needs no image work.
  // Calling this twice does not swap back; ResetTeamSprites does that.
  leftSide_ = secondLeft_;
  rightSide_ = firstRight_;
}
