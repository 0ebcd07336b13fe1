#include "render/world_pass.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "render/gl_util.h"

namespace kl::render {

namespace {

// Light and fog are worked out at the vertices: the meshes are smooth and the light has no
// highlights, so the picture nearly matches lighting each pixel, and the rasteriser carries one
// colour instead of a normal, a colour, a glow and a distance.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aEmissive;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform vec3 uFog;
uniform float uFogDensity;
out vec4 vColor;
void main() {
  vec3 n = normalize(aNormal);
  float diffuse = max(dot(n, -uSunDir), 0.0);
  vec3 lit = aColor.rgb * (uAmbient + uSun * diffuse);
  lit = mix(lit, aColor.rgb, clamp(aEmissive, 0.0, 1.0));
  float f = exp(-uFogDensity * distance(aPos, uEye));
  vColor = vec4(mix(uFog, lit, f), aColor.a);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

void SetColor(GLint location, Color c) {
  glUniform3f(location, c.r, c.g, c.b);
}

// Grows the bound buffer `target` to hold `bytes` and gives it fresh storage, so this frame's
// upload does not wait for the previous frame's drawing.
void Reserve(GLenum target, size_t bytes, size_t& capacity) {
  capacity = std::max(capacity, bytes);
  glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
}

template <typename T>
void Put(GLenum target, size_t offset, std::span<const T> data) {
  if (data.empty()) return;
  glBufferSubData(target, static_cast<GLintptr>(offset),
                  static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data());
}

}  // namespace

bool WorldPass::Init(std::string& error) {
  program_ = BuildProgram(kVertex, kFragment, error);
  if (!program_) return false;
  viewProj_ = glGetUniformLocation(program_, "uViewProj");
  eye_ = glGetUniformLocation(program_, "uEye");
  sunDir_ = glGetUniformLocation(program_, "uSunDir");
  sun_ = glGetUniformLocation(program_, "uSun");
  ambient_ = glGetUniformLocation(program_, "uAmbient");
  fog_ = glGetUniformLocation(program_, "uFog");
  fogDensity_ = glGetUniformLocation(program_, "uFogDensity");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  constexpr GLsizei stride = sizeof(DrawVertex);
  auto at = [](size_t field) { return reinterpret_cast<const void*>(field); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(DrawVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(DrawVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(DrawVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(DrawVertex, emissive)));
  glBindVertexArray(0);
  return glGetError() == GL_NO_ERROR || (error = "creating the world buffers failed", false);
}

WorldPass::~WorldPass() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ebo_);
  glDeleteProgram(program_);
}

void WorldPass::Upload() {
  // The blended triangles follow the opaque ones in both buffers.
  auto ov = frame_.Opaque().Vertices();
  auto oi = frame_.Opaque().Indices();
  auto bv = frame_.Blended().Vertices();
  auto bi = frame_.Blended().Indices();
  Reserve(GL_ARRAY_BUFFER, (ov.size() + bv.size()) * sizeof(DrawVertex), vertexCapacity_);
  Put(GL_ARRAY_BUFFER, 0, ov);
  Put(GL_ARRAY_BUFFER, ov.size() * sizeof(DrawVertex), bv);
  Reserve(GL_ELEMENT_ARRAY_BUFFER, (oi.size() + bi.size()) * sizeof(unsigned), indexCapacity_);
  Put(GL_ELEMENT_ARRAY_BUFFER, 0, oi);
  Put(GL_ELEMENT_ARRAY_BUFFER, oi.size() * sizeof(unsigned), bi);
}

void WorldPass::Draw(int width, int height) {
  bool seen = frame_.Build(height);
  const Lighting& light = frame_.Light();
  glViewport(0, 0, width, height);
  glClearColor(light.sky.r, light.sky.g, light.sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const DrawBatch& opaque = frame_.Opaque();
  const DrawBatch& blended = frame_.Blended();
  if (!seen || (opaque.Indices().empty() && blended.Indices().empty())) return;

  Vector3 sunDir = light.sunDirection.Normalized();
  glUseProgram(program_);
  Vector3 eye = frame_.Eye();
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, frame_.ViewProjection().m);
  glUniform3f(eye_, eye.x, eye.y, eye.z);
  glUniform3f(sunDir_, sunDir.x, sunDir.y, sunDir.z);
  SetColor(sun_, light.sun);
  SetColor(ambient_, light.ambient);
  SetColor(fog_, light.fog);
  glUniform1f(fogDensity_, light.fogDensity);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  Upload();

  // The world is left-handed and its projection keeps it so: a triangle that turns along its
  // outward normal by the right-hand rule (as every unit mesh's does) is clockwise on screen
  // when seen from the front.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(opaque.Indices().size()), GL_UNSIGNED_INT,
                 nullptr);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDrawElementsBaseVertex(
      GL_TRIANGLES, static_cast<GLsizei>(blended.Indices().size()), GL_UNSIGNED_INT,
      reinterpret_cast<const void*>(opaque.Indices().size() * sizeof(unsigned)),
      static_cast<GLint>(opaque.Vertices().size()));
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace kl::render
