#pragma once
// What the windowed game draws: renderer components on scene objects. They exist in every run;
// headless they are simply not drawn, so code that shows, hides or counts renderers behaves the
// same with and without a window. A renderer is shown while it is enabled and its object is
// active in the hierarchy.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace kl {

// The base of everything drawn in the world.
class Renderer : public Component {
  KL_TYPE(Renderer)
  Color color = Color::White();  ///< base colour (linear RGB, alpha for blending)
  bool castShadow = false;       ///< draws a blob shadow on the ground below it

  static void Describe(TypeBuilder<Renderer>& t) {
    t.Field("color", &Renderer::color).Field("castShadow", &Renderer::castShadow);
  }
};

enum class ShapeKind : int32_t { Box, Sphere, Capsule, Cylinder, Quad };
KL_ENUM(ShapeKind, Box, Sphere, Capsule, Cylinder, Quad)

// A solid shape in the object's local space (ground, walls, buildings, props, pick-ups,
// effects).
class ShapeRenderer : public Renderer {
  KL_TYPE_DERIVED(ShapeRenderer, Renderer)
  ShapeKind shape = ShapeKind::Box;
  Vector3 center;                 ///< local centre, units
  Vector3 size = Vector3::One();  ///< local extents (diameter for round shapes), units
  float emissive = 0;             ///< 0 lit normally .. 1 glows at full colour (sparks)

  static void Describe(TypeBuilder<ShapeRenderer>& t) {
    t.Field("shape", &ShapeRenderer::shape)
        .Field("center", &ShapeRenderer::center)
        .Field("size", &ShapeRenderer::size)
        .Field("emissive", &ShapeRenderer::emissive);
  }
};

// An articulated figure (hero or enemy) posed by the Animator on the same object; `color`
// is the shirt.
class FigureRenderer : public Renderer {
  KL_TYPE_DERIVED(FigureRenderer, Renderer)
  float height = 1.0f;  ///< scale of every length of the standard figure
  float bulk = 1.0f;    ///< scale of the limbs' and body's thickness
  Color skin = {0.85f, 0.65f, 0.5f};
  Color hair = {0.15f, 0.1f, 0.05f};
  Color pants = {0.2f, 0.25f, 0.4f};
  Color shoes = {0.1f, 0.1f, 0.1f};

  static void Describe(TypeBuilder<FigureRenderer>& t) {
    t.Field("height", &FigureRenderer::height)
        .Field("bulk", &FigureRenderer::bulk)
        .Field("skin", &FigureRenderer::skin)
        .Field("hair", &FigureRenderer::hair)
        .Field("pants", &FigureRenderer::pants)
        .Field("shoes", &FigureRenderer::shoes);
  }
};

// Every renderer on an object active in the hierarchy, enabled or not, in no set order: what
// FindObjectsOfType<Renderer>() finds, taken from the renderers the engine keeps listed instead
// of a walk over the scenes. Main thread.
std::vector<Renderer*> RenderersInScene();

// The look of a scene: sky, fog and light. The first active one in the loaded scenes is used.
class SceneLighting : public Component {
  KL_TYPE(SceneLighting)
  Color sky = {0.45f, 0.6f, 0.8f};
  Color fog = {0.6f, 0.65f, 0.75f};
  float fogDensity = 0.02f;  ///< per unit of distance
  Color ambient = {0.35f, 0.35f, 0.4f};
  Color sun = {1.0f, 0.95f, 0.85f};
  Vector3 sunDirection = {0.3f, -1.0f, 0.4f};  ///< direction the light travels

  static void Describe(TypeBuilder<SceneLighting>& t) {
    t.Field("sky", &SceneLighting::sky)
        .Field("fog", &SceneLighting::fog)
        .Field("fogDensity", &SceneLighting::fogDensity)
        .Field("ambient", &SceneLighting::ambient)
        .Field("sun", &SceneLighting::sun)
        .Field("sunDirection", &SceneLighting::sunDirection);
  }
};

}  // namespace kl
