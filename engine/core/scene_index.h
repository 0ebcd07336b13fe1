#pragma once
// What the world keeps so that the searches the game makes every frame need no walk over the
// scenes: the objects carrying each tag and every renderer, whatever their state. A search
// takes those that a walk over the objects active in the hierarchy would visit (and, for a
// tag, that are not being destroyed) and puts them in the walk's order: persistent roots
// first, then the active scene's roots, each depth first with its children in order.
//
// Answers are kept until the world changes (anything that can change what a walk visits, or
// in which order: activation, parenting, attaching, destruction, tags, components added or
// removed, scene loads, contents built on first use). A walk also builds the contents of an
// object that waits for them (World::DeferBuild) once it reaches it active; while such an
// object is in reach, a search gives no answer and the caller walks, so that the same contents
// are built at the same moment. Main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kl {

class World;
class GameObject;
class Component;
class Renderer;

class SceneIndex {
 public:
  explicit SceneIndex(const World& world) : world_(world) {}

  // Something that can change an answer happened (or is about to: hooks run in between may
  // search, and see the world as it is then).
  void Changed() { ++version_; }
  // A change over a scope: marked when it begins and when it ends.
  class Change {
   public:
    explicit Change(SceneIndex& index) : index_(index) { index_.Changed(); }
    ~Change() { index_.Changed(); }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

   private:
    SceneIndex& index_;
  };

  // `object`'s tag became `to` (from `from`).
  void Retagged(GameObject& object, std::string_view from, std::string_view to);
  // `object` is freed.
  void Forget(GameObject& object);
  // `component` was added to an object, or is freed.
  void Added(Component& component);
  void Removed(Component& component);
  // `object`'s contents wait to be built (World::DeferBuild), or no longer do.
  void Waits(const GameObject& object);
  void Built(const GameObject& object);

  // The active objects with this tag that are not being destroyed, in the walk's order; nullptr
  // when the caller must walk (for the default tag, which is not indexed, or while contents
  // that wait to be built are in reach). Valid until the world next changes.
  const std::vector<GameObject*>* WithTag(std::string_view tag);
  // The renderers on objects active in the hierarchy (enabled or not), in no set order; nullptr
  // when the caller must walk (as above).
  const std::vector<Renderer*>* Renderers();

  // The default tag, which every new object carries and which is not indexed.
  static constexpr std::string_view kUntagged = "Untagged";

 private:
  struct TagEntry {
    std::vector<GameObject*> members;  // every object with the tag, in no order
    std::vector<GameObject*> answer;
    uint64_t answeredAt = 0;  // version_ the answer was made at (0: never)
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  // Whether `object` is visited by a walk over the active objects; with `place`, also where:
  // the root's position among all roots, then each child's position below its parent.
  bool Reached(const GameObject& object, std::vector<uint32_t>* place) const;
  // Whether an object whose contents wait to be built would be reached by a walk.
  bool UnbuiltInReach();

  const World& world_;
  uint64_t version_ = 1;
  std::unordered_map<std::string, TagEntry, Hash, std::equal_to<>> tags_;
  std::vector<Component*> renderers_;  // every renderer, in no order
  std::vector<Renderer*> rendererAnswer_;
  std::vector<const GameObject*> waiting_;  // objects whose contents wait to be built
  uint64_t renderersAnsweredAt_ = 0;
  bool unbuiltInReach_ = false;
  uint64_t unbuiltCheckedAt_ = 0;
};

}  // namespace kl
