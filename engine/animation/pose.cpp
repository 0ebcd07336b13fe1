// Articulated poses: their fields as files name them, blending, and solving joint positions.
#include <cmath>
#include <iterator>

#include "platform/animation.h"

namespace kl {

namespace {

struct JointField {
  const char* name;
  Vector3 ArticulatedPose::*member;
};

constexpr JointField kJoints[] = {
    {"hips", &ArticulatedPose::hips},           {"torso", &ArticulatedPose::torso},
    {"head", &ArticulatedPose::head},           {"upperArmL", &ArticulatedPose::upperArmL},
    {"lowerArmL", &ArticulatedPose::lowerArmL}, {"upperArmR", &ArticulatedPose::upperArmR},
    {"lowerArmR", &ArticulatedPose::lowerArmR}, {"upperLegL", &ArticulatedPose::upperLegL},
    {"lowerLegL", &ArticulatedPose::lowerLegL}, {"upperLegR", &ArticulatedPose::upperLegR},
    {"lowerLegR", &ArticulatedPose::lowerLegR}, {"root", &ArticulatedPose::root},
};

// A turn of `deg` about one of the unit axes: AngleAxis without normalising an axis that is
// already unit length (the same values, for a fraction of the work; posing is per unit per frame).
struct AxisTurn {
  float s, c;
  explicit AxisTurn(float deg) {
    const float half = deg * kDeg2Rad * 0.5f;
    s = std::sin(half);
    c = std::cos(half);
  }
};

// The rotation of one part relative to its parent. Limbs rest pointing down (-Y) and have a
// `side` (+1 on the figure's right, -1 on its left); head, torso and hips point up (+Y), side 0.
// (About +X a positive angle takes +Y towards +Z; about +Z it takes +Y towards -X and -Y
// towards +X; about +Y it takes +Z towards +X.)
// It is pitch (about X) * roll (about Z) * twist (about Y), multiplied out with the terms that
// are zero left out.
Quaternion PartRotation(Vector3 deg, float side) {
  const bool limb = side != 0.0f;
  const AxisTurn pitch(limb ? -deg.x : deg.x);
  const AxisTurn roll(limb ? deg.z * side : -deg.z);
  const AxisTurn twist(deg.y);
  const Quaternion a{pitch.s * roll.c, -(pitch.s * roll.s), pitch.c * roll.s, pitch.c * roll.c};
  return {a.x * twist.c - a.z * twist.s, a.w * twist.s + a.y * twist.c,
          a.z * twist.c + a.x * twist.s, a.w * twist.c - a.y * twist.s};
}

struct Limb {
  Vector3 joint, middle, end;
  Quaternion lower;
};

Limb SolveLimb(Vector3 joint, Quaternion parent, Vector3 upperDeg, Vector3 lowerDeg, float side,
               float upperLength, float lowerLength) {
  Quaternion upper = parent * PartRotation(upperDeg, side);
  Vector3 middle = joint + upper * Vector3(0, -upperLength, 0);
  Quaternion lower = upper * PartRotation(lowerDeg, side);
  return {joint, middle, middle + lower * Vector3(0, -lowerLength, 0), lower};
}

}  // namespace

void ArticulatedPose::Describe(TypeBuilder<ArticulatedPose>& t) {
  for (const JointField& j : kJoints)
    t.Field(j.name, j.member);
  t.Field("lean", &ArticulatedPose::lean);
}

ArticulatedPose ArticulatedPose::Lerp(const ArticulatedPose& a, const ArticulatedPose& b, float t) {
  ArticulatedPose out;
  for (const JointField& j : kJoints)
    out.*j.member = Vector3::Lerp(a.*j.member, b.*j.member, t);
  out.lean = kl::Lerp(a.lean, b.lean, t);
  return out;
}

FigureProportions FigureProportions::Scaled(float factor) const {
  FigureProportions out = *this;
  for (float* length : {&out.thigh, &out.shin, &out.torso, &out.neck, &out.head, &out.shoulderWidth,
                        &out.shoulderDrop, &out.upperArm, &out.lowerArm, &out.hipWidth})
    *length *= factor;
  return out;
}

PoseSkeleton SolvePose(const ArticulatedPose& pose, const FigureProportions& size) {
  PoseSkeleton s;
  float hipHeight = size.thigh + size.shin;
  s.pelvis = Vector3(0, hipHeight, 0) + pose.root;
  const AxisTurn lean(pose.lean);
  Quaternion body = Quaternion{lean.s, 0, 0, lean.c} * PartRotation(pose.hips, 0);
  Quaternion chest = body * PartRotation(pose.torso, 0);
  s.neck = s.pelvis + chest * Vector3(0, size.torso, 0);
  Quaternion head = chest * PartRotation(pose.head, 0);
  s.headTop = s.neck + head * Vector3(0, size.neck + size.head, 0);

  for (float side : {-1.0f, 1.0f}) {
    bool right = side > 0;
    Vector3 shoulder = s.neck + chest * Vector3(side * size.shoulderWidth, -size.shoulderDrop, 0);
    Limb arm =
        SolveLimb(shoulder, chest, right ? pose.upperArmR : pose.upperArmL,
                  right ? pose.lowerArmR : pose.lowerArmL, side, size.upperArm, size.lowerArm);
    Vector3 hip = s.pelvis + body * Vector3(side * size.hipWidth, 0, 0);
    Limb leg = SolveLimb(hip, body, right ? pose.upperLegR : pose.upperLegL,
                         right ? pose.lowerLegR : pose.lowerLegL, side, size.thigh, size.shin);
    (right ? s.shoulderR : s.shoulderL) = arm.joint;
    (right ? s.elbowR : s.elbowL) = arm.middle;
    (right ? s.handR : s.handL) = arm.end;
    (right ? s.forearmR : s.forearmL) = arm.lower;
    (right ? s.hipR : s.hipL) = leg.joint;
    (right ? s.kneeR : s.kneeL) = leg.middle;
    (right ? s.footR : s.footL) = leg.end;
  }
  return s;
}

}  // namespace kl
