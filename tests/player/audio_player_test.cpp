// Sounds by name: every matching row plays, positioned sounds keep their minimum interval and
// clean up after themselves, and unknown or empty names behave as the game expects.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "platform/scene.h"
#include "player/audio/AudioPlayer.h"
#include "player/audio/GlobalAudioPlayer.h"
#include "support/test_world.h"

namespace {

// Sounds are requested through the static GlobalAudioPlayer, and what was played is read back from
// the audio system's recorder. The fixture's scene holds one AudioPlayer whose rows share names
// but differ in clips and intervals, so one request can reach several rows. The tests that expect
// a sound run at least one frame between the request and the check.
class AudioPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.LoadSceneJson(R"({"objects": [{"name": "Audio", "components": [
      {"type": "AudioSource", "outputAudioMixerGroup": "SFX"},
      {"type": "AudioPlayer", "AudioList": [
        {"name": "Hit", "clip": ["Hit1"], "volume": 0.5},
        {"name": "Hit", "clip": ["Hit2"]},
        {"name": "Step", "clip": ["FootStep"], "MinTimeBetweenCall": 0.1},
        {"name": "Twice", "clip": ["Punch1"], "MinTimeBetweenCall": 1},
        {"name": "Twice", "clip": ["Punch2"]}]}]}]})");
    // Lets the scene's components start before a test asks for a sound.
    world.Seconds(1);
  }
  // Looks plays up by clip name, not by row name: the two "Hit" rows are found as "Hit1" and
  // "Hit2".
  std::vector<const kl::engine::PlayedSound*> Played(const char* clip) {
    return world.world().GetSystem<kl::engine::AudioSystem>()->Recorder().Named(clip);
  }
  kl::test::TestWorld world;
};

TEST_F(AudioPlayerTest, EveryRowOfTheNamePlaysAtTheSettingsVolume) {
  GlobalAudioPlayer::PlaySFX("Hit");
  world.Frames(1);
  ASSERT_EQ(Played("Hit1").size(), 1u);
  ASSERT_EQ(Played("Hit2").size(), 1u);
  EXPECT_FLOAT_EQ(GlobalAudioPlayer::audioPlayer->Get()->sfxVolume, 0.9f) << "from GameSettings";
  EXPECT_TRUE(Played("Hit1")[0]->oneShot);
}

TEST_F(AudioPlayerTest, PositionedSoundsKeepTheirMinimumIntervalAndRemoveThemselves) {
  GlobalAudioPlayer::PlaySFXAtPosition("Step", {3, 1, -2});
  // Half of the row's interval of 0.1 s, so the next request has to be dropped.
  world.Seconds(0.05);
  GlobalAudioPlayer::PlaySFXAtPosition("Step", {3, 1, -2});
  world.Frames(1);
  ASSERT_EQ(Played("FootStep").size(), 1u) << "the second came 0.05 s later";
  // The ASSERT above ends the test on any other count, so index 0 exists here.
  const kl::engine::PlayedSound& s = *Played("FootStep")[0];
  EXPECT_EQ(s.source, "Step");
  EXPECT_EQ(s.group, "SFX");
  EXPECT_EQ(s.position, kl::Vector3(3, 1, -2));
  kl::GameObject* voice = kl::GameObject::Find("Step");
  ASSERT_NE(voice, nullptr);
  EXPECT_FLOAT_EQ(voice->GetComponent<kl::AudioSource>()->spatialBlend, 1.0f);
  EXPECT_FLOAT_EQ(voice->GetComponent<kl::AudioSource>()->minDistance, 4.0f);
  // With the 0.05 s and the one frame before it, this puts about 0.17 s between the first sound
  // and the next request, more than the 0.1 s needed.
  world.Seconds(0.1);
  GlobalAudioPlayer::PlaySFXAtPosition("Step", {0, 0, 0});
  world.Frames(1);
  EXPECT_EQ(Played("FootStep").size(), 2u);
  world.Seconds(5);
  EXPECT_EQ(kl::GameObject::Find("Step"), nullptr) << "gone after the clip's length";
}

TEST_F(AudioPlayerTest, AFirstRowWithinItsIntervalSilencesEveryRowOfTheName) {
  GlobalAudioPlayer::PlaySFXAtPosition("Twice", {});
  world.Frames(1);
  EXPECT_EQ(Played("Punch1").size(), 1u);
  EXPECT_EQ(Played("Punch2").size(), 1u);
  world.Seconds(0.5);
  // About 0.52 s after the first request, within the first row's 1 s. The "Punch2" row sets no
  // interval of its own, yet it stays silent too, so the first row's check decides for the whole
  // name.
  GlobalAudioPlayer::PlaySFXAtPosition("Twice", {});
  world.Frames(1);
  EXPECT_EQ(Played("Punch1").size(), 1u);
  EXPECT_EQ(Played("Punch2").size(), 1u);
}

TEST_F(AudioPlayerTest, UnknownNamesAreLoggedAndTheEmptyNameIsIgnored) {
  // Counts are taken relative to this one, so lines logged while the scene loaded do not matter.
  size_t before = world.LogLines().size();
  GlobalAudioPlayer::PlaySFX("");
  GlobalAudioPlayer::PlaySFXAtPosition("", {});
  EXPECT_EQ(world.LogLines().size(), before);
  GlobalAudioPlayer::PlaySFX("Nope");
  GlobalAudioPlayer::PlaySFXAtPosition("Nope", {});
  std::vector<std::string> lines = world.LogLines();
  // One line for each unknown name, from the plain and the positioned call alike.
  ASSERT_EQ(lines.size(), before + 2);
  EXPECT_EQ(lines.back(), "no sfx found with name: Nope");
}

TEST_F(AudioPlayerTest, MusicLoopsTheRowsFirstClipOnAnObjectNamedMusic) {
  GlobalAudioPlayer::PlayMusic("Hit");
  world.Frames(1);
  kl::GameObject* music = kl::GameObject::Find("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->GetComponent<kl::AudioSource>()->loop);
  EXPECT_FLOAT_EQ(music->GetComponent<kl::AudioSource>()->volume, 0.7f);
  // Two rows are called "Hit". PlaySFX plays both, but the single looping source holds one clip,
  // so one row has to win.
  EXPECT_EQ(music->GetComponent<kl::AudioSource>()->clip->Name(), "Hit2") << "the last row wins";
}

}  // namespace
