// The spin wheel as the player meets it in the game's own menu: which prize each angle pays,
// the 8-hour clock on the device's UTC clock, both as the economy file says, a whole spin from the
// button to the payout, and the spin paid by a rewarded ad.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "ads/AdsManager.h"
#include "core/PrefKeys.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "frontend/MainMenu.h"
#include "frontend/SpinWheel.h"
#include "frontend/UtcText.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/ad_screen.h"
#include "support/economy_file.h"
#include "support/test_world.h"

namespace {

using namespace std::chrono_literals;
using Utc = kl::Time::UtcClock;

// An unset reference counts as not shown. The object's own flag is read, not its state in the
// hierarchy, so the answer is what was chosen for this part, whatever its parents are.
bool WheelPartShown(const kl::Ref<kl::GameObject>& object) {
  return object && object->ActiveSelf();
}

// The whole line has to match, and the count lets a test tell one occurrence from a repeated one.
int LinesEqual(const std::string& text) {
  auto lines = kl::Log::Lines();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const kl::LogLine& l) { return l.text == text; }));
}

class SpinWheelTest : public ::testing::Test {
 protected:
  // The device clock reads this moment when the menu is built.
  const Utc::time_point kNow = *UtcText::Parse("2026-12-25T12:00:00Z");

  void SetUp() override {
    kl::GameObject::Create("Sound")->AddComponent<kl::AudioSource>()->playOnAwake = false;
    kl::GameObject::Create("Music")->AddComponent<kl::AudioSource>()->playOnAwake = false;
    kl::GameObject* root =
        kl::Instantiate(kl::Resources::Load<kl::Prefab>("Menu"), kl::Vector3::Zero());
    ASSERT_NE(root, nullptr);
    // The argument true includes inactive objects in the search, which matters because the wheel
    // is looked up before Open activates it.
    wheel = root->GetComponentInChildren<SpinWheel>(true);
    ASSERT_NE(wheel, nullptr);
    // The frame runs before the clock is set, so no time has passed since kNow when the test body
    // begins.
    world.Frames(1);
    SetClock(kNow);
  }
  // The two fields belong together: the UTC base is the moment that holds at the recorded wall
  // time. Setting the base alone would add the wall time that has already passed to the new
  // moment.
  void SetClock(Utc::time_point now) {
    auto& time = world.world().time();
    time.utcBase = now;
    time.utcBaseWallTime = time.wallTime;
  }
  // Call this before Open, because the wait is worked out from the stored time when the wheel is
  // activated.
  void StoreSpin(Utc::time_point moment) {
    kl::Prefs::SetText(PrefKeys::LastSpinTime, UtcText::Format(moment));
  }
  void Open() { wheel->gameObject().SetActive(true); }
  // This is a check as well as a query: the video button, the way back and the timer must all be
  // in the state opposite to the spin button. A half-switched wheel fails here even if the
  // returned value is the one the caller expects.
  bool FreeSpinOffered() {
    bool free = WheelPartShown(wheel->SpinBtn);
    EXPECT_EQ(WheelPartShown(wheel->VideoBtn), !free);
    EXPECT_EQ(WheelPartShown(wheel->BackBtn), !free) << "no way out while a free spin waits";
    EXPECT_EQ(wheel->TimerText->gameObject().ActiveSelf(), !free);
    return free;
  }
  size_t Played(const char* clip) {
    return world.world().GetSystem<kl::engine::AudioSystem>()->Recorder().Named(clip).size();
  }
  void SetAngle(float z) { wheel->Wheel->transform().SetLocalEulerAngles({0, 0, z}); }

  kl::test::TestWorld world;
  kl::test::AdScreen ads{world};
  SpinWheel* wheel = nullptr;
};

struct AngleCase {
  float z;      // the wheel's z rotation, degrees
  int segment;  // the segment under the pointer
  int prize;    // coins paid for it
};

class SpinWheelAngleTest : public SpinWheelTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(SpinWheelAngleTest, TheAngleTheWheelRestsAtPicksTheSegmentAndItsPrize) {
  const AngleCase& c = GetParam();
  Open();
  SetAngle(c.z);
  ASSERT_EQ(wheel->GetCurrentSegment(), c.segment) << c.z;
  // Starting from 7 coins shows that the prize is added to the balance and does not replace it.
  kl::Prefs::SetInt(PrefKeys::coins, 7);
  wheel->ClaimReward(wheel->GetCurrentSegment());
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 7 + c.prize);
  EXPECT_EQ(LinesEqual("You won " + std::to_string(c.prize) + " coins!"), 1);
  EXPECT_EQ(wheel->CoinAmount, 0) << "nothing stays pending after the payout";
  EXPECT_FALSE(FreeSpinOffered()) << "the payout starts the wait";
}

INSTANTIATE_TEST_SUITE_P(Segments, SpinWheelAngleTest,
                         ::testing::Values(AngleCase{0, 0, 100}, AngleCase{35.9f, 0, 100},
                                           AngleCase{36, 1, 200}, AngleCase{180, 5, 1000},
                                           AngleCase{252, 7, 1500}, AngleCase{359.9f, 9, 4000},
                                           AngleCase{-0.1f, 9, 4000}, AngleCase{-324, 1, 200}));

TEST_F(SpinWheelTest, ASegmentOutsideTheTablePaysNothing) {
  Open();
  // The segments run from 0 to 9, so 10 is the first index past the end.
  wheel->ClaimReward(10);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 0);
  EXPECT_EQ(LinesEqual("No reward, try again!"), 1);
}

TEST_F(SpinWheelTest, ThePrizesAndTheWaitAreTheEconomyFiles) {
  nlohmann::json economy = kl::test::EconomyFile::Game();
  economy["wheel"]["prizes"][5] = 777;
  economy["wheel"]["everyHours"] = 2;
  // The menu was built in SetUp with the game's own values, so the test also shows that prizes and
  // wait are read later than that. The edited file has to be in place before Open.
  kl::test::EconomyFile file(economy);
  // One hour of the two-hour wait is over, which leaves 01:00:00; the usual eight hours would show
  // 07:00:00.
  StoreSpin(kNow - 1h);
  Open();
  EXPECT_FALSE(FreeSpinOffered());
  EXPECT_EQ(wheel->TimerText->text, "01:00:00");
  SetAngle(180);
  wheel->ClaimReward(wheel->GetCurrentSegment());
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 777);
  EXPECT_EQ(LinesEqual("You won 777 coins!"), 1);
}

struct ClockCase {
  const char* name;
  const char* stored;  // LastSpinTime as stored; nullptr for none
  bool free;           // a free spin is offered on opening
  const char* shown;   // the countdown on opening when waiting
  bool error;          // an error line reports the stored text
};

class SpinWheelClockTest : public SpinWheelTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(SpinWheelClockTest, OpeningTheWheelOffersAFreeSpinOrCountsDownToIt) {
  const ClockCase& c = GetParam();
  // With nullptr the key stays unset, which is an ordinary first visit and logs no error, unlike
  // stored text that cannot be read as a time.
  if (c.stored) kl::Prefs::SetText(PrefKeys::LastSpinTime, c.stored);
  Open();
  EXPECT_EQ(FreeSpinOffered(), c.free);
  if (!c.free) {
    EXPECT_EQ(wheel->TimerText->text, c.shown);
  }
  // Only error lines that name the key count, so an unrelated error cannot satisfy or upset the
  // check.
  auto errors = world.ErrorLines();
  bool reported = std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
    return line.find("LastSpinTime") != std::string::npos;
  });
  EXPECT_EQ(reported, c.error);
}

// The clock stands at 12:00:00 and the wait ends eight hours after the stored time. 04:00:02 ends
// at 12:00:02, two seconds off, while 04:00:00 ends exactly now and is already free. A stored time
// in the future lengthens the wait: two days ahead gives 48 + 8 = 56 hours, and the hours are not
// wrapped at 24. Text that yields no usable time frees the wheel and is reported.
INSTANTIATE_TEST_SUITE_P(
    Stored, SpinWheelClockTest,
    ::testing::Values(ClockCase{"None", nullptr, true, "", false},
                      ClockCase{"JustNow", "2026-12-25T12:00:00Z", false, "08:00:00", false},
                      ClockCase{"TwoSecondsLeft", "2026-12-25T04:00:02Z", false, "00:00:02", false},
                      ClockCase{"ExactlyEightHours", "2026-12-25T04:00:00Z", true, "", false},
                      ClockCase{"DaysAgo", "2026-12-20T09:30:00Z", true, "", false},
                      ClockCase{"OneHourAhead", "2026-12-25T13:00:00Z", false, "09:00:00", false},
                      ClockCase{"TwoDaysAhead", "2026-12-27T12:00:00Z", false, "56:00:00", false},
                      ClockCase{"NotATime", "yesterday", true, "", true},
                      ClockCase{"NoSuchDay", "2026-02-30T10:00:00Z", true, "", true},
                      ClockCase{"BeyondTheClock", "3026-12-25T02:41:38Z", true, "", true},
                      ClockCase{"Empty", "", true, "", true}),
    [](const auto& info) { return info.param.name; });

TEST_F(SpinWheelTest, TheCountdownTicksEverySecondAndFreesTheWheelAfterTheLastTick) {
  StoreSpin(kNow - 7h - 59min - 58s);
  Open();
  EXPECT_EQ(wheel->TimerText->text, "00:00:02");
  world.Seconds(1.0);
  EXPECT_EQ(wheel->TimerText->text, "00:00:01");
  EXPECT_FALSE(FreeSpinOffered());
  world.Seconds(1.0);
  EXPECT_TRUE(FreeSpinOffered()) << "free after two ticks";
}

TEST_F(SpinWheelTest, TheCountdownFollowsGameTimeAndIsRecomputedWhenTheWheelOpensAgain) {
  StoreSpin(kNow - 7h);
  Open();
  EXPECT_EQ(wheel->TimerText->text, "01:00:00");
  // With the time scale at 0 the wall clock still advances, so an unchanged text shows that the
  // ticks follow game time.
  kl::Time::SetTimeScale(0);
  world.Seconds(3.0);
  EXPECT_EQ(wheel->TimerText->text, "01:00:00") << "paused with the game";
  kl::Time::SetTimeScale(1);
  wheel->CloseSpinWheel();
  // The spin was stored for kNow - 7h, so at kNow + 30min seven and a half hours have passed and
  // half an hour is left.
  SetClock(kNow + 30min);
  Open();
  EXPECT_EQ(wheel->TimerText->text, "00:30:00");
  SetClock(kNow + 1h);
  wheel->gameObject().SetActive(false);
  Open();
  EXPECT_TRUE(FreeSpinOffered());
}

TEST_F(SpinWheelTest, ASpinTurnsTheWheelDownToRestAndPaysWhereItStops) {
  Open();
  ASSERT_TRUE(FreeSpinOffered());
  wheel->StartSpin();
  wheel->StartSpin();  // a second press, as the button goes
  EXPECT_FALSE(WheelPartShown(wheel->SpinBtn));
  // The holder is still scaling up at 1.0 s and the wheel turns by 1.25 s. The stored time must
  // not be written in between, since the wait counts from the turning and not from the press.
  world.Seconds(1.0);
  EXPECT_FALSE(wheel->isSpinning) << "the spin begins when the holder has scaled up";
  EXPECT_FALSE(kl::Prefs::HasKey(PrefKeys::LastSpinTime));
  world.Seconds(0.25);
  ASSERT_TRUE(wheel->isSpinning);
  Utc::time_point started = kl::Time::UtcNow();
  EXPECT_EQ(LinesEqual("StartScale Called"), 2);
  EXPECT_EQ(LinesEqual("Wheel should start spinning now"), 1) << "one spin for two presses";
  EXPECT_EQ(kl::Prefs::GetText(PrefKeys::LastSpinTime), UtcText::Format(started))
      << "the clock starts when the wheel starts turning";
  EXPECT_TRUE(kl::Log::Contains("Wheel is Spinning with speed: 500"));

  // The limit leaves a second beyond the 5 s slowdown. A turn of -1667 degrees wraps to 133 after
  // five full turns are added, and 133 / 36 = 3.69 gives segment 3.
  ASSERT_TRUE(world.RunUntil([&] { return !wheel->isSpinning; }, 6.0));
  // 500 deg/s decaying quadratically over 5 s turns the wheel about 1667 degrees clockwise:
  // it rests near 133 degrees, in segment 3.
  EXPECT_EQ(wheel->GetCurrentSegment(), 3);
  EXPECT_EQ(wheel->currentSpeed, 0);
  EXPECT_EQ(LinesEqual("Spin Stopped at Segment: 3"), 1);
  // The edges lie at 0, -36, -72 and so on to -1656, which makes 1656 / 36 + 1 = 47. The next one,
  // -1692, is beyond the resting angle.
  EXPECT_EQ(Played("WheelTick"), 47u) << "one tick per segment edge passed, 0 to -1656 degrees";
  EXPECT_EQ(Played("WheelStop"), 1u);
  EXPECT_EQ(LinesEqual("You won 500 coins!"), 1);
  EXPECT_EQ(kl::Prefs::GetInt(PrefKeys::coins), 500) << "credited before the coins land";
  EXPECT_FALSE(FreeSpinOffered());
  // Only the start of the text is compared, so 07:59:50 to 07:59:59 all pass: about five seconds
  // of the wait went by while the wheel turned.
  EXPECT_EQ(wheel->TimerText->text.rfind("07:59:5", 0), 0u) << wheel->TimerText->text;
  world.Seconds(2.0);
  EXPECT_EQ(wheel->WheelParent->transform().LocalScale(), kl::Vector3(1, 1, 1));
  EXPECT_EQ(Played("Coin"), 10u) << "each of the ten coins rings as it lands";
}

TEST_F(SpinWheelTest, TheAdForASpinFreesTheWheelWithoutTouchingTheStoredTime) {
  StoreSpin(kNow - 2h);
  std::string stored = kl::Prefs::GetText(PrefKeys::LastSpinTime);
  Open();
  ASSERT_FALSE(FreeSpinOffered());
  wheel->WatchAdForSpin();
  EXPECT_EQ(ads.Shown(), std::vector<std::string>{"rewarded"});
  // The two runs stop at 4.9 s and 5.1 s, either side of the moment the ad has been watched to its
  // end, so a reward paid early or not at all fails.
  world.Seconds(4.9);
  EXPECT_FALSE(FreeSpinOffered());
  world.Seconds(0.2);  // watched to the end: reward 13 frees the wheel
  EXPECT_TRUE(FreeSpinOffered());
  EXPECT_EQ(kl::Prefs::GetText(PrefKeys::LastSpinTime), stored);
  // Six hours of the old wait remain, so a countdown still running would show itself in these
  // three seconds.
  world.Seconds(3.0);
  EXPECT_TRUE(FreeSpinOffered()) << "the old countdown no longer runs";

  wheel->StartSpin();
  world.Seconds(1.25);
  EXPECT_EQ(kl::Prefs::GetText(PrefKeys::LastSpinTime), UtcText::Format(kl::Time::UtcNow()))
      << "the new spin restarts the wait from its own moment";
}

}  // namespace
