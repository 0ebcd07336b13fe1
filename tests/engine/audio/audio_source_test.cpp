// Sound sources on the virtual clock: voices that overlap, restart, loop and end, what the
// recorder keeps of them, and the sources' refusals.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "support/test_world.h"

namespace {

using kl::AudioClip;
using kl::AudioSource;
using kl::engine::AudioSystem;
using kl::engine::PlayedSound;

// A mono clip of `seconds` at 44.1 kHz holding `level` throughout.
std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds, float level = 0.5f) {
  // Adding 0.5 before the cast rounds to the nearest frame, so 0.51 s gives 22491 samples even if
  // the product lands a hair below. Truncation could lose a frame, about 23 microseconds, which
  // the 1e-6 checks on end times would notice.
  auto clip = std::make_shared<AudioClip>(
      std::vector<float>(static_cast<size_t>(seconds * 44100 + 0.5), level), 1, 44100);
  clip->SetName(name);
  return clip;
}

// gtest builds a new fixture, and so a new world, for each test, which is why the tests can index
// the played sounds from 0.
class AudioSourceTest : public ::testing::Test {
 protected:
  // The game object owns the source, so the reference is good only until that object is destroyed.
  // Without a clip the source can still play one-shots.
  AudioSource& Source(const std::string& name, std::shared_ptr<AudioClip> clip = nullptr) {
    auto* source = kl::GameObject::Create(name)->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    return *source;
  }
  // Returns a reference, not a copy: a later read sees end times that were filled in after the
  // sound was recorded.
  const std::deque<PlayedSound>& Played() { return AudioSystem::Current()->Recorder().Kept(); }
  double Now() { return world.world().time().realTime; }

  kl::test::TestWorld world;
};

TEST_F(AudioSourceTest, OverlappingOneShotsEachPlayAndAreRecordedWithTimesAndVolumes) {
  AudioSource& source = Source("Hero");
  source.volume = 0.8f;
  world.Frames(3);
  source.PlayOneShot(Clip("Punch1", 0.3), 0.5f);
  double first = Now();
  world.Frames(6);  // 0.1 s later, the first still plays
  source.PlayOneShot(Clip("Punch2", 0.3));
  double second = Now();
  EXPECT_TRUE(source.IsPlaying());
  // A sound enters the record at the end of its first frame, so the second one-shot needs this
  // frame before it can be checked.
  world.Frames(1);

  ASSERT_EQ(Played().size(), 2u);
  const PlayedSound& a = Played()[0];
  const PlayedSound& b = Played()[1];
  EXPECT_EQ(a.clip, "Punch1");
  EXPECT_EQ(a.source, "Hero");
  EXPECT_TRUE(a.oneShot);
  EXPECT_DOUBLE_EQ(a.realTime, first);
  EXPECT_EQ(a.frame, 3);
  // The source's volume times the one-shot's own scale: 0.8 * 0.5 = 0.4. The second call passes no
  // scale and is recorded at the full 0.8.
  EXPECT_FLOAT_EQ(a.volume, 0.4f);
  EXPECT_FLOAT_EQ(a.heardVolume, 0.4f);
  EXPECT_EQ(b.clip, "Punch2");
  EXPECT_DOUBLE_EQ(b.realTime, second);
  EXPECT_EQ(b.frame, 9);
  EXPECT_FLOAT_EQ(b.volume, 0.8f);
  // A negative end time marks a sound that is still playing.
  EXPECT_LT(a.endTime, 0) << "both play at once";
  EXPECT_LT(b.endTime, 0);

  // With the single frame above, the first sound is now about 0.37 s old and the second about 0.27
  // s, on either side of their 0.3 s length.
  world.Seconds(0.25);  // the first is over, the second not yet
  // The end is start plus length, not the time of the frame that noticed it; a frame lasts about
  // 0.017 s, far more than the tolerance.
  EXPECT_NEAR(Played()[0].endTime, first + 0.3, 1e-6);
  EXPECT_LT(Played()[1].endTime, 0);
  EXPECT_TRUE(source.IsPlaying());
  world.Seconds(0.1);
  EXPECT_NEAR(Played()[1].endTime, second + 0.3, 1e-6);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, AVolumeSetRightAfterPlayingIsWhatIsRecorded) {
  // The way the game's audio player plays a sound: one-shot first, then the row's volume.
  AudioSource& source = Source("AudioPlayer");
  // The order matters: the volume is set after the call but before the frame ends, and the record
  // must show 0.45, not the volume at the time of the call.
  source.PlayOneShot(Clip("Coin", 0.2));
  source.volume = 0.45f;
  source.loop = true;
  world.Frames(1);
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_FLOAT_EQ(Played()[0].volume, 0.45f);
  EXPECT_FALSE(Played()[0].loop) << "one-shots never loop";
  source.volume = 0.1f;
  world.Frames(1);
  EXPECT_FLOAT_EQ(Played()[0].volume, 0.45f) << "recorded once, at the end of its first frame";
}

TEST_F(AudioSourceTest, PlayOnAPlayingSourceRestartsItsOwnVoiceAndLeavesOneShots) {
  AudioSource& source = Source("Radio", Clip("bg1", 1.0));
  source.Play();
  // At 2 s this outlasts the whole test, so an end time on it could only come from the restart
  // wrongly stopping it.
  source.PlayOneShot(Clip("Whoosh", 2.0));
  world.Seconds(0.5);
  EXPECT_NEAR(source.PlaybackTime(), 0.5, 1e-4);
  double restart = Now();
  // The clip lasts 1 s and only 0.75 s pass in total, so without the restart the later reading
  // would be 0.75 instead of 0.25.
  source.Play();
  EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.0f);
  world.Seconds(0.25);
  EXPECT_NEAR(source.PlaybackTime(), 0.25, 1e-4);

  ASSERT_EQ(Played().size(), 3u);
  EXPECT_EQ(Played()[0].clip, "bg1");
  EXPECT_DOUBLE_EQ(Played()[0].endTime, restart) << "the first run was cut off";
  EXPECT_LT(Played()[1].endTime, 0) << "the one-shot plays on";
  EXPECT_EQ(Played()[2].clip, "bg1");
  EXPECT_DOUBLE_EQ(Played()[2].realTime, restart);
}

TEST_F(AudioSourceTest, ANonLoopingVoiceEndsOnceItsLengthHasPassedAtItsPitch) {
  struct Case {
    float pitch;
    // 0.51 s is 30.6 frames at pitch 1, 15.3 at pitch 2 and 61.2 at pitch 0.5. Each end falls
    // between two frames, so rounding in the clock cannot move it to another frame.
    int playingAfter, endedAfter;  // frames at 60 a second
  } cases[] = {{1.0f, 30, 31}, {2.0f, 15, 16}, {0.5f, 61, 62}};
  for (const Case& c : cases) {
    AudioSource& source = Source("Crate", Clip("WoodBreak", 0.51));
    source.pitch = c.pitch;
    source.Play();
    double start = Now();
    world.Frames(c.playingAfter);
    EXPECT_TRUE(source.IsPlaying()) << "pitch " << c.pitch;
    world.Frames(c.endedAfter - c.playingAfter);
    EXPECT_FALSE(source.IsPlaying()) << "pitch " << c.pitch;
    EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.0f);
    EXPECT_NEAR(Played().back().endTime, start + 0.51 / c.pitch, 1e-6);
  }
}

TEST_F(AudioSourceTest, SeekingMovesTheVoiceAndWhenItEnds) {
  AudioSource& source = Source("Tape", Clip("LevelComplete", 1.0));
  source.Play();
  world.Frames(6);
  // The seek comes 0.1 s in and leaves 0.25 s of the clip, so the voice ends 0.25 s after the seek
  // rather than 1 s after the start.
  source.SetPlaybackTime(0.75f);
  double seek = Now();
  EXPECT_FLOAT_EQ(source.PlaybackTime(), 0.75f);
  world.Seconds(0.2);
  EXPECT_NEAR(source.PlaybackTime(), 0.95, 1e-4);
  world.Seconds(0.1);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_NEAR(Played().back().endTime, seek + 0.25, 1e-6);
}

TEST_F(AudioSourceTest, ATemporaryPositionedSourcePlaysItsWholeClipAndGoesAway) {
  // The way the game plays a sound at a place: a new object with a fully 3D source that
  // destroys itself after the clip's length.
  kl::GameObject::Create("Ears")->AddComponent<kl::AudioListener>();
  std::shared_ptr<AudioClip> clip = Clip("GlassBreak", 0.51);  // ends between two frames
  kl::GameObject* temp = kl::GameObject::Create("GlassBreak");
  temp->transform().SetPosition({8, 0, 0});
  auto* source = temp->AddComponent<AudioSource>();
  source->clip = clip;
  source->spatialBlend = 1;
  source->minDistance = 4;
  source->Play();
  double start = Now();
  // The delay equals the clip's length, so the voice's end and the object's destruction fall due
  // in the same frame. The voice must be ended at its own time first, or the record would show the
  // later frame time.
  kl::Destroy(temp, clip->Length());
  world.Frames(1);
  // At distance 8 with a minimum of 4 the sound is heard at 4 / 8 = 0.5.
  EXPECT_FLOAT_EQ(Played()[0].heardVolume, 0.5f);
  EXPECT_FLOAT_EQ(Played()[0].pan, 1.0f);
  world.Seconds(0.6);
  EXPECT_EQ(kl::GameObject::Find("GlassBreak"), nullptr);
  EXPECT_NEAR(Played()[0].endTime, start + 0.51, 1e-6) << "it ended by itself, not cut short";
}

TEST_F(AudioSourceTest, ALoopingVoicePlaysOnUntilStoppedAndWrapsItsTime) {
  AudioSource& source = Source("Music", Clip("MenuMusic", 0.4));
  source.loop = true;
  source.Play();
  world.Seconds(1.0);
  EXPECT_TRUE(source.IsPlaying());
  // Two whole passes of 0.4 s take 0.8 s, which leaves 0.2 s into the third.
  EXPECT_NEAR(source.PlaybackTime(), 0.2, 1e-4);
  world.Frames(1);
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_TRUE(Played()[0].loop);
  EXPECT_LT(Played()[0].endTime, 0);

  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  // No frame runs between the stop and this check: the end time is written during the call itself.
  EXPECT_DOUBLE_EQ(Played()[0].endTime, Now());
}

TEST_F(AudioSourceTest, DestroyingOrDisablingASourceStopsItsVoices) {
  AudioSource& doomed = Source("Bottle", Clip("GlassBreak", 2.0));
  AudioSource& disabled = Source("Barrel", Clip("WoodBreak", 2.0));
  doomed.Play();
  doomed.PlayOneShot(Clip("Hit1", 2.0));
  disabled.Play();
  world.Frames(2);
  kl::Destroy(&doomed.gameObject());
  // Unlike destruction, disabling stops the voice at once, so its recorded end is one frame
  // earlier than those of the destroyed source.
  disabled.SetEnabled(false);
  double disabledAt = Now();
  EXPECT_FALSE(disabled.IsPlaying());
  EXPECT_TRUE(doomed.IsPlaying()) << "destruction waits for the end of the frame";
  world.Frames(1);
  ASSERT_EQ(Played().size(), 3u);
  EXPECT_DOUBLE_EQ(Played()[0].endTime, Now());
  EXPECT_DOUBLE_EQ(Played()[1].endTime, Now());
  EXPECT_DOUBLE_EQ(Played()[2].endTime, disabledAt);
}

TEST_F(AudioSourceTest, ASceneSourceThatPlaysOnAwakeIsRecordedWithItsClipAndPlace) {
  world.LoadSceneJson(R"({"objects": [{"name": "Jukebox", "position": [3, 0, 4],
      "components": [{"type": "AudioSource", "clip": "Coin", "volume": 0.6,
                      "outputAudioMixerGroup": "SFX"}]}]})");
  // Nothing here calls Play; the scene's source starts by itself, and this frame records it.
  world.Frames(1);
  ASSERT_EQ(Played().size(), 1u);
  const PlayedSound& s = Played()[0];
  EXPECT_EQ(s.clip, "Coin");
  EXPECT_EQ(s.source, "Jukebox");
  EXPECT_EQ(s.group, "SFX");
  EXPECT_FALSE(s.oneShot);
  EXPECT_FLOAT_EQ(s.volume, 0.6f);
  EXPECT_FLOAT_EQ(s.position.x, 3.0f);
  EXPECT_FLOAT_EQ(s.position.z, 4.0f);
}

TEST_F(AudioSourceTest, WhatCannotPlayPlaysNothingAndSaysWhy) {
  AudioSource& empty = Source("Empty");
  empty.Play();
  empty.PlayOneShot(nullptr);
  // This source has a clip, so its refusals can only come from being disabled.
  AudioSource& off = Source("Off", Clip("Hit2", 1.0));
  off.SetEnabled(false);
  off.Play();
  off.PlayOneShot(Clip("Hit3", 1.0));
  world.Frames(1);
  EXPECT_TRUE(Played().empty());
  EXPECT_FALSE(off.IsPlaying());
  // Comparing the whole list checks the number and order of the messages too, so it must follow
  // the order of the calls above.
  EXPECT_EQ(
      world.ErrorLines(),
      (std::vector<std::string>{
          "Play on 'Empty': the audio source has no clip", "PlayOneShot on 'Empty': no clip given",
          "Play on 'Off': the audio source is disabled or its object inactive",
          "PlayOneShot on 'Off': the audio source is disabled or its object inactive"}));
}

}  // namespace
