// Scenario words that play the hero as a touch player does:
//   action NAME   taps the on-screen button whose UIButton raises NAME (press now, release one
//                 frame later), or raises the action through the input manager when no such
//                 button is on screen;
//   move X Y [S]  holds the on-screen joystick towards (X, Y) (for S seconds, advancing the
//                 clock, then releases it); `move 0 0` releases it; without a joystick on screen
//                 the input manager's direction is set instead (or, with no input manager,
//                 the direction event is raised each frame);
//   defend on|off holds or releases the on-screen defend button (or the defend flag).
#include <cmath>

#include "app/lib/script/registry.h"
#include "app/lib/script/words.h"
#include "app/lib/touch_pad.h"
#include "platform/scene.h"
#include "platform/statics.h"
#include "player/input/InputManager.h"

namespace kl::script {
namespace {

// The scripted fingers' pointer ids start here, clear of the window's mouse and touches and of
// the bot's.
constexpr int kFirstFinger = 40;
Static<app::TouchPad> fingers(kFirstFinger);

// Releases a scripted tap one frame after its press.
class ScriptedTapRelease : public Component {
  KL_TYPE(ScriptedTapRelease)
  void Update() override {
    fingers->Step();
    Destroy(&gameObject());
  }
};
KL_REGISTER(ScriptedTapRelease);

// Raises a held direction every frame where the scene has neither a joystick nor an input
// manager to raise it.
class ScriptedStick : public Component {
  KL_TYPE(ScriptedStick)
  Vector2 dir;
  void Update() override { InputManager::InputEvent(dir); }
};
KL_REGISTER(ScriptedStick);

Static<Ref<ScriptedStick>> scriptedStick;

[[maybe_unused]] const bool kAction =
    RegisterCommand("action", [](const Words& words, std::string& error) -> Action {
      const int32_t* value =
          words.size() == 1 ? DescribeEnum(INPUTACTION{}).ValueOf(words[0]) : nullptr;
      if (!value || *value == static_cast<int32_t>(INPUTACTION::NONE)) {
        error = "expected action NAME (PUNCH, KICK, JUMP, DEFEND, COMBOHIT, BUYANIMATION1 ...)";
        return {};
      }
      auto action = static_cast<INPUTACTION>(*value);
      return [action](Run&) -> std::optional<Failure> {
        fingers->Tap(action);
        GameObject::Create("ScriptedTap")->AddComponent<ScriptedTapRelease>();
        return std::nullopt;
      };
    });

// Points the scripted finger on the joystick towards `dir`, or lifts it for a zero `dir`.
std::optional<Failure> HoldStick(Vector2 dir) {
  if (fingers->Hold(dir)) return std::nullopt;
  ScriptedStick* scripted = scriptedStick->Get();
  if (!scripted) {
    scripted = GameObject::Create("ScriptedStick")->AddComponent<ScriptedStick>();
    *scriptedStick = scripted;
  }
  scripted->dir = dir.Normalized();
  return std::nullopt;
}

[[maybe_unused]] const bool kMove =
    RegisterCommand("move", [](const Words& words, std::string& error) -> Action {
      float v[3] = {0, 0, -1};
      bool ok = words.size() == 2 || words.size() == 3;
      for (size_t i = 0; ok && i < words.size(); ++i) {
        char* end = nullptr;
        v[i] = std::strtof(words[i].c_str(), &end);
        ok = end && *end == '\0' && std::isfinite(v[i]);
      }
      if (!ok || (words.size() == 3 && (v[2] < 0 || v[2] > kMaxWaitSeconds))) {
        error = "expected move X Y [SECONDS]";
        return {};
      }
      Vector2 dir(v[0], v[1]);
      float seconds = v[2];
      return [dir, seconds](Run& run) -> std::optional<Failure> {
        if (auto failure = HoldStick(dir)) return failure;
        if (seconds < 0) return std::nullopt;
        run.AdvanceSeconds(seconds);
        return HoldStick({});
      };
    });

[[maybe_unused]] const bool kDefend =
    RegisterCommand("defend", [](const Words& words, std::string& error) -> Action {
      if (words.size() != 1 || (words[0] != "on" && words[0] != "off")) {
        error = "expected defend on|off";
        return {};
      }
      bool on = words[0] == "on";
      return [on](Run&) -> std::optional<Failure> {
        fingers->Defend(on);
        return std::nullopt;
      };
    });

}  // namespace
}  // namespace kl::script
