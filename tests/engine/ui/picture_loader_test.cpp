// Pictures by name: PNG files and JSON descriptions of plain pictures, and clear errors for
// files that are neither.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "engine/scene/build_settings.h"
#include "platform/picture.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;

// Writes a small set of good and bad pictures into a temporary assets directory, points the engine
// at it, and loads sprites from it by name. Good pictures are compared with the expected pixels;
// refused ones must come back null and leave their reason in the world's error lines. The process
// id in the directory name keeps test processes that run at once apart. The directory setting is
// static and outlives a test, so it has to be put back each time.
class PictureLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("kl_pictures_" + std::to_string(getpid()));
    fs::create_directories(dir / "pictures");
    Write("build.json", R"({"scenes": []})");
    // Two pixels: opaque red, then half-transparent green.
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 128};
    // The last argument is the row length in bytes: 2 pixels x 4 channels = 8. stb returns 0 when
    // it can't write the file.
    ASSERT_NE(stbi_write_png((dir / "pictures" / "Dot.png").c_str(), 2, 1, 4, pixels, 8), 0);
    Write("pictures/Broken.png", "not a picture at all");
    Write("pictures/Panel.json", R"({"width": 2, "height": 3, "color": [0, 0, 1, 0.5]})");
    Write("pictures/Flat.json", R"({"width": 0, "height": 3})");
    Write("pictures/Typo.json", R"({"width": 2, "height": 3, "colour": [1, 1, 1]})");
    ASSERT_EQ(kl::engine::BuildSettings::UseAssetsDir(dir.string()), "");
    world = std::make_unique<kl::test::TestWorld>();
  }
  void TearDown() override {
    // The world goes first, then the setting moves back, and only then are the files deleted, so
    // the setting never names a removed directory.
    world.reset();
    kl::engine::BuildSettings::UseAssetsDir(KL_ASSETS_DIR);
    fs::remove_all(dir);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  std::string File(const char* name) { return (dir / "pictures" / name).string(); }

  fs::path dir;
  std::unique_ptr<kl::test::TestWorld> world;
};

TEST_F(PictureLoaderTest, PngFilesAndDescriptionsLoadAsPixels) {
  auto dot = kl::Resources::Load<kl::Sprite>("Dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->width, 2);
  EXPECT_EQ(dot->height, 1);
  EXPECT_EQ(dot->pixels, (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 128}));

  auto panel = kl::Resources::Load<kl::Sprite>("Panel.json");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->width, 2);
  EXPECT_EQ(panel->height, 3);
  ASSERT_EQ(panel->pixels.size(), 2u * 3u * 4u);
  // Half alpha becomes 128 because 0.5 x 255 = 127.5 rounds up. The size assertion above makes
  // stepping back one pixel from the end valid.
  EXPECT_EQ(std::vector<uint8_t>(panel->pixels.end() - 4, panel->pixels.end()),
            (std::vector<uint8_t>{0, 0, 255, 128}));
  EXPECT_TRUE(world->ErrorLines().empty());
}

TEST_F(PictureLoaderTest, FilesThatAreNoPictureAreRefusedWithTheReason) {
  struct Case {
    const char* name;
    std::string error;
  };
  // Each text is only the start of the message, so the decoder's own reason and the upper size
  // limit can change freely.
  const Case cases[] = {
      {"Broken", File("Broken.png") + ": not a readable PNG picture ("},
      {"Flat.json", File("Flat.json") + ": /width: expected a whole number of pixels from 1 to"},
      {"Typo.json", File("Typo.json") + ": /colour: unknown key 'colour'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kl::Resources::Load<kl::Sprite>(c.name), nullptr) << c.name;
    ASSERT_FALSE(world->ErrorLines().empty()) << c.name;
    // rfind with position 0 can match only at the very start, which makes this a starts-with test.
    EXPECT_EQ(world->ErrorLines().back().rfind(c.error, 0), 0u) << world->ErrorLines().back();
  }
  EXPECT_EQ(kl::Resources::Load<kl::Sprite>("Missing"), nullptr);
  EXPECT_EQ(world->ErrorLines().size(), 3u) << "a missing picture is simply not there";
}

}  // namespace
