/*
 * Loads the data asset that holds the game's web addresses; callers must handle nullptr.
 */
#include "frontend/Links.h"

#include <memory>

#include "platform/log.h"

KL_REGISTER(Links);

const Links* Links::Get() {
  std::shared_ptr<Links> links = kl::Resources::Load<Links>("Links");
  if (!links) kl::Log::Error("Links: no data asset \"Links\"");
  return links.get();
}
