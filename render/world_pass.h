#pragma once
// Draws a world frame (WorldFrame) in one shader (sun, ambient light and exponential fog), opaque
// instances first, then blended ones and blob shadows. The unit meshes are uploaded once, when the
// pass is built; each frame hands the driver only the instances, one instanced draw per mesh
// level. Reads nothing of the scene; on the thread that holds the window's context (the render
// thread, once the window is attached).
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "render/world_frame.h"

namespace kl::render {

class WorldPass {
 public:
  // Builds the shader and the buffers, with the unit meshes of `meshes` (the set the frames'
  // draws name by slot). Returns false with the reason in `error`.
  bool Init(const MeshSet& meshes, std::string& error);
  ~WorldPass();

  // Clears the frame to the sky colour and draws `frame` into a viewport of `width` x `height`
  // pixels (only the sky when it has no camera); the depth buffer is cleared only for a frame
  // with something to draw.
  void Draw(const WorldPacket& frame, int width, int height);

 private:
  void Upload(const WorldPacket& frame);
  // Points the per-instance attributes at the records from `first` on.
  void PointInstances(size_t first);

  GLuint program_ = 0;
  GLint viewProj_ = -1, eye_ = -1, sunDir_ = -1, sun_ = -1, ambient_ = -1, fog_ = -1,
        fogDensity_ = -1;
  GLuint vao_ = 0, meshVbo_ = 0, meshEbo_ = 0, instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;  // bytes
  // Whether the driver draws instances from a given record on (OpenGL 4.2, or the extension
  // most 3.3 drivers have): then the instance attributes are pointed once a frame, rather than
  // again for each draw, which the software renderer answers by checking its vertex state anew.
  bool baseInstance_ = false;
  std::vector<MeshSet::Range> ranges_;  // where each slot's triangles lie in the mesh buffers
};

}  // namespace kl::render
