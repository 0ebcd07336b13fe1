#pragma once
// A percentage loading bar that requests one interstitial on its way: the bar counts from 0 to
// 100 by 0.05 a frame, and the interstitial is requested in the frame the count first passes 40.
#include "platform/component.h"
#include "platform/routine.h"
#include "platform/ui_controls.h"
#include "platform/ui_graphic.h"

class LoadingAd : public kl::Component {
  KL_TYPE(LoadingAd)

  kl::Ref<kl::Text> percentageText;  ///< "<n>%"
  kl::Ref<kl::Slider> slider;        ///< the bar (its range is scene data, 0-100 as the count)
  bool ad = false;                   ///< the interstitial is still due in this run

  static constexpr float kStep = 0.05f;  ///< count added each frame
  static constexpr float kAdAt = 40.0f;  ///< count past which the interstitial shows
  static constexpr float kEnd = 100.0f;  ///< count past which the routine ends

  void Start() override { StartRoutine(Count()); }
  // Moves the bar to `value` and writes its value, rounded halves to even, with "%".
  void UpdateSlider(float value);

  static void Describe(kl::TypeBuilder<LoadingAd>& t) {
    t.Field("percentageText", &LoadingAd::percentageText)
        .Field("slider", &LoadingAd::slider)
        .Field("ad", &LoadingAd::ad)
        .Op("UpdateSlider", &LoadingAd::UpdateSlider);
  }

 private:
  kl::Routine Count();
};
