// The coin burst of a prize in the game's own menu: when each coin leaves, on the clock that
// ignores the time scale, where the coins appear, and the pool that caps a burst.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frontend/CoinManager.h"
#include "frontend/SpinWheel.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/test_world.h"

namespace {

// Runs coin bursts in the real Menu prefab and times them by watching the positions of the coins.
// A burst takes coins out of the manager's coinPool and each returns there on landing, so a full
// coinPool marks the end of a burst. The fixture keeps its own copy of the full pool, which lets
// it follow coins in flight and numbers them in launch order. Departures() has to be called once
// the coins are placed, since it measures movement from where they are at that moment.
class CoinManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kl::GameObject::Create("Sound")->AddComponent<kl::AudioSource>()->playOnAwake = false;
    kl::GameObject::Create("Music")->AddComponent<kl::AudioSource>()->playOnAwake = false;
    kl::GameObject* root =
        kl::Instantiate(kl::Resources::Load<kl::Prefab>("Menu"), kl::Vector3::Zero());
    ASSERT_NE(root, nullptr);
    SpinWheel* wheel = root->GetComponentInChildren<SpinWheel>(true);
    ASSERT_NE(wheel, nullptr);
    // The wheel must be active for the frame below to run the manager, which is when its pool gets
    // filled.
    wheel->gameObject().SetActive(true);
    coins = wheel->GetComponent<CoinManager>();
    ASSERT_NE(coins, nullptr);
    world.Frames(1);
    ASSERT_EQ(CoinManager::Instance->Get(), coins);
    ASSERT_EQ(coins->coinPool.size(), 10u) << "the pool is filled when the manager first runs";
    pool.assign(coins->coinPool.begin(), coins->coinPool.end());
  }
  int Flying() const {
    int n = 0;
    for (const auto& coin : pool)
      n += coin->ActiveSelf() ? 1 : 0;
    return n;
  }
  // Seconds from now at which each pooled coin first leaves where it was put, running frames
  // until every coin is back in the pool (-1 for a coin that never left).
  std::vector<double> Departures() {
    std::vector<kl::Vector3> placed;
    for (const auto& coin : pool)
      placed.push_back(coin->transform().Position());
    std::vector<double> left(pool.size(), -1);
    // Measured in real time, because scaled time would stand still when the time scale is 0.
    double start = kl::Time::RealTimeSinceStart();
    EXPECT_TRUE(world.RunUntil(
        [&] {
          // Only the first movement of a coin is recorded. The end condition is checked after this
          // loop, so the frame in which the last coin lands is still looked at.
          for (size_t i = 0; i < pool.size(); ++i) {
            if (left[i] < 0 && pool[i]->transform().Position() != placed[i])
              left[i] = kl::Time::RealTimeSinceStart() - start;
          }
          return coins->coinPool.size() == pool.size();
        },
        5.0));
    return left;
  }

  kl::test::TestWorld world{100};
  CoinManager* coins = nullptr;
  std::vector<kl::Ref<kl::GameObject>> pool;
};

class CoinBurstTest : public CoinManagerTest, public ::testing::WithParamInterface<float> {};

TEST_P(CoinBurstTest, TenCoinsOverOneSecondLeaveATenthOfASecondApartWhateverTheTimeScale) {
  kl::Time::SetTimeScale(GetParam());
  coins->ShowCoin();
  EXPECT_FLOAT_EQ(coins->CoinPerDelay, 0.1f);
  EXPECT_EQ(Flying(), 10) << "all ten appear at once";
  // Coins are scattered around the start point, at most 100 units away on each axis.
  kl::Vector3 from = coins->CoinStart->transform().Position();
  for (const auto& coin : pool) {
    kl::Vector3 at = coin->transform().Position();
    EXPECT_LE(std::abs(at.x - from.x), 100.0f);
    EXPECT_LE(std::abs(at.y - from.y), 100.0f);
  }
  std::vector<double> left = Departures();
  for (size_t i = 0; i < left.size(); ++i) {
    // Coin 3, for example, must leave between 0.3 and 0.321 seconds. The lower bound has no slack,
    // so leaving early always fails.
    EXPECT_GE(left[i], 0.1 * static_cast<double>(i)) << "coin " << i;
    EXPECT_LE(left[i], 0.1 * static_cast<double>(i) + 0.021) << "coin " << i;
  }
  EXPECT_EQ(Flying(), 0) << "every coin lands and goes back to the pool";
  for (const auto& coin : pool)
    EXPECT_EQ(coin->transform().Position(), coins->CoinEnd->transform().Position());
  // The last landing starts a pulse of the counter, which needs a moment to return to normal size.
  world.Seconds(0.2);
  EXPECT_EQ(coins->CoinBar->transform().LocalScale(), kl::Vector3(1, 1, 1))
      << "the counter's pulse settles";
}

INSTANTIATE_TEST_SUITE_P(TimeScale, CoinBurstTest, ::testing::Values(1.0f, 0.0f));

TEST_F(CoinManagerTest, OnlyTheCoinsWaitingInThePoolFly) {
  // Five more than the pool holds, so the burst is limited by the pool and not by the amount asked
  // for.
  coins->CoinAmount = 15;
  coins->ShowCoin();
  EXPECT_EQ(Flying(), 10) << "a burst larger than the pool is cut to the pool";
  EXPECT_TRUE(coins->coinPool.empty());
  coins->ShowCoin();
  EXPECT_EQ(Flying(), 10) << "a burst while all coins fly launches none";
  std::vector<double> left = Departures();
  // A -1 would mean a coin that came back without ever having flown.
  EXPECT_EQ(std::count(left.begin(), left.end(), -1.0), 0);
  EXPECT_EQ(coins->coinPool.size(), 10u) << "the pool never grows";
  // The pool is full again here, so it is the amount of 0 that keeps coins from flying.
  coins->CoinAmount = 0;
  coins->ShowCoin();
  EXPECT_EQ(Flying(), 0);
}

TEST_F(CoinManagerTest, CoinsStillLandWhenTheWheelIsClosedWhileTheyFly) {
  coins->ShowCoin();
  // At a tenth of a second apart, some coins are under way by now and others still wait, so
  // closing the wheel hits both kinds. The pause must stay short enough that no coin has landed,
  // or Departures() would report -1 for it.
  world.Seconds(0.3);
  coins->gameObject().SetActive(false);
  std::vector<double> left = Departures();
  EXPECT_EQ(std::count(left.begin(), left.end(), -1.0), 0);
  EXPECT_EQ(Flying(), 0);
  // Only lines that mention PlayOneShot fail the test; other errors are not looked at.
  for (const std::string& line : world.ErrorLines())
    EXPECT_EQ(line.find("PlayOneShot"), std::string::npos) << "a closed wheel's coins land quietly";
}

TEST_F(CoinManagerTest, EachArrivalPulsesTheCounter) {
  coins->ShowCoin();
  // Starts at the counter's resting scale and keeps the highest value seen until the last coin is
  // back. The upper limit below would catch pulses that add up from one arrival to the next.
  float largest = 1;
  world.RunUntil(
      [&] {
        largest = std::max(largest, coins->CoinBar->transform().LocalScale().x);
        return coins->coinPool.size() == pool.size();
      },
      5.0);
  EXPECT_GT(largest, 1.2f);
  EXPECT_LE(largest, 1.5f);
}

}  // namespace
