/*
 * Runs the prize wheel from the free spin through the turning to the wait for the next one. The
 * stored time of the last spin decides between EnableFreeSpin and DisableFreeSpin. StartSpin
 * scales the holder up and its completion calls StartScale, which records the time and sets
 * isSpinning; Update then turns the wheel until the time is up and passes the final segment to
 * ClaimReward. That pays and calls DisableFreeSpin, whose countdown routine ends in
 * EnableFreeSpin.
 */
#include "frontend/SpinWheel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "ads/AdsManager.h"
#include "frontend/AdRewardScreens.h"
#include "frontend/CoinManager.h"
#include "frontend/MainMenu.h"
#include "frontend/UtcText.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/tween.h"

KL_REGISTER(SpinWheel);

namespace {

constexpr const char* kCountdown = "UpdateTimer";
constexpr const char* kWhoText = "SpinWheel";

// The shortest decimal text that reads back as `value` ("500", "499.86").
std::string FloatText(float value) {
  char out[32];
  // to_chars writes no terminating zero, so the end pointer gives the length.
  auto end = std::to_chars(out, out + sizeof out, value).ptr;
  return std::string(out, end);
}

// "hh:mm:ss" of `remaining`, the hours counted in full (a wait longer than a day shows them all).
std::string CountdownText(kl::Time::UtcClock::duration remaining) {
  using namespace std::chrono;
  // Fractions of a second are dropped: 3725.9 s becomes 3725 and prints as 01:02:05.
  auto total = duration_cast<seconds>(remaining).count();
  char out[32];
  std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld", static_cast<long long>(total / 3600),
                static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
  return out;
}

}  // namespace

void SpinWheel::Describe(kl::TypeBuilder<SpinWheel>& t) {
  t.Field("VideoBtn", &SpinWheel::VideoBtn)
      .Field("SpinBtn", &SpinWheel::SpinBtn)
      .Field("BackBtn", &SpinWheel::BackBtn)
      .Field("Wheel", &SpinWheel::Wheel)
      .Field("WheelParent", &SpinWheel::WheelParent)
      .Field("TimerText", &SpinWheel::TimerText)
      .Field("spinSpeed", &SpinWheel::spinSpeed)
      .Field("spinDuration", &SpinWheel::spinDuration)
      .Field("audioSource", &SpinWheel::audioSource)
      .Field("segmentSound", &SpinWheel::segmentSound)
      .Field("stopSound", &SpinWheel::stopSound)
      .Op("CheckSpinAvailability", &SpinWheel::CheckSpinAvailability)
      .Op("EnableFreeSpin", &SpinWheel::EnableFreeSpin)
      .Op("DisableFreeSpin", &SpinWheel::DisableFreeSpin)
      .Op("StartSpin", &SpinWheel::StartSpin)
      .Op("StartScale", &SpinWheel::StartScale)
      .Op("ClaimReward", &SpinWheel::ClaimReward)
      .Op("WatchAdForSpin", &SpinWheel::WatchAdForSpin)
      .Op("CloseSpinWheel", &SpinWheel::CloseSpinWheel);
}

void SpinWheel::OnEnable() {
  Instance = this;
  InstallAdRewardScreens();
  CheckSpinAvailability();
}

std::optional<kl::Time::UtcClock::time_point> SpinWheel::StoredSpinTime() const {
  if (!kl::Prefs::HasKey(LastSpinTimeKey)) return std::nullopt;
  std::string text = kl::Prefs::GetText(LastSpinTimeKey);
  auto moment = UtcText::Parse(text);
  if (!moment) {
    kl::Log::Error(std::string(kWhoText) + ": " + LastSpinTimeKey + " '" + text +
                   "' is not a time; a free spin is given");
  }
  return moment;
}

kl::Time::UtcClock::duration SpinWheel::WaitTime() {
  const Economy* economy = Economy::Get();
  // Without an economy the wait is zero, so a last spin that lies in the past no longer holds back
  // a free one.
  return std::chrono::hours(economy ? economy->wheel.everyHours : 0);
}

void SpinWheel::CheckSpinAvailability() {
  // An absent or unreadable time counts as no earlier spin and gives a free one.
  auto last = StoredSpinTime();
  if (last && kl::Time::UtcNow() - *last < WaitTime()) {
    DisableFreeSpin();
  } else {
    EnableFreeSpin();
  }
}

void SpinWheel::EnableFreeSpin() {
  StopRoutine(kCountdown);
  SetShown(VideoBtn, false);
  SetShown(SpinBtn, true);
  SetShown(BackBtn, false);
  if (TimerText) TimerText->gameObject().SetActive(false);
}

void SpinWheel::DisableFreeSpin() {
  SetShown(SpinBtn, false);
  SetShown(VideoBtn, true);
  SetShown(BackBtn, true);
  if (TimerText) TimerText->gameObject().SetActive(true);
  // Ends a countdown that may still be running before another starts from the newly computed time.
  StopRoutine(kCountdown);
  StartRoutine(kCountdown, UpdateTimer(GetRemainingTime()));
}

kl::Time::UtcClock::duration SpinWheel::GetRemainingTime() const {
  auto now = kl::Time::UtcNow();
  // With a wait of 8 hours and a spin 3 hours ago, 5 hours are left. Without a stored time
  // value_or makes the elapsed part zero, which gives the full wait.
  auto left = WaitTime() - (now - StoredSpinTime().value_or(now));
  return left > kl::Time::UtcClock::duration::zero() ? left : kl::Time::UtcClock::duration::zero();
}

kl::Routine SpinWheel::UpdateTimer(kl::Time::UtcClock::duration remaining) {
  // The clock is read only for the starting value; after that each step takes off one second. A
  // remaining time of zero skips the loop and enables the spin at once.
  while (remaining > kl::Time::UtcClock::duration::zero()) {
    if (TimerText) TimerText->text = CountdownText(remaining);
    co_await kl::Seconds{1.0f};
    remaining -= std::chrono::seconds(1);
  }
  EnableFreeSpin();
}

void SpinWheel::StartSpin() {
  SetShown(SpinBtn, false);
  if (!WheelParent) {
    kl::Log::Error(std::string(kWhoText) + ": no WheelParent to scale; the spin starts at once");
    StartScale();
    return;
  }
  // The delay and the scaling together put about 1.2 s between the press and the start of the
  // turning.
  kl::Tweens::Scale(WheelParent->transform(), {1.25f, 1.25f, 1}, 1.0f)
      .SetDelay(0.2f)
      .SetEase(kl::Ease::InOutFlash)
      .OnComplete([self = kl::Ref<SpinWheel>(this)] {
        // The component may be gone by the time the tween ends, so the captured reference is
        // tested first.
        if (self) self->StartScale();
      });
}

void SpinWheel::StartScale() {
  kl::Log::Info("StartScale Called");
  // StartScale is also a named operation, so a call during a spin must not restart it or move the
  // stored time.
  if (isSpinning) return;
  isSpinning = true;
  currentSpeed = spinSpeed;
  elapsedTime = 0;
  // Taken before the wheel moves, so that the segment sound waits for a real change of segment.
  lastSegment = GetCurrentSegment();
  // Written and flushed at the start, so the wait counts from here even if the spin is never
  // finished.
  kl::Prefs::SetText(LastSpinTimeKey, UtcText::Format(kl::Time::UtcNow()));
  kl::Prefs::Flush();
  kl::Log::Info("Wheel should start spinning now");
}

void SpinWheel::Update() {
  if (!isSpinning) return;
  kl::Log::Info("Wheel is Spinning with speed: " + FloatText(currentSpeed));
  float dt = kl::Time::DeltaTime();
  // The turn is negative about z, so the angle falls and the segments pass in descending order.
  if (Wheel) Wheel->transform().Rotate({0, 0, -currentSpeed * dt});
  elapsedTime += dt;
  float t = elapsedTime / spinDuration;
  // The speed is derived from spinSpeed each frame instead of being reduced step by step. With the
  // defaults of 500 degrees/s and 5 s, t is 0.5 after 2.5 s and the speed is 375. The min keeps a
  // frame that overshoots the end from giving a negative speed.
  currentSpeed = spinSpeed * (1 - std::min(t * t, 1.0f));
  int segment = GetCurrentSegment();
  if (segment != lastSegment) {
    lastSegment = segment;
    PlayOnce(segmentSound);
  }
  // The segment was read after this frame's rotation, so the prize matches the angle at which the
  // wheel rests.
  if (elapsedTime >= spinDuration) {
    currentSpeed = 0;
    isSpinning = false;
    PlayOnce(stopSound);
    kl::Log::Info("Spin Stopped at Segment: " + std::to_string(segment));
    ClaimReward(segment);
  }
}

int SpinWheel::GetCurrentSegment() const {
  if (!Wheel) return 0;
  // The angle read back from the rotation carries float noise; a thousandth of a degree is
  // far below anything the wheel shows, and keeps an edge such as 36 on its own side.
  float z = std::round(Wheel->transform().LocalEulerAngles().z * 1000) / 1000;
  // fmod keeps the sign, so a negative angle is lifted by a full turn: -30 becomes 330, which at
  // 36 degrees a segment is segment 9. An angle rounded up to 360 wraps to segment 0.
  z = std::fmod(z, 360.0f);
  if (z < 0) z += 360;
  return static_cast<int>(std::floor(z / kSegmentDegrees)) % kSegments;
}

void SpinWheel::ClaimReward(int segment) {
  // The range test guards the index into the prizes. An unknown segment pays 0 coins but still
  // goes through the remaining steps, including the start of the wait.
  bool known = segment >= 0 && segment < kSegments;
  const Economy* economy = known ? Economy::Get() : nullptr;
  CoinAmount = economy ? economy->wheel.prizes[static_cast<size_t>(segment)] : 0;
  kl::Log::Info(known ? "You won " + std::to_string(CoinAmount) + " coins!"
                      : std::string("No reward, try again!"));
  if (CoinManager::Instance->Get()) {
    CoinManager::Instance->Get()->ShowCoin();
  } else {
    kl::Log::Error(std::string(kWhoText) + ": no CoinManager; the coins do not fly");
  }
  // The prize is credited whether or not a CoinManager exists, since that serves only the coin
  // burst.
  kl::Prefs::SetInt(PrefKeys::coins, kl::Prefs::GetInt(PrefKeys::coins) + CoinAmount);
  kl::Prefs::Flush();
  CoinAmount = 0;
  if (WheelParent) {
    kl::Tweens::Scale(WheelParent->transform(), {1, 1, 1}, 0.5f).SetEase(kl::Ease::OutBack);
  }
  // Must follow the time stored by StartScale, from which the countdown is computed; it therefore
  // starts below the full wait by about the length of the spin.
  DisableFreeSpin();
}

void SpinWheel::WatchAdForSpin() {
  AdsManager::Instance()->ShowRewardBasedVideo(13);
}

void SpinWheel::CloseSpinWheel() {
  gameObject().SetActive(false);
}

void SpinWheel::PlayOnce(const std::shared_ptr<kl::AudioClip>& clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip);
}
