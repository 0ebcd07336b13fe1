/*
 * Starts a routine that waits, shows the image, steps its alpha once per frame and ends on the
 * exact target.
 */
#include "player/ui/UIFader.h"

#include "platform/time.h"

KL_REGISTER(UIFader);

void UIFader::Fade(FADE fadeDir, float fadeDuration, float StartDelay) {
  if (!img) return;
  bool in = fadeDir == FADE::FadeIn;
  StartRoutine(FadeRoutine(in ? 1.0f : 0.0f, in ? 0.0f : 1.0f, fadeDuration, StartDelay));
}

kl::Routine UIFader::FadeRoutine(float from, float to, float duration, float delay) {
  co_await kl::Seconds{delay};
  // The reference is resolved again after each wait, because the image may be gone by then.
  kl::Image* image = img.Get();
  if (!image) co_return;
  image->SetEnabled(true);
  image->color.a = from;
  float t = 0;
  while (t < 1) {
    if ((image = img.Get())) image->color.a = kl::Lerp(from, to, t);
    t += kl::Time::DeltaTime() / duration;
    co_await kl::NextFrame{};
  }
  if ((image = img.Get())) {
    image->color.a = to;
    image->SetEnabled(to > from);
  }
}
