/*
 * Collects system factories and builds one system from each, sorted by SystemOrder whatever order
 * they registered in.
 */
#include "engine/core/system_registry.h"

#include <algorithm>

namespace kl::engine {
namespace {
struct Entry {
  SystemOrder order;
  SystemFactory factory;
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

bool RegisterSystem(SystemOrder order, SystemFactory factory) {
  Entries().push_back({order, factory});
  // The value lets KL_SYSTEM register by initializing a static bool.
  return true;
}

std::vector<std::unique_ptr<System>> CreateSystems() {
  // Sorts a copy and leaves the list as registered; equal orders keep their registration order.
  std::vector<Entry> sorted = Entries();
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Entry& a, const Entry& b) { return a.order < b.order; });
  std::vector<std::unique_ptr<System>> out;
  for (const Entry& e : sorted)
    out.push_back(e.factory());
  return out;
}

}  // namespace kl::engine
