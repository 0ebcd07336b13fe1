#pragma once
// The frame's instances as the world shader reads them, gathered into one draw per mesh level:
// the unit meshes stay in the window's buffers and each instance hands the driver only its
// placement, colour and glow, so the CPU neither places vertices nor copies them each frame.
// Built on the game thread.
#include <cstdint>
#include <span>
#include <vector>

#include "render/instances.h"

namespace kl::render {

// One instance as the world shader reads it. A vertex of the unit mesh at `p` with normal `d`
// and lift `l` (MeshVertex) is drawn at model·(p, 1) + l·lift.xyz, its normal the normal matrix
// times (d.x, d.y·lift.w, d.z): a limb's round ends reach past its length by their own
// thickness and keep round normals, however long the limb is drawn.
struct InstanceRecord {
  float model[12];  // rows 0..2 of the model matrix (row-major, affine)
  float normal[9];  // rows 0..2 of the inverse transpose of its linear part
  float lift[4];
  uint8_t color[4];  // linear RGB and alpha, 0..255
  float emissive;    // 0 lit .. 1 full colour
};

class InstanceBatch {
 public:
  // `count` records from `first` drawn with the mesh level whose range is `slot`. Mirroring
  // placements (their triangles turn the other way round on screen) are drawn apart; every
  // blended draw follows every opaque one.
  struct Draw {
    int slot;
    bool mirrored, blended;
    size_t first, count;
  };

  // Empties the batch for mesh levels 0 to `slots` - 1.
  void Clear(int slots);
  // Adds `instance` drawn with the mesh level `slot`; `rounded`: the mesh has round ends that
  // keep their shape (Geometry::reach above 0).
  void Add(int slot, const Instance& instance, bool rounded, bool blended);
  // Lays the records out draw by draw, for Records() and Draws().
  void Finish();

  std::span<const InstanceRecord> Records() const { return records_; }
  std::span<const Draw> Draws() const { return draws_; }
  // Swaps the laid-out records and draws with `records` and `draws`, whose memory the batch then
  // lays the next frame out in (Records() and Draws() hold their old contents until Finish).
  void Take(std::vector<InstanceRecord>& records, std::vector<Draw>& draws);

 private:
  // By blended, then slot, then mirrored; they keep their memory from frame to frame.
  std::vector<std::vector<InstanceRecord>> buckets_;
  int slots_ = 0;
  std::vector<InstanceRecord> records_;
  std::vector<Draw> draws_;
};

}  // namespace kl::render
