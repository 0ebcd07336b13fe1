#include "render/mesh_geometry.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace kl::render {

namespace {

unsigned Next(const Geometry& g) {
  return static_cast<unsigned>(g.vertices.size());
}

void Triangle(Geometry& g, unsigned a, unsigned b, unsigned c) {
  g.indices.insert(g.indices.end(), {a, b, c});
}

// Corners a, b, c, d in turn along the quad's outward normal.
void Quad(Geometry& g, unsigned a, unsigned b, unsigned c, unsigned d) {
  Triangle(g, a, b, c);
  Triangle(g, a, c, d);
}

// The unit direction in the X-Z plane at `step` of `steps` around the Y axis.
Vector3 Around(unsigned step, unsigned steps) {
  float theta = 2 * kPi * static_cast<float>(step) / static_cast<float>(steps);
  return {std::cos(theta), 0, std::sin(theta)};
}

// How far a regular polygon of `sides` corners on a circle of diameter 1 strays inside it.
float PolygonDeviation(unsigned sides) {
  return 0.5f * (1 - std::cos(kPi / static_cast<float>(sides)));
}

// How deep inside a sphere of `radius` around `centre` the plane of the deepest of the
// triangles from index `first` on lies: how far they stray from it. A limb's vertices count as
// lifted, the limb as long as it is thick.
float SphereGap(const Geometry& g, size_t first, Vector3 centre, float radius) {
  auto at = [&](size_t i) {
    const MeshVertex& v = g.vertices[g.indices[i]];
    return v.position + Vector3{0, v.lift, 0};
  };
  float gap = 0;
  for (size_t i = first; i + 2 < g.indices.size(); i += 3) {
    Vector3 a = at(i);
    Vector3 normal = Vector3::Cross(at(i + 1) - a, at(i + 2) - a).Normalized();
    gap = std::max(gap, radius - std::fabs(Vector3::Dot(normal, a - centre)));
  }
  return gap;
}

// The angle a round end of `size` spans from the tube's end ring (where the sphere is as wide as
// the tube) to its pole.
float EndArc(float size) {
  return kPi / 2 + std::acos(std::min(1 / size, 1.0f));
}

// A flat disc of diameter 1 and `segments` sides at height `y`, facing `normal` (+Y or -Y).
void Cap(Geometry& g, unsigned segments, float y, Vector3 normal) {
  unsigned center = Next(g);
  g.vertices.push_back({{0, y, 0}, normal});
  for (unsigned s = 0; s < segments; ++s)
    g.vertices.push_back({Around(s, segments) * 0.5f + Vector3{0, y, 0}, normal});
  for (unsigned s = 0; s < segments; ++s) {
    unsigned a = center + 1 + s, b = center + 1 + (s + 1) % segments;
    if (normal.y > 0)
      Triangle(g, center, b, a);
    else
      Triangle(g, center, a, b);
  }
}

// The ring of `segments` tube vertices at height `y`, first index returned.
unsigned Ring(Geometry& g, unsigned segments, float y) {
  unsigned first = Next(g);
  for (unsigned s = 0; s < segments; ++s) {
    Vector3 d = Around(s, segments);
    g.vertices.push_back({d * 0.5f + Vector3{0, y, 0}, d});
  }
  return first;
}

// The side between two rings of `segments` vertices, `lower` below `upper` along Y.
void Band(Geometry& g, unsigned segments, unsigned lower, unsigned upper) {
  for (unsigned s = 0; s < segments; ++s) {
    unsigned next = (s + 1) % segments;
    Quad(g, lower + s, upper + s, upper + next, lower + next);
  }
}

// The part of a sphere `size` times the tube's diameter, centred on the end at height `y`,
// that closes the tube ring `rim` and bulges towards `side` (+1 or -1).
void RoundEnd(Geometry& g, unsigned segments, unsigned bands, unsigned rim, float y, float side,
              float size) {
  size_t first = g.indices.size();
  float radius = 0.5f * size;
  // Where the sphere is as wide as the tube; the tube's end ring moves back to there.
  float lowest = kPi / 2 - EndArc(size);
  for (unsigned s = 0; s < segments; ++s)
    g.vertices[rim + s].lift = side * radius * std::sin(lowest);
  unsigned previous = rim;
  for (unsigned b = 1; b < bands; ++b) {
    float phi = lowest + (kPi / 2 - lowest) * static_cast<float>(b) / static_cast<float>(bands);
    unsigned ring = Next(g);
    for (unsigned s = 0; s < segments; ++s) {
      Vector3 n = Around(s, segments) * std::cos(phi) + Vector3{0, side * std::sin(phi), 0};
      g.vertices.push_back(
          {Vector3{n.x * radius, y, n.z * radius}, n, side * radius * std::sin(phi)});
    }
    if (side > 0)
      Band(g, segments, previous, ring);
    else
      Band(g, segments, ring, previous);
    previous = ring;
  }
  unsigned pole = Next(g);
  g.vertices.push_back({{0, y, 0}, {0, side, 0}, side * radius});
  for (unsigned s = 0; s < segments; ++s) {
    unsigned a = previous + s, b = previous + (s + 1) % segments;
    if (side > 0)
      Triangle(g, pole, b, a);
    else
      Triangle(g, pole, a, b);
  }
  g.reach = std::max(g.reach, radius);
  g.deviation = std::max(g.deviation, SphereGap(g, first, {0, y, 0}, radius));
}

}  // namespace

Geometry BoxGeometry() {
  Geometry g;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vector3 n : normals) {
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    Vector3 v = Vector3::Cross(n, u);  // Cross(u, v) is n
    unsigned base = Next(g);
    for (auto [su, sv] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
      g.vertices.push_back(
          {(n + u * static_cast<float>(su) + v * static_cast<float>(sv)) * 0.5f, n});
    Quad(g, base, base + 1, base + 2, base + 3);
  }
  return g;
}

Geometry SphereGeometry(int refinements) {
  const float p = (1 + std::sqrt(5.0f)) / 2;
  const Vector3 corners[12] = {{-1, p, 0}, {1, p, 0}, {-1, -p, 0}, {1, -p, 0},
                               {0, -1, p}, {0, 1, p}, {0, -1, -p}, {0, 1, -p},
                               {p, 0, -1}, {p, 0, 1}, {-p, 0, -1}, {-p, 0, 1}};
  std::vector<Vector3> points;
  for (Vector3 c : corners)
    points.push_back(c.Normalized());
  std::vector<unsigned> faces = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                                 4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                                 6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
  for (int level = 0; level < refinements; ++level) {
    // Each face gets a corner at its centre, pushed out onto the sphere; the triangles then run
    // from each old edge's ends to the centres of the two faces beside it.
    std::map<std::pair<unsigned, unsigned>, std::vector<unsigned>> beside;
    for (size_t i = 0; i < faces.size(); i += 3) {
      auto centre = static_cast<unsigned>(points.size());
      points.push_back(
          (points[faces[i]] + points[faces[i + 1]] + points[faces[i + 2]]).Normalized());
      for (size_t k = 0; k < 3; ++k)
        beside[std::minmax(faces[i + k], faces[i + (k + 1) % 3])].push_back(centre);
    }
    faces.clear();
    for (const auto& [edge, centres] : beside)
      for (unsigned end : {edge.first, edge.second})
        faces.insert(faces.end(), {end, centres[0], centres[1]});
  }
  Geometry g;
  for (Vector3 n : points)
    g.vertices.push_back({n * 0.5f, n});
  for (size_t i = 0; i < faces.size(); i += 3) {
    unsigned a = faces[i], b = faces[i + 1], c = faces[i + 2];
    // The faces come one way round or the other: turn each outwards.
    if (Vector3::Dot(Vector3::Cross(points[b] - points[a], points[c] - points[a]), points[a]) < 0)
      std::swap(b, c);
    Triangle(g, a, b, c);
  }
  g.deviation = SphereGap(g, 0, {}, 0.5f);
  return g;
}

Geometry CylinderGeometry(int segments) {
  Geometry g;
  unsigned around = static_cast<unsigned>(std::max(segments, 3));
  unsigned bottom = Ring(g, around, -0.5f);
  Band(g, around, bottom, Ring(g, around, 0.5f));
  Cap(g, around, 0.5f, {0, 1, 0});
  Cap(g, around, -0.5f, {0, -1, 0});
  g.deviation = PolygonDeviation(around);
  return g;
}

Geometry LimbGeometry(int segments, int bands, float startSize, float endSize) {
  Geometry g;
  unsigned around = static_cast<unsigned>(std::max(segments, 3));
  unsigned rings = static_cast<unsigned>(std::max(bands, 1));
  unsigned start = Ring(g, around, -0.5f), end = Ring(g, around, 0.5f);
  Band(g, around, start, end);
  g.deviation = PolygonDeviation(around);
  if (startSize > 0) RoundEnd(g, around, rings, start, -0.5f, -1, startSize);
  if (endSize > 0) RoundEnd(g, around, rings, end, 0.5f, 1, endSize);
  return g;
}

int LimbBands(int segments, float size) {
  float side = 2 * kPi / static_cast<float>(std::max(segments, 3));
  return std::max(static_cast<int>(std::ceil(EndArc(size) / side - 1e-4f)), 1);
}

Geometry QuadGeometry() {
  Geometry g;
  for (float facing : {-1.0f, 1.0f}) {
    unsigned base = Next(g);
    for (auto [x, y] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}})
      g.vertices.push_back({{x, y, 0}, {0, 0, facing}});
    if (facing > 0)
      Quad(g, base, base + 1, base + 2, base + 3);
    else
      Quad(g, base, base + 3, base + 2, base + 1);
  }
  return g;
}

Geometry DiscGeometry(int segments) {
  Geometry g;
  unsigned around = static_cast<unsigned>(std::max(segments, 3));
  Cap(g, around, 0, {0, 1, 0});
  g.deviation = PolygonDeviation(around);
  return g;
}

}  // namespace kl::render
