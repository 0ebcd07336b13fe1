/*
 * Fits a root canvas to the screen and keeps enabled canvases listed with the UI system. Fit is
 * called from RectTransform's Sync, and the rectangle's size uses the same ScaleFactor.
 */
#include "engine/ui/ui_system.h"
#include "platform/app.h"
#include "platform/game_object.h"
#include "platform/ui_rect.h"

namespace kl {

float Canvas::ScaleFactor() const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // The smaller ratio lets the whole reference area fit: 800 x 600 on a 1600 x 900 screen gives
  // min(2, 1.5) = 1.5.
  float s = std::min(static_cast<float>(Application::ScreenWidth()) / referenceResolution.x,
                     static_cast<float>(Application::ScreenHeight()) / referenceResolution.y);
  return s > 0 ? s : 1;
}

bool Canvas::IsRootCanvas() const {
  for (Transform* p = transform().Parent(); p; p = p->Parent()) {
    if (p->gameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  engine::UiSystem::Get().AddCanvas(this);
}

void Canvas::OnDisable() {
  engine::UiSystem::Get().RemoveCanvas(this);
}

void Canvas::Fit(RectTransform& rect) {
  const float s = ScaleFactor();
  Transform& t = transform();
  Vector3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vector3::One();
  // Dividing by the parent's scale cancels it, leaving a world scale of s; a zero scale is not
  // divided by.
  auto over = [](float v, float by) { return by != 0 ? v / by : v; };
  t.SetRotation(Quaternion::Identity());
  t.SetLocalScale({over(s, parentScale.x), over(s, parentScale.y), over(s, parentScale.z)});
  // With the centred pivot set below, the corners fall on (0, 0) and the screen's size, so world
  // units are pixels.
  t.SetPosition({static_cast<float>(Application::ScreenWidth()) / 2,
                 static_cast<float>(Application::ScreenHeight()) / 2, 0});
  rect.pivot_ = {0.5f, 0.5f};
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("sortingOrder", &Canvas::sortingOrder)
      .Field("referenceResolution", &Canvas::referenceResolution);
}

KL_REGISTER(Canvas);

}  // namespace kl
