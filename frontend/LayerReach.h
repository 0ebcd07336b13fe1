#pragma once
// Reaching components of the layers above the front end (the input manager, the interface
// manager, the audio player) and members of the main menu that the menu declares, by their
// reflected names rather than their headers, so the front end never includes a layer above
// it. Every miss writes an error line naming what was missing; the caller's step is skipped.
// Main thread.
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/reflect.h"

namespace LayerReach {

// The first component whose type is `typeName` or derives from it, on an active object;
// nullptr when there is none or no such type is registered.
kl::Component* Find(std::string_view typeName);

// The object held by the reference field `field` of `owner` (a reference to an object or to a
// component of it); nullptr when the field does not exist, is no reference or is empty.
kl::GameObject* ObjectField(kl::Component& owner, std::string_view field);
// The component held by the reference field `field` of `owner`, or nullptr.
kl::Object* RefField(kl::Component& owner, std::string_view field);
// The value of the bool field `field`; false when there is no such bool field.
bool BoolField(kl::Component& owner, std::string_view field);

// Runs the named operation `op` of `owner` with `arg`; false (and an error line naming `who`)
// when the type has no such operation.
bool Run(kl::Component& owner, std::string_view op, const kl::Arg& arg, std::string_view who);

// Plays the sound effect `sfxName` through the audio player, as the global audio player does:
// nothing for an empty name or while no audio player exists.
void PlaySFX(const std::string& sfxName, std::string_view who);

}  // namespace LayerReach
