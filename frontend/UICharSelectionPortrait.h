#pragma once
// A portrait button that chooses a hero directly: clicking it highlights its border, clears the
// other portraits, plays its click sound and makes its hero the play template (where an
// environment selection exists) and its picture the in-level portrait.
#include <memory>
#include <string>

#include "platform/asset.h"
#include "platform/component.h"
#include "platform/picture.h"
#include "platform/ui_graphic.h"

class UICharSelectionPortrait : public kl::Component {
  KL_TYPE(UICharSelectionPortrait)

  std::shared_ptr<kl::Prefab> PlayerPrefab;          ///< the hero template it chooses
  kl::Ref<kl::Image> Border;                         ///< frame coloured by the state below
  kl::Color BorderColorDefault{1, 1, 1, 1};          ///< not selected, not pointed at
  kl::Color BorderColorOver{0.7f, 0.7f, 0.7f, 1};    ///< pointed at (keyboard or pad focus)
  kl::Color BorderColorHighlight{1, 0.8f, 0.1f, 1};  ///< selected
  std::string PlaySFXOnClick;                        ///< sound effect played on click
  bool Selected = false;
  std::shared_ptr<kl::Sprite> HUDPortrait;  ///< the in-level portrait of this hero

  void OnClick();
  // The second half of OnClick alone: sound, play template and HUD portrait.
  void start();
  void Select();
  void Deselect();
  // Clears the selection and border of every portrait in the scene.
  void ResetAllButtons();

  static void Describe(kl::TypeBuilder<UICharSelectionPortrait>& t) {
    t.Field("PlayerPrefab", &UICharSelectionPortrait::PlayerPrefab)
        .Field("Border", &UICharSelectionPortrait::Border)
        .Field("BorderColorDefault", &UICharSelectionPortrait::BorderColorDefault)
        .Field("BorderColorOver", &UICharSelectionPortrait::BorderColorOver)
        .Field("BorderColorHighlight", &UICharSelectionPortrait::BorderColorHighlight)
        .Field("PlaySFXOnClick", &UICharSelectionPortrait::PlaySFXOnClick)
        .Field("Selected", &UICharSelectionPortrait::Selected)
        .Field("HUDPortrait", &UICharSelectionPortrait::HUDPortrait)
        .Op("OnClick", &UICharSelectionPortrait::OnClick)
        .Op("start", &UICharSelectionPortrait::start)
        .Op("Select", &UICharSelectionPortrait::Select)
        .Op("Deselect", &UICharSelectionPortrait::Deselect)
        .Op("ResetAllButtons", &UICharSelectionPortrait::ResetAllButtons);
  }
};
