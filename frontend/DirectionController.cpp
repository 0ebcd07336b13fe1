/*
 * Collects the tagged enemies once at the start and turns toward the second of them each frame;
 * enemies that appear later are not considered.
 */
#include "frontend/DirectionController.h"

#include <string>

#include "platform/log.h"
#include "platform/transform.h"

KL_REGISTER(DirectionController);

void DirectionController::Start() {
  for (kl::GameObject* enemy : kl::GameObject::FindGameObjectsWithTag("Enemy"))
    enemies_.emplace_back(enemy);
}

void DirectionController::Update() {
  if (enemies_.size() < 2 || !enemies_[1]) return;
  transform().LookAt(enemies_[1]->transform().Position());
  // Counts the entries collected at the start, including enemies gone since.
  kl::Log::Info("Total enemy " + std::to_string(enemies_.size()));
}
