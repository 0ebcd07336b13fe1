#pragma once
// A window for the windowed code's tests: it clicks at a point of the screen (pixels from the
// bottom left) in its third round of events and is closed in its tenth; it draws nothing.
#include <optional>
#include <string>

#include "engine/input/pointer_input.h"
#include "engine/render/display.h"

namespace kl::test {

class ClickingDisplay final : public engine::Display {
 public:
  explicit ClickingDisplay(std::optional<Vector2> at) : at_(at) {}
  void Attach() override {}
  void DrawMissedFrame() override {}
  bool PumpEvents() override {
    ++rounds_;
    if (rounds_ == 3 && at_) {
      engine::PointerInput::QueueDown(1, *at_);
      engine::PointerInput::QueueUp(1, *at_);
    }
    return rounds_ < 10;
  }
  void Present() override {}
  std::string SaveScreenshot(const std::string&) override { return "no pictures here"; }
  DrawTime TakeDrawTime() override { return {}; }

 private:
  std::optional<Vector2> at_;
  int rounds_ = 0;
};

}  // namespace kl::test
