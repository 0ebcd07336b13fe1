#include "engine/animation/controller_data.h"

#include "engine/scene/values.h"

namespace kl::engine {

int ControllerData::FindParam(std::string_view name) const {
  auto it = paramIndex_.find(name);
  return it == paramIndex_.end() ? -1 : it->second;
}

int ControllerData::FindState(std::string_view name) const {
  auto it = stateIndex_.find(name);
  return it == stateIndex_.end() ? -1 : it->second;
}

void ControllerData::Index() {
  paramIndex_.clear();
  stateIndex_.clear();
  for (size_t i = 0; i < params.size(); ++i)
    paramIndex_[params[i].name] = static_cast<int>(i);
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
