#pragma once
// Every picture of the match screen and its drawing: table, rod bars and
// handles, line shadows, scoreboard and stadium borders, goals, ball, figure
// shadows, both teams' figure sprites, the scoreboard fonts. It also holds the
// pose state of both table sides. Apart from the table surface and the fonts,
// which the scene owns, every surface belongs to the GraphicsPack.
//
// Positions handed to the drawing are relative to the origin passed in (the
// table origin for the frame's pieces); figure and rod positions are
// 0..kRodSetMax inside the table.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kit/KitDevice.h"
#include "kit/KitFont.h"
#include "kit/KitSurface.h"
#include "match/MatchRules.h"
#include "match/SidePoseState.h"

class GraphicsPack;

// [0] colour, [1] alpha mask.
using ScenePair = std::array<KitSurface*, 2>;

// One pair of 97 x 31 pixels for each pose 0..16 (8 upright).
struct FigureSpriteSet {
  std::array<ScenePair, kPoseCount> poses{};
};

class MatchScene {
 public:
  static constexpr int32_t kFontCount = 3;

  MatchScene(KitDevice* device, GraphicsPack* pack);
  ~MatchScene();
  MatchScene(const MatchScene&) = delete;
  MatchScene& operator=(const MatchScene&) = delete;

  // The fixed images, after every emptying of the cache; each returns 0 (the
  // cache keeps a picture that fails to load as one that draws nothing).
  int32_t LoadGoalImages();
  int32_t LoadFigureShadows();
  int32_t LoadRodHandleImages();
  int32_t LoadBallImage();
  int32_t LoadLineShadowImage();
  int32_t LoadScoreboardImage();
  int32_t LoadStadiumImages();
  // 0, or the first failure of a font sheet's load or build.
  int32_t LoadMatchFonts();

  // The per-match images.
  // Fills the 614 x 384 table surface with the playfield, tiled from (0, 0).
  int32_t BuildTableSurface(const KitSurface* playfield);
  int32_t SetRodBarImages(KitSurface* colour, KitSurface* mask);
  // Cuts and registers the first team's two sets from its figure sheet; the
  // masks come from the alpha sheet, or the shared "/Data/PL_ALPHA.png"
  // when the team has none.
  int32_t LoadLeftPlayerSprites(const KitSurface* figureSheet, const KitSurface* alphaSheet);
  // The same for the second team.
  int32_t LoadRightPlayerSprites(const KitSurface* figureSheet, const KitSurface* alphaSheet);
  // Removes the 136 team sprite names from the cache and forgets every team
  // and side set pointer; the shared masks and the fixed images stay.
  int32_t ReleaseTeamSprites();
  // Left side draws the first team's left set, right side the second team's
  // right set.
  void ResetTeamSprites();
  // Half time: left side draws the second team's left set, right side the
  // first team's right set. The pose state is not touched.
  void SwapTeamSprites();

  // The background of a match, drawn once into the background surface.
  // 1 when the destination or a picture is missing, else the blit's result.
  int32_t DrawTable(KitSurface* destination, int32_t x, int32_t y);
  int32_t DrawLineShadows(KitSurface* destination, int32_t x, int32_t y);
  // 0, or the code of the last of its four blits that failed.
  int32_t DrawStadium(KitSurface* destination, int32_t x, int32_t y);

  // A frame's pieces, in this order: ball, rod bars, right team, left team,
  // goals. Each returns 0 and draws nothing that is missing.
  // ballX, ballY: the ball image's top-left corner in whole table pixels.
  int32_t DrawBall(KitSurface* destination, int32_t x, int32_t y, int32_t ballX, int32_t ballY);
  int32_t DrawRodBars(KitSurface* destination, int32_t x, int32_t y);
  int32_t DrawRodBar(KitSurface* destination, int32_t barX, int32_t y);
  // Steps the right side's animation, then draws its five figures from the
  // rod-set position. A null destination steps without drawing.
  int32_t DrawRightTeam(KitSurface* destination, int32_t x, int32_t y, int32_t rodSet);
  // Steps the left side's animation, then draws the goalie and both pairs
  // from their upper figures (lower = upper + 172 and + 126, kept in 0..340).
  int32_t DrawLeftTeam(KitSurface* destination, int32_t x, int32_t y, int32_t goalie,
                       int32_t upper2, int32_t upper3);
  // One figure with its shadow, the shadow cut at the screen's bottom.
  int32_t DrawLeftFigure(KitSurface* destination, int32_t x, int32_t y, int32_t pose);
  int32_t DrawRightFigure(KitSurface* destination, int32_t x, int32_t y, int32_t pose);
  int32_t DrawGoals(KitSurface* destination, int32_t x, int32_t y);
  // Left-aligned at (x, y) in font 1, 2 or 3; another number draws nothing
  // and returns 1.
  int32_t DrawText(std::u16string_view text, KitSurface* destination, int32_t x, int32_t y,
                   int32_t font);

  // One frame of each side's kick or shot. The team drawing calls them, right
  // before left; an undrawn frame calls them in the same order.
  void StepRightAnimation() { rightPose_.Step(); }
  void StepLeftAnimation() { leftPose_.Step(); }

  // Poses of the left table side.
  void SetLeftPose(int32_t pose) { leftPose_.SetPose(pose); }
  int32_t GetLeftPose() const { return leftPose_.sidePose; }
  int32_t GetLeftRodPose(int32_t rod) const { return leftPose_.RodPose(rod); }
  void StartLeftKick() { leftPose_.StartKick(); }
  void CancelLeftMoves() { leftPose_.CancelMoves(); }
  void StartLeftShot() { leftPose_.StartShot(); }
  void RotateLeftBack(int32_t n) { leftPose_.RotateBack(n); }
  void RotateLeftForward(int32_t n) { leftPose_.RotateForward(n); }

  // Poses of the right table side.
  void SetRightPose(int32_t pose) { rightPose_.SetPose(pose); }
  int32_t GetRightPose() const { return rightPose_.sidePose; }
  int32_t GetRightRodPose(int32_t rod) const { return rightPose_.RodPose(rod); }
  void StartRightKick() { rightPose_.StartKick(); }
  void CancelRightMoves() { rightPose_.CancelMoves(); }
  void StartRightShot() { rightPose_.StartShot(); }
  void RotateRightBack(int32_t n) { rightPose_.RotateBack(n); }
  void RotateRightForward(int32_t n) { rightPose_.RotateForward(n); }

  const SidePoseState& LeftPoseState() const { return leftPose_; }
  const SidePoseState& RightPoseState() const { return rightPose_; }

  // The pictures, for the drawing's callers and the tests.
  const FigureSpriteSet& LeftSideSprites() const { return leftSide_; }
  const FigureSpriteSet& RightSideSprites() const { return rightSide_; }
  const FigureSpriteSet& FirstTeamLeftSet() const { return firstLeft_; }
  const FigureSpriteSet& FirstTeamRightSet() const { return firstRight_; }
  const FigureSpriteSet& SecondTeamLeftSet() const { return secondLeft_; }
  const FigureSpriteSet& SecondTeamRightSet() const { return secondRight_; }
  const std::array<ScenePair, kPoseCount>& LeftShadows() const {
    return leftShadows_;
  }
  const std::array<ScenePair, kPoseCount>& RightShadows() const {
    return rightShadows_;
  }
  const KitSurface* TableSurface() const { return table_.get(); }
  // Font 1..3, or null.
  const KitFont* Font(int32_t number) const;

 private:
  // Cuts one team's two sets from sheet columns leftColumn and leftColumn + 1.
  void CutTeamSprites(std::u16string_view team, const KitSurface* figureSheet,
                      const KitSurface* alphaSheet, int32_t leftColumn, FigureSpriteSet& leftSet,
                      FigureSpriteSet& rightSet);
  // A side's five figures: rod x of goalie, rod 2 and rod 3, and the
  // figures' y (goalie, rod 2 pair, rod 3 pair), both in screen pixels.
  void DrawSide(KitSurface* destination, bool left, const std::array<int32_t, 3>& rodX,
                const std::array<int32_t, 5>& figureY);
  void DrawFigure(KitSurface* destination, int32_t x, int32_t y, const ScenePair& figure,
                  const ScenePair& shadow);

  KitDevice* device_;
  GraphicsPack* pack_;
  ScenePair rodBar_{};
  ScenePair handleTop_{};
  ScenePair handleBottom_{};
  std::unique_ptr<KitSurface> table_;
  ScenePair lineShadow_{};
  KitSurface* scoreboard_ = nullptr;
  KitSurface* stadiumLeft_ = nullptr;
  KitSurface* stadiumRight_ = nullptr;
  KitSurface* stadiumBottom_ = nullptr;
  std::array<std::unique_ptr<KitFont>, kFontCount> fonts_;
  ScenePair leftGoal_{};
  ScenePair leftGoalShadow_{};
  ScenePair rightGoal_{};
  ScenePair rightGoalShadow_{};
  FigureSpriteSet leftSide_;
  FigureSpriteSet firstLeft_;
  FigureSpriteSet firstRight_;
  std::array<ScenePair, kPoseCount> leftShadows_{};
  FigureSpriteSet rightSide_;
  FigureSpriteSet secondLeft_;
  FigureSpriteSet secondRight_;
  std::array<ScenePair, kPoseCount> rightShadows_{};
  SidePoseState leftPose_;
  SidePoseState rightPose_;
  ScenePair ball_{};
};

// Moves a rod pair that leaves 0..340 back inside, the distance between its
// two figures kept: an upper figure above 0 goes to 0, a lower one below 340
// to 340.
void ShiftRodPair(int32_t& upper, int32_t& lower);
