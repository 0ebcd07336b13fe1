/*
 * Looks the tagged objects up afresh each frame, so the target is whichever the search lists
 * second.
 */
#include "frontend/LookController.h"

#include <vector>

#include "platform/transform.h"

KL_REGISTER(LookController);

void LookController::Update() {
  const std::vector<kl::GameObject*> enemies = kl::GameObject::FindGameObjectsWithTag("Enemy");
  if (enemies.size() < 2) return;
  transform().LookAt(enemies[1]->transform().Position());
}
