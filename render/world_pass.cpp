#include "render/world_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "platform/camera.h"
#include "render/gl_util.h"

namespace kl::render {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec3 iNormal0;
layout(location = 6) in vec3 iNormal1;
layout(location = 7) in vec3 iNormal2;
layout(location = 8) in vec4 iColor;
layout(location = 9) in float iEmissive;
uniform mat4 uViewProj;
uniform vec3 uEye;
out vec3 vNormal;
out vec4 vColor;
out float vEmissive;
out float vDistance;
void main() {
  vec4 p = vec4(aPos, 1.0);
  vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
  vNormal = vec3(dot(iNormal0, aNormal), dot(iNormal1, aNormal), dot(iNormal2, aNormal));
  vColor = iColor;
  vEmissive = iEmissive;
  vDistance = distance(world, uEye);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in float vEmissive;
in float vDistance;
uniform vec3 uSunDir;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform vec3 uFog;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uSunDir), 0.0);
  vec3 lit = vColor.rgb * (uAmbient + uSun * diffuse);
  lit = mix(lit, vColor.rgb, clamp(vEmissive, 0.0, 1.0));
  float f = exp(-uFogDensity * vDistance);
  fragColor = vec4(mix(uFog, lit, f), vColor.a);
}
)";

constexpr float kPi = std::numbers::pi_v<float>;

struct Geometry {
  std::vector<float> vertices;  // position, normal
  std::vector<unsigned> indices;
  void Vertex(Vector3 p, Vector3 n) {
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  unsigned Next() const { return static_cast<unsigned>(vertices.size() / 6); }
  void Quad(unsigned a, unsigned b, unsigned c, unsigned d) {
    indices.insert(indices.end(), {a, b, c, a, c, d});
  }
};

Geometry BoxGeometry() {
  Geometry g;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vector3 n : normals) {
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    Vector3 v = Vector3::Cross(n, u);
    unsigned base = g.Next();
    for (auto [su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
      g.Vertex((n + u * static_cast<float>(su) + v * static_cast<float>(sv)) * 0.5f, n);
    g.Quad(base, base + 1, base + 2, base + 3);
  }
  return g;
}

Geometry SphereGeometry(int rings, int segments) {
  Geometry g;
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vector3 n = {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      g.Vertex(n * 0.5f, n);
    }
  }
  unsigned row = static_cast<unsigned>(segments + 1);
  for (unsigned r = 0; r < static_cast<unsigned>(rings); ++r)
    for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s)
      g.Quad(r * row + s, r * row + s + 1, (r + 1) * row + s + 1, (r + 1) * row + s);
  return g;
}

// The side of a cylinder (when `sides`) and its caps (when `caps`), diameter 1, from y = -h/2
// to h/2.
Geometry CylinderGeometry(int segments, float height, bool sides, bool caps) {
  Geometry g;
  unsigned n = static_cast<unsigned>(segments);
  if (sides) {
    for (unsigned s = 0; s <= n; ++s) {
      float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vector3 d = {std::cos(theta), 0, std::sin(theta)};
      g.Vertex(d * 0.5f + Vector3{0, -height / 2, 0}, d);
      g.Vertex(d * 0.5f + Vector3{0, height / 2, 0}, d);
    }
    for (unsigned s = 0; s < n; ++s)
      g.Quad(2 * s, 2 * s + 2, 2 * s + 3, 2 * s + 1);
  }
  if (!caps) return g;
  for (float y : {-height / 2, height / 2}) {
    Vector3 normal = {0, y < 0 ? -1.0f : 1.0f, 0};
    unsigned center = g.Next();
    g.Vertex({0, y, 0}, normal);
    for (unsigned s = 0; s <= n; ++s) {
      float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      g.Vertex({0.5f * std::cos(theta), y, 0.5f * std::sin(theta)}, normal);
    }
    for (unsigned s = 0; s < n; ++s)
      g.indices.insert(g.indices.end(), {center, center + 1 + s, center + 2 + s});
    if (height == 0) break;
  }
  return g;
}

Geometry QuadGeometry() {
  Geometry g;
  for (auto [x, y] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}})
    g.Vertex({x, y, 0}, {0, 0, -1});
  g.Quad(0, 1, 2, 3);
  return g;
}

void SetColor(GLint location, Color c) {
  glUniform3f(location, c.r, c.g, c.b);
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
  glGenBuffers(1, &instanceBuffer_);
  const Geometry shapes[kMeshCount] = {BoxGeometry(),
                                       SphereGeometry(12, 18),
                                       SphereGeometry(5, 8),
                                       CylinderGeometry(18, 1, true, true),
                                       CylinderGeometry(10, 1, true, false),
                                       QuadGeometry(),
                                       CylinderGeometry(20, 0, false, true)};
  for (int m = 0; m < kMeshCount; ++m)
    Upload(static_cast<Mesh>(m), shapes[m].vertices, shapes[m].indices);
  return glGetError() == GL_NO_ERROR || (error = "creating the meshes failed", false);
}

WorldPass::~WorldPass() {
  for (MeshBuffers& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteProgram(program_);
}

void WorldPass::Upload(Mesh mesh, const std::vector<float>& vertices,
                       const std::vector<unsigned>& indices) {
  MeshBuffers& m = meshes_[static_cast<int>(mesh)];
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ebo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)),
               indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  for (GLuint a = 2; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(indices.size());
}

void WorldPass::UploadInstances() {
  // Every list of the frame goes into a fresh buffer at once, so no draw waits for an earlier
  // one to finish with the buffer.
  size_t total = instances_.Count() * sizeof(Instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  instanceCapacity_ = std::max(instanceCapacity_, total);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
               GL_STREAM_DRAW);
  size_t offset = 0;
  for (bool blended : {false, true})
    for (int m = 0; m < kMeshCount; ++m) {
      const auto& list = blended ? instances_.Blended(static_cast<Mesh>(m))
                                 : instances_.Opaque(static_cast<Mesh>(m));
      size_t bytes = list.size() * sizeof(Instance);
      if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                        static_cast<GLsizeiptr>(bytes), list.data());
      offsets_[blended][m] = offset;
      offset += bytes;
    }
}

void WorldPass::DrawList(Mesh mesh, const std::vector<Instance>& list, size_t offset) {
  if (list.empty()) return;
  const MeshBuffers& m = meshes_[static_cast<int>(mesh)];
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  constexpr GLsizei stride = sizeof(Instance);
  auto at = [offset](size_t field) { return reinterpret_cast<const void*>(offset + field); };
  for (GLuint row = 0; row < 3; ++row) {
    glVertexAttribPointer(2 + row, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, model) + row * 4 * sizeof(float)));
    glVertexAttribPointer(5 + row, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, normal) + row * 3 * sizeof(float)));
  }
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
  glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emissive)));
  glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(list.size()));
}

void WorldPass::Draw(int width, int height) {
  Lighting light = CollectScene(instances_);
  glViewport(0, 0, width, height);
  glClearColor(light.sky.r, light.sky.g, light.sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Camera* camera = Camera::Main();
  if (!camera) return;

  Matrix4x4 viewProj = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
  Vector3 eye = camera->transform().Position();
  Vector3 sunDir = light.sunDirection.Normalized();
  glUseProgram(program_);
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, viewProj.m);
  glUniform3f(eye_, eye.x, eye.y, eye.z);
  glUniform3f(sunDir_, sunDir.x, sunDir.y, sunDir.z);
  SetColor(sun_, light.sun);
  SetColor(ambient_, light.ambient);
  SetColor(fog_, light.fog);
  glUniform1f(fogDensity_, light.fogDensity);

  UploadInstances();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (int m = 0; m < kMeshCount; ++m)
    DrawList(static_cast<Mesh>(m), instances_.Opaque(static_cast<Mesh>(m)), offsets_[0][m]);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (int m = 0; m < kMeshCount; ++m)
    DrawList(static_cast<Mesh>(m), instances_.Blended(static_cast<Mesh>(m)), offsets_[1][m]);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

}  // namespace kl::render
