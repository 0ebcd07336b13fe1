#pragma once
// Whether the camera can see an instance, and how large it looks: the world pass leaves out
// what lies outside the view volume and draws small things with fewer triangles.
#include <array>

#include "platform/math.h"
#include "render/instances.h"

namespace kl::render {

// False only when the instance's unit cube (which holds every unit mesh) lies wholly on the
// outer side of one of the view volume's planes (normals pointing inwards), grown on every side
// by `reach` times its X extent (a limb's round ends, Geometry::reach).
bool InView(const Instance& instance, const std::array<Plane, 6>& planes, float reach);

// The instance's X extent (the diameter of round meshes) in pixels seen from `eye` through a
// projection that shows one unit at a distance of one unit as `pixelsPerUnit` pixels; very
// large when the eye is at the instance.
float PixelSize(const Instance& instance, Vector3 eye, float pixelsPerUnit);

}  // namespace kl::render
