#pragma once
// What the timed loading overlays share. Each covers a scene load for 3 s: when enabled it
// claims its type's single instance, hides the top banner, shows the rectangle banner, waits
// 3 s of game time and then closes (by default: rectangle banner hidden, panel off, fill 0).
// Its fill bar grows each frame. The members differ in the steps before the routine, in the
// interstitial the routine schedules and in what follows the wait.
#include "platform/component.h"
#include "platform/routine.h"
#include "platform/ui_graphic.h"

class AdsManager;

class LoadingOverlay : public kl::Component {
  KL_TYPE(LoadingOverlay)

  kl::Ref<kl::Image> fillimage;          ///< the fill bar
  kl::Ref<kl::GameObject> Loadingpanel;  ///< the overlay object

  static constexpr float kFillPerFrame = 0.01f;      ///< fill amount added each frame (of 0..1)
  static constexpr float kCoverSeconds = 3.0f;       ///< s the overlay covers the load
  static constexpr float kInterstitialDelay = 1.5f;  ///< s from enabling to the interstitial

  void OnEnable() override;
  void Update() override;
  // Shows the rectangle banner.
  void ShowadRectangleBanner();

  static void Describe(kl::TypeBuilder<LoadingOverlay>& t) {
    t.Field("fillimage", &LoadingOverlay::fillimage)
        .Field("Loadingpanel", &LoadingOverlay::Loadingpanel)
        .Op("ShowadRectangleBanner", &LoadingOverlay::ShowadRectangleBanner);
  }

 protected:
  // Makes this overlay its type's single instance.
  virtual void ClaimInstance() = 0;
  // Steps taken when enabled, before the routine starts.
  virtual void BeforeRoutine() {}
  // Whether the routine schedules ShowadInterstital.
  virtual bool SchedulesInterstitial() const { return false; }
  // Steps taken after the 3 s wait.
  virtual void AfterWait();

  // Schedules this overlay's ShowadInterstital in 1.5 s.
  void ScheduleInterstitial() { Invoke("ShowadInterstital", kInterstitialDelay); }
  void SetFill(float amount);
  static AdsManager& Ads();

 private:
  kl::Routine Cover();
};
