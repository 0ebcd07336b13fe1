// The sound record keeps the newest sounds only, and indexes every sound ever recorded.
#include <gtest/gtest.h>

#include "engine/audio/audio_recorder.h"

namespace {

using kl::engine::AudioRecorder;
using kl::engine::PlayedSound;

TEST(AudioRecorder, KeepsTheNewestSoundsAndForgetsTheOldestOnes) {
  AudioRecorder recorder;
  const size_t total = AudioRecorder::kKept + 5;
  for (size_t i = 0; i < total; ++i) {
    PlayedSound s;
    s.clip = i % 2 ? "Punch1" : "Kick1";
    s.frame = static_cast<int>(i);
    EXPECT_EQ(recorder.Add(s), i);
  }
  EXPECT_EQ(recorder.Count(), total);
  EXPECT_EQ(recorder.Kept().size(), AudioRecorder::kKept);
  EXPECT_EQ(recorder.Kept().front().frame, 5);
  EXPECT_EQ(recorder.Find(4), nullptr) << "dropped";
  ASSERT_NE(recorder.Find(5), nullptr);
  EXPECT_EQ(recorder.Find(5)->frame, 5);
  EXPECT_EQ(recorder.Find(total), nullptr) << "not recorded yet";
  // From an index that was dropped, only the kept sounds are found; from a kept one, those on.
  EXPECT_EQ(recorder.Named("Punch1", 0).size(), AudioRecorder::kKept / 2);
  std::vector<const PlayedSound*> late = recorder.Named("Kick1", total - 4);
  ASSERT_EQ(late.size(), 2u);
  EXPECT_EQ(late.front()->frame, static_cast<int>(total - 3));
}

}  // namespace
