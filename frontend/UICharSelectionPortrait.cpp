/*
 * Keeps the chosen portrait highlighted and copies its hero and picture to GlobalPlayerData, which
 * is shared state.
 */
#include "frontend/UICharSelectionPortrait.h"

#include "core/GlobalPlayerData.h"
#include "frontend/CharSelection.h"
#include "frontend/MenuPeer.h"
#include "platform/scene.h"

KL_REGISTER(UICharSelectionPortrait);

void UICharSelectionPortrait::OnClick() {
  // Must come first, because it clears this portrait too and would otherwise undo the selection
  // made below.
  ResetAllButtons();
  Selected = true;
  if (Border) Border->color = BorderColorHighlight;
  start();
}

void UICharSelectionPortrait::start() {
  // Looking for the player first keeps Call from logging an error in a scene without sound.
  if (!PlaySFXOnClick.empty() && MenuPeer::Find("AudioPlayer"))
    MenuPeer::Call("UICharSelectionPortrait", "AudioPlayer", "playSFX", PlaySFXOnClick);
  if (kl::FindObjectOfType<CharSelection>()) GlobalPlayerData::Player1Prefab = PlayerPrefab;
  GlobalPlayerData::PlayerHUDPortrait = HUDPortrait;
}

void UICharSelectionPortrait::Select() {
  // A selected portrait keeps its highlight while focus comes and goes.
  if (Border && !Selected) Border->color = BorderColorOver;
}

void UICharSelectionPortrait::Deselect() {
  if (Border && !Selected) Border->color = BorderColorDefault;
}

void UICharSelectionPortrait::ResetAllButtons() {
  for (UICharSelectionPortrait* portrait : kl::FindObjectsOfType<UICharSelectionPortrait>(true)) {
    if (portrait->Border) portrait->Border->color = portrait->BorderColorDefault;
    portrait->Selected = false;
  }
}
