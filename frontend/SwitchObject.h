#pragma once
// Switching a referenced scene object on or off, where the reference may be unset in the scene
// data: an unset reference writes an error log line naming the field and switches nothing.
#include <string_view>

#include "platform/game_object.h"
#include "platform/object.h"

// Activates or deactivates `object`; `field` names it in the log ("Loading2.AdLoading").
void SwitchObject(const kl::Ref<kl::GameObject>& object, bool active, std::string_view field);
