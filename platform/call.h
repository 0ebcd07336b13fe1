#pragma once
// A bound operation: a target object or component, an operation name and an argument, as
// buttons carry them in scene files ({"target": id, "op": "Next", "arg": 2}).
#include <string>

#include "platform/reflect.h"

namespace kl {

struct Call {
  ObjectId target;
  std::string op;
  Arg arg;

  // Runs the operation: on a component target, that component's operation; on an object, every
  // component of it that has one (as SendMessage). A target that is gone does nothing.
  void Run() const;
  // Whether the target exists and has the operation.
  bool Resolves() const;
};

template <>
struct ValueTypeFor<Call> {
  static ValueType Make() { return {ValueKind::Call, "call"}; }
};

}  // namespace kl
