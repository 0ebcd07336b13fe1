#include "engine/animation/controller_data.h"

#include "engine/scene/values.h"

namespace kl::engine {

int ControllerData::FindParam(std::string_view name) const {
  // A controller has a handful of parameters (each named once), asked for by name several times
  // a frame: a scan of the names side by side touches less memory than a tree's nodes.
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].name == name) return static_cast<int>(i);
  return -1;
}

int ControllerData::FindState(std::string_view name) const {
  auto it = stateIndex_.find(name);
  return it == stateIndex_.end() ? -1 : it->second;
}

void ControllerData::Index() {
  stateIndex_.clear();
  for (size_t i = 0; i < states.size(); ++i)
    stateIndex_[states[i].name] = static_cast<int>(i);
}

std::unique_ptr<StateMachineBehaviour> MakeBehaviour(const BehaviourEntry& entry,
                                                     std::string& error) {
  std::unique_ptr<Object> made(entry.type->createObject());
  auto* behaviour = dynamic_cast<StateMachineBehaviour*>(made.get());
  if (!behaviour) {
    error = entry.place + "/type: " + entry.type->name + " is not a state behaviour";
    return nullptr;
  }
  if (!ReadFields(*entry.type, static_cast<Object*>(behaviour), entry.fields, nullptr, entry.place,
                  error, {"type"})) {
    return nullptr;
  }
  made.release();
  return std::unique_ptr<StateMachineBehaviour>(behaviour);
}

}  // namespace kl::engine
