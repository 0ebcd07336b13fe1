#pragma once
// What the world pass draws in one frame, worked out on the CPU: the instances of the scene's
// renderers that the main camera can see, each at the level of detail its size on screen calls
// for, gathered into one draw per mesh level. Reads the scene only, needs no OpenGL; main
// thread.
#include "platform/math.h"
#include "render/instance_batch.h"
#include "render/instances.h"
#include "render/mesh_set.h"
#include "render/scene_collect.h"

namespace kl::render {

class WorldFrame {
 public:
  // Reads the current world for a viewport `height` pixels high. Returns false when there is
  // no main camera: then only the sky (Light().sky) is drawn.
  bool Build(int height);

  // The unit meshes the draws name by slot; the same for as long as this frame lives.
  const MeshSet& Meshes() const { return meshes_; }
  const Lighting& Light() const { return light_; }
  const Matrix4x4& ViewProjection() const { return viewProj_; }
  Vector3 Eye() const { return eye_; }
  const InstanceBatch& Batch() const { return batch_; }
  // What this frame hands the driver, in bytes, and how many instances it draws.
  size_t UploadBytes() const { return batch_.Records().size() * sizeof(InstanceRecord); }
  size_t DrawnInstances() const { return batch_.Records().size(); }
  // How many triangles the frame's draws hand the driver, back faces included: a software
  // renderer's drawing costs about in proportion to them.
  size_t DrawnTriangles() const;

 private:
  MeshSet meshes_;
  InstanceLists instances_;
  InstanceBatch batch_;
  Lighting light_;
  Matrix4x4 viewProj_;
  Vector3 eye_;
};

}  // namespace kl::render
