#pragma once
// The coin burst of a prize: a pool of coin images, filled once, from which a burst launches
// one coin after another, each flying from the wheel to the coin counter on real time (so a
// burst completes while the game is paused); each arrival pulses the counter, refreshes the
// menu's spin-wheel coin count and plays the coin sound. Only the coins waiting in the pool
// fly: a burst larger than the pool, or one launched while coins are still in the air, is cut
// short.
#include <deque>
#include <memory>

#include "platform/audio.h"
#include "platform/component.h"
#include "platform/statics.h"
#include "platform/tween.h"

class CoinManager : public kl::Component {
  KL_TYPE(CoinManager)

  kl::Ref<kl::GameObject> CoinBar;         ///< the coin counter that pulses on each arrival
  std::shared_ptr<kl::Prefab> CoinPrefab;  ///< one flying coin
  kl::Ref<kl::GameObject> CoinParent;      ///< parent of the pooled coins
  kl::Ref<kl::GameObject> CoinStart;       ///< where the coins leave from (scattered ±100 px)
  kl::Ref<kl::GameObject> CoinEnd;         ///< where they arrive
  float moveDuration = 0.6f;               ///< s of one flight (real time)
  kl::Ease moveEase = kl::Ease::InQuad;    ///< easing of one flight
  int CoinAmount = 10;                     ///< pool size, and coins per burst
  float CoinPerDelay = 0;                  ///< s between two launches (TotalDelay / CoinAmount)
  float TotalDelay = 1;                    ///< s over which a burst is launched
  kl::Ref<kl::AudioSource> audioSource;    ///< plays the arrival sound; unset: silent
  std::shared_ptr<kl::AudioClip> coinCollectSound;  ///< the arrival sound; unset: silent
  std::deque<kl::Ref<kl::GameObject>> coinPool;     ///< inactive coins, first in first out

  // The first manager created.
  static inline kl::Static<kl::Ref<CoinManager>> Instance;

  void Awake() override;
  void Start() override { InitializePool(); }

  // Creates CoinAmount inactive coins under CoinParent and queues them.
  void InitializePool();
  // Launches a burst of CoinAmount coins over TotalDelay s, the first at once.
  void ShowCoin();
  // Launches one coin from the pool after `delay` s; nothing when the pool is empty.
  void Coin(float delay);
  // The arrival: pulses the counter, shows the coins, plays the sound.
  void PopupCoinEnd();
  void PlayCoinSound();

  static void Describe(kl::TypeBuilder<CoinManager>& t);

 private:
  kl::Tween pulse_;  // the counter's running pulse, replaced by the next arrival's
};
