#pragma once
// A full-screen image that fades the view in or out.
#include "platform/component.h"
#include "platform/ui_graphic.h"

enum class FADE : int32_t { FadeIn = 0, FadeOut = 1 };
KL_ENUM(FADE, FadeIn, FadeOut)

class UIFader : public kl::Component {
  KL_TYPE(UIFader)

  kl::Ref<kl::Image> img;  ///< the full-screen image

  // After `StartDelay` seconds, fades the image's alpha over `fadeDuration` seconds: FadeIn from
  // 1 to 0 (then the image is disabled), FadeOut from 0 to 1 (it stays enabled).
  void Fade(FADE fadeDir, float fadeDuration, float StartDelay);

  static void Describe(kl::TypeBuilder<UIFader>& t) { t.Field("img", &UIFader::img); }

 private:
  kl::Routine FadeRoutine(float from, float to, float duration, float delay);
};
