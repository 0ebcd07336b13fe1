// Solving the articulated figure: what each joint angle does to where the parts end up.
#include <gtest/gtest.h>

#include <functional>

#include "platform/animation.h"

namespace {

using kl::ArticulatedPose;
using kl::PoseSkeleton;
using kl::Vector3;

// Sines and cosines of 90 degrees are not exact in float, so each axis gets a tolerance of 0.0001.
// The label tells which table row or body part failed.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// These positions fix the lengths the later cases are computed from, with y up and +x to the
// figure's right. The neck is 0.55 above the pelvis and the head top 0.32 above the neck. A foot
// is 0.9 below the pelvis, with the knee halfway at 0.45.
TEST(PoseTest, TheRestPoseStandsUprightWithArmsHangingAndFeetOnTheFloor) {
  PoseSkeleton s = kl::SolvePose({});
  ExpectNear(s.pelvis, {0, 0.9f, 0}, "pelvis");
  ExpectNear(s.neck, {0, 1.45f, 0}, "neck");
  ExpectNear(s.headTop, {0, 1.77f, 0}, "head");
  ExpectNear(s.handR, {0.2f, 0.8f, 0}, "right hand");
  ExpectNear(s.handL, {-0.2f, 0.8f, 0}, "left hand");
  ExpectNear(s.footR, {0.1f, 0, 0}, "right foot");
  ExpectNear(s.kneeL, {-0.1f, 0.45f, 0}, "left knee");
}

TEST(PoseTest, EachAngleMovesItsPartTheWayItsNameSays) {
  struct Case {
    const char* what;
    // Changes one part of a pose that is otherwise at rest, so the expected position comes from
    // that change alone.
    std::function<void(ArticulatedPose&)> set;
    std::function<Vector3(const PoseSkeleton&)> point;
    Vector3 expected;
  };
  // Each result is the rest position turned about the joint that carries it. The shoulder is at
  // 1.4 and the arm is 0.6 long, so pitching it 90 puts the hand at z 0.6. Bending only the elbow,
  // at 1.1, moves just the 0.3 forearm. Rolls are mirrored: +90 takes either arm outward, the left
  // hand to x = -0.2 - 0.6 = -0.8. The lean turns about the pelvis at 0.9, so the head top, 0.87
  // above it, lands at z -0.87.
  const Case cases[] = {
      {"pitching the right upper arm 90 raises the arm straight forward",
       [](ArticulatedPose& p) {
         p.upperArmR = {90, 0, 0};
       },
       [](const PoseSkeleton& s) { return s.handR; },
       {0.2f, 1.4f, 0.6f}},
      {"pitching the right lower arm 90 bends the forearm forward at the elbow",
       [](ArticulatedPose& p) {
         p.lowerArmR = {90, 0, 0};
       },
       [](const PoseSkeleton& s) { return s.handR; },
       {0.2f, 1.1f, 0.3f}},
      {"rolling the left upper arm 90 raises it sideways, outward to the left",
       [](ArticulatedPose& p) {
         p.upperArmL = {0, 0, 90};
       },
       [](const PoseSkeleton& s) { return s.handL; },
       {-0.8f, 1.4f, 0}},
      {"rolling the right upper arm 90 raises it outward to the right",
       [](ArticulatedPose& p) {
         p.upperArmR = {0, 0, 90};
       },
       [](const PoseSkeleton& s) { return s.handR; },
       {0.8f, 1.4f, 0}},
      {"pitching the left thigh 90 kicks the leg straight forward",
       [](ArticulatedPose& p) {
         p.upperLegL = {90, 0, 0};
       },
       [](const PoseSkeleton& s) { return s.footL; },
       {-0.1f, 0.9f, 0.9f}},
      {"a negative knee pitch bends the shin backward",
       [](ArticulatedPose& p) {
         // The knee stays at 0.45 and the 0.45 shin swings back from it, which gives the foot a z
         // of -0.45.
         p.lowerLegR = {-90, 0, 0};
       },
       [](const PoseSkeleton& s) { return s.footR; },
       {0.1f, 0.45f, -0.45f}},
      {"pitching the torso 90 bends forward",
       [](ArticulatedPose& p) {
         p.torso = {90, 0, 0};
       },
       [](const PoseSkeleton& s) { return s.neck; },
       {0, 0.9f, 0.55f}},
      {"rolling the torso tilts it to the figure's right",
       [](ArticulatedPose& p) {
         p.torso = {0, 0, 90};
       },
       [](const PoseSkeleton& s) { return s.neck; },
       {0.55f, 0.9f, 0}},
      {"twisting the torso 90 turns it to the right: the right shoulder goes back",
       [](ArticulatedPose& p) {
         // The right shoulder starts at x 0.2 and swings about the vertical axis to z -0.2,
         // keeping its height.
         p.torso = {0, 90, 0};
       },
       [](const PoseSkeleton& s) { return s.shoulderR; },
       {0, 1.4f, -0.2f}},
      {"pitching the head forward nods the top of the head forward",
       [](ArticulatedPose& p) {
         p.head = {90, 0, 0};
       },
       [](const PoseSkeleton& s) { return s.headTop; },
       {0, 1.45f, 0.32f}},
      {"a lean of -90 lays the body on its back, head behind",
       [](ArticulatedPose& p) { p.lean = -90; },
       [](const PoseSkeleton& s) { return s.headTop; },
       {0, 0.9f, -0.87f}},
      {"the lean also carries the legs: feet forward when lying on the back",
       [](ArticulatedPose& p) { p.lean = -90; },
       [](const PoseSkeleton& s) { return s.footL; },
       {-0.1f, 0.9f, 0.9f}},
      {"the root moves the whole figure",
       [](ArticulatedPose& p) {
         p.root = {0, -0.3f, 0.2f};
       },
       [](const PoseSkeleton& s) { return s.footR; },
       {0.1f, -0.3f, 0.2f}},
  };
  for (const Case& c : cases) {
    // A fresh pose per case, so no angle carries over from the row before.
    ArticulatedPose pose;
    c.set(pose);
    ExpectNear(c.point(kl::SolvePose(pose)), c.expected, c.what);
  }
}

// The end poses differ in a leg, the head, the root and the lean, so a blend that leaves out one
// of these kinds of value shows up at the halfway point.
TEST(PoseTest, LerpBlendsEveryJointTheRootAndTheLeanAndLimitsItsFactor) {
  ArticulatedPose a, b;
  b.upperLegR = {80, 10, -20};
  b.head = {-30, 0, 0};
  b.root = {0, -0.4f, 1};
  b.lean = -90;
  ArticulatedPose half = ArticulatedPose::Lerp(a, b, 0.5f);
  EXPECT_EQ(half.upperLegR, Vector3(40, 5, -10));
  EXPECT_EQ(half.head, Vector3(-15, 0, 0));
  EXPECT_EQ(half.root, Vector3(0, -0.2f, 0.5f));
  EXPECT_FLOAT_EQ(half.lean, -45);
  // Factors outside 0 to 1 are limited to the nearer end. Without the limit, a factor of 2 would
  // give the right thigh a pitch of 160 instead of 80, and -1 would give -80 instead of 0.
  EXPECT_EQ(ArticulatedPose::Lerp(a, b, 2.0f), b);
  EXPECT_EQ(ArticulatedPose::Lerp(a, b, -1.0f), a);
}

}  // namespace
