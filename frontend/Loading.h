#pragma once
// The start scene's loading bar: it fills slowly while the menu scene is awaited, and the menu
// scene loads 10 s after the bar's panel first becomes active.
#include "platform/component.h"
#include "platform/routine.h"
#include "platform/ui_graphic.h"

class Loading : public kl::Component {
  KL_TYPE(Loading)

  kl::Ref<kl::Image> fillimage;  ///< the bar; its fill amount grows each frame

  static constexpr float kFillPerFrame = 0.001f;  ///< fill amount added each frame (of 0..1)
  static constexpr float kMenuDelay = 10.0f;      ///< s from the first run to the menu's load
  static constexpr int kMenuScene = 1;            ///< build index of the menu scene

  void Start() override { StartRoutine(LoadMenu()); }
  void Update() override;

  static void Describe(kl::TypeBuilder<Loading>& t) { t.Field("fillimage", &Loading::fillimage); }

 private:
  kl::Routine LoadMenu();
};
