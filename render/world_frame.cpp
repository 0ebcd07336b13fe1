/*
 * Gathers the scene's instances, drops those outside the main camera's view and batches the rest
 * by mesh level. InView decides what stays and PixelSize which level it gets; without a camera
 * nothing is added to the batch, but the light is still collected.
 */
#include "render/world_frame.h"

#include <cmath>

#include "platform/camera.h"
#include "render/visibility.h"

namespace kl::render {

void WorldFrame::Build(int height, WorldPacket& out) {
  out.light = CollectScene(instances_);
  batch_.Clear(static_cast<int>(meshes_.Ranges().size()));
  Camera* camera = Camera::Main();
  out.seen = camera != nullptr;
  if (out.seen) {
    out.viewProj = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
    out.eye = camera->transform().Position();
    auto planes = GeometryUtility::CalculateFrustumPlanes(out.viewProj);
    // Pixels per unit at distance 1: a height of 1000 and a 90 degree field of view give 1000 / (2
    // * 1) = 500.
    float pixelsPerUnit =
        static_cast<float>(height) / (2 * std::tan(camera->fieldOfView * kDeg2Rad / 2));
    for (int m = 0; m < kMeshCount; ++m) {
      auto mesh = static_cast<Mesh>(m);
      float reach = meshes_.Reach(mesh);
      for (bool blended : {false, true})
        for (const Instance& instance :
             blended ? instances_.Blended(mesh) : instances_.Opaque(mesh)) {
          if (!InView(instance, planes, reach)) continue;
          const MeshSet::Level& level =
              meshes_.Pick(mesh, PixelSize(instance, out.eye, pixelsPerUnit));
          batch_.Add(level.slot, instance, reach > 0, blended);
        }
    }
  }
  batch_.Finish();
  batch_.Take(out.records, out.draws);
}

size_t WorldFrame::DrawnTriangles(const WorldPacket& frame) const {
  size_t triangles = 0;
  // 36 indices drawn for 10 instances count as 120 triangles.
  for (const InstanceBatch::Draw& draw : frame.draws)
    triangles += meshes_.Ranges()[static_cast<size_t>(draw.slot)].indexCount / 3 * draw.count;
  return triangles;
}

}  // namespace kl::render
