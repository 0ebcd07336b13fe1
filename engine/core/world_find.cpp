// Finding objects in the loaded scenes: walks over them, the roots, and paths.
#include "engine/core/world.h"

namespace kl {

namespace {

// Depth first from `o`; with `activeOnly`, an inactive object is skipped with all below it.
bool Walk(GameObject* o, bool activeOnly, const std::function<bool(GameObject*)>& visit) {
  if (activeOnly && !o->ActiveSelf()) return true;
  // Asking for the children first builds contents that wait, so `visit` sees them.
  const std::vector<Transform*>& children = o->transform().Children();
  if (!visit(o)) return false;
  for (Transform* c : children) {
    if (!Walk(&c->gameObject(), activeOnly, visit)) return false;
  }
  return true;
}

}  // namespace

void World::VisitObjects(bool activeOnly, const std::function<bool(GameObject*)>& visit) const {
  for (GameObject* r : persistent_) {
    if (!Walk(r, activeOnly, visit)) return;
  }
  for (GameObject* r : active_.roots) {
    if (!Walk(r, activeOnly, visit)) return;
  }
}

void World::ForEachObject(const std::function<bool(GameObject*)>& visit) const {
  VisitObjects(false, visit);
}

void World::ForEachActiveObject(const std::function<bool(GameObject*)>& visit) const {
  VisitObjects(true, visit);
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out = persistent_;
  out.insert(out.end(), active_.roots.begin(), active_.roots.end());
  return out;
}

GameObject* World::FindByPath(std::string_view path) const {
  if (path.starts_with('/')) path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* r : Roots()) {
    if (r->Name() != first) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

}  // namespace kl
