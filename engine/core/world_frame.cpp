// One frame of the game loop (the order is listed in world.h) and the passes over components.
#include "engine/core/world.h"

#include <cmath>

#include "platform/log.h"

namespace kl {

void World::RunStarts() {
  // A Start may enable or add further components; they join the emptied queue and are started in
  // the next round of this same call.
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
      // A component disabled and enabled again before its Start is queued twice; this skips the
      // second entry.
      if (c->started_) continue;
      if (!c->live_) continue;  // started when it is enabled again
      // Set before the call, so a Start that throws is not tried again.
      c->started_ = true;
      SafeCall(c, "Start", [c] { c->Start(); });
    }
  }
}

void World::RunPass(Pass pass, void (Component::*hook)()) {
  static const char* kNames[] = {"Update", "FixedUpdate", "LateUpdate", "OnAnimatorMove", "OnGUI"};
  ++iterating_[pass];
  auto& list = passes_[pass];
  // The length is fixed up front: components enabled by a hook are appended beyond n and wait for
  // the next pass. Access is by index because such an append may reallocate the list.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Disable leaves an empty slot behind, and a component enabled since the last RunStarts has
    // not had its Start yet.
    if (!c || !c->started_) continue;
    try {
      (c->*hook)();
    } catch (const std::exception& e) {
      Log::Error(c->Type().name + "." + kNames[pass] + " on '" + c->gameObject().Name() +
                 "' failed: " + e.what());
    }
  }
  --iterating_[pass];
  CompactPass(pass);
}

void World::CompactPass(Pass pass) {
  // Moving entries while a pass walks the list would make it skip or repeat components, so
  // compaction waits until the outermost pass has ended.
  if (!passDirty_[pass] || iterating_[pass] > 0) return;
  auto& list = passes_[pass];
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r) {
    if (Component* c = list[r]) {
      // Disable finds a component through its slot, so the slot must follow the move: [A, null, B]
      // becomes [A, B] and B's slot goes from 2 to 1.
      c->passSlots_[pass] = static_cast<int>(w);
      list[w++] = c;
    }
  }
  list.resize(w);
  passDirty_[pass] = false;
}

void World::RunFixedSteps() {
  int steps = 0;
  const double step = kFixedStep;
  // The small tolerance keeps rounding from putting off a step that is due. A gap of 0.05 s runs
  // two steps and leaves about 0.01 s for later frames.
  while (time_.gameTime - time_.fixedTime >= step - 1e-9) {
    // With 0.25 s to cover, five steps take 0.1 s; of the remaining 0.15 s, seven whole steps are
    // dropped and about 0.01 s is kept, so the phase of the steps is preserved.
    if (steps == kMaxFixedStepsPerFrame) {
      // A long frame: drop the rest instead of spiralling.
      time_.fixedTime = time_.gameTime - std::fmod(time_.gameTime - time_.fixedTime, step);
      break;
    }
    ++steps;
    time_.fixedTime += step;
    ++time_.fixedStep;
    time_.inFixedStep = true;
    float savedDelta = time_.deltaTime;
    // Hooks that read the frame time during a fixed step get the step's length; the frame's own
    // value is put back afterwards for Update.
    time_.deltaTime = kFixedStep;
    RunStarts();
    RunPass(kFixedUpdate, &Component::FixedUpdate);
    for (auto& s : systems_)
      s->FixedStep(kFixedStep);
    for (auto& s : systems_)
      s->AfterFixedStep();
    scheduler_.ResumeFixedStep();
    time_.deltaTime = savedDelta;
    time_.inFixedStep = false;
  }
}

void World::HeldFrame(double seconds) {
  for (auto& s : systems_)
    s->HeldFrame(seconds);
  for (auto& s : systems_)
    s->Draw();
}

void World::Frame(double unscaledDt) {
  // Comes before the held check because wall time also covers held frames.
  time_.wallTime += unscaledDt;
  if (held_) {
    HeldFrame(unscaledDt);
    return;
  }
  // 1. Clock.
  ++time_.frame;
  time_.unscaledDeltaTime = static_cast<float>(unscaledDt);
  time_.deltaTime = static_cast<float>(unscaledDt * time_.timeScale);
  time_.gameTime += unscaledDt * time_.timeScale;
  time_.realTime += unscaledDt;
  if (!pendingWake_.empty()) {
    std::vector<GameObject*> wake;
    // Swapped out first, so the hooks run by Wake cannot change the list being walked.
    wake.swap(pendingWake_);
    for (GameObject* o : wake)
      Wake(o);
  }
  RunStarts();
  // 2. Fixed steps.
  RunFixedSteps();
  // 3. Input.
  for (auto& s : systems_)
    s->ReadInput();
  // 4. Update.
  RunStarts();
  RunPass(kUpdate, &Component::Update);
  // 5. Routines, delayed operations, timed destruction.
  scheduler_.ResumeFrame();
  if (!timedDestroys_.empty()) {
    std::vector<TimedDestroy> due;
    // Takes due entries off the list before acting on them. Destruction is only marked here, so
    // the objects still get this frame's LateUpdate and OnGUI and are removed in step 8.
    std::erase_if(timedDestroys_, [&](const TimedDestroy& d) {
      if (time_.gameTime + 1e-6 < d.due) return false;
      due.push_back(d);
      return true;
    });
    for (const TimedDestroy& d : due) {
      if (auto* o = dynamic_cast<GameObject*>(Object::Find(d.object))) DestroyAtEndOfFrame(o);
    }
  }
  // 6. Animation and the after-animation pass.
  for (auto& s : systems_)
    s->Animate(time_.deltaTime);
  RunPass(kAnimatorMove, &Component::OnAnimatorMove);
  RunPass(kLateUpdate, &Component::LateUpdate);
  // 7. Immediate-mode labels, drawing, then routines waiting for the end of the frame.
  RunPass(kGUI, &Component::OnGUI);
  for (auto& s : systems_)
    s->Draw();
  scheduler_.ResumeEndOfFrame();
  // 8. End of frame.
  ProcessDestroys();
  for (auto& s : systems_)
    s->EndOfFrame();
  if (pendingLoad_ >= 0) {
    int index = pendingLoad_;
    // Cleared before loading, so that a request made during the load is not wiped afterwards.
    pendingLoad_ = -1;
    LoadNow(index);
  }
}

void World::BroadcastFocus(bool focused) {
  // Targets are collected before any hook runs, since a hook may change the objects and component
  // lists being walked.
  std::vector<Component*> targets;
  ForEachActiveObject([&](GameObject* o) {
    for (auto& c : o->components_) {
      if (c->live_ && (c->type_->hooks & kHookOnApplicationFocus)) targets.push_back(c.get());
    }
    return true;
  });
  for (Component* c : targets)
    SafeCall(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
}

}  // namespace kl
