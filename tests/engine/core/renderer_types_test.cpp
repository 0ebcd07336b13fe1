// Renderer components load from scene files and count as renderers headless too.
#include <gtest/gtest.h>

#include "platform/renderer.h"
#include "support/test_world.h"

namespace {

// Loads two kinds of renderer from scene text and finds both through their common base class, then
// casts each back to read the fields the scene had set. The parent's renderer comes first in the
// result.
TEST(RendererTypes, SceneFilesSetThemAndTheyAreFoundAsRenderers) {
  kl::test::TestWorld world;
  world.LoadSceneJson(R"({"objects": [{"name": "Crate", "components": [
      {"type": "ShapeRenderer", "shape": "Cylinder", "size": [1, 2, 1], "color": "#ff8000"}],
    "children": [{"name": "Figure", "components": [{"type": "FigureRenderer", "bulk": 1.3}]}]}]})");
  world.Frames(1);
  auto* crate = kl::GameObject::Find("Crate");
  auto renderers = crate->GetComponentsInChildren<kl::Renderer>();
  ASSERT_EQ(renderers.size(), 2u);
  auto* shape = dynamic_cast<kl::ShapeRenderer*>(renderers[0]);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->shape, kl::ShapeKind::Cylinder);
  EXPECT_EQ(shape->size, kl::Vector3(1, 2, 1));
  // The green byte of #ff8000 is 0x80, which is 128 of 255, about 0.502.
  EXPECT_FLOAT_EQ(shape->color.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(dynamic_cast<kl::FigureRenderer*>(renderers[1])->bulk, 1.3f);
}

}  // namespace
