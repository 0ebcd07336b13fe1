#include "render/scene_collect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "platform/animation.h"
#include "platform/physics.h"

namespace kl::render {

namespace {

// Blob shadows: the darkness of a shadow on the ground, and the height above the ground at
// which a shadow has shrunk to its smallest.
constexpr float kShadowAlpha = 0.45f;
constexpr float kShadowFadeHeight = 4.0f;
constexpr float kShadowLift = 0.02f;  // above the ground, so it does not flicker into it

Matrix4x4 Scaled(const Matrix4x4& m, Vector3 center, Vector3 size) {
  return m * Matrix4x4::TRS(center, Quaternion(), size);
}

// A capsule along local +Y filling `size`: a cylinder and two spheres as caps.
void AddCapsule(InstanceLists& out, const Matrix4x4& model, Vector3 center, Vector3 size,
                Color color, float emissive) {
  float diameter = std::max(size.x, size.z);
  float body = std::max(size.y - diameter, 0.0f);
  Vector3 up = {0, body / 2, 0};
  out.Add(Mesh::Cylinder, Scaled(model, center, {size.x, body, size.z}), color, emissive);
  out.Add(Mesh::Sphere, Scaled(model, center + up, {size.x, diameter, size.z}), color, emissive);
  out.Add(Mesh::Sphere, Scaled(model, center - up, {size.x, diameter, size.z}), color, emissive);
}

void AddShape(InstanceLists& out, const ShapeRenderer& r) {
  Matrix4x4 model = r.transform().LocalToWorld();
  switch (r.shape) {
    case ShapeKind::Box:
      out.Add(Mesh::Box, Scaled(model, r.center, r.size), r.color, r.emissive);
      break;
    case ShapeKind::Sphere:
      out.Add(Mesh::Sphere, Scaled(model, r.center, r.size), r.color, r.emissive);
      break;
    case ShapeKind::Cylinder:
      out.Add(Mesh::Cylinder, Scaled(model, r.center, r.size), r.color, r.emissive);
      break;
    case ShapeKind::Quad:
      out.Add(Mesh::Quad, Scaled(model, r.center, r.size), r.color, r.emissive);
      break;
    case ShapeKind::Capsule:
      AddCapsule(out, model, r.center, r.size, r.color, r.emissive);
      break;
  }
}

// A limb between two joints (figure space) as a tube of `thickness`, rounded at each end that
// asks for a joint, or ending in a ball wider than itself; an end without its joint lies inside
// a thicker neighbour's joint.
enum Caps { kStart, kEnd, kBoth, kBall };
void AddLimb(InstanceLists& out, const Matrix4x4& model, Vector3 a, Vector3 b, float thickness,
             Color color, Caps caps) {
  constexpr Mesh kMeshes[4] = {Mesh::LimbRoundStart, Mesh::LimbRoundEnd, Mesh::LimbRound,
                               Mesh::LimbBallEnd};
  float scale = model.MultiplyVector({1, 0, 0}).Magnitude();
  out.Add(kMeshes[caps],
          SegmentMatrix(model.MultiplyPoint(a), model.MultiplyPoint(b), thickness * scale), color,
          0);
}

void AddFigure(InstanceLists& out, const FigureRenderer& f) {
  static const ArticulatedPose kRest;
  const Animator* animator = f.gameObject().GetComponent<Animator>();
  const ArticulatedPose& pose =
      animator && animator->IsActiveAndEnabled() ? animator->Pose() : kRest;
  FigureProportions size = FigureProportions{}.Scaled(f.height);
  PoseSkeleton s = SolvePose(pose, size);
  Matrix4x4 model = f.transform().LocalToWorld();
  float limb = 0.11f * f.height * f.bulk;

  // Hips, knees, ankles, the belly, shoulders and elbows each get the joint of the thickest limb
  // that meets there; knees, elbows and fists are balls a little wider than their limbs.
  AddLimb(out, model, s.hipL, s.kneeL, limb * 1.3f, f.pants, kBall);
  AddLimb(out, model, s.kneeL, s.footL, limb * 1.1f, f.pants, kEnd);
  AddLimb(out, model, s.hipR, s.kneeR, limb * 1.3f, f.pants, kBall);
  AddLimb(out, model, s.kneeR, s.footR, limb * 1.1f, f.pants, kEnd);
  AddLimb(out, model, s.footL, s.footL + Vector3{0, 0, 0.12f * f.height}, limb, f.shoes, kEnd);
  AddLimb(out, model, s.footR, s.footR + Vector3{0, 0, 0.12f * f.height}, limb, f.shoes, kEnd);
  AddLimb(out, model, s.hipL, s.hipR, limb * 1.6f, f.pants, kBoth);
  Vector3 belly = Vector3::Lerp(s.pelvis, s.neck, 0.3f);
  Vector3 chest = Vector3::Lerp(s.pelvis, s.neck, 0.75f);
  AddLimb(out, model, belly, chest, limb * 2.6f, f.color, kBoth);
  AddLimb(out, model, s.pelvis, belly, limb * 2.2f, f.color, kStart);
  AddLimb(out, model, s.shoulderL, s.shoulderR, limb * 1.2f, f.color, kBoth);
  AddLimb(out, model, chest, s.neck, limb * 0.8f, f.skin, kEnd);
  AddLimb(out, model, s.shoulderL, s.elbowL, limb, f.color, kBall);
  AddLimb(out, model, s.elbowL, s.handL, limb * 0.9f, f.skin, kBall);
  AddLimb(out, model, s.shoulderR, s.elbowR, limb, f.color, kBall);
  AddLimb(out, model, s.elbowR, s.handR, limb * 0.9f, f.skin, kBall);
  Vector3 headBottom = Vector3::Lerp(s.neck, s.headTop, size.neck / (size.neck + size.head));
  Vector3 headCenter = (headBottom + s.headTop) * 0.5f;
  float headSize = size.head * 0.9f;
  Vector3 wc = model.MultiplyPoint(headCenter);
  Vector3 wt = model.MultiplyPoint(s.headTop);
  float scale = model.MultiplyVector({1, 0, 0}).Magnitude();
  out.Add(Mesh::Sphere,
          SegmentMatrix(wc - Vector3{0, headSize * scale / 2, 0},
                        wc + Vector3{0, headSize * scale / 2, 0}, headSize * scale),
          f.skin, 0);
  // Hair: a flattened cap over the top and back of the head.
  Vector3 back = model.MultiplyVector({0, 0, -1}).Normalized();
  Vector3 hairCenter = Vector3::Lerp(wc, wt, 0.3f) + back * (headSize * scale * 0.08f);
  float hair = headSize * scale * 1.04f;
  out.Add(Mesh::Sphere,
          SegmentMatrix(hairCenter - Vector3{0, hair * 0.4f, 0},
                        hairCenter + Vector3{0, hair * 0.4f, 0}, hair),
          f.hair, 0);
}

// The ground height below `p`: the first solid collider under it that is not part of `self`,
// else the floor plane y = 0.
float GroundBelow(Vector3 p, const GameObject& self) {
  RaycastHit hit;
  if (Physics::Raycast(p + Vector3{0, 0.05f, 0}, Vector3::Down(), 50.0f, LayerMask::Everything(),
                       &hit) &&
      hit.collider) {
    const Transform* t = &hit.collider->transform();
    while (t && t != &self.transform())
      t = t->Parent();
    if (!t) return hit.point.y;
  }
  return 0;
}

void AddShadow(InstanceLists& out, const Renderer& r, Vector3 base, float width) {
  float ground = GroundBelow(base, r.gameObject());
  float height = std::max(base.y - ground, 0.0f);
  float shrink = std::clamp(1.0f - height / kShadowFadeHeight, 0.3f, 1.0f);
  float d = width * shrink;
  Matrix4x4 m = Matrix4x4::TRS({base.x, ground + kShadowLift, base.z}, Quaternion(), {d, 1, d});
  out.Add(Mesh::Disc, m, {0, 0, 0, kShadowAlpha * shrink}, 1);
}

}  // namespace

Lighting CollectScene(InstanceLists& out) {
  out.Clear();
  Lighting light;
  bool lit = false;
  World::Current().ForEachActiveObject([&](GameObject* o) {
    for (const auto& c : o->Components()) {
      if (!c->Enabled()) continue;
      if (auto* shape = ComponentCast<ShapeRenderer>(c.get())) {
        AddShape(out, *shape);
        if (shape->castShadow) {
          Vector3 scale = o->transform().LossyScale();
          Vector3 base = o->transform().LocalToWorld().MultiplyPoint(
              shape->center - Vector3{0, shape->size.y / 2, 0});
          AddShadow(out, *shape, base,
                    std::max(shape->size.x * scale.x, shape->size.z * scale.z) * 1.2f);
        }
      } else if (auto* figure = ComponentCast<FigureRenderer>(c.get())) {
        AddFigure(out, *figure);
        if (figure->castShadow) {
          Vector3 scale = o->transform().LossyScale();
          AddShadow(out, *figure, o->transform().Position(),
                    0.8f * figure->height * figure->bulk * std::max(scale.x, scale.z));
        }
      } else if (auto* scene = ComponentCast<SceneLighting>(c.get()); scene && !lit) {
        lit = true;
        light = {scene->sky,     scene->fog, scene->fogDensity,
                 scene->ambient, scene->sun, scene->sunDirection};
      }
    }
    return true;
  });
  return light;
}

}  // namespace kl::render
