/*
 * Flies pooled coins from a start object to an end object and reacts to each arrival. Start fills
 * the pool; ShowCoin then spreads CoinAmount launches over TotalDelay, and each launch takes a
 * coin from the front of the queue. When its tween completes, the coin is hidden, returns to the
 * back of the queue and triggers the counter pulse, the text refresh and the sound. The pool must
 * be filled before a burst, since an empty one launches nothing.
 */
#include "frontend/CoinManager.h"

#include <string>

#include "core/PrefKeys.h"
#include "frontend/MainMenu.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"

KL_REGISTER(CoinManager);

namespace {

constexpr int kScatter = 100;  // px: coins start up to this far either way from CoinStart

}  // namespace

void CoinManager::Describe(kl::TypeBuilder<CoinManager>& t) {
  t.Field("CoinBar", &CoinManager::CoinBar)
      .Field("CoinPrefab", &CoinManager::CoinPrefab)
      .Field("CoinParent", &CoinManager::CoinParent)
      .Field("CoinStart", &CoinManager::CoinStart)
      .Field("CoinEnd", &CoinManager::CoinEnd)
      .Field("moveDuration", &CoinManager::moveDuration)
      .Field("moveEase", &CoinManager::moveEase)
      .Field("CoinAmount", &CoinManager::CoinAmount)
      .Field("TotalDelay", &CoinManager::TotalDelay)
      .Field("audioSource", &CoinManager::audioSource)
      .Field("coinCollectSound", &CoinManager::coinCollectSound)
      .Op("InitializePool", &CoinManager::InitializePool)
      .Op("ShowCoin", &CoinManager::ShowCoin)
      .Op("PopupCoinEnd", &CoinManager::PopupCoinEnd)
      .Op("PlayCoinSound", &CoinManager::PlayCoinSound);
}

void CoinManager::Awake() {
  // A later manager does not displace one that is still referenced.
  if (!Instance->Get()) Instance = this;
}

void CoinManager::InitializePool() {
  if (!CoinPrefab) {
    kl::Log::Error("CoinManager on " + gameObject().Name() + ": no CoinPrefab; no coins fly");
    return;
  }
  // Coins are appended, so a second call enlarges the pool by another CoinAmount.
  for (int i = 0; i < CoinAmount; ++i) {
    kl::GameObject* coin = kl::Instantiate(CoinPrefab, CoinParent.Get());
    if (!coin) return;
    coin->SetActive(false);
    coinPool.emplace_back(coin);
  }
}

void CoinManager::ShowCoin() {
  // Also keeps the division below from dividing by zero.
  if (CoinAmount <= 0) return;
  // With the defaults, 1 s over 10 coins gives 0.1 s: launches at 0, 0.1 and so on to 0.9 s, and
  // the last 0.6 s flight ends at about 1.5 s.
  CoinPerDelay = TotalDelay / static_cast<float>(CoinAmount);
  for (int i = 0; i < CoinAmount; ++i)
    Coin(static_cast<float>(i) * CoinPerDelay);
}

void CoinManager::Coin(float delay) {
  // Drops entries whose reference has become empty, so the front is usable or the pool is empty.
  while (!coinPool.empty() && !coinPool.front())
    coinPool.pop_front();
  if (coinPool.empty()) return;
  kl::Ref<kl::GameObject> coin = coinPool.front();
  coinPool.pop_front();
  // The delay holds back only the move: a waiting coin is already visible at its scattered start.
  coin->SetActive(true);
  kl::Vector3 start = CoinStart ? CoinStart->transform().Position() : kl::Vector3::Zero();
  start.x += static_cast<float>(kl::Random::Range(-kScatter, kScatter));
  start.y += static_cast<float>(kl::Random::Range(-kScatter, kScatter));
  coin->transform().SetPosition(start);
  coin->transform().SetLocalScale({1, 1, 1});
  // Without an end object the coin stays in place, yet its tween still completes and counts as an
  // arrival.
  kl::Vector3 end = CoinEnd ? CoinEnd->transform().Position() : start;
  kl::Tweens::Move(coin->transform(), end, moveDuration)
      .SetEase(moveEase)
      .SetDelay(delay)
      .SetRealTime(true)
      .OnComplete([self = kl::Ref<CoinManager>(this), coin] {
        coin->SetActive(false);
        // The manager may be gone before the flight ends; the coin is hidden either way.
        if (!self) return;
        self->coinPool.push_back(coin);
        self->PopupCoinEnd();
      });
}

void CoinManager::PopupCoinEnd() {
  if (CoinBar) {
    // Arrivals can come faster than a pulse lasts, so the old one is stopped before it competes
    // for the same scale.
    pulse_.Kill();
    pulse_ = kl::Tweens::Scale(CoinBar->transform(), {1.5f, 1.5f, 1.5f}, 0.1f)
                 .SetRealTime(true)
                 .OnComplete([self = kl::Ref<CoinManager>(this)] {
                   // The shrink is kept in pulse_ too, so the next arrival can stop either half.
                   if (self && self->CoinBar)
                     self->pulse_ = kl::Tweens::Scale(self->CoinBar->transform(), {1, 1, 1}, 0.05f)
                                        .SetRealTime(true);
                 });
  }
  MainMenu* menu = MainMenu::instance->Get();
  // Shows the stored balance rather than a count of the coins that have landed.
  if (menu && menu->CoinTextSpin)
    menu->CoinTextSpin->text = std::to_string(kl::Prefs::GetInt(PrefKeys::coins));
  PlayCoinSound();
}

void CoinManager::PlayCoinSound() {
  // The wheel may have been closed while its coins fly on; its silent source is skipped too.
  if (audioSource && coinCollectSound && audioSource->IsActiveAndEnabled())
    audioSource->PlayOneShot(coinCollectSound);
}
