#pragma once
// Draws the world from the main camera: the instances of the scene's renderers with one shader
// (sun, ambient light and exponential fog), opaque ones first, then blended ones and blob
// shadows. Main thread, with the window's context current.
#include <epoxy/gl.h>

#include <string>

#include "render/instances.h"
#include "render/scene_collect.h"

namespace kl::render {

class WorldPass {
 public:
  // Builds the shader and the unit meshes. Returns false with the reason in `error`.
  bool Init(std::string& error);
  ~WorldPass();

  // Clears the frame to the sky colour and draws the world seen by Camera::Main() into a
  // viewport of `width` x `height` pixels (only the sky without a main camera).
  void Draw(int width, int height);

  // Instances drawn by the last Draw.
  size_t LastInstanceCount() const { return instances_.Count(); }

 private:
  struct MeshBuffers {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
  };
  void Upload(Mesh mesh, const std::vector<float>& vertices, const std::vector<unsigned>& indices);
  void UploadInstances();
  void DrawList(Mesh mesh, const std::vector<Instance>& list, size_t offset);

  GLuint program_ = 0;
  GLint viewProj_ = -1, eye_ = -1, sunDir_ = -1, sun_ = -1, ambient_ = -1, fog_ = -1,
        fogDensity_ = -1;
  MeshBuffers meshes_[kMeshCount];
  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  size_t offsets_[2][kMeshCount] = {};  // byte offsets of the opaque and blended lists
  InstanceLists instances_;
};

}  // namespace kl::render
