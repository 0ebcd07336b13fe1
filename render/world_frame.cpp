#include "render/world_frame.h"

#include <cmath>

#include "platform/camera.h"
#include "render/visibility.h"

namespace kl::render {

bool WorldFrame::Build(int height) {
  light_ = CollectScene(instances_);
  opaque_.Clear();
  blended_.Clear();
  drawn_ = 0;

  Camera* camera = Camera::Main();
  if (!camera) return false;

  viewProj_ = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
  eye_ = camera->transform().Position();
  auto planes = GeometryUtility::CalculateFrustumPlanes(viewProj_);
  float pixelsPerUnit =
      static_cast<float>(height) / (2 * std::tan(camera->fieldOfView * kDeg2Rad / 2));
  for (int m = 0; m < kMeshCount; ++m) {
    auto mesh = static_cast<Mesh>(m);
    for (DrawBatch* batch : {&opaque_, &blended_})
      for (const Instance& instance :
           batch == &opaque_ ? instances_.Opaque(mesh) : instances_.Blended(mesh)) {
        const Geometry& geometry = meshes_.Pick(mesh, PixelSize(instance, eye_, pixelsPerUnit));
        if (!InView(instance, planes, geometry.reach)) continue;
        batch->Add(geometry, instance, eye_);
        ++drawn_;
      }
  }
  return true;
}

size_t WorldFrame::UploadBytes() const {
  size_t bytes = 0;
  for (const DrawBatch* batch : {&opaque_, &blended_})
    bytes +=
        batch->Vertices().size() * sizeof(DrawVertex) + batch->Indices().size() * sizeof(unsigned);
  return bytes;
}

}  // namespace kl::render
