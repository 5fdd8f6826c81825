// The scene's pictures: the fixed images and their cache entries, the team
// sprites cut from their sheets under their names, the shared masks, the
// release, the table surface and the side sets.
#include <gtest/gtest.h>

#include <string>

#include "tests/match/SceneFixture.h"

namespace scene_test {
namespace {

using MatchSceneImagesTest = SceneFixture;

// Every pixel of the sprite is the sheet's pixel at (left + x, top + y), or
// at (left + 96 - x, top + y) for a mirrored cut; a mask cut from a colour
// sheet holds the grey of each pixel's level.
void ExpectCut(const KitSurface* sprite, const KitSurface& sheet, int32_t left, int32_t top,
               bool mirrored, int32_t width = 97, int32_t height = 31) {
  ASSERT_NE(sprite, nullptr);
  ASSERT_EQ(sprite->GetWidth(), width);
  ASSERT_EQ(sprite->GetHeight(), height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const int32_t from = mirrored ? left + width - 1 - x : left + x;
      uint16_t expected = sheet.PixelAt(from, top + y);
      if (sprite->IsAlphaMask()) expected = Rgb565FromGrey(GreyFromRgb565(expected));
      if (sprite->PixelAt(x, y) != expected) {
        FAIL() << "pixel " << x << "," << y << " of the cut at " << left << "," << top;
      }
    }
  }
}

std::u16string Name(const char* format, int32_t pose) {
  std::u16string name;
  for (const char* c = format; *c != 0; ++c) name += static_cast<char16_t>(*c);
  for (const char c : std::to_string(pose)) name += static_cast<char16_t>(c);
  return name;
}

KitRect Cell(int32_t column, int32_t pose) {
  return {98 * column, 32 * pose, 98 * column + 97, 32 * pose + 31};
}

TEST_F(MatchSceneImagesTest, FixedImagesTake55EntriesOnceAndAreTheCachedOnes) {
  LoadFixedImages();
  EXPECT_EQ(pack_.Count(), 55);
  LoadFixedImages();
  EXPECT_EQ(pack_.Count(), 55);
  for (int32_t font = 1; font <= 3; ++font) {
    ASSERT_NE(scene_.Font(font), nullptr);
    EXPECT_TRUE(scene_.Font(font)->IsBuilt()) << font;
  }
  EXPECT_EQ(scene_.Font(0), nullptr);
  EXPECT_EQ(scene_.Font(4), nullptr);

  // The shadows: one colour surface for all 34, masks from two columns of
  // 111 x 51 cells.
  KitSurface masks(&device_);
  ASSERT_EQ(masks.CreateFromArchive(0, pack_.GetArchive(), u"/Data/players_shadow.png"), kKitOk);
  const KitSurface* colour = Cached(u"/Data/players_shadow_bl.png");
  for (int32_t pose = 0; pose < 17; ++pose) {
    SCOPED_TRACE(pose);
    EXPECT_EQ(scene_.LeftShadows()[pose][0], colour);
    EXPECT_EQ(scene_.RightShadows()[pose][0], colour);
    ExpectCut(scene_.LeftShadows()[pose][1], masks, 0, 51 * pose, false, 111, 51);
    ExpectCut(scene_.RightShadows()[pose][1], masks, 111, 51 * pose, false, 111, 51);
  }
}

TEST_F(MatchSceneImagesTest, GoalsAreMirroredOnTheLeft) {
  LoadFixedImages();
  KitSurface stored(&device_);
  ASSERT_EQ(stored.CreateFromArchive(0, pack_.GetArchive(), u"/Data/branka.png"), kKitOk);
  const KitSurface* left = Cached(u"/Data/branka.png", 0, 1);
  ExpectCut(left, stored, 0, 0, true, 24, 152);
  ExpectCut(Cached(u"/Data/branka.png"), stored, 0, 0, false, 24, 152);
}

TEST_F(MatchSceneImagesTest, TeamSpritesAreCutFromTheirColumnsWithMirroredRightMasks) {
  LoadFixedImages();
  KitSurface shared(&device_);
  ASSERT_EQ(shared.CreateFromArchive(0, pack_.GetArchive(), u"/Data/PL_ALPHA.png"), kKitOk);
  // The first team has its own alpha sheet, the second takes the shared one.
  EXPECT_EQ(scene_.LoadLeftPlayerSprites(&sheet_, &alphaSheet_), 0);
  EXPECT_EQ(scene_.LoadRightPlayerSprites(&sheet_, nullptr), 0);
  EXPECT_EQ(pack_.Count(), 55 + 68 + 34 + 34);

  struct Set {
    const FigureSpriteSet& set;
    int32_t column;
    const char* colourName;
    const char* maskName;  // null: the shared masks
    bool right;
  };
  const Set sets[] = {
      {scene_.FirstTeamLeftSet(), 0, "LEFT PLAYER LEFT ", "LEFT PLAYER ALFA LEFT ", false},
      {scene_.FirstTeamRightSet(), 1, "LEFT PLAYER RIGHT ", "LEFT PLAYER ALFA RIGHT ", true},
      {scene_.SecondTeamLeftSet(), 2, "RIGHT PLAYER LEFT ", nullptr, false},
      {scene_.SecondTeamRightSet(), 3, "RIGHT PLAYER RIGHT ", nullptr, true},
  };
  for (const Set& s : sets) {
    for (int32_t pose = 0; pose < 17; ++pose) {
      SCOPED_TRACE(std::string(s.colourName) + std::to_string(pose));
      const ScenePair& pair = s.set.poses[pose];
      ExpectCut(pair[0], sheet_, 98 * s.column, 32 * pose, false);
      ExpectCut(pair[1], s.maskName != nullptr ? alphaSheet_ : shared, 0, 32 * pose, s.right);
      const KitRect colourRect = Cell(s.column, pose);
      const KitRect maskRect = Cell(0, pose);
      EXPECT_EQ(Cached(Name(s.colourName, pose), 0, 0, &colourRect), pair[0]);
      EXPECT_EQ(pair[1]->IsAlphaMask(), true);
      if (s.maskName != nullptr) {
        EXPECT_EQ(Cached(Name(s.maskName, pose), 1, s.right ? 1 : 0, &maskRect), pair[1]);
      } else {
        EXPECT_EQ(Cached(u"/Data/PL_ALPHA.png", 1, s.right ? 1 : 0, &maskRect), pair[1]);
      }
    }
  }
}

TEST_F(MatchSceneImagesTest, ReleaseLeavesTheSharedMasksAndNoneOfTheTeamNames) {
  LoadFixedImages();
  const int32_t fixed = pack_.Count();
  // Both teams without an alpha sheet share the same 34 masks.
  scene_.LoadLeftPlayerSprites(&sheet_, nullptr);
  scene_.LoadRightPlayerSprites(&sheet_, nullptr);
  EXPECT_EQ(pack_.Count(), fixed + 68 + 34);
  EXPECT_EQ(scene_.FirstTeamLeftSet().poses[3][1], scene_.SecondTeamLeftSet().poses[3][1]);
  EXPECT_EQ(scene_.FirstTeamRightSet().poses[3][1], scene_.SecondTeamRightSet().poses[3][1]);
  const ScenePair sharedMasks{scene_.FirstTeamLeftSet().poses[16][1],
                              scene_.FirstTeamRightSet().poses[16][1]};
  scene_.ResetTeamSprites();

  EXPECT_EQ(scene_.ReleaseTeamSprites(), 0);
  EXPECT_EQ(pack_.Count(), fixed + 34);
  const KitRect last = Cell(0, 16);
  EXPECT_EQ(Cached(u"/Data/PL_ALPHA.png", 1, 0, &last), sharedMasks[0]);
  EXPECT_EQ(Cached(u"/Data/PL_ALPHA.png", 1, 1, &last), sharedMasks[1]);
  // The pointers into the released sprites are gone from every set.
  for (const FigureSpriteSet* set :
       {&scene_.LeftSideSprites(), &scene_.RightSideSprites(), &scene_.FirstTeamLeftSet(),
        &scene_.FirstTeamRightSet(), &scene_.SecondTeamLeftSet(), &scene_.SecondTeamRightSet()}) {
    for (const ScenePair& pair : set->poses) {
      EXPECT_EQ(pair[0], nullptr);
      EXPECT_EQ(pair[1], nullptr);
    }
  }

  // With its own alpha sheet a team adds 68 entries, and the release takes
  // every one of the 136 names in every form away again.
  scene_.LoadLeftPlayerSprites(&sheet_, &alphaSheet_);
  scene_.LoadRightPlayerSprites(&sheet_, &alphaSheet_);
  EXPECT_EQ(pack_.Count(), fixed + 34 + 136);
  scene_.ReleaseTeamSprites();
  EXPECT_EQ(pack_.Count(), fixed + 34);
  for (const char* team : {"LEFT PLAYER ", "RIGHT PLAYER "}) {
    for (const char* middle : {"LEFT ", "RIGHT ", "ALFA LEFT ", "ALFA RIGHT "}) {
      for (int32_t pose = 0; pose < 17; ++pose) {
        const std::u16string name = Name((std::string(team) + middle).c_str(), pose);
        for (int32_t column = 0; column < 4; ++column) {
          const KitRect rect = Cell(column, pose);
          for (const auto& [mask, mirrored] : {std::pair{0, 0}, {1, 0}, {1, 1}}) {
            EXPECT_EQ(Cached(name, mask, mirrored, &rect), nullptr);
          }
        }
      }
    }
  }
  // The next match cuts fresh sprites, even for the same teams.
  scene_.LoadLeftPlayerSprites(&sheet_, nullptr);
  EXPECT_EQ(pack_.Count(), fixed + 34 + 34);
}

TEST_F(MatchSceneImagesTest, SideSetsFollowTheTeamsThroughTheHalves) {
  scene_.LoadLeftPlayerSprites(&sheet_, &alphaSheet_);
  scene_.LoadRightPlayerSprites(&sheet_, nullptr);
  scene_.SetLeftPose(3);
  scene_.ResetTeamSprites();
  for (int32_t pose = 0; pose < 17; ++pose) {
    EXPECT_EQ(scene_.LeftSideSprites().poses[pose], scene_.FirstTeamLeftSet().poses[pose]);
    EXPECT_EQ(scene_.RightSideSprites().poses[pose], scene_.SecondTeamRightSet().poses[pose]);
  }
  scene_.SwapTeamSprites();
  for (int32_t pose = 0; pose < 17; ++pose) {
    EXPECT_EQ(scene_.LeftSideSprites().poses[pose], scene_.SecondTeamLeftSet().poses[pose]);
    EXPECT_EQ(scene_.RightSideSprites().poses[pose], scene_.FirstTeamRightSet().poses[pose]);
  }
  EXPECT_EQ(scene_.GetLeftPose(), 3);
}

TEST_F(MatchSceneImagesTest, TableSurfaceTilesThePlayfieldAndIsRebuiltEachMatch) {
  KitSurface playfield(&device_);
  FillPattern(playfield, 128, 100, kPlayfield);
  EXPECT_EQ(scene_.BuildTableSurface(&playfield), 0);
  const KitSurface* table = scene_.TableSurface();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetWidth(), 614);
  ASSERT_EQ(table->GetHeight(), 384);
  for (const auto& [x, y] : {std::pair{0, 0}, {127, 99}, {128, 100}, {613, 383}, {300, 250}}) {
    EXPECT_EQ(table->Row(y)[x], playfield.Row(y % 100)[x % 128]) << x << "," << y;
  }
  // The next table replaces every pixel; the surface object stays.
  FillSolid(playfield, 700, 400, 0x1234);
  scene_.BuildTableSurface(&playfield);
  EXPECT_EQ(scene_.TableSurface(), table);
  EXPECT_EQ(table->Row(383)[613], 0x1234);
}

TEST_F(MatchSceneImagesTest, MissingPicturesLoadAsPicturesThatDrawNothing) {
  // An empty pack: every fixed image is cached without pixels.
  PackFolder empty;
  GraphicsPack pack;
  pack.Init(&device_);
  ASSERT_EQ(pack.OpenArchive(empty.Write()), kKitOk);
  MatchScene scene(&device_, &pack);
  EXPECT_EQ(scene.LoadBallImage(), 0);
  EXPECT_EQ(scene.LoadGoalImages(), 0);
  EXPECT_NE(scene.LoadMatchFonts(), 0);
  KitSurface screen(&device_);
  FillSolid(screen, 640, 480, 0x0001);
  scene.DrawBall(&screen, 14, 90, 100, 100);
  scene.DrawGoals(&screen, 0, 0);
  EXPECT_NE(scene.DrawText(u"1*:*0*", &screen, 10, 10, 2), 0);
  for (const uint16_t pixel : screen.Pixels()) ASSERT_EQ(pixel, 0x0001);
  EXPECT_EQ(scene.DrawTable(&screen, 14, 90), 1);
}

TEST_F(MatchSceneImagesTest, AReloadThatFailsKeepsNoPictureOfTheEmptiedCache) {
  // The colour of a pair fails, so its mask is not asked for: the mask must
  // not stay the one the emptied cache deleted.
  LoadFixedImages();
  PackFolder empty;
  pack_.Clear();
  ASSERT_EQ(pack_.OpenArchive(empty.Write()), kKitOk);
  LoadFixedImages(false);
  KitSurface screen(&device_);
  FillSolid(screen, 640, 480, 0x0001);
  scene_.DrawBall(&screen, 14, 90, 100, 100);
  scene_.DrawRodBars(&screen, 14, 90);
  scene_.DrawGoals(&screen, 0, 0);
  EXPECT_EQ(scene_.DrawLineShadows(&screen, 14, 90), 1);
  for (const uint16_t pixel : screen.Pixels()) ASSERT_EQ(pixel, 0x0001);
}

}  // namespace
}  // namespace scene_test
