#pragma once
// The desktop's stand-ins for the mobile services, installed behind their platform/ interfaces
// for the life of this object: the cloud client (dependency check, remote configuration,
// messaging), the ad network with its consent module, and the Android runtime. Their answers come
// on one worker thread, released at the end of each frame by the run's clock. Create it after the
// run's world; main thread.
#include <memory>

#include "sim/ads_stand_in.h"
#include "sim/android_stand_in.h"
#include "sim/cloud_stand_in.h"
#include "sim/settings.h"
#include "sim/worker.h"

namespace kl {
class World;
}

namespace kl::sim {

class Services {
 public:
  // `settle`: each frame waits until the answers due in it have been handed over, so runs on
  // the virtual clock are deterministic (headless runs and tests); the windowed game never waits.
  Services(World& world, Settings settings, bool settle);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The installed stand-ins, or nullptr when none are.
  static Services* Current();

  DependencyCheckStandIn& Check() { return state_->check; }
  RemoteConfigStandIn& Remote() { return state_->remote; }
  MessagingStandIn& Messaging() { return state_->messaging; }
  AndroidStandIn& Android() { return state_->android; }
  AdsStandIn& AdNetwork() { return state_->ads; }
  // Sets an Android figure (`android set NAME VALUE`); the API level also sets the
  // operating-system description. False with `error` set for a bad name or value.
  bool SetAndroid(const std::string& name, const std::string& value, std::string& error);
  // Jobs not yet run (tests).
  size_t Pending() const { return state_->worker->Pending(); }

 private:
  struct State {
    State(World& world, const Settings& settings, bool settle);
    // The worker goes first: its jobs reach into the stand-ins below.
    ~State() { worker.reset(); }
    std::unique_ptr<Worker> worker;
    DependencyCheckStandIn check;
    RemoteConfigStandIn remote;
    MessagingStandIn messaging;
    AndroidStandIn android;
    AdsStandIn ads;
  };
  class FrameHook;

  std::shared_ptr<State> state_;
};

}  // namespace kl::sim
