/*
 * Counts a bar up once per frame, taking about 2000 frames for the whole run, and requests an ad
 * on the way.
 */
#include "frontend/LoadingAd.h"

#include <string>

#include "ads/AdsManager.h"
#include "platform/log.h"
#include "platform/math.h"

KL_REGISTER(LoadingAd);

void LoadingAd::UpdateSlider(float value) {
  if (!slider) {
    kl::Log::Error("LoadingAd.slider is not set");
    return;
  }
  slider->SetValue(value);
  // The text is taken from the slider, not from the argument, so it shows what the bar holds; 0.5
  // gives "0%" and 1.5 gives "2%".
  if (percentageText)
    percentageText->text = std::to_string(kl::RoundHalfEven(slider->Value())) + "%";
}

kl::Routine LoadingAd::Count() {
  if (slider) slider->SetValue(0);
  float v = 0;
  ad = true;
  do {
    UpdateSlider(v);
    v += kStep;
    // Clearing the flag keeps the request to one, since the count stays above 40 from here on.
    if (v > kAdAt && ad) {
      AdsManager::Instance()->ShowInterstitial();
      ad = false;
    }
    co_await kl::NextFrame{};
  } while (v <= kEnd);
}
