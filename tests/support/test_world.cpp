/*
 * Drives the runtime frame by frame for tests. Most waits turn seconds into frames of the fixed
 * length, while GameSeconds watches the game clock instead. Scenes given as text go through a
 * temporary file to the ordinary loader.
 */
#include "support/test_world.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_loader.h"

namespace kl::test {

namespace {
engine::RunOptions TestOptions() {
  engine::RunOptions o;
  o.echoLog = false;
  return o;
}
}  // namespace

TestWorld::TestWorld(int fps) : fps_(fps), runtime_(TestOptions()) {}

void TestWorld::Frames(int n) {
  for (int i = 0; i < n; ++i)
    runtime_.Frame(FrameLength());
}

void TestWorld::LongFrame(double seconds) {
  runtime_.Frame(seconds);
}

void TestWorld::Seconds(double seconds) {
  // Rounds to the nearest frame: 1.1 s at 60 a second is 66.5 cut to 66, and 0.004 s runs none.
  int frames = static_cast<int>(seconds * fps_ + 0.5);
  Frames(frames);
}

void TestWorld::GameSeconds(double seconds) {
  // The small slack keeps rounding in the summed frame lengths from costing an extra frame.
  const double until = world().time().gameTime + seconds - 1e-6;
  const int limit = 600 * fps_;
  for (int i = 0; world().time().gameTime < until; ++i) {
    if (i == limit) {
      ADD_FAILURE() << "game time did not grow by " << seconds << " s in ten minutes of frames";
      return;
    }
    runtime_.Frame(FrameLength());
  }
}

bool TestWorld::RunUntil(const std::function<bool()>& done, double limit) {
  int frames = static_cast<int>(limit * fps_);
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    runtime_.Frame(FrameLength());
  }
  // Checks once more, so a condition met by the last frame counts; with a limit of 0 this is the
  // only check.
  return done();
}

void TestWorld::LoadSceneJson(const std::string& json, const std::string& name) {
  std::string path =
      ::testing::TempDir() + "/kl_scene_" + name + "_" + std::to_string(getpid()) + ".json";
  {
    // The file must be closed, and so flushed, before the loader reads it.
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(json.data(), 1, json.size(), f);
    fclose(f);
  }
  ASSERT_TRUE(world().LoadFile(path, name)) << (ErrorLines().empty() ? "" : ErrorLines().back());
}

std::vector<std::string> TestWorld::LogLines() const {
  std::vector<std::string> out;
  for (const LogLine& l : Log::Lines())
    out.push_back(l.text);
  return out;
}

std::vector<std::string> TestWorld::ErrorLines() const {
  std::vector<std::string> out;
  for (const LogLine& l : Log::Lines()) {
    if (l.level == LogLevel::Error) out.push_back(l.text);
  }
  return out;
}

}  // namespace kl::test
