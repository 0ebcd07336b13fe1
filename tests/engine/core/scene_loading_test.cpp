// Scenes, prefabs and data assets from files: references, overrides, and refusing bad files
// whole, with one message that names the file, the place and the reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/scene/asset_cache.h"
#include "engine/scene/build_settings.h"
#include "platform/component.h"
#include "platform/layers.h"
#include "platform/scene.h"
#include "support/test_world.h"

namespace {

using kl::test::TestWorld;

// One field for each kind of value the tests read from a file: a number, a reference to an object,
// a reference to a component, a prefab and a text asset. The fixture files and the JSON written
// below name this type and its fields, so a rename here has to be made there too.
class Holder : public kl::Component {
  KL_TYPE(Holder)
  int amount = 0;
  kl::Ref<kl::GameObject> other;
  kl::Ref<Holder> self;
  std::shared_ptr<kl::Prefab> crate;
  std::shared_ptr<kl::TextAsset> names;
  // Static, so it counts the waking of every Holder in the process, whichever scene, prefab or
  // page it came from. SetUp sets it back to zero for each test.
  static inline int awakened = 0;
  void Awake() override { ++awakened; }
  // The names given here are the keys a file may use. A key outside this list, such as 'amuont' in
  // the cases below, makes the whole file be refused.
  static void Describe(kl::TypeBuilder<Holder>& t) {
    t.Field("amount", &Holder::amount)
        .Field("other", &Holder::other)
        .Field("self", &Holder::self)
        .Field("crate", &Holder::crate)
        .Field("names", &Holder::names);
  }
};
KL_REGISTER(Holder);

// A data asset with two fields, of which the test expects one to differ from its default (speed,
// 2.5) and one to keep it (lives, 3). Changing a default here changes what that test means.
class Tuning : public kl::DataAsset {
  KL_TYPE(Tuning)
  float speed = 1.0f;
  int lives = 3;
  static void Describe(kl::TypeBuilder<Tuning>& t) {
    t.Field("speed", &Tuning::speed).Field("lives", &Tuning::lives);
  }
};
KL_REGISTER(Tuning);

// Runs each test in a fresh world over the fixture assets instead of the program's own. The world
// sits behind a pointer because it must be made after the assets directory is switched, which a
// plain member, built before SetUp runs, could not do.
class SceneLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // UseAssetsDir answers with an empty string on success. A failure here ends SetUp and skips
    // the test body, but TearDown still runs, with no world to reset.
    ASSERT_EQ(kl::engine::BuildSettings::UseAssetsDir(KL_TEST_FIXTURES_DIR "/assets"), "");
    world = std::make_unique<TestWorld>();
    Holder::awakened = 0;
  }
  void TearDown() override {
    // The world goes while the fixture assets are still the ones in use; the directory is switched
    // back after it, for the tests of other files in the same process.
    world.reset();
    kl::engine::BuildSettings::UseAssetsDir(KL_ASSETS_DIR);
  }
  std::unique_ptr<TestWorld> world;
};

TEST_F(SceneLoadingTest, ObjectsFieldsReferencesAndPrefabInstancesComeFromTheFile) {
  // The number is a place in the fixtures' build list: 0 is the scene First, 1 is Second and 2 is
  // the file Broken.json.
  ASSERT_TRUE(world->world().LoadNow(0));
  EXPECT_EQ(Holder::awakened, 0) << "a loaded scene's objects wake at the start of the next frame";
  world->Frames(1);
  // The two are the Holder on Root and the one on the prefab instance Crate A.
  EXPECT_EQ(Holder::awakened, 2);
  EXPECT_EQ(kl::SceneManager::ActiveSceneName(), "First");

  auto* root = kl::GameObject::Find("/Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Layer(), kl::Layers::NameToLayer("Enemy"));
  EXPECT_EQ(root->transform().Position(), kl::Vector3(1, 2, 3));
  auto* h = root->GetComponent<Holder>();
  EXPECT_EQ(h->amount, 5);
  EXPECT_EQ(h->other.Get(), kl::GameObject::Find("/Root/Child"));
  EXPECT_EQ(h->self.Get(), h);
  ASSERT_TRUE(h->crate);
  // The empty line between the names and the newline at the end are both kept: a text asset is the
  // file's text as it stands.
  EXPECT_EQ(h->names->text, "Ann\n\nBo\n");
  EXPECT_EQ(kl::GameObject::FindWithTag("Player")->Name(), "Child");

  // The prefab instance: its own ids resolve inside it, the scene's overrides apply on top.
  auto* crate = kl::GameObject::Find("Crate A");
  ASSERT_NE(crate, nullptr);
  auto* ch = crate->GetComponent<Holder>();
  EXPECT_EQ(ch->amount, 9);
  EXPECT_EQ(ch->self.Get(), ch);
  // The prefab's own reference (self) points into the instance, while this one, set by the scene,
  // points out of it to an object of the scene.
  EXPECT_EQ(ch->other.Get(), root);
  EXPECT_EQ(crate->CompareTag("Prop"), true);
  EXPECT_EQ(crate->transform().Find("Lid")->Position(), kl::Vector3(5, 1, 0));
}

TEST_F(SceneLoadingTest, InstantiatePlacesACopyOfThePrefab) {
  // Second has no Holder that wakes, so the count further down comes from the two instances alone.
  ASSERT_TRUE(world->world().LoadNow(1));
  auto prefab = kl::Resources::Load<kl::Prefab>("Crate");
  ASSERT_TRUE(prefab);
  kl::GameObject* a = kl::Instantiate(prefab, {1, 0, 0});
  kl::GameObject* b = kl::Instantiate(prefab, {2, 0, 0});
  // No frame has run since the load, so this waking cannot be the one that a loaded scene's
  // objects get at the start of a frame.
  EXPECT_EQ(Holder::awakened, 2) << "instances wake during Instantiate";
  EXPECT_NE(a->GetComponent<Holder>(), b->GetComponent<Holder>());
  // References inside a prefab are resolved anew for each copy: b's Holder refers to itself, not
  // to a's.
  EXPECT_EQ(b->GetComponent<Holder>()->self.Get(), b->GetComponent<Holder>());
  // The Lid lies at (0, 1, 0) from its crate, so the copy placed at (2, 0, 0) has it at (2, 1, 0).
  EXPECT_EQ(b->transform().Find("Lid")->Position(), kl::Vector3(2, 1, 0));
}

// Loading a prefab checks it by building an instance. Instantiate hands that instance out when it
// follows at once, and makes a new copy when another object was created in between; the test goes
// through both paths.
TEST_F(SceneLoadingTest, TheInstanceThatCheckedAPrefabIsTheFirstOneWhenInstantiatedAtOnce) {
  ASSERT_TRUE(world->world().LoadNow(1));
  // Without this, a Crate still cached from an earlier load would not be checked again, and there
  // would be no checking instance to hand out.
  kl::engine::ClearAssetCache();
  // Taken after the cache is cleared and before the load, so that the difference covers the
  // checking instance as well. With that instance and a separate copy both alive it would be 6,
  // not 3.
  size_t before = kl::Object::LiveCount();
  kl::GameObject* first = kl::Instantiate(kl::Resources::Load<kl::Prefab>("Crate"), {1, 0, 0});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(kl::Object::LiveCount() - before, 3u) << "Crate, Lid and the Holder: one copy";
  EXPECT_EQ(first->GetComponent<Holder>()->self.Get(), first->GetComponent<Holder>());
  EXPECT_EQ(first->transform().Find("Lid")->Position(), kl::Vector3(1, 1, 0));

  // Loaded again after something else was made: the checking instance is not handed out, and
  // stays out of every search while it is unused.
  kl::engine::ClearAssetCache();
  auto prefab = kl::Resources::Load<kl::Prefab>("Crate");
  kl::GameObject::Create("Between");
  // Counted after the load and with inactive objects included, so the one more found below is what
  // Instantiate adds to a search.
  size_t holders = kl::FindObjectsOfType<Holder>(true).size();
  kl::GameObject* second = kl::Instantiate(prefab, {2, 0, 0});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(kl::FindObjectsOfType<Holder>(true).size(), holders + 1);
  EXPECT_EQ(second->GetComponent<Holder>()->self.Get(), second->GetComponent<Holder>());
  // One for each instance handed out; the checking instance that was left unused adds nothing.
  EXPECT_EQ(Holder::awakened, 2);
}

TEST_F(SceneLoadingTest, DataAssetsReadTheirFieldsAndKeepTheRestAtTheirDefaults) {
  auto tuning = kl::Resources::Load<Tuning>("Tuning");
  ASSERT_TRUE(tuning);
  EXPECT_EQ(tuning->speed, 2.5f);
  EXPECT_EQ(tuning->lives, 3);
  EXPECT_EQ(kl::Resources::Load<Tuning>("NoSuchAsset"), nullptr);
}

TEST_F(SceneLoadingTest, ABadSceneIsRefusedWholeAndTheActiveSceneStays) {
  ASSERT_TRUE(world->world().LoadNow(1));
  // Lets the objects of Second wake first, so that the count of 0 at the end speaks for them and
  // for the refused scene alike.
  world->Frames(1);
  EXPECT_FALSE(world->world().LoadNow(2));
  ASSERT_EQ(world->ErrorLines().size(), 1u);
  EXPECT_EQ(world->ErrorLines()[0], std::string(KL_TEST_FIXTURES_DIR) +
                                        "/assets/scenes/Broken.json: /objects/0/components/0/"
                                        "amount: expected a whole number");
  EXPECT_EQ(kl::SceneManager::ActiveSceneName(), "Second");
  EXPECT_NE(kl::GameObject::Find("Only"), nullptr);
  EXPECT_EQ(kl::GameObject::Find("Half"), nullptr);
  EXPECT_EQ(Holder::awakened, 0);
}

// A scene can be asked for by name or by number; a name missing from the list and a number past
// its end are each refused at the call, with one line apiece.
TEST_F(SceneLoadingTest, ScenesOutsideTheBuildListAreRefusedWithOneLine) {
  EXPECT_FALSE(world->world().RequestLoad("Nowhere"));
  EXPECT_FALSE(world->world().RequestLoad(7));
  EXPECT_EQ(world->ErrorLines().size(), 2u);
}

// One malformed file and the error it must give. The name becomes part of both the test's name and
// the temporary file's, so it has to be unique and made of letters, digits or underscores, as
// GoogleTest requires.
struct BadFile {
  const char* name;
  std::string json;
  std::string message;  // what follows "<file>: "
};

// A scene whose objects nest `depth` deep through their "children".
std::string NestedScene(int depth) {
  std::string text = R"({"objects": [)";
  // Each turn opens two levels, an object and a list, in 14 characters, after the 13 characters
  // and two levels of the opening text. The limit of 200 levels is thus reached after 99 turns, at
  // column 13 + 99 * 14 = 1399, and the brace at column 1400 is the one refused.
  for (int i = 0; i < depth; ++i)
    text += R"({"children": [)";
  // Closes everything that was opened, so the text is well formed and its depth is the one thing
  // wrong with it.
  for (int i = 0; i < depth; ++i)
    text += "]}";
  return text + "]}";
}

class MalformedSceneTest : public SceneLoadingTest,
                           public ::testing::WithParamInterface<BadFile> {};

// Writes the case's text to a temporary file and loads it by path, outside the build list, over a
// scene that is already active and has to remain so.
TEST_P(MalformedSceneTest, IsRefusedWithFilePlaceAndReason) {
  world->world().LoadNow(1);
  world->Frames(1);
  size_t before = world->ErrorLines().size();
  // The process id keeps test processes running side by side from overwriting each other's files.
  std::string path = ::testing::TempDir() + "/kl_malformed_" + GetParam().name + "_" +
                     std::to_string(getpid()) + ".json";
  FILE* f = fopen(path.c_str(), "wb");
  fputs(GetParam().json.c_str(), f);
  // Closing writes out what is still buffered; LoadFile would otherwise read an incomplete file.
  fclose(f);
  EXPECT_FALSE(world->world().LoadFile(path, "Malformed"));
  ASSERT_EQ(world->ErrorLines().size(), before + 1);
  // Path and message are joined with nothing between them, so every message in the table starts
  // with its own colon and space.
  EXPECT_EQ(world->ErrorLines().back(), path + GetParam().message);
  EXPECT_EQ(kl::SceneManager::ActiveSceneName(), "Second");
  EXPECT_EQ(Holder::awakened, 0) << "nothing of a refused file ever wakes";
}

// Faults met while parsing are placed by line and column, faults of content by the path to the
// value. The column is where the parser stopped: 1e400 fills columns 28 to 32 and is reported at
// 32. 1e400 is too large for a double and fails in parsing, whereas 1e39 fits a double but not a
// float, so it is refused later, at its field. The function at the end names each test after its
// case.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedSceneTest,
    ::testing::Values(
        BadFile{"Unparsable", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
                ": parse error at line 2, column 16: syntax error while parsing object key "
                "- unexpected '}'; expected string literal"},
        BadFile{"UnknownComponent",
                R"({"objects": [{"name": "A", "components": [{"type": "Missing"}]}]})",
                ": /objects/0/components/0/type: unknown component 'Missing'"},
        BadFile{"UnknownField",
                R"({"objects": [{"components": [{"type": "Holder", "amuont": 1}]}]})",
                ": /objects/0/components/0/amuont: unknown field 'amuont' of Holder"},
        BadFile{"UnknownId", R"({"objects": [{"components": [{"type": "Holder", "other": 99}]}]})",
                ": /objects/0/components/0/other: no object or component with id 99"},
        BadFile{"UnknownPrefab", R"({"objects": [{"name": "A"}, {"prefab": "Nope"}]})",
                ": /objects/1/prefab: no prefab named 'Nope'"},
        BadFile{"UnknownLayer", R"({"objects": [{"name": "A", "layer": "Sky"}]})",
                ": /objects/0/layer: unknown layer \"Sky\""},
        BadFile{"DuplicateId", R"({"objects": [{"id": 1}, {"id": 1}]})",
                ": /objects/1/id: the id 1 is used twice"},
        BadFile{"UnknownKey", R"({"objects": [{"name": "A", "colour": 3}]})",
                ": /objects/0/colour: unknown key 'colour'"},
        BadFile{"LayersNotAList", R"({"layers": "Sky", "objects": []})",
                ": /layers: expected a list"},
        BadFile{"NumberPastDouble", R"({"objects": [{"position": [1e400, 0, 0]}]})",
                ": parse error at line 1, column 32: number overflow parsing '1e400'"},
        BadFile{"NestedTwentyThousandDeep", NestedScene(20000),
                ": parse error at line 1, column 1400: nested deeper than 200 levels"},
        BadFile{"FloatPastFloat",
                R"({"objects": [{"components": [{"type": "SphereCollider", "radius": 1e39}]}]})",
                ": /objects/0/components/0/radius: the number 1e+39 is out of range"},
        BadFile{"IntPastInt",
                R"({"objects": [{"components": [{"type": "Holder", "amount": 3000000000}]}]})",
                ": /objects/0/components/0/amount: expected a whole number from -2147483648 to "
                "2147483647, found 3000000000"},
        BadFile{"NegativeSize",
                R"({"objects": [{"components": [{"type": "BoxCollider", "size": [1, -2, 1]}]}]})",
                ": /objects/0/components/0/size: expected 0 or more, found [1,-2,1]"},
        BadFile{"NegativeHeight",
                R"({"objects": [{"components": [{"type": "CapsuleCollider", "height": -1}]}]})",
                ": /objects/0/components/0/height: expected 0 or more, found -1"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// The error is placed in the file that closes the loop: loading LoopA reads LoopB, whose first
// child asks for LoopA again, so the message names LoopB.json though LoopA was asked for.
TEST_F(SceneLoadingTest, APrefabThatContainsItselfIsRefusedWithItsChainOfNames) {
  const std::string prefabs = std::string(KL_TEST_FIXTURES_DIR) + "/assets/prefabs/";
  struct Case {
    const char* prefab;
    std::string firstError;
  } cases[] = {
      {"Itself", prefabs + "Itself.json: /children/0/prefab: the prefab 'Itself' contains itself "
                           "(Itself -> Itself)"},
      {"LoopA", prefabs + "LoopB.json: /children/0/prefab: the prefab 'LoopA' contains itself "
                          "(LoopA -> LoopB -> LoopA)"},
  };
  for (const Case& c : cases) {
    // Also the index of the first new line. More lines may follow it, so the test asks for at
    // least one and compares just the first.
    size_t before = world->ErrorLines().size();
    EXPECT_EQ(kl::Resources::Load<kl::Prefab>(c.prefab), nullptr) << c.prefab;
    ASSERT_GT(world->ErrorLines().size(), before) << c.prefab;
    EXPECT_EQ(world->ErrorLines()[before], c.firstError);
  }
}

// A prefab file describes a single object, so the place starts at /components, without the
// /objects/0 that a scene's errors have.
TEST_F(SceneLoadingTest, APrefabWithABadFieldDoesNotLoad) {
  EXPECT_EQ(kl::Resources::Load<kl::Prefab>("BadField"), nullptr);
  ASSERT_EQ(world->ErrorLines().size(), 1u);
  EXPECT_EQ(world->ErrorLines()[0],
            std::string(KL_TEST_FIXTURES_DIR) +
                "/assets/prefabs/BadField.json: /components/0/amuont: unknown field 'amuont' of "
                "Holder");
}

// Screen holds two pages of Page that wait to be built: Settings (inactive itself, its entry
// giving the id 21 to its Holder) and Second (under the inactive Closed, its Holder referring to
// 21, so that building Second builds Settings), and Broken, a page of the refused prefab
// BadField.
TEST_F(SceneLoadingTest, AnInactivePageOfAPrefabIsBuiltWhenFirstOpenedOrLookedInto) {
  ASSERT_TRUE(world->world().LoadNow(1));
  kl::GameObject* screen = kl::Instantiate(kl::Resources::Load<kl::Prefab>("Screen"), {});
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(world->ErrorLines().empty()) << "a page's prefab is not read before it is built";
  kl::GameObject& bar = screen->transform().Find("Bar")->gameObject();
  // Finding a waiting page as the last step of a path does not build it. The reference stays good
  // after the building, which fills this same object.
  kl::GameObject& settings = screen->transform().Find("Settings")->gameObject();
  EXPECT_FALSE(settings.ActiveSelf());

  // A path through a closed page builds it; the reference of its entry to Settings' Holder
  // builds Settings; nothing wakes while they are closed.
  size_t unbuilt = kl::Object::LiveCount();
  // Row comes from the prefab Page, so it can be found only if the search builds Second on its way
  // through.
  kl::Transform* row = screen->transform().Find("Closed/Second/Row");
  ASSERT_NE(row, nullptr);
  EXPECT_GT(kl::Object::LiveCount(), unbuilt);
  auto* second = row->Parent()->gameObject().GetComponent<Holder>();
  ASSERT_NE(second, nullptr);
  // Both pages are made from Page, yet this amount is 6 and that of Settings is 5: values given by
  // a page's entry are applied when it is built.
  EXPECT_EQ(second->amount, 6);
  // The entry refers to the id of a Holder, but the field holds an object, so it receives the
  // object that Holder is on.
  EXPECT_EQ(second->other.Get(), &settings);
  EXPECT_EQ(Holder::awakened, 0);

  // Opening Settings wakes what it holds, as the prefab and its entry say, keeping the name and
  // the activity of the page as they are.
  settings.SetActive(true);
  // The Holder of Settings and the one in its Row. Second has been built too, but its two stay
  // asleep under the inactive Closed.
  EXPECT_EQ(Holder::awakened, 2);
  EXPECT_TRUE(settings.ActiveSelf());
  EXPECT_EQ(settings.Name(), "Settings");
  EXPECT_TRUE(settings.CompareTag("Prop"));
  auto* page = settings.GetComponent<Holder>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->amount, 5);
  EXPECT_EQ(page->self.Get(), page);
  EXPECT_EQ(page->other.Get(), &bar);
  EXPECT_TRUE(world->ErrorLines().empty());

  // A page whose prefab is refused logs why when opened, and stays empty.
  kl::GameObject& broken = screen->transform().Find("Broken")->gameObject();
  broken.SetActive(true);
  ASSERT_EQ(world->ErrorLines().size(), 1u);
  EXPECT_EQ(world->ErrorLines()[0],
            std::string(KL_TEST_FIXTURES_DIR) +
                "/assets/prefabs/BadField.json: /components/0/amuont: unknown field 'amuont' of "
                "Holder");
  EXPECT_TRUE(broken.ActiveSelf());
  // The transform is not counted among the components, so a page without contents has an empty
  // list.
  EXPECT_TRUE(broken.Components().empty());
  EXPECT_EQ(broken.transform().ChildCount(), 0u);
}

// Had the page been built on its way out, its refused prefab would have logged an error, so the
// absence of errors shows that it was not.
TEST_F(SceneLoadingTest, AWaitingPageDestroyedBeforeItWasBuiltGoesWithoutBeingBuilt) {
  ASSERT_TRUE(world->world().LoadNow(1));
  kl::GameObject* screen = kl::Instantiate(kl::Resources::Load<kl::Prefab>("Screen"), {});
  ASSERT_NE(screen, nullptr);
  kl::Destroy(&screen->transform().Find("Broken")->gameObject());
  // Destruction takes effect by the end of a frame, so the search below needs one to have run.
  world->Frames(1);
  EXPECT_EQ(screen->transform().Find("Broken"), nullptr);
  EXPECT_TRUE(world->ErrorLines().empty()) << "the refused prefab was never read";
}

TEST_F(SceneLoadingTest, ASearchOfInactiveObjectsFindsWhatWaitingPagesHold) {
  ASSERT_TRUE(world->world().LoadNow(1));
  size_t before = kl::FindObjectsOfType<Holder>(true).size();
  ASSERT_NE(kl::Instantiate(kl::Resources::Load<kl::Prefab>("Screen"), {}), nullptr);
  // Settings and Second with one Holder each, and one more in the Row of each: 2 * 2 = 4. The
  // search has to build the waiting pages to find them.
  EXPECT_EQ(kl::FindObjectsOfType<Holder>(true).size(), before + 4)
      << "the Holders of both pages and of their rows";
  EXPECT_EQ(kl::FindObjectsOfType<Holder>().size(), before) << "all of them closed";
}

// A prefab read as part of another is checked in its own right. Its error is logged once, under
// its own file and with no further line for the outer prefab, and loading it alone fails again
// with the same text.
TEST_F(SceneLoadingTest, APrefabInsideARefusedPrefabIsCheckedAgainWhenLoadedAlone) {
  const std::string badField = std::string(KL_TEST_FIXTURES_DIR) +
                               "/assets/prefabs/BadField.json: /components/0/amuont: unknown "
                               "field 'amuont' of Holder";
  EXPECT_EQ(kl::Resources::Load<kl::Prefab>("HoldsBad"), nullptr);
  ASSERT_EQ(world->ErrorLines().size(), 1u);
  EXPECT_EQ(world->ErrorLines()[0], badField);
  EXPECT_EQ(kl::Resources::Load<kl::Prefab>("BadField"), nullptr)
      << "the prefab read for the refused one is not kept as if it had loaded";
  ASSERT_EQ(world->ErrorLines().size(), 2u);
  EXPECT_EQ(world->ErrorLines()[1], badField);
}

}  // namespace
