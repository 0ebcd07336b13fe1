// Rotation conventions and the numeric helpers the game relies on.
#include <gtest/gtest.h>

#include "platform/math.h"

namespace {

using kl::Quaternion;
using kl::Vector3;

// Pins down which way rotations turn and how the numeric helpers treat their edge cases. Vectors
// are compared component by component within a tolerance, because sines, cosines and square roots
// leave small rounding errors. Where several answers are equally right, the tests check a property
// of the result, such as an angle or a dot product, in place of exact components.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Rotation, YawTurnsForwardOntoRightAndAHalfTurnFacesTheCamera) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), {1, 0, 0});
  Quaternion back = Quaternion::LookRotation({0, 0, -1});
  ExpectNear(back * Vector3::Right(), {-1, 0, 0});  // facing -Z, screen right is world -X
  ExpectNear(back * Vector3::Up(), {0, 1, 0});
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), {0, -1, 0});  // pitch down
}

TEST(Rotation, EulerAnglesRoundTripInZeroTo360) {
  for (Vector3 e :
       {Vector3(10, 20, 30), Vector3(0, 270, 0), Vector3(350, 5, 180), Vector3(45, 180, 0)}) {
    Quaternion q = Quaternion::Euler(e);
    Vector3 back = q.EulerAngles();
    EXPECT_GE(back.y, 0.0f);
    EXPECT_LT(back.y, 360.0f);
    // Different angle triples can describe the same rotation, so the two rotations are compared,
    // not the three numbers.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(back)), 0.0f, 0.05f);
  }
  EXPECT_NEAR(Quaternion::LookRotation({0, 0, -1}).EulerAngles().y, 180.0f, 1e-3f);
}

TEST(Rotation, FromToAndRotateTowardsLimitTheTurn) {
  ExpectNear(Quaternion::FromToRotation({0, 1, 0}, {0, 0, 1}) * Vector3::Up(), {0, 0, 1});
  // Opposite directions have no single shortest axis, but whichever is taken, the half turn must
  // land on the target.
  ExpectNear(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3::Right(), {-1, 0, 0});
  // The limit is 45 degrees of a 90 degree turn, so the result lies midway, about (0.707, 0,
  // 0.707).
  Vector3 turned = Vector3::RotateTowards({1, 0, 0}, {0, 0, 1}, kl::kPi / 4, 0);
  ExpectNear(turned, {std::sqrt(0.5f), 0, std::sqrt(0.5f)});
  // A limit of 10 radians is more than the whole turn, which stops at the target and does not
  // overshoot.
  ExpectNear(Vector3::RotateTowards({1, 0, 0}, {0, 0, 1}, 10.0f, 0), {0, 0, 1});
  // The last argument limits the change of length; at 0 the vector keeps its length of 2, although
  // the target has length 1.
  EXPECT_NEAR(Vector3::RotateTowards({2, 0, 0}, {0, 0, 1}, 0.1f, 0).Magnitude(), 2.0f, 1e-4f);
  // Turning round to face the opposite way turns about the vertical: a unit on the floor that
  // reverses does not pitch over.
  for (Vector3 from : {Vector3{0, 0, -1}, Vector3{0, 0, 1}, Vector3{1, 0, 0}}) {
    Vector3 half = Vector3::RotateTowards(from, -from, kl::kPi / 2, 0);
    EXPECT_NEAR(half.y, 0.0f, 1e-5f) << from.x << "," << from.z;
    EXPECT_NEAR(Vector3::Dot(half, from), 0.0f, 1e-5f);
  }
  // From straight up to straight down the vertical cannot be the axis, so only the right angle
  // halfway is checked, not its direction.
  Vector3 down = Vector3::RotateTowards({0, 1, 0}, {0, -1, 0}, kl::kPi / 2, 0);
  EXPECT_NEAR(Vector3::Dot(down, {0, 1, 0}), 0.0f, 1e-5f);
}

TEST(Numbers, RoundingHalvesGoesToTheEvenNeighbour) {
  struct Case {
    float in;
    int out;
  };
  // Only exact halves go to the even side: 1.5 and 2.5 both give 2, while -0.7 goes to the
  // nearest, -1.
  for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0}, Case{-1.5f, -2},
                 Case{0.49f, 0}, Case{-0.7f, -1}}) {
    EXPECT_EQ(kl::RoundHalfEven(c.in), c.out) << c.in;
  }
}

TEST(Numbers, NormalizingAVanishingVectorGivesZero) {
  // Dividing by so small a length would give a full unit vector out of mere rounding noise.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3());
  EXPECT_EQ(kl::Vector2(0, 1e-5f).Normalized(), kl::Vector2());
  ExpectNear(Vector3(0, 3, 4).Normalized(), {0, 0.6f, 0.8f});
}

TEST(Matrix, InverseUndoesATransform) {
  kl::Matrix4x4 m = kl::Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 70, -20), {2, 2, 2});
  ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint({4, -5, 6})), {4, -5, 6}, 1e-3f);
}

}  // namespace
