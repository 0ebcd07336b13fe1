// Every kind of JSON file the game reads goes through one parser and one set of checks: text
// that no reader could hold (a number past a double's range, nesting past the limit) is refused
// with the file, the line and the column, the same way for every kind; the build settings are
// checked like the rest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/animation/clip_library.h"
#include "engine/scene/build_settings.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/picture.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using kl::Resources::Load;

class JsonFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("kl_json_files_" + std::to_string(getpid()));
    for (const char* folder :
         {"scenes", "prefabs", "data", "animators/clips", "sounds", "pictures"}) {
      fs::create_directories(dir / folder);
    }
    Write("build.json", R"({"scenes": []})");
    ASSERT_EQ(kl::engine::BuildSettings::UseAssetsDir(dir.string()), "");
    world = std::make_unique<kl::test::TestWorld>();
  }
  void TearDown() override {
    world.reset();
    kl::engine::BuildSettings::UseAssetsDir(KL_ASSETS_DIR);
    fs::remove_all(dir);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  // The error line that loading logged, or "" when it loaded.
  std::string Logged(bool loaded, size_t errorsBefore) {
    if (loaded) return "";
    auto errors = world->ErrorLines();
    return errors.size() > errorsBefore ? errors.back() : "(refused without a message)";
  }

  fs::path dir;
  std::unique_ptr<kl::test::TestWorld> world;
};

TEST_F(JsonFilesTest, TextNoReaderCouldHoldIsRefusedWithFileLineAndColumnInEveryKind) {
  // Loads the file at `path` the way the game does; returns the error, "" when it loaded.
  using Loader = std::function<std::string(const std::string& path)>;
  auto asset = [this](auto load) -> Loader {
    return [this, load](const std::string&) {
      size_t before = world->ErrorLines().size();
      return Logged(load() != nullptr, before);
    };
  };
  struct Kind {
    const char* file;
    Loader load;
  };
  const Kind kinds[] = {
      {"scenes/Bad.json",
       [this](const std::string& path) {
         size_t before = world->ErrorLines().size();
         return Logged(world->world().LoadFile(path, "Bad"), before);
       }},
      {"prefabs/Bad.json", asset([] { return Load<kl::Prefab>("Bad"); })},
      {"data/Bad.json", asset([] { return Load<kl::DataAsset>("Bad"); })},
      {"animators/Bad.json", asset([] { return Load<kl::AnimatorController>("Bad"); })},
      {"animators/clips/Bad.json", asset([] { return Load<kl::engine::ClipLibrary>("Bad"); })},
      {"sounds/Bad.json", asset([] { return Load<kl::AudioClip>("Bad"); })},
      {"pictures/Bad.json", asset([] { return Load<kl::Sprite>("Bad.json"); })},
      {"build.json",
       [this](const std::string&) {
         return kl::engine::BuildSettings::UseAssetsDir(dir.string());
       }},
  };
  struct Text {
    std::string text, reason;
  };
  const Text texts[] = {
      {"{\n  \"x\": [1, -1e400]}",
       "parse error at line 2, column 17: number overflow parsing "
       "'-1e400'"},
      {std::string(100000, '[') + std::string(100000, ']'),
       "parse error at line 1, column 201: nested deeper than 200 levels"},
      {"{\"x\": \"\xff\"}", "parse error at line 1, column 8: syntax error while parsing value"},
  };
  for (const Kind& kind : kinds) {
    for (const Text& text : texts) {
      kl::engine::BuildSettings::UseAssetsDir(dir.string());  // forgets what loaded before
      std::string path = Write(kind.file, text.text);
      std::string error = kind.load(path);
      EXPECT_EQ(error.rfind(path + ": " + text.reason, 0), 0u)
          << kind.file << ": " << error.substr(0, 200);
      Write(kind.file, "{}");
    }
  }
}

TEST_F(JsonFilesTest, BuildSettingsThatCannotBeHeldAreRefusedWithThePlace) {
  std::string layers;
  for (int i = 0; i < 33; ++i)
    layers += (i ? ", \"L" : "\"L") + std::to_string(i) + "\"";
  struct Case {
    std::string text, placeAndReason;
  } cases[] = {
      {R"({"scenes": ["Start", 3]})", "/scenes/1: expected a text"},
      {R"({"scenes": "Start"})", "/scenes: expected a list"},
      {R"({"layers": [)" + layers + "]}", "/layers: 33 layers, more than the 32 there are"},
      {R"({"scenes": [], "scene": []})", "/scene: unknown key 'scene'"},
  };
  for (const Case& c : cases) {
    std::string path = Write("build.json", c.text);
    EXPECT_EQ(kl::engine::BuildSettings::UseAssetsDir(dir.string()),
              path + ": " + c.placeAndReason);
  }
}

}  // namespace
