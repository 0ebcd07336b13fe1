// Finding objects and components in the loaded scenes: by type through class bases, by tag and
// by name, skipping whatever is not active in the hierarchy, in hierarchy order.
#include <gtest/gtest.h>

#include "platform/component.h"
#include "platform/scene.h"
#include "support/test_world.h"

namespace {

// Searches a small scene for components and objects and compares the names found, so that a
// failure shows both what matched and in which order. Round derives from Shape and Plain stands
// apart, which lets a search by base class be told from a search by exact type. The fixture's tree
// places one Round under the inactive object Off, where a search must normally pass it by. The
// tests then change activity, tags and scenes and ask again.
class Shape : public kl::Component {
  KL_TYPE(Shape)
};
KL_REGISTER(Shape);

class Round : public Shape {
  KL_TYPE_DERIVED(Round, Shape)
};
KL_REGISTER(Round);

class Plain : public kl::Component {
  KL_TYPE(Plain)
};
KL_REGISTER(Plain);

const std::string& NameOf(const kl::Component* c) {
  return c->gameObject().Name();
}
const std::string& NameOf(const kl::GameObject* g) {
  return g->Name();
}

std::vector<std::string> Names(const auto& found) {
  std::vector<std::string> names;
  for (const auto* f : found)
    names.push_back(NameOf(f));
  return names;
}

class FindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.LoadSceneJson(R"({"objects": [
      {"name": "A", "tag": "Player", "components": [{"type": "Round"}], "children": [
        {"name": "A1", "components": [{"type": "Plain"}, {"type": "Shape"}]}]},
      {"name": "Off", "active": false, "children": [
        {"name": "Hidden", "tag": "Player", "components": [{"type": "Round"}]}]},
      {"name": "B", "tag": "Player", "components": [{"type": "Plain"}], "children": [
        {"name": "B1", "components": [{"type": "Round"}]}]}]})");
    world.Frames(1);
  }
  kl::test::TestWorld world;
};

TEST_F(FindingTest, TypesAreFoundThroughTheirBasesInHierarchyOrder) {
  using V = std::vector<std::string>;
  // Asked twice: the second answer comes from what the first search learnt about each type.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(Names(kl::FindObjectsOfType<Shape>()), (V{"A", "A1", "B1"})) << pass;
    EXPECT_EQ(Names(kl::FindObjectsOfType<Round>()), (V{"A", "B1"})) << pass;
    EXPECT_EQ(Names(kl::FindObjectsOfType<Plain>()), (V{"A1", "B"})) << pass;
    // With true, inactive objects count too, and Hidden appears at its place in the hierarchy,
    // between A and B1, not at the end.
    EXPECT_EQ(Names(kl::FindObjectsOfType<Round>(true)), (V{"A", "Hidden", "B1"})) << pass;
  }
  // A1 comes before B in the hierarchy, although it lies one level deeper.
  EXPECT_EQ(kl::FindObjectOfType<Plain>()->gameObject().Name(), "A1");
  kl::GameObject* a1 = kl::GameObject::Find("A1");
  EXPECT_EQ(a1->GetComponent<Shape>()->gameObject().Name(), "A1");
  // The base does not stand in for the derived type: A1 holds a plain Shape, so asking for Round
  // gives null.
  EXPECT_EQ(a1->GetComponent<Round>(), nullptr);
}

TEST_F(FindingTest, InactiveSubtreesAreSkippedUntilActivated) {
  EXPECT_EQ(Names(kl::GameObject::FindGameObjectsWithTag("Player")),
            (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(kl::GameObject::Find("Hidden"), nullptr);
  // Find skips inactive objects, so Off has to be fetched by its path.
  kl::GameObject* off = world.world().FindByPath("/Off");
  ASSERT_NE(off, nullptr);
  // Hidden was never switched off itself; it becomes active as soon as its parent does.
  off->SetActive(true);
  EXPECT_EQ(Names(kl::GameObject::FindGameObjectsWithTag("Player")),
            (std::vector<std::string>{"A", "Hidden", "B"}));
  EXPECT_NE(kl::GameObject::Find("Hidden"), nullptr);
  // This takes A1 out as well, which is why its Shape is absent from the last search below.
  kl::GameObject::Find("A")->SetActive(false);
  EXPECT_EQ(kl::GameObject::FindWithTag("Player")->Name(), "Hidden");
  EXPECT_EQ(Names(kl::FindObjectsOfType<Shape>()), (std::vector<std::string>{"Hidden", "B1"}));
}

// A kept object is given while it still qualifies, and never once it no longer does: destroyed,
// inactive, tagged otherwise, or gone with its scene.
TEST_F(FindingTest, AnObjectKeptByItsTagIsNotGivenOnceItNoLongerQualifies) {
  kl::KeptWithTag player("Player");
  auto given = [&] {
    kl::GameObject* g = player.Get();
    return g ? g->Name() : std::string("none");
  };
  EXPECT_EQ(given(), "A");
  kl::GameObject::Find("A")->SetTag("Untagged");
  EXPECT_EQ(given(), "B");
  // A qualifies again and stands earlier in the hierarchy, but B is still valid and is kept
  // without a new choice.
  kl::GameObject::Find("A")->SetTag("Player");
  EXPECT_EQ(given(), "B") << "kept while it qualifies";
  kl::GameObject::Find("B")->SetActive(false);
  EXPECT_EQ(given(), "A");
  // B is inactive and Hidden lies under the inactive Off, so once A is marked for destruction no
  // tagged object is left to give.
  kl::Destroy(kl::GameObject::Find("A"));
  EXPECT_EQ(given(), "none") << "being destroyed at the end of the frame";
  world.Frames(1);
  world.world().FindByPath("/B")->SetActive(true);
  EXPECT_EQ(given(), "B");
  // The new scene replaces the old one, so the kept B is gone and C must be found afresh.
  world.LoadSceneJson(R"({"objects": [{"name": "C", "tag": "Player"}]})", "Other");
  world.Frames(1);
  EXPECT_EQ(given(), "C");
  world.LoadSceneJson(R"({"objects": []})", "Empty");
  world.Frames(1);
  EXPECT_EQ(given(), "none");
}

}  // namespace
