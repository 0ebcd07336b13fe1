// The mixer: distance from the listener, spatial blend, panning, output groups and mute, as
// recorded and as mixed into samples.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "platform/audio.h"
#include "support/test_world.h"

namespace {

using kl::AudioClip;
using kl::AudioSource;
using kl::Vector3;
using kl::engine::AudioSystem;

// For two channels the samples are interleaved, left then right.
std::shared_ptr<AudioClip> Clip(std::vector<float> samples, int channels = 1) {
  auto clip = std::make_shared<AudioClip>(std::move(samples), channels, 44100);
  clip->SetName("Test");
  return clip;
}

class MixerTest : public ::testing::Test {
 protected:
  // The source's volume is left alone, so what is heard shows distance, blend and groups only.
  AudioSource& Source(Vector3 at, float blend = 1.0f) {
    kl::GameObject* o = kl::GameObject::Create("Source");
    o->transform().SetPosition(at);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = Clip(std::vector<float>(44100, 0.5f));
    s->spatialBlend = blend;
    s->minDistance = 4;
    s->maxDistance = 40;
    return *s;
  }
  // Plays `source` for one frame and returns what the recorder says it was heard at.
  float Heard(AudioSource& source) {
    // Playing again restarts the voice and adds a new record, so the newest entry belongs to this
    // call. The frame is needed because sounds are recorded at its end.
    source.Play();
    world.Frames(1);
    return System().Recorder().Kept().back().heardVolume;
  }
  AudioSystem& System() { return *AudioSystem::Current(); }

  kl::test::TestWorld world;
};

TEST_F(MixerTest, A3DSoundIsFullUpToMinDistanceThenFallsOffAndIsSilentFromMaxDistance) {
  kl::GameObject::Create("Ears")->AddComponent<kl::AudioListener>();
  // Between the two distances the volume is 4 / distance: 0.25 at 16. At 40 it drops to 0 instead
  // of 4 / 40 = 0.1. The blend mixes this with the unattenuated 1, so half blend at 16 gives 0.5 *
  // 1 + 0.5 * 0.25 = 0.625.
  struct Case {
    float distance, blend, heard;
  } cases[] = {
      {0, 1, 1},          {3, 1, 1},  {4, 1, 1},   {8, 1, 0.5f},       {16, 1, 0.25f},
      {39, 1, 4.0f / 39}, {40, 1, 0}, {100, 1, 0}, {16, 0.5f, 0.625f}, {100, 0, 1},
  };
  for (const Case& c : cases) {
    AudioSource& s = Source({0, 0, c.distance}, c.blend);
    EXPECT_NEAR(Heard(s), c.heard, 1e-5) << "at " << c.distance << " blend " << c.blend;
  }
}

TEST_F(MixerTest, TheListenerIsTheAudioListenerElseTheMainCameraElseThereIsNone) {
  AudioSource& s = Source({0, 0, 16});
  EXPECT_FLOAT_EQ(Heard(s), 1.0f) << "no listener: nothing is attenuated";

  kl::GameObject* camera = kl::GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform().SetPosition({0, 0, 8});
  // The camera is 8 units from the source, so 4 / 8 = 0.5.
  EXPECT_FLOAT_EQ(Heard(s), 0.5f);

  kl::GameObject* ears = kl::GameObject::Create("Ears");
  ears->transform().SetPosition({0, 0, 14});
  auto* listener = ears->AddComponent<kl::AudioListener>();
  EXPECT_FLOAT_EQ(Heard(s), 1.0f) << "the listener is 2 units away";
  listener->SetEnabled(false);
  EXPECT_FLOAT_EQ(Heard(s), 0.5f) << "back to the camera";
}

TEST_F(MixerTest, ASoundOnTheListenersRightIsPannedRightAndMixedThere) {
  kl::GameObject* ears = kl::GameObject::Create("Ears");
  ears->AddComponent<kl::AudioListener>();
  AudioSource& right = Source({8, 0, 0});
  right.Play();
  world.Frames(1);
  EXPECT_FLOAT_EQ(System().Recorder().Kept().back().pan, 1.0f);

  std::vector<float> out(2 * 64);
  System().Mix(out.data(), 64);
  EXPECT_FLOAT_EQ(out[0], 0.0f) << "left";
  EXPECT_FLOAT_EQ(out[1], 0.25f) << "right: 0.5 samples heard at 0.5";

  ears->transform().SetEulerAngles({0, 180, 0});  // turned round, the sound is on the left
  // No frame runs after the turn, so Mix must take the listener's direction at the time it is
  // called.
  System().Mix(out.data(), 64);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.0f);
}

TEST_F(MixerTest, GroupsAndMasterScaleWhatIsHeardAndMuteSilencesWithoutStopping) {
  AudioSource& sfx = Source({}, 0);
  sfx.outputAudioMixerGroup = "SFX";
  AudioSource& plain = Source({}, 0);
  kl::AudioMixer::SetGroupVolume("SFX", 0.5f);
  kl::AudioMixer::SetGroupVolume("Master", 0.8f);
  EXPECT_FLOAT_EQ(kl::AudioMixer::GroupVolume("SFX"), 0.5f);
  EXPECT_FLOAT_EQ(kl::AudioMixer::GroupVolume("Music"), 1.0f);
  // Group and master multiply: 0.5 * 0.8 = 0.4. The source without a group is scaled by the master
  // alone.
  EXPECT_FLOAT_EQ(Heard(sfx), 0.4f);
  EXPECT_FLOAT_EQ(Heard(plain), 0.8f);

  sfx.mute = true;
  EXPECT_FLOAT_EQ(Heard(sfx), 0.0f);
  EXPECT_TRUE(sfx.IsPlaying());
}

TEST_F(MixerTest, MixingSumsVoicesAtTheirPitchAndStopsEachAtItsEndUnlessItLoops) {
  AudioSource& mono = Source({}, 0);
  mono.clip = Clip({0.1f, 0.2f, 0.3f, 0.4f});
  AudioSource& stereo = Source({}, 0);
  stereo.clip = Clip({0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f}, 2);
  stereo.volume = 0.5f;
  AudioSource& fast = Source({}, 0);
  fast.clip = Clip({0.0f, 0.2f, 0.4f, 0.6f});
  // Pitch 2 reads every second sample, 0.0 and 0.4, and is then over; at volume 0.5 it adds 0 and
  // 0.2.
  fast.pitch = 2;
  fast.volume = 0.5f;
  AudioSource& looping = Source({}, 0);
  looping.clip = Clip({0.1f, -0.1f});
  looping.loop = true;
  for (AudioSource* s : {&mono, &stereo, &fast, &looping})
    s->Play();

  std::vector<float> out(2 * 6);
  System().Mix(out.data(), 6);
  // mono 0.1 0.2 0.3 0.4; stereo (0.25, -0.25) x 4; fast 0 0.2; looping 0.1 -0.1 ...
  const float left[] = {0.45f, 0.55f, 0.65f, 0.55f, 0.1f, -0.1f};
  // Frame 0 on the right is 0.1 - 0.25 + 0 + 0.1 = -0.05; on the left the stereo clip adds 0.25
  // instead, which gives 0.45. From frame 4 only the loop sounds.
  const float right[] = {-0.05f, 0.05f, 0.15f, 0.05f, 0.1f, -0.1f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(out[2 * i], left[i], 1e-6) << "left " << i;
    EXPECT_NEAR(out[2 * i + 1], right[i], 1e-6) << "right " << i;
  }
  // Voices carry on from where the last call stopped: after six frames the loop of two samples is
  // back at its first. The buffer is overwritten, not added to, or the old 0.45 would still show.
  System().Mix(out.data(), 2);
  EXPECT_NEAR(out[0], 0.1f, 1e-6) << "only the loop is left";
  EXPECT_NEAR(out[2], -0.1f, 1e-6);
}

}  // namespace
