/*
 * Ends the van's drive: once its distance reaches kStopAt, the door and tyre animations start and
 * the wheels stop turning. `finish` is the latch, true while the stop is still to come and cleared
 * afterwards, so the sequence runs once.
 */
#include "frontend/FirstCutScene.h"

#include <string>

#include "frontend/ContinuousRotation.h"
#include "frontend/SwingAnimation.h"
#include "platform/log.h"
#include "platform/transform.h"

KL_REGISTER(FirstCutScene);

namespace {

// Starts the playback on `object`, or logs what is missing (`what` names the object).
void Play(kl::GameObject* object, const std::string& what) {
  SwingAnimation* playback = object ? object->GetComponent<SwingAnimation>() : nullptr;
  if (!playback) {
    kl::Log::Error("FirstCutScene: no animation on " + what);
    return;
  }
  playback->SetEnabled(true);
}

// The van's "Door_RL", under its first child's first child, or nullptr.
kl::GameObject* Door(const PathCart& van) {
  const kl::Transform& root = van.transform();
  if (root.ChildCount() == 0 || root.Child(0)->ChildCount() == 0) return nullptr;
  kl::Transform* door = root.Child(0)->Child(0)->Find("Door_RL");
  return door ? &door->gameObject() : nullptr;
}

}  // namespace

void FirstCutScene::Update() {
  if (!Van || Van->distance < kStopAt || !finish) return;
  // A missing door is logged inside Play and does not hold back the tyre.
  Play(Door(*Van), "Door_RL");
  Play(Tyre, "Tyre");
  TyreStop();
  // Cleared even if a part was missing, so its error is not logged again every frame.
  finish = false;
}

void FirstCutScene::TyreStop() {
  if (!Tyre) {
    kl::Log::Error("FirstCutScene.Tyre is not set");
    return;
  }
  const kl::Transform& tyre = Tyre->transform();
  // Looks at no more than the first four children and passes over those without a rotation.
  for (size_t i = 0; i < 4 && i < tyre.ChildCount(); ++i) {
    if (auto* wheel = tyre.Child(i)->gameObject().GetComponent<ContinuousRotation>()) {
      // Only the y spin ends; any x or z speed remains.
      wheel->speed.y = 0;
    }
  }
}
