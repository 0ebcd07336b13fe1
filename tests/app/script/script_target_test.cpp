// Addressing objects, components and fields from scripts, and reading, writing and comparing
// what they hold.
#include <gtest/gtest.h>

#include "app/lib/script/compare.h"
#include "app/lib/script/target.h"
#include "support/test_world.h"

namespace {

using kl::script::CompareOp;
using kl::script::Place;
using kl::script::Target;

// The tests depend on this order, since members also count as numbers: Calm is 0, Angry 1 and
// Asleep 2. Writing "1" reads back as Angry, and Angry compares greater than Calm because 1 > 0,
// so reordering the members breaks those cases.
enum class Mood : int32_t { Calm, Angry, Asleep };
KL_ENUM(Mood, Calm, Angry, Asleep)

struct ScriptLoot {
  KL_TYPE(ScriptLoot)
  int coins = 0;
  std::string name;
  // The strings given here are the names that scene JSON and targets use. ScriptLoot is a plain
  // struct and is not registered, so it is reached as a field (`.loot.name`), while
  // `/Yard@ScriptLoot` is refused as an unknown component type.
  static void Describe(kl::TypeBuilder<ScriptLoot>& t) {
    t.Field("coins", &ScriptLoot::coins).Field("name", &ScriptLoot::name);
  }
};

// Carries one field of each kind a target can end in or pass through: number, enum, text, vector,
// nested struct, list of references and a reference to another component. Adding a field is
// harmless, but changing a default can break cases, because the scene leaves several fields unset.
class ScriptCrate : public kl::Component {
  KL_TYPE(ScriptCrate)
  int hp = 10;
  // No crate in the scene sets this, so the comparison cases work against the default of 1.5.
  float speed = 1.5f;
  Mood mood = Mood::Calm;
  std::string label = "box";
  kl::Vector3 offset;
  ScriptLoot loot;
  // Left's list holds ids 5 and 6, DoorA and DoorB, so index 1 is the last valid one and index 2
  // gives the "has 2 elements" message.
  std::vector<kl::Ref<kl::GameObject>> doors;
  // Left's crate (id 30) points to Right's (id 40), whose own reference stays empty until a test
  // writes it. That gives the cases both a reference to follow and one to stop at.
  kl::Ref<ScriptCrate> next;
  // A member becomes addressable by being listed here under the name scripts use. A name that is
  // neither listed nor a property gives the "field or property" error, as `.colour` does.
  static void Describe(kl::TypeBuilder<ScriptCrate>& t) {
    t.Field("hp", &ScriptCrate::hp)
        .Field("speed", &ScriptCrate::speed)
        .Field("mood", &ScriptCrate::mood)
        .Field("label", &ScriptCrate::label)
        .Field("offset", &ScriptCrate::offset)
        .Field("loot", &ScriptCrate::loot)
        .Field("doors", &ScriptCrate::doors)
        .Field("next", &ScriptCrate::next);
  }
};
KL_REGISTER(ScriptCrate);

// Each test starts from the same small scene, and the helpers take target text through the script
// steps in order: ReadTarget parses it, Resolve turns it into places, and ReadPlace, WritePlace or
// ComparePlace works on those. Writes in one test do not reach another, because gtest builds a new
// fixture, and so a new world, for each test.
class ScriptTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The layout matters to the expected values. Hidden comes first and is inactive, which shows
    // that `@ScriptCrate` prefers an active object; three objects share the tag Box but only two
    // are active; and Left sits under a moved parent, so its local and world positions differ.
    world.LoadSceneJson(R"({"objects": [
      {"id": 1, "name": "Hidden", "active": false, "tag": "Box",
       "components": [{"type": "ScriptCrate", "id": 10, "hp": 1}]},
      {"id": 2, "name": "Yard", "position": [1, 0, 0], "children": [
        {"id": 3, "name": "Left", "tag": "Box", "position": [0, 2, 0],
         "components": [{"type": "ScriptCrate", "id": 30, "hp": 3, "next": 40,
                         "doors": [5, 6], "loot": {"coins": 7, "name": "gold bag"}}]},
        {"id": 4, "name": "Right", "tag": "Box",
         "components": [{"type": "ScriptCrate", "id": 40, "hp": 4, "mood": "Angry"}]}]},
      {"id": 5, "name": "DoorA"},
      {"id": 6, "name": "DoorB", "active": false}
    ]})");
    world.Frames(1);
  }

  // Expects the text to parse, so it serves valid targets only; malformed ones call ReadTarget
  // directly. A target that addresses nothing gives an empty list, with the reason copied to
  // `found` when the caller passes one. The check is an EXPECT because gtest's ASSERT macros need
  // a function that returns void.
  std::vector<Place> Places(const std::string& text, std::string* found = nullptr) {
    Target t;
    std::string error;
    EXPECT_TRUE(kl::script::ReadTarget(text, t, error)) << error;
    std::string why;
    std::vector<Place> places = kl::script::Resolve(t, why);
    if (found) *found = why;
    return places;
  }
  // Gives the JSON text of the first place only, so expected values follow JSON: strings and
  // references carry quotes, an int reads "3" and a float "2.0".
  std::string Read(const std::string& text) {
    std::vector<Place> places = Places(text);
    return places.empty() ? "(nothing)" : kl::script::ReadPlace(places.front()).dump();
  }
  // "holds", "fails" or the error text.
  std::string Compare(const std::string& text, CompareOp op, const std::string& word) {
    std::vector<Place> places = Places(text);
    // A comparison needs exactly one place. Any other count becomes a text that matches no
    // expected outcome, so a wrong target fails the case visibly.
    if (places.size() != 1) return "(" + std::to_string(places.size()) + " places)";
    bool holds = false;
    std::string error;
    // The return value tells whether the two could be compared at all, and `holds` tells the
    // result. A false return therefore yields the error text, not "fails".
    if (!kl::script::ComparePlace(places.front(), op, word, holds, error)) return error;
    return holds ? "holds" : "fails";
  }

  kl::test::TestWorld world;
};

TEST_F(ScriptTargetTest, TargetsReadWhatTheyAddress) {
  struct Case {
    const char* target;
    const char* value;
  } cases[] = {
      {"/Yard/Left@ScriptCrate.hp", "3"},
      {"@ScriptCrate.hp", "3"},  // active objects come before the inactive one found first
      {"/Hidden@ScriptCrate.hp", "1"},
      {"/Yard/Left.position.y", "2.0"},
      {"/Yard/Left.position", "[1.0,2.0,0.0]"},
      {"/Yard/Left@ScriptCrate.position.x", "1.0"},
      {"/Hidden.active", "false"},
      {"/Yard/Left.tag", "\"Box\""},
      {"/Yard/Left@ScriptCrate.enabled", "true"},
      {"/Yard/Left@ScriptCrate.mood", "\"Calm\""},
      {"/Yard/Left@ScriptCrate.loot.name", "\"gold bag\""},
      {"/Yard/Left@ScriptCrate.next", "\"/Yard/Right@ScriptCrate\""},
      {"/Yard/Left@ScriptCrate.next.hp", "4"},
      {"/Yard/Left@ScriptCrate.next.mood", "\"Angry\""},
      {"/Yard/Left@ScriptCrate.doors[1]", "\"/DoorB\""},
      {"/Yard/Left@ScriptCrate.doors[1].active", "false"},
      {"/Yard/Left@ScriptCrate.offset.z", "0.0"},
      {"/Yard/Right", "\"/Yard/Right\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Read(c.target), c.value) << c.target;
}

// Hidden has the tag too but is inactive, so two of the three tagged objects remain. They come in
// scene order, Left with 3 before Right with 4.
TEST_F(ScriptTargetTest, TagsAddressEveryActiveObjectAndTheirComponents) {
  EXPECT_EQ(Places("#Box").size(), 2u);
  std::vector<Place> hp = Places("#Box@ScriptCrate.hp");
  // Stops the test here if the count is wrong, since the next lines index the vector.
  ASSERT_EQ(hp.size(), 2u);
  EXPECT_EQ(kl::script::ReadPlace(hp[0]), 3);
  EXPECT_EQ(kl::script::ReadPlace(hp[1]), 4);
}

// These targets are well formed, so ReadTarget accepts them and Resolve reports the failure. Where
// a path breaks midway, the message names the part that was reached: `next.hp` on Right stops at
// the empty `next`, before hp is looked up.
TEST_F(ScriptTargetTest, WhatIsMissingIsNamed) {
  struct Case {
    const char* target;
    const char* found;
  } cases[] = {
      {"/Yard/Middle", "no object at /Yard/Middle"},
      {"#Crate", "no active object tagged Crate"},
      {"/DoorA@ScriptCrate", "no ScriptCrate on /DoorA"},
      {"/Yard/Right@ScriptCrate.next.hp", "/Yard/Right@ScriptCrate.next is empty"},
      {"/Yard/Left@ScriptCrate.doors[2]", "/Yard/Left@ScriptCrate.doors has 2 elements"},
      {"/Yard/Left@ScriptCrate.doors.active",
       "/Yard/Left@ScriptCrate.doors is a list; it takes an index such as [0]"},
      {"/Yard/Left@ScriptCrate.hp.x", "/Yard/Left@ScriptCrate.hp (int) has no part 'x'"},
      {"/Yard/Left@ScriptCrate.colour", "/Yard/Left@ScriptCrate has no 'colour' field or property"},
      {"/Yard.hp", "/Yard has no 'hp' (objects have active, position, name, tag)"},
  };
  for (const Case& c : cases) {
    std::string found;
    EXPECT_TRUE(Places(c.target, &found).empty()) << c.target;
    EXPECT_EQ(found, c.found) << c.target;
  }
}

// These fail in ReadTarget, before the scene is searched. An unknown component type is already
// caught here, whereas an unknown field on a known type is reported only by Resolve.
TEST_F(ScriptTargetTest, MalformedTargetsAreRefusedWhenRead) {
  struct Case {
    const char* target;
    const char* error;
  } cases[] = {
      {"@Nothing.hp", "no component type 'Nothing'"},
      {"/Yard@ScriptLoot", "no component type 'ScriptLoot'"},
      {"/Yard.", "a name must follow '.' in '/Yard.'"},
      {"#Box.doors[x]", "expected an index such as [0] in '#Box.doors[x]'"},
      {"Yard", "expected a target such as /Path, #Tag or @Type, found 'Yard'"},
  };
  for (const Case& c : cases) {
    Target t;
    std::string error;
    EXPECT_FALSE(kl::script::ReadTarget(c.target, t, error)) << c.target;
    EXPECT_EQ(error, c.error) << c.target;
  }
}

// The steps build on one another: hp becomes 9 at the start, is read later through a reference,
// and must still be 9 after the refused writes at the end. Moving a step can change what later
// lines expect.
TEST_F(ScriptTargetTest, WritesConvertTheWordToTheFieldAndApplyProperties) {
  // Writes the word to each place in turn and stops at the first error, leaving earlier places
  // written. An empty result means success, and "(nothing)" keeps a target that resolved to no
  // place from passing as one.
  auto write = [&](const std::string& target, const std::string& word) {
    std::vector<Place> places = Places(target);
    std::string error;
    for (const Place& p : places) {
      if (!kl::script::WritePlace(p, word, error)) return error;
    }
    return places.empty() ? std::string("(nothing)") : std::string();
  };
  EXPECT_EQ(write("#Box@ScriptCrate.hp", "9"), "");
  EXPECT_EQ(Read("/Yard/Right@ScriptCrate.hp"), "9");
  EXPECT_EQ(write("@ScriptCrate.mood", "Asleep"), "");
  EXPECT_EQ(write("/Yard/Right@ScriptCrate.mood", "1"), "");
  EXPECT_EQ(Read("/Yard/Left@ScriptCrate.mood"), "\"Asleep\"");
  EXPECT_EQ(Read("/Yard/Right@ScriptCrate.mood"), "\"Angry\"");
  // The word names an object, but the field refers to a ScriptCrate, so the reference takes the
  // crate on that object. Reading on through it gives Left's hp, the 9 written above.
  EXPECT_EQ(write("/Yard/Right@ScriptCrate.next", "/Yard/Left"), "");
  EXPECT_EQ(Read("/Yard/Right@ScriptCrate.next.hp"), "9");
  EXPECT_EQ(write("/Yard/Left@ScriptCrate.loot", R"({"coins": 2})"), "");
  EXPECT_EQ(Read("/Yard/Left@ScriptCrate.loot.coins"), "2");

  // Moving the parent moves the child's world position: 5 from Yard plus Left's local 2 gives 7.0.
  EXPECT_EQ(write("/Yard.position.y", "5"), "");
  EXPECT_EQ(Read("/Yard/Left.position.y"), "7.0");
  // The path goes through the list to a property of the referenced object. DoorB was authored
  // inactive, so the check below shows that the write really activated it.
  EXPECT_EQ(write("/Yard/Left@ScriptCrate.doors[1].active", "true"), "");
  EXPECT_TRUE(world.world().FindByPath("/DoorB")->ActiveInHierarchy());
  EXPECT_EQ(write("/Yard/Left@ScriptCrate.enabled", "false"), "");
  EXPECT_FALSE(world.world().FindByPath("/Yard/Left")->Components()[0]->Enabled());

  // A word that is no number at all is refused without naming the place. The next two are numbers
  // that the field cannot hold, so their messages name it: 2.5 is not whole, and 1e39 is above the
  // largest float, about 3.4e38.
  EXPECT_EQ(write("/Yard/Left@ScriptCrate.hp", "lots"), "expected a number, found 'lots'");
  EXPECT_EQ(write("/Yard/Left@ScriptCrate.hp", "2.5"),
            "/Yard/Left@ScriptCrate.hp: expected a whole number");
  EXPECT_EQ(write("/Yard/Left@ScriptCrate.speed", "1e39"),
            "/Yard/Left@ScriptCrate.speed: the number 1e+39 is out of range");
  EXPECT_EQ(write("/Yard/Left@ScriptCrate.mood", "Happy"),
            "/Yard/Left@ScriptCrate.mood: expected one of Mood (Calm, Angry, Asleep), found "
            "\"Happy\"");
  EXPECT_EQ(write("/Yard/Left@ScriptCrate.next", "/Nowhere"),
            "/Yard/Left@ScriptCrate.next: no "
            "object at /Nowhere");
  EXPECT_EQ(write("/Yard/Left.active", "yes"), "expected true or false, found 'yes'");
  // The two refused hp writes, "lots" and "2.5", left the earlier value in place.
  EXPECT_EQ(Read("/Yard/Left@ScriptCrate.hp"), "9");
}

// The field's type decides how the word is read. Numbers compare by value, so "3.0" equals 3.
// Floats have a tolerance that also applies to order: 1.50001 equals 1.5 and is therefore not
// greater, while 1.501 differs. Text can only be equal or unequal. A reference matches the path of
// its object or of its component, and a path to nothing simply fails to match instead of giving an
// error.
TEST_F(ScriptTargetTest, ComparisonsFollowTheValuesType) {
  struct Case {
    const char* target;
    CompareOp op;
    const char* word;
    const char* outcome;
  } cases[] = {
      {"/Yard/Left@ScriptCrate.hp", CompareOp::Equal, "3", "holds"},
      {"/Yard/Left@ScriptCrate.hp", CompareOp::Equal, "3.0", "holds"},
      {"/Yard/Left@ScriptCrate.hp", CompareOp::Less, "3", "fails"},
      {"/Yard/Left@ScriptCrate.hp", CompareOp::LessOrEqual, "3", "holds"},
      {"/Yard/Left@ScriptCrate.hp", CompareOp::Greater, "2", "holds"},
      {"/Yard/Left@ScriptCrate.hp", CompareOp::Equal, "three",
       "expected a number to compare /Yard/Left@ScriptCrate.hp with, found 'three'"},
      {"/Yard/Left@ScriptCrate.speed", CompareOp::Equal, "1.50001", "holds"},
      {"/Yard/Left@ScriptCrate.speed", CompareOp::Equal, "1.501", "fails"},
      {"/Yard/Left@ScriptCrate.speed", CompareOp::Less, "1.50001", "fails"},
      {"/Yard/Right@ScriptCrate.mood", CompareOp::Equal, "Angry", "holds"},
      {"/Yard/Right@ScriptCrate.mood", CompareOp::Equal, "1", "holds"},
      {"/Yard/Right@ScriptCrate.mood", CompareOp::Greater, "Calm", "holds"},
      {"/Yard/Right@ScriptCrate.mood", CompareOp::Equal, "Happy",
       "'Happy' is not a member of Mood"},
      {"/Yard/Left@ScriptCrate.label", CompareOp::Equal, "box", "holds"},
      {"/Yard/Left@ScriptCrate.label", CompareOp::Less, "boy",
       "/Yard/Left@ScriptCrate.label (text) has no order; compare it with == or !="},
      {"/Yard/Left@ScriptCrate.next", CompareOp::Equal, "/Yard/Right", "holds"},
      {"/Yard/Left@ScriptCrate.next", CompareOp::Equal, "/Yard/Right@ScriptCrate", "holds"},
      {"/Yard/Left@ScriptCrate.next", CompareOp::Equal, "/Yard/Left", "fails"},
      {"/Yard/Left@ScriptCrate.next", CompareOp::NotEqual, "null", "holds"},
      {"/Yard/Right@ScriptCrate.next", CompareOp::Equal, "null", "holds"},
      {"/Yard/Left@ScriptCrate.next", CompareOp::Equal, "/Gone", "fails"},
      {"/Yard/Left.position", CompareOp::Equal, "[1, 2, 0]", "holds"},
      {"/Yard/Left.position", CompareOp::NotEqual, "[1, 2.1, 0]", "holds"},
      {"/Yard/Left@ScriptCrate.enabled", CompareOp::Equal, "true", "holds"},
      {"/Yard/Left@ScriptCrate.loot", CompareOp::Equal, R"({"coins": 7, "name": "gold bag"})",
       "holds"},
      {"/Yard", CompareOp::Equal, "x", "/Yard is an object or a component, not a value"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Compare(c.target, c.op, c.word), c.outcome) << c.target << " " << c.word;
}

}  // namespace
