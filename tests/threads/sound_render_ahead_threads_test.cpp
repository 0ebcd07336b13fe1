// Once a sound device plays, recipe clips render on worker threads; what a clip then gives is
// exactly what it renders on the main thread. Also built and run under ThreadSanitizer.
#include <gtest/gtest.h>

#include "engine/audio/recipe_render.h"
#include "engine/scene/asset_cache.h"
#include "platform/asset.h"
#include "platform/audio.h"
#include "support/test_world.h"

namespace {

TEST(SoundRenderAhead, ClipsRenderedAheadMatchThoseRenderedOnFirstUse) {
  std::vector<std::vector<float>> onFirstUse;
  const char* names[] = {"Punch1", "bg1", "VoiceDeath"};
  {
    kl::test::TestWorld world;
    for (const char* name : names)
      onFirstUse.push_back(kl::Resources::Load<kl::AudioClip>(name)->Samples());
  }
  kl::engine::ClearAssetCache();
  kl::test::TestWorld world;
  // One clip loaded before the device plays, the others after: both kinds render ahead.
  std::shared_ptr<kl::AudioClip> early = kl::Resources::Load<kl::AudioClip>(names[0]);
  kl::engine::RenderRecipesAhead();
  std::vector<std::shared_ptr<kl::AudioClip>> clips = {
      early, kl::Resources::Load<kl::AudioClip>(names[1]),
      kl::Resources::Load<kl::AudioClip>(names[2])};
  for (size_t i = 0; i < clips.size(); ++i) {
    ASSERT_NE(clips[i], nullptr) << names[i];
    EXPECT_EQ(clips[i]->Samples(), onFirstUse[i]) << names[i];
    EXPECT_EQ(clips[i]->SampleFrames(), static_cast<int>(onFirstUse[i].size())) << names[i];
  }
}

}  // namespace
