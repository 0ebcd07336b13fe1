/*
 * Passes one virtual-finger input to the recorder and then to the game, with the kind choosing
 * which field is read.
 */
#include "app/lib/direct_input.h"

#include "app/lib/replay/recorder.h"
#include "engine/core/world.h"
#include "platform/scene.h"
#include "player/input/InputManager.h"

namespace kl::app {

bool ApplyDirectInput(const DirectInput& input) {
  // Nothing reaches a held game (engine/core/world.h), so nothing is recorded either.
  if (World::Current().Held()) return true;
  // Noted before it is applied, so the recorder hears of it ahead of its effects; a direction is
  // noted even when no manager is found.
  replay::NoteDirectInput(input);
  switch (input.kind) {
    case DirectInput::Kind::Direction: {
      InputManager* manager = FindObjectOfType<InputManager>();
      if (manager) manager->dir = input.direction;
      return manager != nullptr;
    }
    case DirectInput::Kind::Action:
      InputManager::CombatInputEvent(input.action);
      return true;
    case DirectInput::Kind::Defend:
      InputManager::OnDefendButtonPress(input.held);
      return true;
  }
  return false;
}

}  // namespace kl::app
