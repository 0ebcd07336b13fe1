#pragma once
// The keyboard help banner: slides up out of view after a while; gone at once on touch devices.
#include "platform/component.h"

class InputManager;

class UIHelpText : public kl::Component {
  KL_TYPE(UIHelpText)

  float MenuDisplayTime = 7.0f;  ///< seconds before the banner slides away
  float LerpTime = 2.0f;         ///< seconds the slide takes
  kl::Ref<InputManager> inputmanager;
  bool DestroyOnFinish = true;

  void Start() override;
  void Update() override;

  static void Describe(kl::TypeBuilder<UIHelpText>& t) {
    t.Field("MenuDisplayTime", &UIHelpText::MenuDisplayTime)
        .Field("LerpTime", &UIHelpText::LerpTime)
        .Field("inputmanager", &UIHelpText::inputmanager)
        .Field("DestroyOnFinish", &UIHelpText::DestroyOnFinish);
  }

 private:
  kl::Routine Hide(float delay);
};
