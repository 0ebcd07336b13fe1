#pragma once
// What the world pass draws in one frame, worked out on the CPU: the instances of the scene's
// renderers that the main camera can see, each at the level of detail its size on screen calls
// for, gathered into one draw per mesh level. Reads the scene only, needs no OpenGL; game thread,
// in the frame's drawing step.
#include <vector>

#include "platform/math.h"
#include "render/instance_batch.h"
#include "render/instances.h"
#include "render/mesh_set.h"
#include "render/scene_collect.h"

namespace kl::render {

// One frame of the world as the world pass draws it; it reads nothing else of the scene.
struct WorldPacket {
  bool seen = false;  // false without a main camera: then only the sky (light.sky) is drawn
  Lighting light;
  Matrix4x4 viewProj;
  Vector3 eye;
  std::vector<InstanceRecord> records;
  std::vector<InstanceBatch::Draw> draws;  // their slots name MeshSet::Ranges()

  // What the frame hands the driver, in bytes, and how many instances it draws.
  size_t UploadBytes() const { return records.size() * sizeof(InstanceRecord); }
  size_t DrawnInstances() const { return records.size(); }
};

class WorldFrame {
 public:
  // Reads the current world for a viewport `height` pixels high into `out`, whose memory it
  // reuses.
  void Build(int height, WorldPacket& out);

  // The unit meshes the draws name by slot; the same for as long as this frame lives.
  const MeshSet& Meshes() const { return meshes_; }
  // How many triangles the draws of `frame` hand the driver, back faces included: a software
  // renderer's drawing costs about in proportion to them.
  size_t DrawnTriangles(const WorldPacket& frame) const;

 private:
  MeshSet meshes_;
  InstanceLists instances_;
  InstanceBatch batch_;
};

}  // namespace kl::render
