// Scenario command: screenshot FILE writes a PNG of the current frame (windowed runs).
#include "app/lib/script/registry.h"
#include "engine/render/display.h"
#include "platform/log.h"

namespace kl::app {

namespace {

script::Action ReadScreenshot(const script::Words& words, std::string& error) {
  if (words.size() != 1) {
    error = "screenshot takes one file name";
    return {};
  }
  std::string path = words[0];
  return [path](script::Run&) -> std::optional<script::Failure> {
    engine::Display* display = engine::CurrentDisplay();
    // The display is looked up when the command runs, so a scenario containing it can still be
    // read in a headless run and fails only on reaching this step.
    if (!display) return script::Failure{"a window to take a screenshot of", "a headless run", 2};
    // SaveScreenshot reports its outcome as text: an empty string means success, anything else is
    // the reason and becomes the "found" half of the failure.
    if (std::string why = display->SaveScreenshot(path); !why.empty())
      return script::Failure{"a screenshot written to " + path, why, 2};
    Log::Info("screenshot written: " + path);
    return std::nullopt;
  };
}

}  // namespace

[[maybe_unused]] static const bool kScreenshot =
    script::RegisterCommand("screenshot", ReadScreenshot);

}  // namespace kl::app
