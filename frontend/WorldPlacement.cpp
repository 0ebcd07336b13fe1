/*
 * Overwrites the object's current position with the stored one on each call.
 */
#include "frontend/WorldPlacement.h"

#include "platform/transform.h"

KL_REGISTER(WorldPlacement);

void WorldPlacement::Apply() {
  transform().SetPosition(position);
}
