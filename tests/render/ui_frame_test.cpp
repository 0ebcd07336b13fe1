// The interface's frame as the game thread builds it for the render thread: the pictures it
// draws travel with it, each once, and live as long as the frame does, whatever the scene does
// with them meanwhile.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui.h"
#include "render/font.h"
#include "render/ui_frame.h"
#include "support/test_world.h"

namespace {

std::shared_ptr<kl::Sprite> PlainPicture(int width, int height) {
  auto sprite = std::make_shared<kl::Sprite>();
  sprite->width = width;
  sprite->height = height;
  sprite->pixels.assign(static_cast<size_t>(width) * height * 4, 200);
  return sprite;
}

TEST(UiFrame, APacketHoldsEachPictureItDrawsUntilItIsBuiltAgain) {
  kl::test::TestWorld world;
  world.LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [
      {"name": "A", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Broken", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Faint", "components": [{"type": "RectTransform"},
                                       {"type": "Image", "color": [1, 1, 1, 0.5]}]}]}]})");
  world.Frames(1);
  auto image = [&](const char* name) {
    return world.world().FindByPath(std::string("/Canvas/") + name)->GetComponent<kl::Image>();
  };
  std::shared_ptr<kl::Sprite> shared = PlainPicture(2, 2);
  std::weak_ptr<kl::Sprite> held = shared;
  image("A")->sprite = shared;
  image("B")->sprite = shared;
  // Fewer pixels than its size: drawn as plain colour, like an image without a picture.
  std::shared_ptr<kl::Sprite> broken = PlainPicture(2, 2);
  broken->pixels.resize(4);
  image("Broken")->sprite = broken;
  shared.reset();

  kl::render::Font font;
  std::string error;
  ASSERT_TRUE(font.Load(KL_FONT_FILE, error)) << error;
  kl::render::UiFrame frame(std::move(font));
  kl::render::UiPacket packet;
  frame.Build(720, packet);
  ASSERT_EQ(packet.sprites.size(), 1u) << "the one whole picture, once";
  EXPECT_EQ(packet.sprites[0], held.lock());
  // A picture may be translucent anywhere, plain colour only by its alpha: plain colour at full
  // alpha covers what is below without blending.
  ASSERT_EQ(packet.batches.size(), 3u);
  EXPECT_EQ(packet.batches[0].picture, 0);
  EXPECT_TRUE(packet.batches[0].blended);
  EXPECT_EQ(packet.batches[0].count, 12) << "both images of the picture in one batch";
  EXPECT_EQ(packet.batches[1].picture, kl::render::UiPacket::kPlain);
  EXPECT_FALSE(packet.batches[1].blended);
  EXPECT_EQ(packet.batches[2].picture, kl::render::UiPacket::kPlain);
  EXPECT_TRUE(packet.batches[2].blended) << "half transparent";

  // The scene lets go of the picture while the render thread may still draw the packet.
  image("A")->sprite.reset();
  image("B")->sprite.reset();
  EXPECT_FALSE(held.expired());
  frame.Build(720, packet);
  EXPECT_TRUE(held.expired());
  EXPECT_TRUE(packet.sprites.empty());
}

}  // namespace
