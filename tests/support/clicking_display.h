#pragma once
// A window for the windowed code's tests: it clicks at points of the screen (pixels from the
// bottom left) in the rounds of events given, by default once in its third round, and is closed
// in its tenth round unless told otherwise; it draws nothing. A watcher, when given, looks at the
// world at the start of each round.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/pointer_input.h"
#include "engine/render/display.h"

namespace kl::test {

class ClickingDisplay final : public engine::Display {
 public:
  struct Click {
    int round;
    Vector2 at;
  };

  explicit ClickingDisplay(std::optional<Vector2> at)
      : ClickingDisplay(at ? std::vector<Click>{{3, *at}} : std::vector<Click>{}, 10) {}
  ClickingDisplay(std::vector<Click> clicks, int closedIn, std::function<void()> watch = {})
      : clicks_(std::move(clicks)), closedIn_(closedIn), watch_(std::move(watch)) {}
  void Attach() override {}
  void DrawMissedFrame() override {}
  bool PumpEvents() override {
    ++rounds_;
    if (watch_) watch_();
    for (const Click& click : clicks_) {
      if (click.round != rounds_) continue;
      engine::PointerInput::QueueDown(1, click.at);
      engine::PointerInput::QueueUp(1, click.at);
    }
    return rounds_ < closedIn_;
  }
  void Present() override {}
  std::string SaveScreenshot(const std::string&) override { return "no pictures here"; }
  DrawTime TakeDrawTime() override { return {}; }

 private:
  std::vector<Click> clicks_;
  int closedIn_;
  std::function<void()> watch_;
  int rounds_ = 0;
};

}  // namespace kl::test
