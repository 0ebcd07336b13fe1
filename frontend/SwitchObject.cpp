/*
 * Passes the active state to the referenced object, or logs the field's name.
 */
#include "frontend/SwitchObject.h"

#include <string>

#include "platform/log.h"

void SwitchObject(const kl::Ref<kl::GameObject>& object, bool active, std::string_view field) {
  if (object) {
    object->SetActive(active);
  } else {
    kl::Log::Error(std::string(field) + " is not set");
  }
}
