/*
 * Draws the world with one program and one vertex array that combines static mesh data with
 * per-instance records. Init uploads the meshes once, and Draw then clears, sets the uniforms,
 * uploads the frame's records and issues one instanced call per draw. Where the driver supports a
 * base instance, the call itself picks its first record; otherwise PointInstances moves the
 * attributes before each call. Draw puts back the state it changes that the interface pass, drawn
 * over it, relies on.
 */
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
layout(location = 2) in float aLift;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iLift;
layout(location = 10) in vec4 iColor;
layout(location = 11) in float iEmissive;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform vec3 uFog;
uniform float uFogDensity;
out vec4 vColor;
void main() {
  vec4 p = vec4(aPos, 1.0);
  vec3 world = vec3(dot(iModel0, p), dot(iModel1, p), dot(iModel2, p)) + iLift.xyz * aLift;
  vec3 d = vec3(aNormal.x, aNormal.y * iLift.w, aNormal.z);
  vec3 n = normalize(vec3(dot(iNormal0, d), dot(iNormal1, d), dot(iNormal2, d)));
  float diffuse = max(dot(n, -uSunDir), 0.0);
  vec3 lit = iColor.rgb * (uAmbient + uSun * diffuse);
  lit = mix(lit, iColor.rgb, clamp(iEmissive, 0.0, 1.0));
  float f = exp(-uFogDensity * distance(world, uEye));
  vColor = vec4(mix(uFog, lit, f), iColor.a);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

// Alpha is dropped: the shader's light and fog colours are vec3.
void SetColor(GLint location, Color c) {
  glUniform3f(location, c.r, c.g, c.b);
}

// The vertex attributes of one instance record: location, components, type, normalised,
// offset.
struct InstanceAttribute {
  GLuint location;
  GLint size;
  GLenum type;
  GLboolean normalized;
  size_t offset;
};
// Locations must match kVertex and offsets the layout of InstanceRecord. The model matrix is three
// rows of four floats, the normal matrix three rows of three. The colour is four bytes, normalised
// so that 255 reaches the shader as 1.0.
constexpr InstanceAttribute kInstanceAttributes[] = {
    {3, 4, GL_FLOAT, GL_FALSE, offsetof(InstanceRecord, model)},
    {4, 4, GL_FLOAT, GL_FALSE, offsetof(InstanceRecord, model) + 4 * sizeof(float)},
    {5, 4, GL_FLOAT, GL_FALSE, offsetof(InstanceRecord, model) + 8 * sizeof(float)},
    {6, 3, GL_FLOAT, GL_FALSE, offsetof(InstanceRecord, normal)},
    {7, 3, GL_FLOAT, GL_FALSE, offsetof(InstanceRecord, normal) + 3 * sizeof(float)},
    {8, 3, GL_FLOAT, GL_FALSE, offsetof(InstanceRecord, normal) + 6 * sizeof(float)},
    {9, 4, GL_FLOAT, GL_FALSE, offsetof(InstanceRecord, lift)},
    {10, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(InstanceRecord, color)},
    {11, 1, GL_FLOAT, GL_FALSE, offsetof(InstanceRecord, emissive)},
};

// With a buffer bound, OpenGL takes its pointer arguments as byte offsets into that buffer.
const void* Offset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

// Writes to whichever buffer is bound to `target`, so bind it first.
template <typename T>
void Fill(GLenum target, std::span<const T> data) {
  glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
               GL_STATIC_DRAW);
}

}  // namespace

bool WorldPass::Init(const MeshSet& meshes, std::string& error) {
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
  glGenBuffers(1, &meshVbo_);
  glGenBuffers(1, &meshEbo_);
  glGenBuffers(1, &instanceVbo_);
  glBindVertexArray(vao_);
  // A copy of its own, so Draw can look up slots without the MeshSet.
  ranges_.assign(meshes.Ranges().begin(), meshes.Ranges().end());
  glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
  Fill(GL_ARRAY_BUFFER, meshes.Vertices());
  // The vertex array remembers the index buffer binding, so this has to happen while vao_ is
  // bound. It does not remember the GL_ARRAY_BUFFER binding itself; each attribute pointer below
  // captures meshVbo_ instead.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshEbo_);
  Fill(GL_ELEMENT_ARRAY_BUFFER, meshes.Indices());
  constexpr GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, lift)));
  // Only enabled here, advancing once per instance instead of once per vertex. Their pointers are
  // set by PointInstances in Draw, when instanceVbo_ is bound.
  for (const InstanceAttribute& a : kInstanceAttributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribDivisor(a.location, 1);
  }
  glBindVertexArray(0);
  // Base instance drawing is core from OpenGL 4.2 and an extension before that. Draw chooses its
  // path by this flag.
  baseInstance_ = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance");
  return glGetError() == GL_NO_ERROR || (error = "creating the world buffers failed", false);
}

WorldPass::~WorldPass() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &meshVbo_);
  glDeleteBuffers(1, &meshEbo_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteProgram(program_);
}

// Leaves instanceVbo_ bound to GL_ARRAY_BUFFER, which PointInstances depends on.
void WorldPass::Upload(const WorldPacket& frame) {
  size_t bytes = frame.UploadBytes();
  // Fresh storage each frame, so this frame's upload does not wait for the previous frame's
  // drawing.
  instanceCapacity_ = std::max(instanceCapacity_, bytes);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame.records.data());
}

// Makes record `first` the one that instance 0 reads, by shifting each attribute by that many
// whole records. Needs vao_ and instanceVbo_ bound, so it comes after Upload.
void WorldPass::PointInstances(size_t first) {
  constexpr GLsizei stride = sizeof(InstanceRecord);
  size_t bytes = first * sizeof(InstanceRecord);
  for (const InstanceAttribute& a : kInstanceAttributes)
    glVertexAttribPointer(a.location, a.size, a.type, a.normalized, stride,
                          Offset(bytes + a.offset));
}

void WorldPass::Draw(const WorldPacket& frame, int width, int height) {
  const Lighting& light = frame.light;
  glViewport(0, 0, width, height);
  glClearColor(light.sky.r, light.sky.g, light.sky.b, 1);
  // The depth buffer is only read by the world's own draws: a frame without any (a menu) leaves
  // it as it is, and the software renderer does not fill it.
  const bool drawn = frame.seen && !frame.draws.empty();
  glClear(drawn ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
  if (!drawn) return;

  // The shader's diffuse term is a plain dot product, so a direction longer than 1 would brighten
  // the sun.
  Vector3 sunDir = light.sunDirection.Normalized();
  Vector3 eye = frame.eye;
  glUseProgram(program_);
  // Passed untransposed, so this matrix is read column by column, unlike the instance matrices,
  // which arrive as rows.
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, frame.viewProj.m);
  glUniform3f(eye_, eye.x, eye.y, eye.z);
  glUniform3f(sunDir_, sunDir.x, sunDir.y, sunDir.z);
  SetColor(sun_, light.sun);
  SetColor(ambient_, light.ambient);
  SetColor(fog_, light.fog);
  glUniform1f(fogDensity_, light.fogDensity);
  glBindVertexArray(vao_);
  Upload(frame);

  // The world is left-handed and its projection keeps it so: a triangle that turns along its
  // outward normal by the right-hand rule (as every unit mesh's does) is clockwise on screen
  // when seen from the front, and anticlockwise when its placement mirrors it.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // One setup serves the whole frame: draw.first picks the records in each call below.
  if (baseInstance_) PointInstances(0);
  bool blending = false;
  for (const InstanceBatch::Draw& draw : frame.draws) {
    // Blending is switched on once and stays on, so the draws must list the opaque ones first; an
    // opaque draw after a blended one would be blended and write no depth. Blended surfaces are
    // still tested against depth but don't write it, so they can't hide other blended ones drawn
    // later.
    if (draw.blended && !blending) {
      blending = true;
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    // Mirroring reverses the winding on screen, so the front face is swapped along with it;
    // otherwise culling would remove the outer faces and show the inner ones.
    glFrontFace(draw.mirrored ? GL_CCW : GL_CW);
    const MeshSet::Range& range = ranges_[static_cast<size_t>(draw.slot)];
    auto indices = static_cast<GLsizei>(range.indexCount);
    // A byte offset: first index 6 with 4-byte indices starts at byte 24. baseVertex is added to
    // each index, so a mesh's indices count from its own first vertex.
    const void* firstIndex = Offset(range.firstIndex * sizeof(unsigned));
    auto count = static_cast<GLsizei>(draw.count);
    if (baseInstance_) {
      glDrawElementsInstancedBaseVertexBaseInstance(GL_TRIANGLES, indices, GL_UNSIGNED_INT,
                                                    firstIndex, count, range.baseVertex,
                                                    static_cast<GLuint>(draw.first));
    } else {
      // Without a base instance each call starts at instance 0, so the pointers move to this
      // draw's first record.
      PointInstances(draw.first);
      glDrawElementsInstancedBaseVertex(GL_TRIANGLES, indices, GL_UNSIGNED_INT, firstIndex, count,
                                        range.baseVertex);
    }
  }
  glFrontFace(GL_CW);
  // glClear obeys the depth mask: left off after a blended draw, it would keep the next frame from
  // clearing depth.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  // The interface pass doesn't set culling itself, and its boxes and glyphs wind in opposite
  // directions, so culling left on would drop one or the other.
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace kl::render
