// Articulated poses: their fields as files name them, blending, and solving joint positions.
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

// The rotation of one part relative to its parent. Limbs rest pointing down (-Y) and have a
// `side` (+1 on the figure's right, -1 on its left); head, torso and hips point up (+Y), side 0.
// (About +X a positive angle takes +Y towards +Z; about +Z it takes +Y towards -X and -Y
// towards +X; about +Y it takes +Z towards +X.)
Quaternion PartRotation(Vector3 deg, float side) {
  bool limb = side != 0.0f;
  Quaternion pitch = Quaternion::AngleAxis(limb ? -deg.x : deg.x, Vector3::Right());
  Quaternion roll = Quaternion::AngleAxis(limb ? deg.z * side : -deg.z, Vector3::Forward());
  Quaternion twist = Quaternion::AngleAxis(deg.y, Vector3::Up());
  return pitch * roll * twist;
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
  Quaternion body = Quaternion::AngleAxis(pose.lean, Vector3::Right()) * PartRotation(pose.hips, 0);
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
