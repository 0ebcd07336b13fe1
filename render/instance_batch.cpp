#include "render/instance_batch.h"

#include <algorithm>
#include <cmath>

namespace kl::render {

namespace {

uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

void InstanceBatch::Clear(int slots) {
  slots_ = slots;
  buckets_.resize(static_cast<size_t>(slots) * 4);
  for (auto& bucket : buckets_)
    bucket.clear();
  records_.clear();
  draws_.clear();
}

void InstanceBatch::Add(int slot, const Instance& instance, bool rounded, bool blended) {
  const float* m = instance.model;
  const float* n = instance.normal;
  InstanceRecord r;
  std::copy(m, m + 12, r.model);
  std::copy(n, n + 9, r.normal);
  // A lifted vertex moves along the Y axis by its lift times the X extent, and its normal's Y
  // part is stretched back by the Y over the X extent, so round ends stay round.
  r.lift[0] = r.lift[1] = r.lift[2] = 0;
  r.lift[3] = 1;
  if (rounded) {
    float across = std::sqrt(m[0] * m[0] + m[4] * m[4] + m[8] * m[8]);
    float along = std::sqrt(m[1] * m[1] + m[5] * m[5] + m[9] * m[9]);
    for (int row = 0; row < 3; ++row)
      r.lift[row] = m[row * 4 + 1] * across / along;
    r.lift[3] = along / across;
  }
  for (int i = 0; i < 4; ++i)
    r.color[i] = Byte(instance.color[i]);
  r.emissive = instance.emissive;
  // The normal matrix is the inverse transpose: its determinant has the placement's sign.
  float det = n[0] * (n[4] * n[8] - n[5] * n[7]) - n[1] * (n[3] * n[8] - n[5] * n[6]) +
              n[2] * (n[3] * n[7] - n[4] * n[6]);
  bool mirrored = det < 0;
  buckets_[static_cast<size_t>(((blended ? slots_ : 0) + slot) * 2 + (mirrored ? 1 : 0))].push_back(
      r);
}

void InstanceBatch::Finish() {
  records_.clear();
  draws_.clear();
  for (size_t b = 0; b < buckets_.size(); ++b) {
    const std::vector<InstanceRecord>& bucket = buckets_[b];
    if (bucket.empty()) continue;
    auto slotOfBlend = static_cast<int>(b / 2);
    draws_.push_back(
        {slotOfBlend % slots_, b % 2 == 1, slotOfBlend >= slots_, records_.size(), bucket.size()});
    records_.insert(records_.end(), bucket.begin(), bucket.end());
  }
}

void InstanceBatch::Take(std::vector<InstanceRecord>& records, std::vector<Draw>& draws) {
  records_.swap(records);
  draws_.swap(draws);
}

}  // namespace kl::render
