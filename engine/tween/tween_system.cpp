/*
 * Moves or scales objects over time. Add stores an entry and a Tween handle acts on it by id
 * through Find, so calls on a handle whose tween has ended do nothing. Each frame Animate runs
 * Advance on the entries, which waits out the delay, interpolates and finally runs the completion
 * callback. Entries are only marked as ended during the loop and erased after it, which keeps the
 * indices valid.
 */
#include "engine/tween/tween_system.h"

#include <exception>

#include "engine/core/system_registry.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace kl {
namespace engine {

namespace {
// Clock readings within this of a deadline count as having reached it (as the scheduler's).
constexpr double kTolerance = 1e-6;

TweenSystem& TheSystem() {
  return *World::Current().GetSystem<TweenSystem>();
}

Vector3 Read(const Transform& t, TweenSystem::Property p) {
  return p == TweenSystem::Property::Position ? t.Position() : t.LocalScale();
}

void Write(Transform& t, TweenSystem::Property p, Vector3 v) {
  if (p == TweenSystem::Property::Position) {
    t.SetPosition(v);
  } else {
    t.SetLocalScale(v);
  }
}
}  // namespace

// The start value is not read here: Advance takes it once the delay has passed, so moves made in
// the meantime count. Both clocks are recorded because SetRealTime may switch between them later.
uint64_t TweenSystem::Add(Transform& target, Property property, Vector3 to, float duration) {
  const TimeState& time = World::Current().time();
  Entry e;
  e.id = nextId_++;
  e.target = target.gameObject().Id();
  e.property = property;
  e.to = to;
  e.duration = duration;
  e.createdFrame = time.frame;
  e.createdGameTime = time.gameTime;
  e.createdRealTime = time.realTime;
  tweens_.push_back(std::move(e));
  return tweens_.back().id;
}

// Skips entries that are marked as ended but not yet erased. The pointer holds only until tweens_
// next grows or is erased from, so use it at once.
TweenSystem::Entry* TweenSystem::Find(uint64_t id) {
  for (Entry& e : tweens_) {
    if (e.id == id && !e.ended) return &e;
  }
  return nullptr;
}

void TweenSystem::Animate(float) {
  // Callbacks may add tweens; those start advancing next frame, so only the first `count` run.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!tweens_[i].ended && !Advance(i)) tweens_[i].ended = true;
  }
  std::erase_if(tweens_, [](const Entry& e) { return e.ended; });
}

bool TweenSystem::Advance(size_t index) {
  const TimeState& time = World::Current().time();
  Entry& e = tweens_[index];
  auto* object = dynamic_cast<GameObject*>(Object::Find(e.target));
  // A destroyed target ends the tween without running its callback.
  if (!object) return false;
  // Leaves the frame that created the tween untouched, though its time still counts as elapsed.
  if (e.createdFrame == time.frame) return true;
  double elapsed =
      e.realTime ? time.realTime - e.createdRealTime : time.gameTime - e.createdGameTime;
  double running = elapsed - e.delay;
  if (running + kTolerance < 0) return true;
  Transform& t = object->transform();
  if (!e.started) {
    e.started = true;
    e.from = Read(t, e.property);
  }
  // With a delay of 1 and a duration of 2, an elapsed time of 1.5 gives running = 0.5 and share =
  // 0.25. A zero duration is done at once, so the division below is never by zero.
  bool done = running + kTolerance >= e.duration;
  float share = done ? 1.0f : static_cast<float>(running / e.duration);
  float eased = done ? 1.0f : EaseValue(e.ease, share);
  Write(t, e.property, Vector3::LerpUnclamped(e.from, e.to, eased));
  if (!done) return true;
  // Moved out and marked as ended before the call: inside the callback IsActive is already false,
  // and the function survives a reallocation of tweens_.
  std::function<void()> callback = std::move(e.onComplete);
  e.ended = true;
  if (callback) {
    // `e` may move while the callback adds tweens; it is not touched again.
    try {
      callback();
    } catch (const std::exception& ex) {
      Log::Error(std::string("a tween's completion callback on '") + object->Name() +
                 "' failed: " + ex.what());
    }
  }
  return false;
}

KL_SYSTEM(TweenSystem);

}  // namespace engine

Tween& Tween::SetDelay(float seconds) {
  if (auto* e = engine::TheSystem().Find(id_)) e->delay = seconds < 0 ? 0 : seconds;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto* e = engine::TheSystem().Find(id_)) e->ease = ease;
  return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
  if (auto* e = engine::TheSystem().Find(id_)) e->realTime = realTime;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* e = engine::TheSystem().Find(id_)) e->onComplete = std::move(callback);
  return *this;
}

bool Tween::IsActive() const {
  return engine::TheSystem().Find(id_) != nullptr;
}

void Tween::Kill() {
  // Only marks the entry, so killing from within a callback does not disturb Animate's loop. The
  // completion callback is not run.
  if (auto* e = engine::TheSystem().Find(id_)) e->ended = true;
}

Tween Tweens::Move(Transform& target, Vector3 position, float duration) {
  return Tween(
      engine::TheSystem().Add(target, engine::TweenSystem::Property::Position, position, duration));
}

Tween Tweens::Scale(Transform& target, Vector3 scale, float duration) {
  return Tween(
      engine::TheSystem().Add(target, engine::TweenSystem::Property::Scale, scale, duration));
}

}  // namespace kl
