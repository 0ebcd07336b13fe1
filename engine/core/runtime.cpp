/*
 * Sets up and takes down the process-wide state around one World. Leftovers of an earlier run are
 * cleared first, and the world is built last, when the log, input, seed and preference store are
 * in place.
 */
#include "engine/core/runtime.h"

#include "engine/core/app_state.h"
#include "engine/core/log_capture.h"
#include "engine/input/input_device.h"
#include "engine/prefs/pref_store.h"
#include "platform/random.h"
#include "platform/statics.h"

namespace kl::engine {

Runtime::Runtime(const RunOptions& options) {
  statics::ResetAll();
  ClearLog();
  SetLogEcho(options.echoLog);
  InputDevice::Get().Reset();
  AppState::Get().Reset();
  Random::Seed(options.seed);
  prefs_ = PrefStore::Open(options.prefsFile.empty() ? ":memory:" : options.prefsFile);
  SetCurrentPrefStore(prefs_.get());
  world_ = std::make_unique<World>();
}

Runtime::~Runtime() {
  // The world goes while the store is still current, and the current pointer is cleared before the
  // store is freed, so it never dangles.
  world_.reset();
  SetCurrentPrefStore(nullptr);
  prefs_.reset();
  statics::ResetAll();
}

}  // namespace kl::engine
