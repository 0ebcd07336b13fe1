#pragma once
// The spin wheel on the menu: one spin is free every 8 hours, another can be had for a rewarded
// ad, and a countdown shows the time to the next free spin. The wheel turns at a fixed start
// speed that decays to rest over a fixed time; the segment it stops in picks the prize, which
// is credited at once while a burst of coins flies to the counter (CoinManager).
//
// States: a free spin waits (spin button; no close button, no timer) -> spinning (nothing
// changes on screen but the wheel) -> waiting (ad button, close button, countdown) -> free
// again when the countdown runs out, when the wheel is enabled 8 hours after the last spin, or
// when the ad for a spin pays. The only stored state is "LastSpinTime", the UTC moment the last
// spin began turning.
#include <memory>
#include <optional>

#include "core/Economy.h"
#include "core/PrefKeys.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/statics.h"
#include "platform/time.h"
#include "platform/ui_graphic.h"

class SpinWheel : public kl::Component {
  KL_TYPE(SpinWheel)

  kl::Ref<kl::GameObject> VideoBtn;      ///< watch an ad for a spin
  kl::Ref<kl::GameObject> SpinBtn;       ///< spin
  kl::Ref<kl::GameObject> BackBtn;       ///< close the wheel
  kl::Ref<kl::GameObject> Wheel;         ///< turns about its own z axis; its angle picks the prize
  kl::Ref<kl::GameObject> WheelParent;   ///< the wheel's holder, scaled up while a spin runs
  kl::Ref<kl::Text> TimerText;           ///< countdown; its object shows only while waiting
  float spinSpeed = 500;                 ///< degrees/s at the start of a spin
  float spinDuration = 5;                ///< s a spin lasts (game time)
  kl::Ref<kl::AudioSource> audioSource;  ///< plays the two sounds below; unset: silent
  std::shared_ptr<kl::AudioClip> segmentSound;  ///< the wheel passes into another segment
  std::shared_ptr<kl::AudioClip> stopSound;     ///< the wheel comes to rest

  float currentSpeed = 0;  ///< degrees/s now
  bool isSpinning = false;
  float elapsedTime = 0;  ///< s since the spin began turning
  int lastSegment = -1;   ///< segment at the previous frame
  int CoinAmount = 0;     ///< the prize being paid; 0 between payouts

  static constexpr const char* LastSpinTimeKey = PrefKeys::LastSpinTime;
  // The hours between free spins and the coins of each segment (segment 0 covering 0-36 degrees
  // of the wheel's z rotation) are the economy's (core/Economy.h).
  static constexpr int kSegments = static_cast<int>(Economy::kWheelSegments);
  static constexpr float kSegmentDegrees = 360.0f / kSegments;

  // The wheel enabled last.
  static inline kl::Static<kl::Ref<SpinWheel>> Instance;

  void OnEnable() override;
  // Each frame while spinning: turns the wheel, slows it, and stops it at the end.
  void Update() override;

  // Free spin or countdown, from the stored time of the last spin.
  void CheckSpinAvailability();
  void EnableFreeSpin();
  // Shows the ad and close buttons and (re)starts the countdown from the stored time.
  void DisableFreeSpin();
  // Time left until the next free spin (zero when it is due); no stored time counts as now.
  kl::Time::UtcClock::duration GetRemainingTime() const;

  // The spin button: hides it and scales the wheel up; the spin begins when that is done.
  void StartSpin();
  // Begins a spin and records its moment; ignored while a spin runs.
  void StartScale();
  // The segment under the pointer: floor(z / 36) of the wheel's z rotation in 0..360.
  int GetCurrentSegment() const;
  // Pays the prize of segment `segment`, launches the coin burst and starts the wait.
  void ClaimReward(int segment);

  // Asks for a rewarded ad whose reward enables one spin; the stored time is left alone.
  void WatchAdForSpin();
  void CloseSpinWheel();

  static void Describe(kl::TypeBuilder<SpinWheel>& t);

 private:
  // The countdown from `remaining`, one step per second of game time.
  kl::Routine UpdateTimer(kl::Time::UtcClock::duration remaining);
  // The time between free spins; none when the economy did not load (logged).
  static kl::Time::UtcClock::duration WaitTime();
  // The stored moment of the last spin; none when absent or unreadable (with an error line).
  std::optional<kl::Time::UtcClock::time_point> StoredSpinTime() const;
  void PlayOnce(const std::shared_ptr<kl::AudioClip>& clip);
};
