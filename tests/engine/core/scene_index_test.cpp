// The searches answered from the world's index (objects by tag, the renderers) give what a walk
// over the active objects gives, in the walk's order, on a scene whose objects are retagged,
// activated and deactivated, re-parented, created, destroyed, kept across loads, given and
// stripped of renderers and built on first use, also when asked from hooks in the middle of
// such a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/component.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "support/test_world.h"

namespace {

const char* const kIndexTags[] = {"Enemy", "Player"};

std::vector<kl::GameObject*> WalkWithTag(std::string_view tag) {
  std::vector<kl::GameObject*> out;
  kl::World::Current().ForEachActiveObject([&](kl::GameObject* g) {
    if (g->CompareTag(tag) && !g->IsBeingDestroyed()) out.push_back(g);
    return true;
  });
  return out;
}

std::vector<kl::Renderer*> IndexSorted(std::vector<kl::Renderer*> renderers) {
  std::sort(renderers.begin(), renderers.end(), std::less<kl::Renderer*>{});
  return renderers;
}

// The index's answers against the walk's, asked first so that the walk cannot build ahead of it;
// "" when they agree, else what differed.
std::string Disagreement() {
  for (const char* tag : kIndexTags) {
    kl::GameObject* first = kl::GameObject::FindWithTag(tag);
    std::vector<kl::GameObject*> all = kl::GameObject::FindGameObjectsWithTag(tag);
    std::vector<kl::GameObject*> walked = WalkWithTag(tag);
    if (all != walked) {
      std::string d = std::string("objects tagged ") + tag + ":";
      for (const kl::GameObject* g : all)
        d += " " + g->Name();
      d += " / walk:";
      for (const kl::GameObject* g : walked)
        d += " " + g->Name();
      return d;
    }
    if (first != (walked.empty() ? nullptr : walked.front()))
      return std::string("first tagged ") + tag;
  }
  if (IndexSorted(kl::RenderersInScene()) != IndexSorted(kl::FindObjectsOfType<kl::Renderer>()))
    return "renderers";
  return "";
}

// Compares the two in the hooks that run inside a change (waking, enabling, disabling,
// destruction), where the world is half changed.
class IndexWitness : public kl::Component {
  KL_TYPE(IndexWitness)

 public:
  static inline std::vector<std::string> disagreements;

  void Awake() override { Check("Awake"); }
  void OnEnable() override { Check("OnEnable"); }
  void OnDisable() override { Check("OnDisable"); }
  void OnDestroy() override { Check("OnDestroy"); }

 private:
  void Check(const char* hook) {
    std::string d = Disagreement();
    if (!d.empty()) disagreements.push_back(std::string(hook) + ": " + d);
  }
};
KL_REGISTER(IndexWitness);

int g_laterBuilds = 0;  // contents built by BuildLater and the builder it leaves

// Contents built on first use: a tagged child with a renderer and a witness, and a deeper child
// whose own contents wait in turn.
bool BuildLater(kl::GameObject& object) {
  ++g_laterBuilds;
  kl::GameObject* child = kl::GameObject::Create("Built");
  child->SetTag("Enemy");
  child->AddComponent<kl::ShapeRenderer>();
  child->AddComponent<IndexWitness>();
  child->transform().SetParent(&object.transform(), false);
  kl::GameObject* deeper = kl::GameObject::Create("Deeper");
  deeper->transform().SetParent(&object.transform(), false);
  kl::World::Current().DeferBuild(deeper, [](kl::GameObject& d) {
    ++g_laterBuilds;
    kl::GameObject* inner = kl::GameObject::Create("Inner");
    inner->SetTag("Player");
    inner->transform().SetParent(&d.transform(), false);
    return true;
  });
  return true;
}

class SceneIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    IndexWitness::disagreements.clear();
    g_laterBuilds = 0;
    world.LoadSceneJson(kScene);
    world.Frames(1);
    for (const char* path : {"/Crowd", "/Crowd/E1", "/Crowd/E2", "/Crowd/E2/Deep", "/Hero",
                             "/Shelf", "/Shelf/Waiting", "/Shelf/Waiting/Late", "/Lamp"}) {
      kl::GameObject* g = world.world().FindByPath(path);
      ASSERT_NE(g, nullptr) << path;
      known.emplace_back(g);
    }
  }

  // A known object still there, picked at random.
  kl::GameObject* Pick() {
    std::erase_if(known, [](const kl::Ref<kl::GameObject>& r) { return !r; });
    return known.empty() ? nullptr : known[random() % known.size()].Get();
  }

  static constexpr const char* kScene = R"({"objects": [
    {"name": "Crowd", "components": [{"type": "IndexWitness"}], "children": [
      {"name": "E1", "tag": "Enemy", "components": [{"type": "ShapeRenderer"}]},
      {"name": "E2", "tag": "Enemy", "components": [{"type": "FigureRenderer"}], "children": [
        {"name": "Deep", "tag": "Player", "components": [{"type": "IndexWitness"}]}]}]},
    {"name": "Hero", "tag": "Player", "components": [{"type": "FigureRenderer"}]},
    {"name": "Shelf", "active": false, "children": [
      {"name": "Waiting", "tag": "Enemy", "components": [{"type": "ShapeRenderer"}], "children": [
        {"name": "Late", "tag": "Player", "components": [{"type": "IndexWitness"}]}]}]},
    {"name": "Lamp", "components": [{"type": "ShapeRenderer"}]}]})";

  kl::test::TestWorld world;
  std::mt19937 random{7};
  std::vector<kl::Ref<kl::GameObject>> known;
};

TEST_F(SceneIndexTest, AnswersAsTheWalkDoesThroughEveryKindOfChange) {
  const char* const tags[] = {"Enemy", "Player", "Untagged"};
  for (int step = 0; step < 1500; ++step) {
    kl::GameObject* g = Pick();
    const unsigned op = random() % 13;
    if (g) {
      switch (op) {
        case 0:
          g->SetTag(tags[random() % 3]);
          break;
        case 1:
          g->SetActive(!g->ActiveSelf());
          break;
        case 2:
          if (kl::GameObject* parent = Pick(); parent && random() % 4) {
            g->transform().SetParent(&parent->transform(), random() % 2 == 0);
          } else {
            g->transform().SetParent(nullptr);
          }
          break;
        case 3:
          if (random() % 3 == 0) kl::Destroy(g);
          break;
        case 4:
          if (!g->transform().Parent() && random() % 4 == 0) kl::DontDestroyOnLoad(g);
          break;
        case 5:
          if (auto* r = g->GetComponent<kl::Renderer>()) {
            kl::Destroy(r);
          } else {
            g->AddComponent<kl::ShapeRenderer>();
          }
          break;
        case 6: {
          // Contents waiting to be built, under an object active or not.
          kl::GameObject* holder = kl::GameObject::Create("Holder");
          holder->SetActive(random() % 2 == 0);
          holder->transform().SetParent(&g->transform(), false);
          kl::World::Current().DeferBuild(holder, BuildLater);
          known.emplace_back(holder);
          break;
        }
        default:
          break;
      }
    }
    if (op == 7) {
      kl::GameObject* made = kl::GameObject::Create("Made");
      made->SetTag(tags[random() % 3]);
      if (random() % 2) made->AddComponent<IndexWitness>();
      if (random() % 2) made->AddComponent<kl::FigureRenderer>();
      known.emplace_back(made);
    } else if (op == 8) {
      world.Frames(1);
    } else if (op == 9 && random() % 40 == 0) {
      world.LoadSceneJson(kScene, "Again");
      world.Frames(1);
      for (const char* path : {"/Crowd/E2", "/Shelf", "/Shelf/Waiting", "/Hero"})
        known.emplace_back(world.world().FindByPath(path));
    }
    ASSERT_EQ(Disagreement(), "") << "after step " << step << " (operation " << op << ")";
  }
  EXPECT_EQ(IndexWitness::disagreements, std::vector<std::string>{});
}

// The walk builds what waits once it reaches it active: so does a search of the index, and only
// as far as the walk goes (a search for the first object stops at it).
TEST_F(SceneIndexTest, ContentsWaitingInReachAreBuiltAsTheWalkBuildsThem) {
  auto names = [](const std::vector<kl::GameObject*>& found) {
    std::vector<std::string> out;
    for (const kl::GameObject* g : found)
      out.push_back(g->Name());
    return out;
  };
  kl::GameObject* hero = world.world().FindByPath("/Hero");
  kl::GameObject* holder = kl::GameObject::Create("Holder");
  holder->transform().SetParent(&hero->transform(), false);
  kl::World::Current().DeferBuild(holder, BuildLater);
  EXPECT_EQ(kl::GameObject::FindWithTag("Player")->Name(), "Deep");
  EXPECT_EQ(g_laterBuilds, 0) << "the first one lies before what waits";
  EXPECT_EQ(names(kl::GameObject::FindGameObjectsWithTag("Player")),
            (std::vector<std::string>{"Deep", "Hero", "Inner"}));
  EXPECT_EQ(g_laterBuilds, 2);
  EXPECT_EQ(names(kl::GameObject::FindGameObjectsWithTag("Enemy")),
            (std::vector<std::string>{"E1", "E2", "Built"}));
  EXPECT_EQ(kl::RenderersInScene().size(), 5u);
}

}  // namespace
