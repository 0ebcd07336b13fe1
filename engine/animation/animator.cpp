/*
 * Forwards the Animator's public calls to its Playback, which holds all the playing state.
 * Enabling and disabling only join and leave the AnimationSystem's list, so parameters and the
 * current state survive a disable. Calls that need the controller bind it on demand and therefore
 * work before the first advance; without one, writes are dropped and reads give a default.
 */
#include "engine/animation/animation_system.h"
#include "engine/animation/animator_playback.h"
#include "platform/log.h"

namespace kl {

using engine::ParamKind;

Animator::Animator() : playback_(std::make_unique<Playback>()) {}
// Defined here, where Playback is a complete type, as the unique_ptr needs to delete it.
Animator::~Animator() = default;

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller)
      .Field("applyRootMotion", &Animator::applyRootMotion)
      .Field("speed", &Animator::speed);
}

void Animator::OnEnable() {
  if (auto* system = World::Current().GetSystem<engine::AnimationSystem>()) {
    system->Add(this);
  } else {
    Log::Error("Animator on '" + gameObject().Name() + "': no animation system in this world");
  }
}

void Animator::OnDisable() {
  if (auto* system = World::Current().GetSystem<engine::AnimationSystem>()) system->Remove(this);
}

void Animator::SetBool(std::string_view name, bool value) {
  if (auto* v = playback_->Param(*this, name, {ParamKind::Bool})) v->flag = value;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (auto* v = playback_->Param(*this, name, {ParamKind::Float})) v->number = value;
}

void Animator::SetTrigger(std::string_view name) {
  if (auto* v = playback_->Param(*this, name, {ParamKind::Trigger})) v->flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (auto* v = playback_->Param(*this, name, {ParamKind::Trigger})) v->flag = false;
}

bool Animator::GetBool(std::string_view name) const {
  // A trigger can be read like a bool, though SetBool refuses to write one.
  auto* v = playback_->Param(*this, name, {ParamKind::Bool, ParamKind::Trigger});
  return v && v->flag;
}

float Animator::GetFloat(std::string_view name) const {
  auto* v = playback_->Param(*this, name, {ParamKind::Float});
  return v ? v->number : 0.0f;
}

std::string Animator::CurrentStateName() const {
  if (!playback_->Bind(*this)) return "";
  return playback_->data->states[playback_->state].name;
}

float Animator::NormalizedTime() const {
  if (!playback_->Bind(*this)) return 0.0f;
  const auto& s = playback_->data->states[playback_->state];
  // Not wrapped at the clip's end: 0.6 s into a looping 0.4 s clip gives 1.5.
  return static_cast<float>(playback_->time / s.clip->length);
}

bool Animator::IsInTransition() const {
  return playback_->Bind(*this) && playback_->fadeDuration > 0;
}

const ArticulatedPose& Animator::Pose() const {
  // The result can be ignored: when binding fails, the pose is the default one.
  playback_->Bind(*this);
  return playback_->pose;
}

KL_REGISTER(Animator);

}  // namespace kl
