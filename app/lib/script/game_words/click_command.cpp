// The scenario command `click PATH`: a press and a release of the pointer on the interface
// object at PATH, taken at the next frame's input step by whatever is topmost at the object's
// centre (as a player's click would be). An inactive object is not clicked.
#include "app/lib/script/registry.h"
#include "engine/core/world.h"
#include "engine/ui/click.h"
#include "platform/log.h"

namespace kl::script {
namespace {

[[maybe_unused]] const bool kClick =
    RegisterCommand("click", [](const Words& words, std::string& error) -> Action {
      if (words.size() != 1 || !words[0].starts_with('/')) {
        error = "expected click /PATH (an interface object's path from its scene root)";
        return {};
      }
      std::string path = words[0];
      return [path](Run&) -> std::optional<Failure> {
        GameObject* object = World::Current().FindByPath(path);
        if (!object) return Failure{"an object at " + path, "no such object"};
        switch (engine::QueueClick(*object)) {
          case engine::ClickOutcome::Queued:
            break;
          case engine::ClickOutcome::Inactive:
            Log::Info("click " + path + ": the object is inactive, nothing was clicked");
            break;
          case engine::ClickOutcome::NotAnElement:
            return Failure{"an interface object at " + path, "an object without a RectTransform"};
        }
        return std::nullopt;
      };
    });

}  // namespace
}  // namespace kl::script
