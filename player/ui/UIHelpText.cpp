/*
 * Start launches a timed slide, while Update watches for touch input, which removes the banner at
 * once.
 */
#include "player/ui/UIHelpText.h"

#include "core/MathUtilities.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui_rect.h"
#include "player/input/InputManager.h"

KL_REGISTER(UIHelpText);

void UIHelpText::Start() {
  inputmanager = kl::FindObjectOfType<InputManager>();
  StartRoutine(Hide(MenuDisplayTime));
}

void UIHelpText::Update() {
  InputManager* im = inputmanager.Get();
  if (im && im->UseTouchScreenInput) kl::Destroy(&gameObject());
}

kl::Routine UIHelpText::Hide(float delay) {
  co_await kl::Seconds{delay};
  auto* rect = GetComponent<kl::RectTransform>();
  if (!rect) co_return;
  kl::Vector2 from = rect->AnchoredPosition();
  // The slide covers the banner's own height: for a 60-unit banner at y = 0 the target is y = 60.
  kl::Vector2 to = from + kl::Vector2(0, rect->LocalRect().height);
  float t = 0;
  while (t < 1) {
    rect->SetAnchoredPosition(kl::Vector2::Lerp(from, to, MathUtilities::CoSinLerp(0, 1, t)));
    t += kl::Time::DeltaTime() / LerpTime;
    co_await kl::NextFrame{};
  }
  // Without DestroyOnFinish the object stays alive in its shifted position.
  if (DestroyOnFinish) kl::Destroy(&gameObject());
}
