// The interface's frame as the game thread builds it for the render thread: the pictures it
// draws travel with it, each once, and live as long as the frame does, whatever the scene does
// with them meanwhile.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app.h"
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
  frame.Build(1280, 720, packet);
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
  frame.Build(1280, 720, packet);
  EXPECT_TRUE(held.expired());
  EXPECT_TRUE(packet.sprites.empty());
}

// An interface that covers the screen in opaque plain colour hides what was drawn before it (the
// world included), so the frame starts at it; anything less leaves what is under it drawn.
TEST(UiFrame, AnOpaqueBackdropOverTheWholeScreenStartsTheFrame) {
  struct Case {
    const char* backdrop;  // the backdrop's RectTransform and Image fields
    bool covers;
  };
  const Case cases[] = {
      {R"("anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "Image")", true},
      {R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [40, 40]},
        {"type": "Image", "color": [0.1, 0.1, 0.2, 1])",
       true},
      {R"("anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "Image", "color": [1, 1, 1, 0.9])",
       false},
      {R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-2, 0]}, {"type": "Image")",
       false},
      {R"("anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5)",
       false},
      {R"("anchorMin": [0, 0], "anchorMax": [1, 1]},
        {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 1)",
       false},
  };
  kl::render::Font font;
  std::string error;
  ASSERT_TRUE(font.Load(KL_FONT_FILE, error)) << error;
  kl::render::UiFrame frame(std::move(font));
  for (const Case& c : cases) {
    kl::test::TestWorld world;
    kl::Application::SetScreenSize(1280, 720);
    world.LoadSceneJson(std::string(R"({"objects": [{"name": "Canvas", "components": [
      {"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
        {"name": "Under", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Backdrop", "components": [{"type": "RectTransform", )") +
                        c.backdrop + R"(}]},
        {"name": "Over", "components": [{"type": "RectTransform"},
                                        {"type": "Image", "color": [1, 1, 1, 0.5]}]}]}]})");
    world.Frames(1);
    kl::render::UiPacket packet;
    frame.Build(1280, 720, packet);
    EXPECT_EQ(packet.coversScreen, c.covers) << c.backdrop;
    int vertices = 0;
    for (const kl::render::UiPacket::Batch& b : packet.batches)
      vertices += b.count;
    // Each image is two triangles or more: the backdrop and what is over it, or all three.
    if (c.covers)
      EXPECT_EQ(vertices, 12) << c.backdrop;
    else
      EXPECT_GE(vertices, 18) << c.backdrop;
  }
}

}  // namespace
