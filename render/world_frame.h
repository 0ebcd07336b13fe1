#pragma once
// What the world pass draws in one frame, worked out on the CPU: the instances of the scene's
// renderers that the main camera can see, each at the level of detail its size on screen calls
// for, gathered for a few draws. Reads the scene only, needs no OpenGL; main thread.
#include "platform/math.h"
#include "render/draw_batch.h"
#include "render/instances.h"
#include "render/mesh_set.h"
#include "render/scene_collect.h"

namespace kl::render {

class WorldFrame {
 public:
  // Reads the current world for a viewport `height` pixels high. Returns false when there is
  // no main camera: then only the sky (Light().sky) is drawn.
  bool Build(int height);

  const Lighting& Light() const { return light_; }
  const Matrix4x4& ViewProjection() const { return viewProj_; }
  Vector3 Eye() const { return eye_; }
  const DrawBatch& Opaque() const { return opaque_; }
  const DrawBatch& Blended() const { return blended_; }
  // What this frame hands the driver, in bytes, and how many instances it draws.
  size_t UploadBytes() const;
  size_t DrawnInstances() const { return drawn_; }

 private:
  MeshSet meshes_;
  InstanceLists instances_;
  DrawBatch opaque_, blended_;
  Lighting light_;
  Matrix4x4 viewProj_;
  Vector3 eye_;
  size_t drawn_ = 0;
};

}  // namespace kl::render
