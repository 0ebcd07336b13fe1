/*
 * Run() only appends an entry under the lock; Update() later gives it a due time, takes it out and
 * calls its action. The recorded instance is atomic, so other threads can fetch it and queue
 * without touching scene objects. SetUp() keeps one handler: the first to record itself stays, and
 * a later one destroys its own game object.
 */
#include "services/quality/On0TimeScaleHandler.h"

#include <thread>

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace Halvane::Quality {

KL_REGISTER(On0TimeScaleHandler);

namespace {
// The thread that first touched the handler; scene objects are only created there.
const std::thread::id kMainThread = std::this_thread::get_id();
}  // namespace

On0TimeScaleHandler* On0TimeScaleHandler::Instance() {
  if (On0TimeScaleHandler* h = sInstance->load()) return h;
  if (std::this_thread::get_id() != kMainThread) {
    kl::Log::Error("On0TimeScaleHandler: no handler exists yet to queue on from a worker thread");
    return nullptr;
  }
  On0TimeScaleHandler* h = kl::FindObjectOfType<On0TimeScaleHandler>(true);
  if (!h) {
    auto* g = kl::GameObject::Create("On0TimeScaleHandler");
    kl::DontDestroyOnLoad(g);
    h = g->AddComponent<On0TimeScaleHandler>();
  }
  h->SetUp();
  return h;
}

void On0TimeScaleHandler::SetUp() {
  On0TimeScaleHandler* recorded = sInstance->load();
  if (recorded && recorded != this) {
    kl::Destroy(&gameObject());
    return;
  }
  if (*isAwakeDone) return;
  isAwakeDone = true;
  sInstance->store(this);
  kl::DontDestroyOnLoad(&gameObject());
}

// The exchange succeeds only for the recorded handler, so destroying a duplicate leaves both the
// record and the flag alone.
void On0TimeScaleHandler::OnDestroy() {
  On0TimeScaleHandler* self = this;
  if (sInstance->compare_exchange_strong(self, nullptr)) isAwakeDone = false;
}

void On0TimeScaleHandler::Run(float delay, std::function<void()> action) {
  Run(TimeScaleHandlerData(delay, std::move(action)));
}

void On0TimeScaleHandler::Run(std::function<void()> action) {
  TimeScaleHandlerData data;
  data.remainingTime = -10;
  data.action = std::move(action);
  Run(std::move(data));
}

void On0TimeScaleHandler::Run(TimeScaleHandlerData data) {
  std::lock_guard guard(lock_);
  runnables.push_back(std::make_shared<TimeScaleHandlerData>(std::move(data)));
}

void On0TimeScaleHandler::Update() {
  {
    std::lock_guard guard(lock_);
    if (runnables.empty()) return;
  }
  const float now = kl::Time::RealTimeSinceStart();
  updI = 0;
  for (;;) {
    std::function<void()> due;
    {
      std::lock_guard guard(lock_);
      runableSize = static_cast<int>(runnables.size());
      if (updI >= runableSize) break;
      objUpd = runnables[static_cast<size_t>(updI)];
      // The due time counts from this pass, not from the call to Run(). With now at 50, a delay of
      // 3 gives 53 and waits until the clock has passed 53, while -1 and -10 give 49 and 40 and
      // are due at once.
      if (objUpd->inisialTime == -1) objUpd->inisialTime = now + objUpd->remainingTime;
      if (now > objUpd->inisialTime) {
        // The next entry slides into this position, so updI stays put. The length is read again on
        // each turn, so undelayed work queued by an action still runs in this pass.
        runnables.erase(runnables.begin() + updI);
        due = std::move(objUpd->action);
        objUpd->action = nullptr;
      } else {
        ++updI;
        continue;
      }
    }
    // Run outside the lock: the action may queue more work.
    if (due) {
      try {
        due();
      } catch (const std::exception& e) {
        kl::Log::Error(std::string("On0TimeScaleHandler: a queued action failed: ") + e.what());
      }
    }
  }
  objUpd.reset();
}

}  // namespace Halvane::Quality
