/*
 * Turns key and pad input into focus moves and button presses. Update reads the input first and
 * walks the hierarchy only when a step, a press or a way back occurred. It then collects the
 * buttons that can be seen, setting the marked back button apart, and serves one request by
 * priority: back, press, step. The focused button is remembered between frames but checked against
 * the fresh list before use, since panels may have changed meanwhile.
 */
#include "frontend/MenuFocus.h"

#include <cmath>
#include <limits>
#include <vector>

#include "core/ControlBindings.h"
#include "frontend/ControlsPage.h"
#include "platform/input.h"
#include "platform/transform.h"
#include "platform/ui_graphic.h"

KL_REGISTER(MenuBackButton);
KL_REGISTER(MenuFocus);

namespace {

// Falls back to the origin when the component has no rectangle.
kl::Vector2 Centre(kl::Component& c) {
  auto* rect = c.GetComponent<kl::RectTransform>();
  return rect ? rect->ScreenRect().Center() : kl::Vector2{};
}

// Whether a graphic drawn after `button` (and not part of it) takes the pointer over `at`.
bool Covered(const kl::Button& button, kl::Vector2 at, const std::vector<kl::Graphic*>& graphics) {
  // Relies on the graphics being listed in drawing order: those before the button's own graphic
  // lie beneath it and are ignored. Its children, such as a label, are part of it and never cover
  // it.
  const kl::Transform& own = button.transform();
  bool after = false;
  for (kl::Graphic* g : graphics) {
    const kl::Transform& t = g->transform();
    if (&t == &own) {
      after = true;
      continue;
    }
    if (!after || t.IsChildOf(own) || !g->raycastTarget || !g->Enabled()) continue;
    kl::RectTransform* rect = g->rectTransform();
    if (rect && rect->ScreenRect().Contains(at)) return true;
  }
  return false;
}

bool Pressed(std::initializer_list<kl::KeyCode> keys) {
  for (kl::KeyCode k : keys) {
    if (kl::Input::GetKeyDown(k)) return true;
  }
  return false;
}

// Runs the click handlers directly, without simulating a pointer.
void Press(kl::Button& button) {
  if (!button.interactable) return;
  for (const kl::Call& call : button.onClick)
    call.Run();
}

// The way back: the keys of pause, and Escape and pad B while no action holds them (by default
// B defends, so in a level it does not press the pause button as well).
bool BackPressed() {
  // The bound pause keys count in any case; Escape and pad B count only while ControlBindings
  // reports no action for them.
  ActionBinding pause = ControlBindings::Of(ControlAction::Pause);
  if (Pressed({pause.key, pause.pad})) return true;
  for (kl::KeyCode k : {kl::KeyCode::Escape, kl::KeyCode::JoystickButton1})
    if (kl::Input::GetKeyDown(k) && !ControlBindings::ActionOf(k)) return true;
  return false;
}

}  // namespace

kl::Vector2 MenuFocus::StepDirection() {
  using kl::KeyCode;
  if (Pressed({KeyCode::Left, KeyCode::JoystickButton13})) return {-1, 0};
  if (Pressed({KeyCode::Right, KeyCode::JoystickButton14})) return {1, 0};
  if (Pressed({KeyCode::Up, KeyCode::JoystickButton11})) return {0, 1};
  if (Pressed({KeyCode::Down, KeyCode::JoystickButton12})) return {0, -1};
  kl::Vector2 stick{kl::Input::GetAxis("Joypad Left-Right"), kl::Input::GetAxis("Joypad Up-Down")};
  // The stick gives one step per push: it must drop below the threshold on both axes before it can
  // give another. stickHeld_ carries that state between frames.
  bool held = std::fabs(stick.x) >= stickThreshold || std::fabs(stick.y) >= stickThreshold;
  bool began = held && !stickHeld_;
  stickHeld_ = held;
  if (!began) return {};
  // The larger deflection decides and a tie goes to horizontal. A stick at (0.6, -0.7) gives (0,
  // -1), a step down.
  if (std::fabs(stick.x) >= std::fabs(stick.y)) return {stick.x > 0 ? 1.0f : -1.0f, 0};
  return {0, stick.y > 0 ? 1.0f : -1.0f};
}

void MenuFocus::Update() {
  if (ControlsPage::TakesKeys()) return;
  kl::Vector2 step = StepDirection();
  bool press = Pressed({kl::KeyCode::Return, kl::KeyCode::JoystickButton0});
  bool back = BackPressed();
  if (step.x == 0 && step.y == 0 && !press && !back) return;

  kl::GameObject& root = transform().Root().gameObject();
  std::vector<kl::Graphic*> graphics = root.GetComponentsInChildren<kl::Graphic>();
  std::vector<kl::Button*> seen;
  kl::Button* backButton = nullptr;
  for (kl::Button* b : root.GetComponentsInChildren<kl::Button>()) {
    if (!b->interactable || !b->Enabled() || Covered(*b, Centre(*b), graphics)) continue;
    if (b->GetComponent<MenuBackButton>()) {
      // With several marked buttons visible, the last one in hierarchy order wins, which is the
      // frontmost.
      backButton = b;
    } else {
      seen.push_back(b);
    }
  }
  if (back) {
    if (backButton) Press(*backButton);
    return;
  }
  kl::Button* current = focused_.Get();
  bool currentSeen = current && std::find(seen.begin(), seen.end(), current) != seen.end();
  if (press) {
    if (currentSeen) Press(*current);
    return;
  }
  // Without a visible focus, the first step only places it on the first seen button; the direction
  // counts from the next step on.
  if (!currentSeen) {
    Focus(seen.empty() ? nullptr : seen.front());
    return;
  }
  MoveFocus(step, seen);
}

// The focused button must exist, which Update ensures by calling this only when it is in the seen
// list.
void MenuFocus::MoveFocus(kl::Vector2 direction, const std::vector<kl::Button*>& seen) {
  kl::Vector2 from = Centre(*focused_.Get());
  kl::Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (kl::Button* b : seen) {
    kl::Vector2 d = Centre(*b) - from;
    float along = d.x * direction.x + d.y * direction.y;
    float across = std::fabs(d.x * direction.y - d.y * direction.x);
    // Only buttons within 45 degrees of the direction are steps in it.
    if (along <= 1 || across > along) continue;
    // Sideways offset costs double, so aligned buttons are preferred. Stepping right, a button at
    // (100, 30) scores 100 + 60 = 160 and loses to one at (150, 0) with 150.
    float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  if (best) Focus(best);
}

// A null button clears the focus and hides the frame.
void MenuFocus::Focus(kl::Button* button) {
  focused_ = button;
  if (!frame) return;
  if (!button) {
    frame->gameObject().SetActive(false);
    return;
  }
  // As a child of the button the frame follows it, and Covered does not take it for something
  // lying over that button.
  frame->transform().SetParent(&button->transform(), false);
  frame->SetAnchorMin({0, 0});
  frame->SetAnchorMax({1, 1});
  frame->SetAnchoredPosition({0, 0});
  // With the anchors stretched to the corners, this is the excess over the button's size: a 200 by
  // 60 button gets a 214 by 74 frame.
  frame->SetSizeDelta({14, 14});
  frame->gameObject().SetActive(true);
}
