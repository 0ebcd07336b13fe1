// The memory advisor: states at the thresholds' boundaries, the change event, remote
// thresholds, the API levels it measures on, and the warning panel.
#include <gtest/gtest.h>

#include "engine/core/app_state.h"
#include "platform/app.h"
#include "services/quality/MemoryAdvisor.h"
#include "services/quality/MemoryAdvisorDialog.h"
#include "services/remote/RemoteConfigManager.h"
#include "services_world.h"

namespace {

using Halvane::Quality::MemoryAdvisor;
using Halvane::Quality::MemoryAdvisorDialog;
using Halvane::Quality::MemoryState;
// 64 bits wide, so that products keep their value: 4000 * MiB is 4,194,304,000, more than a 32-bit
// int can hold.
constexpr int64_t MiB = 1 << 20;

// The heap in use is totalHeap - freeHeap, and what is left of it is maxHeap minus that. For {512,
// 300, 50, ...} this gives 250 MiB in use and 262 MiB, about 51%, still free.
struct Device {
  int64_t maxHeap, totalHeap, freeHeap, avail;  // MiB
};

class MemoryAdvisorTest : public ::testing::Test {
 protected:
  kl::test::ServicesWorld env;
  // Declared after env on purpose of order: members are built from top to bottom, so the world and
  // its Android figures exist before the advisor is first asked for.
  MemoryAdvisor* advisor = MemoryAdvisor::Instance();
  std::vector<std::pair<MemoryState, int64_t>> changes;

  void SetUp() override {
    MemoryAdvisor::AddOnMemoryStateChanged(
        this, [this](MemoryState s, int64_t avail) { changes.emplace_back(s, avail); });
  }
  // The event is static and its callback captures this fixture. Left subscribed, it would be
  // called on a destroyed object by a later test; the key must be the same pointer that SetUp
  // used.
  void TearDown() override { MemoryAdvisor::RemoveOnMemoryStateChanged(this); }
  void Set(const std::string& name, int64_t value) {
    std::string error;
    ASSERT_TRUE(env.services.SetAndroid(name, std::to_string(value), error)) << error;
  }
  // Sets all four figures, so nothing is left over from the measurement before, and then has the
  // advisor measure at once instead of waiting for time to pass. A change of state also raises the
  // event, which fills changes.
  MemoryState Measure(Device d) {
    Set("maxMemory", d.maxHeap * MiB);
    Set("totalMemory", d.totalHeap * MiB);
    Set("freeMemory", d.freeHeap * MiB);
    Set("availMem", d.avail * MiB);
    return advisor->GetMemoryState(true);
  }
};

TEST_F(MemoryAdvisorTest, StatesAtTheBoundariesOfTheDefaultThresholds) {
  struct Case {
    const char* what;
    Device device;
    MemoryState state;
  };
  // The rows keep the two rules apart. Where the available memory varies, the heap stays at 51%
  // free; where the heap varies, 4000 MiB are available. With 810 of 1000 in use, 19% is free,
  // below the critical 0.2. Both memory limits are exclusive: 399 is critical but 400 is not, and
  // 500 is already OK.
  const Case cases[] = {
      {"healthy", {512, 300, 50, 1024}, MemoryState::OK},
      {"the heap may grow past what is available", {512, 300, 50, 200}, MemoryState::Critical},
      {"450 MiB available", {512, 300, 50, 450}, MemoryState::ApproachingLimit},
      {"exactly 400 MiB available", {512, 300, 50, 400}, MemoryState::ApproachingLimit},
      {"399 MiB available", {512, 300, 50, 399}, MemoryState::Critical},
      {"exactly 500 MiB available", {512, 300, 50, 500}, MemoryState::OK},
      {"heap 19% free", {1000, 810, 0, 4000}, MemoryState::Critical},
      {"heap 25% free", {1000, 750, 0, 4000}, MemoryState::ApproachingLimit},
      {"heap 35% free", {1000, 650, 0, 4000}, MemoryState::OK},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Measure(c.device), c.state) << c.what;
}

TEST_F(MemoryAdvisorTest, TheEventIsRaisedOncePerChangeWithTheAvailableBytes) {
  // Changes recorded before this point are left out of the count, so the test does not depend on
  // what the fixture's start-up raised.
  const int64_t before = static_cast<int64_t>(changes.size());
  Measure({512, 300, 50, 200});
  // Still critical, only with another figure: a new amount of memory without a new state raises
  // nothing, so three measurements give two events.
  Measure({512, 300, 50, 210});
  Measure({512, 300, 50, 1024});
  // Must stop the test on failure, because the next lines index the two new entries.
  ASSERT_EQ(static_cast<int64_t>(changes.size()) - before, 2);
  EXPECT_EQ(changes[before], std::make_pair(MemoryState::Critical, 200 * MiB));
  EXPECT_EQ(changes[before + 1], std::make_pair(MemoryState::OK, 1024 * MiB));
}

TEST(MemoryAdvisorLevels, ApiLevel34MeasuresNothingAndReportsOk) {
  kl::sim::Settings s = kl::test::HealthyDevice();
  // 34 is not in the built-in list of levels, which runs from 22 to 33. The settings are changed
  // before the world is built, so the advisor never sees the healthy defaults.
  s.android.sdk = 34;
  s.android.availMem = 100 * MiB;  // would be critical if it were measured
  kl::test::ServicesWorld env(s);
  MemoryAdvisor* advisor = MemoryAdvisor::Instance();
  env.world.Seconds(3);
  EXPECT_EQ(advisor->GetMemoryState(true), MemoryState::OK);
  EXPECT_EQ(advisor->sdkVer, 34);
  const kl::sim::AndroidStandIn& android = env.services.Android();
  // The state alone could be OK for other reasons. The call counts show that neither the available
  // memory nor the heap was read, not even when a measurement was asked for.
  EXPECT_EQ(android.CallCount("android.app.ActivityManager.getMemoryInfo"), 0);
  EXPECT_EQ(android.CallCount("java.lang.Runtime.getRuntime"), 0);
}

TEST(MemoryAdvisorRemote, RemoteThresholdsAreTakenUpToTheFirstFaultyPart) {
  struct Case {
    const char* sdks;
    const char* limits;
    size_t levels;
    double criticalHeap;
    int64_t criticalRamMB;
  };
  // Two parts: those two are taken, the near-critical ones keep their defaults. A bad API
  // level keeps the old list and skips the thresholds too.
  for (const Case& c :
       {Case{"34, 33", "0.1, 300", 2, 0.1, 300}, Case{"33,x,31", "0.1,300", 12, 0.2, 400}}) {
    kl::sim::Settings s = kl::test::HealthyDevice();
    // Served before the world is built, so that the first fetch already brings these texts.
    s.served["AdvisorSDKs"] = c.sdks;
    s.served["MemAdvisorMB"] = c.limits;
    kl::test::ServicesWorld env(s);
    MemoryAdvisor* advisor = MemoryAdvisor::Instance();
    env.world.Seconds(3);
    // The second row expects the built-in values, which would also hold if nothing had loaded.
    // This rules that out.
    ASSERT_TRUE(Halvane::RemoteData::RemoteConfigManager::Instance()->IsLoaded());
    EXPECT_EQ(advisor->advisorSDKs.size(), c.levels) << c.sdks;
    EXPECT_DOUBLE_EQ(advisor->criticalHeap, c.criticalHeap) << c.limits;
    EXPECT_EQ(advisor->criticalRamMB, c.criticalRamMB) << c.limits;
    EXPECT_DOUBLE_EQ(advisor->nearCriticalHeap, 0.3);
    EXPECT_EQ(advisor->nearCriticalRamMB, 500);
    std::vector<std::string> errors = env.world.ErrorLines();
    // Each row must complain exactly once: the first about the missing third threshold, the second
    // about the level "x". Filtering by prefix leaves out error lines of other services.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.starts_with("MemoryAdvisor"); }),
              1)
        << c.sdks << " / " << c.limits;
  }
}

TEST_F(MemoryAdvisorTest, TheWarningPanelShowsOnCriticalOnlyAndItsButtonQuits) {
  auto* panel = kl::GameObject::Create("MemoryWarning");
  panel->SetActive(false);
  auto* dialog = kl::GameObject::Create("Dialog")->AddComponent<MemoryAdvisorDialog>();
  // The dialog is already enabled when it gets its panel. That works here because the device is
  // healthy at this point and nothing has to be shown yet; the start-up test below needs the other
  // order.
  dialog->panel = panel;
  Measure({512, 300, 50, 450});
  EXPECT_FALSE(panel->ActiveSelf()) << "approaching the limit shows nothing";
  Measure({512, 300, 50, 200});
  EXPECT_TRUE(panel->ActiveSelf());
  Measure({512, 300, 50, 1024});
  EXPECT_TRUE(panel->ActiveSelf()) << "the panel stays until the player answers";
  // Showing the panel must not quit by itself; only the button's handler asks for it.
  EXPECT_FALSE(kl::Application::QuitRequested());
  dialog->OnOkBtnClicked();
  EXPECT_TRUE(kl::Application::QuitRequested());
}

TEST(MemoryAdvisorDialogStart, ADeviceCriticalFromTheStartShowsThePanelWhenTheDialogIsEnabled) {
  kl::sim::Settings s = kl::test::HealthyDevice();
  s.android.availMem = 200 * MiB;
  kl::test::ServicesWorld env(s);
  auto* panel = kl::GameObject::Create("MemoryWarning");
  panel->SetActive(false);
  // The dialog is the first to ask for the advisor, whose first measurement (made while the
  // dialog is being enabled) is already critical.
  auto* holder = kl::GameObject::Create("Dialog");
  // Inactive while the component is added, so the panel can be assigned before the dialog is
  // enabled. On an active object the dialog would be enabled inside AddComponent, with no panel to
  // show yet.
  holder->SetActive(false);
  holder->AddComponent<MemoryAdvisorDialog>()->panel = panel;
  // Everything expected below happens within this call, as no frame is run after it.
  holder->SetActive(true);
  EXPECT_EQ(MemoryAdvisor::Instance()->memoryState, MemoryState::Critical);
  EXPECT_TRUE(panel->ActiveSelf());
}

}  // namespace
