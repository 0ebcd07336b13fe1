#pragma once
// The behaviour tests' world: a headless run on the virtual clock (60 frames a second unless
// told otherwise), an in-memory preference store, the log kept (not echoed) for assertions, and
// every process-wide static back at its initial value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace kl::test {

class TestWorld {
 public:
  explicit TestWorld(int fps = 60);

  World& world() { return runtime_.world(); }
  engine::Runtime& runtime() { return runtime_; }
  double FrameLength() const { return 1.0 / fps_; }

  // Runs `n` frames of the virtual clock.
  void Frames(int n);
  // Runs one frame of `seconds` instead of the usual length (a slow frame of a busy machine).
  void LongFrame(double seconds);
  // Runs frames until `seconds` of real time have passed (rounded to whole frames).
  void Seconds(double seconds);
  // Runs frames until game time has grown by `seconds` (to the frame), however many frames are
  // held behind a full-screen ad meanwhile; fails the test after ten minutes of frames.
  void GameSeconds(double seconds);
  // Runs frames until `done` holds or `limit` seconds pass; returns whether it held.
  bool RunUntil(const std::function<bool()>& done, double limit = 60.0);

  // Loads a scene from JSON text (not from the build list); fails the test on an error.
  void LoadSceneJson(const std::string& json, const std::string& name = "Test");

  // Log lines written so far, as text.
  std::vector<std::string> LogLines() const;
  std::vector<std::string> ErrorLines() const;

 private:
  int fps_;
  engine::Runtime runtime_;
};

}  // namespace kl::test
