// Side poses: kicks and shots frame by frame, turning, rod poses, and the
// animation step that drawn and undrawn frames share.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "kit/KitSurface.h"
#include "match/MatchScene.h"

namespace {

// The poses of the frames after a kick starts from each pose: the kick shows
// the start pose first and settles upright on the ninth frame.
constexpr std::array<std::array<int32_t, 9>, 17> kKickFrames{{
    {0, 2, 5, 8, 10, 11, 10, 9, 8},  {1, 3, 6, 8, 10, 11, 10, 9, 8},
    {2, 4, 7, 9, 10, 11, 10, 9, 8},  {3, 5, 8, 9, 10, 9, 8, 8, 8},
    {4, 6, 8, 9, 8, 8, 8, 8, 8},     {5, 6, 7, 8, 8, 8, 8, 8, 8},
    {6, 7, 8, 8, 8, 8, 8, 8, 8},     {7, 8, 8, 8, 8, 8, 8, 8, 8},
    {8, 8, 8, 8, 8, 8, 8, 8, 8},     {9, 8, 8, 8, 8, 8, 8, 8, 8},
    {10, 9, 8, 8, 8, 8, 8, 8, 8},    {11, 10, 9, 8, 8, 8, 8, 8, 8},
    {12, 10, 8, 7, 8, 8, 8, 8, 8},   {13, 11, 8, 7, 6, 7, 8, 8, 8},
    {14, 12, 9, 8, 6, 5, 6, 7, 8},   {15, 13, 10, 8, 6, 5, 6, 7, 8},
    {16, 14, 11, 8, 6, 5, 6, 7, 8},
}};

// Steps a side n frames and returns the pose after each, checking that the
// three rods always follow the side pose.
std::vector<int32_t> Frames(SidePoseState& side, int32_t n) {
  std::vector<int32_t> poses;
  for (int32_t i = 0; i < n; ++i) {
    side.Step();
    EXPECT_EQ(side.RodPose(1), side.sidePose);
    EXPECT_EQ(side.RodPose(2), side.sidePose);
    EXPECT_EQ(side.RodPose(3), side.sidePose);
    poses.push_back(side.sidePose);
  }
  return poses;
}

TEST(PosesTest, KickFromEveryPoseRunsItsRowAndEndsIdleUpright) {
  for (int32_t start = 0; start < 17; ++start) {
    SCOPED_TRACE(start);
    SidePoseState side;
    side.SetPose(start);
    side.StartKick();
    const std::vector<int32_t> expected(kKickFrames[start].begin(), kKickFrames[start].end());
    EXPECT_EQ(Frames(side, 9), expected);
    EXPECT_EQ(side.kickActive, 0);
    EXPECT_EQ(Frames(side, 2), (std::vector<int32_t>{8, 8}));
  }
}

TEST(PosesTest, ShotFromAKickReachingUprightRunsFromEight) {
  SidePoseState side;
  side.SetPose(16);
  side.StartKick();
  EXPECT_EQ(Frames(side, 4), (std::vector<int32_t>{16, 14, 11, 8}));
  side.StartShot();
  EXPECT_EQ(side.kickActive, 0);
  EXPECT_EQ(Frames(side, 5), (std::vector<int32_t>{12, 16, 10, 8, 8}));
  EXPECT_EQ(side.shotActive, 0);
  // A later kick from 16 takes its own row again.
  side.SetPose(3);
  side.StartKick();
  EXPECT_EQ(Frames(side, 3), (std::vector<int32_t>{3, 5, 8}));
}

TEST(PosesTest, KickOrShotDuringAShotIsIgnored) {
  SidePoseState side;
  side.SetPose(2);
  side.StartShot();
  EXPECT_EQ(Frames(side, 2), (std::vector<int32_t>{6, 8}));
  side.StartKick();
  side.StartShot();
  EXPECT_EQ(side.kickActive, 0);
  EXPECT_EQ(Frames(side, 3), (std::vector<int32_t>{16, 11, 8}));
  EXPECT_EQ(side.shotActive, 0);
}

TEST(PosesTest, KickRestartsFromThePoseReachedAndStopsAtUpright) {
  SidePoseState side;
  side.SetPose(16);
  side.StartKick();
  EXPECT_EQ(Frames(side, 6), (std::vector<int32_t>{16, 14, 11, 8, 6, 5}));
  side.StartKick();  // from 5, step 0
  EXPECT_EQ(Frames(side, 3), (std::vector<int32_t>{5, 6, 7}));
  side.SetPose(8);
  side.StartKick();  // upright: the running kick simply stops
  EXPECT_EQ(side.kickActive, 0);
  side.SetPose(13);
  EXPECT_EQ(Frames(side, 1), (std::vector<int32_t>{13}));
}

TEST(PosesTest, TurningClampsStopsAKickAndIsRefusedDuringAShot) {
  struct Case {
    int32_t from;
    int32_t n;
    bool forward;
    int32_t to;
  };
  for (const Case c : {Case{14, 5, true, 16}, Case{3, 5, false, 0}, Case{8, 0, true, 8},
                       Case{8, 3, false, 5}, Case{16, 16, false, 0}}) {
    SidePoseState side;
    side.SetPose(c.from);
    c.forward ? side.RotateForward(c.n) : side.RotateBack(c.n);
    EXPECT_EQ(side.sidePose, c.to) << c.from << (c.forward ? " + " : " - ") << c.n;
    EXPECT_EQ(side.RodPose(3), c.to);
  }
  SidePoseState kicking;
  kicking.SetPose(14);
  kicking.StartKick();
  kicking.RotateForward(1);
  EXPECT_EQ(kicking.kickActive, 0);
  EXPECT_EQ(Frames(kicking, 1), (std::vector<int32_t>{15}));

  SidePoseState shooting;
  shooting.SetPose(14);
  shooting.StartShot();
  shooting.RotateForward(5);
  shooting.RotateBack(5);
  EXPECT_EQ(shooting.sidePose, 14);
  EXPECT_EQ(Frames(shooting, 1), (std::vector<int32_t>{12}));
}

TEST(PosesTest, CancelKeepsThePoseReachedAndSettingDoesNotStopAMovement) {
  SidePoseState side;
  side.SetPose(0);
  side.StartKick();
  Frames(side, 3);
  side.CancelMoves();
  EXPECT_EQ(Frames(side, 1), (std::vector<int32_t>{5}));
  side.StartShot();
  side.SetPose(3);  // the next step overwrites it
  EXPECT_EQ(Frames(side, 1), (std::vector<int32_t>{8}));
}

TEST(PosesTest, RodPoseOfAnotherRodIsZero) {
  SidePoseState side;
  side.SetPose(12);
  for (const int32_t rod : {0, 4, -1}) EXPECT_EQ(side.RodPose(rod), 0) << rod;
}

// The scene's side operations reach their own side only; the team drawing
// steps its side once per call, and with no destination changes the state
// exactly as a drawn frame does.
TEST(PosesTest, SidesAreApartAndUndrawnFramesStepAsDrawnOnes) {
  MatchScene drawn(nullptr, nullptr);
  MatchScene undrawn(nullptr, nullptr);
  KitSurface screen(nullptr);
  ASSERT_EQ(screen.Create(0, 640, 480), kKitOk);
  for (MatchScene* scene : {&drawn, &undrawn}) {
    EXPECT_EQ(scene->GetLeftPose(), 8);
    EXPECT_EQ(scene->GetRightPose(), 8);
    scene->SetLeftPose(16);
    scene->StartLeftKick();
    scene->SetRightPose(4);
    scene->StartRightShot();
    scene->RotateLeftBack(2);  // stops the left kick at 14
    scene->StartLeftKick();
  }
  EXPECT_EQ(drawn.GetLeftRodPose(2), 14);
  EXPECT_EQ(drawn.GetRightRodPose(1), 4);
  for (int32_t frame = 0; frame < 10; ++frame) {
    drawn.DrawRightTeam(&screen, 14, 90, 170);
    drawn.DrawLeftTeam(&screen, 14, 90, 170, 84, 107);
    undrawn.DrawRightTeam(nullptr, 14, 90, 170);
    undrawn.DrawLeftTeam(nullptr, 14, 90, 170, 84, 107);
    EXPECT_EQ(drawn.GetLeftPose(), kKickFrames[14][std::min(frame, 8)]) << frame;
    EXPECT_EQ(drawn.GetRightPose(), (std::array{8, 16, 11, 8, 8, 8, 8, 8, 8, 8})[frame]);
    EXPECT_EQ(std::memcmp(&drawn.LeftPoseState(), &undrawn.LeftPoseState(),
                          sizeof(SidePoseState)),
              0);
    EXPECT_EQ(std::memcmp(&drawn.RightPoseState(), &undrawn.RightPoseState(),
                          sizeof(SidePoseState)),
              0);
  }
  undrawn.StartRightKick();
  undrawn.CancelRightMoves();
  undrawn.RotateRightForward(20);
  EXPECT_EQ(undrawn.GetRightPose(), 16);
  EXPECT_EQ(undrawn.GetLeftPose(), 8);
  undrawn.StartLeftShot();
  undrawn.CancelLeftMoves();
  undrawn.RotateLeftForward(1);
  EXPECT_EQ(undrawn.GetLeftPose(), 9);
}

}  // namespace
