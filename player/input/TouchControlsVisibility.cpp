/*
 * Sets the opacity of the on-screen controls from the hidden flag and a periodic test of what
 * stands beneath them. The first LateUpdate collects each child's graphics with their authored
 * alpha. Every few frames the street's objects are projected to screen points, and a control whose
 * rectangle contains one is marked covered; the opacity share then follows from both flags.
 * Separately, OnEnable switches the special moves' buttons by ability ownership.
 */
#include "player/input/TouchControlsVisibility.h"

#include <algorithm>

#include "core/PrefKeys.h"
#include "frontend/AbilityCatalog.h"
#include "platform/app.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui_rect.h"
#include "player/input/TouchButtonLook.h"

KL_REGISTER(TouchControlsVisibility);

void TouchControlsVisibility::SetHidden(bool hide) {
  for (TouchControlsVisibility* v : kl::FindObjectsOfType<TouchControlsVisibility>(true))
    v->hidden = hide;
}

void TouchControlsVisibility::OnEnable() {
  // Inactive children are included, so a button switched off by an earlier enable can come back
  // once its ability is owned.
  for (TouchButtonLook* look : gameObject().GetComponentsInChildren<TouchButtonLook>(true)) {
    // The action's distance from BUYANIMATION1 is the index into kAbilities, so the catalogue must
    // keep the enum's order. Buttons with other actions are left as they are.
    int k = static_cast<int>(look->action) - static_cast<int>(INPUTACTION::BUYANIMATION1);
    if (k >= 0 && k < static_cast<int>(kAbilities.size()))
      look->gameObject().SetActive(IsFlagSet(kAbilities[static_cast<size_t>(k)].key));
  }
}

void TouchControlsVisibility::Collect() {
  controls_.clear();
  for (kl::Transform* child : transform().Children()) {
    Control control;
    control.rect = child->gameObject().GetComponent<kl::RectTransform>();
    // The alpha must be read before LateUpdate first fades anything, or a faded value would be
    // taken for the authored one. Children added after this single pass are not managed.
    for (kl::Graphic* g : child->gameObject().GetComponentsInChildren<kl::Graphic>(true))
      control.looks.push_back({g, g->color.a});
    controls_.push_back(std::move(control));
  }
  collected_ = true;
}

std::vector<kl::Vector2> TouchControlsVisibility::StreetPoints() const {
  std::vector<kl::Vector2> points;
  kl::Camera* camera = kl::Camera::Main();
  if (!camera) return points;
  kl::Matrix4x4 view = camera->WorldToCameraMatrix();
  kl::Matrix4x4 toClip = camera->ProjectionMatrix() * view;
  auto w = static_cast<float>(kl::Application::ScreenWidth());
  auto h = static_cast<float>(kl::Application::ScreenHeight());
  int environment = kl::Layers::NameToLayer("Environment");
  auto see = [&](kl::Vector3 at) {
    // The perspective divide would mirror such a point back onto the screen, so it has to be
    // dropped before the projection.
    if (view.MultiplyPoint(at).z <= 0) return;  // behind the camera
    kl::Vector3 ndc = toClip.MultiplyPoint(at);
    // Maps -1..1 to pixels: on a screen 1920 wide, x = 0.5 gives 1.5 / 2 * 1920 = 1440.
    points.push_back({(ndc.x + 1) / 2 * w, (ndc.y + 1) / 2 * h});
  };
  for (kl::Renderer* r : kl::RenderersInScene()) {
    kl::GameObject& object = r->gameObject();
    if (object.Layer() == environment) continue;
    kl::Vector3 at = object.transform().Position();
    if (kl::ComponentCast<kl::FigureRenderer>(r)) {
      // A fighter: his feet, middle and head.
      for (float up : {0.0f, 0.9f, 1.8f})
        see(at + kl::Vector3(0, up, 0));
    } else if (auto* shape = kl::ComponentCast<kl::ShapeRenderer>(r)) {
      kl::Vector3 s = shape->size;
      // The longest side decides: with the default limit of 1.5, a post of 0.3 by 0.3 by 4 is no
      // prop. Only the object's position is tested, not its outline.
      if (std::max({s.x, s.y, s.z}) <= propSize) see(at);
    }
  }
  return points;
}

void TouchControlsVisibility::LookUnderControls() {
  std::vector<kl::Vector2> street = StreetPoints();
  for (Control& control : controls_) {
    // Cleared at each look, so a control regains its opacity once nothing is under it.
    control.covered = false;
    if (!control.rect) continue;
    kl::Rect rect = control.rect->ScreenRect();
    for (kl::Vector2 p : street)
      if (rect.Contains(p)) control.covered = true;
  }
}

void TouchControlsVisibility::LateUpdate() {
  if (!collected_) Collect();
  // After a look at frame 120 the next is due at 126. No looks are made while hidden, so one that
  // fell due in that time happens in the first frame shown, before the opacity is set.
  if (!hidden && kl::Time::FrameCount() >= nextLook_) {
    LookUnderControls();
    nextLook_ = kl::Time::FrameCount() + kFramesPerLook;
  }
  for (Control& control : controls_) {
    // Hidden takes precedence over covered. `shown` starts empty and equals no share, so the first
    // pass always writes.
    float share = hidden ? 0.0f : control.covered ? coveredAlpha : 1.0f;
    // Set only when it changes: the looks are the screen's, read by nothing else in a frame,
    // and a frame that rewrote them all would fetch every one of them into the caches.
    if (control.shown == share) continue;
    control.shown = share;
    for (Look& look : control.looks)
      if (kl::Graphic* g = look.graphic.Get()) g->color.a = look.alpha * share;
  }
}
