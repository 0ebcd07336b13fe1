#pragma once
// The unit meshes' triangles, built on the CPU: each lies within the cube of side 1 around the
// origin (a limb's round ends reach past it, see MeshVertex::lift). Every triangle (a, b, c)
// turns along its outward normal: Cross(b - a, c - a) points the way its corners' normals do,
// so the faces seen from behind can be culled.
#include <vector>

#include "platform/math.h"

namespace kl::render {

struct MeshVertex {
  Vector3 position, normal;
  // How far the vertex lies past the end of a limb along Y, in units of the limb's thickness
  // (its X extent), so that a limb's round ends keep their shape however long it is drawn.
  float lift = 0;
};

struct Geometry {
  std::vector<MeshVertex> vertices;
  std::vector<unsigned> indices;  // three per triangle
  // How far the vertices reach past the unit cube, in units of the X extent (a limb's ends).
  float reach = 0;
  // The widest gap between the flat faces and the round shape they stand for, in units of the X
  // extent: how far the outline strays from a true circle (0 for flat shapes).
  float deviation = 0;
};

// A box of side 1.
Geometry BoxGeometry();
// A sphere of diameter 1: an icosahedron (20 faces) refined `refinements` times, each time
// with three times the faces, the new corners on the sphere (60 faces come within 8% of its
// radius, 180 within 3%, 540 within 1%).
Geometry SphereGeometry(int refinements);
// A closed cylinder of diameter 1 along +Y from y = -0.5 to 0.5 with `segments` around (at
// least 3).
Geometry CylinderGeometry(int segments);
// A limb: a tube like the cylinder without its caps, closed at each end whose size is not 0 by
// part of a sphere with `bands` rings from the tube to its pole (at least 1; LimbBands gives as
// many as its sides ask for). Size 1 is a half
// sphere of the tube's diameter; a larger size is a ball that many times as wide (a knee, an
// elbow, a fist), its centre at the end, the tube stopping where it meets the ball. The ends
// share the tube's end rings, so no gap opens between them.
Geometry LimbGeometry(int segments, int bands, float startSize, float endSize);
// The fewest bands from the tube to the pole of a round end of `size` whose steps are no wider
// than those between its `segments` sides, so that its outline strays no further along the limb
// than around it.
int LimbBands(int segments, float size);
// A square of side 1 in the X-Y plane, seen from both sides.
Geometry QuadGeometry();
// A disc of diameter 1 in the X-Z plane facing +Y.
Geometry DiscGeometry(int segments);

}  // namespace kl::render
