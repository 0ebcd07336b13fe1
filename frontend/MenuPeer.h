#pragma once
// Reaching the components the menu works with but does not build on: the interface manager and
// the level set-up (layers above the menu) and the selection, ability and loading components of
// the menu's own screens. Each is found by its reflected type name and used through its named
// operations and fields, so the menu compiles without them; when one is missing from a run, the
// step that needed it is skipped with an error log line naming what was missing, and the caller
// goes on. Main thread.
#include <string_view>

#include "platform/component.h"
#include "platform/reflect.h"

namespace MenuPeer {

// The component of that type, an active and enabled one before others (the single instance of
// a menu controller, the interface manager that survives scene loads), or nullptr.
kl::Component* Find(std::string_view type);

// Runs `op` of the component of `type` with `arg`. Missing: the error log line
// "<who>: no <type> instance: <op> skipped", and false.
bool Call(std::string_view who, std::string_view type, std::string_view op, kl::Arg arg = {});
// Schedules `op` on the component of `type` after `delay` seconds of game time; missing as Call.
bool Schedule(std::string_view who, std::string_view type, std::string_view op, float delay);

// The object held by the reference field `field` of the component of `type` (with `index`, the
// element of a list of references), or nullptr after the error log line
// "<who>: no <type>.<field>".
kl::GameObject* ObjectField(std::string_view who, std::string_view type, std::string_view field,
                            int index = -1);
// The whole-number field `field` of the component of `type`, or `absent` after the same log line.
int IntField(std::string_view who, std::string_view type, std::string_view field, int absent);
// The bool field `field` of the component of `type`, or `absent` after the same log line.
bool BoolField(std::string_view who, std::string_view type, std::string_view field, bool absent);

}  // namespace MenuPeer
