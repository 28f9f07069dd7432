/*
 * Builds indexed triangle meshes from formulas. Each shape fills a vertex list with positions,
 * normals and uvs, adds triangles by grid, quad or fan, and hands both lists to Finish, which
 * corrects the winding and wraps them in a Mesh. Builders can therefore list a triangle's corners
 * in either direction, but their normals must be right, because the winding is judged by them.
 * Vertices are duplicated where normals or uvs must differ at the same point.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

using Index = std::uint32_t;

void AddQuad(std::vector<Index>& idx, Index a, Index b, Index c, Index d) { idx.insert(idx.end(), {a, b, c, a, c, d}); }

// A grid of (steps+1) x (around+1) vertices already pushed from `base`: rows of `around+1`.
void StitchGrid(std::vector<Index>& idx, Index base, int rows, int around) {
  // Each row has one more vertex than it has quads. With base 0 and around 3 the stride is 4, so i
  // = 1, j = 2 gives the quad 6, 7, 11, 10.
  const Index stride = static_cast<Index>(around + 1);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < around; ++j) {
      const Index a = base + static_cast<Index>(i) * stride + static_cast<Index>(j);
      AddQuad(idx, a, a + 1, a + stride + 1, a + stride);
    }
}

std::shared_ptr<Mesh> Finish(const char* name, std::vector<Vertex> v, std::vector<Index> idx) {
  // Must run before the moves below empty both lists.
  Primitives::FixWinding(v, idx);
  return std::make_shared<Mesh>(name, std::move(v), std::move(idx));
}

}  // namespace

void Primitives::FixWinding(const std::vector<Vertex>& v, std::vector<Index>& idx) {
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vertex &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    // The cross product gives the side the triangle faces; if that opposes the summed normals,
    // swapping two corners turns it over. A zero result leaves the triangle as it is.
    if (glm::dot(n, a.normal + b.normal + c.normal) < 0) std::swap(idx[t + 1], idx[t + 2]);
  }
}

std::shared_ptr<Mesh> Primitives::Cube(const glm::vec3& size) {
  const glm::vec3 h = size * 0.5f;
  std::vector<Vertex> v;
  std::vector<Index> idx;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // Four vertices per face, 24 in all, so each face keeps its own flat normal and full uv square.
  for (const glm::vec3& n : normals) {
    // u is an axis across n and w completes the pair. For n = (1, 0, 0), u is (0, 1, 0) and w is
    // (0, 0, 1), so at unit size corner (-1, -1) lands at (0.5, -0.5, -0.5).
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 w = glm::cross(n, u);
    const Index base = static_cast<Index>(v.size());
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2& c : corners) {
      Vertex vert;
      vert.position = (n + u * c.x + w * c.y) * h;
      vert.normal = n;
      vert.uv = c * 0.5f + 0.5f;
      v.push_back(vert);
    }
    AddQuad(idx, base, base + 1, base + 2, base + 3);
  }
  return Finish("Cube", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Primitives::Plane(float width, float depth) {
  std::vector<Vertex> v(4);
  const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    v[i].position = {corners[i].x * width * 0.5f, 0.0f, corners[i].y * depth * 0.5f};
    v[i].normal = {0, 1, 0};
    v[i].uv = corners[i] * 0.5f + 0.5f;
  }
  return Finish("Plane", std::move(v), {0, 1, 2, 0, 2, 3});
}

std::shared_ptr<Mesh> Primitives::Quad(float width, float height) {
  std::vector<Vertex> v(4);
  const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    v[i].position = {corners[i].x * width * 0.5f, corners[i].y * height * 0.5f, 0.0f};
    v[i].normal = {0, 0, -1};
    v[i].uv = corners[i] * 0.5f + 0.5f;
  }
  return Finish("Quad", std::move(v), {0, 1, 2, 0, 2, 3});
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
  // Fewer than 3 segments or 2 rings enclose no volume, and zero would divide by zero below.
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  std::vector<Vertex> v;
  for (int i = 0; i <= rings; ++i) {
    const float phi = glm::pi<float>() * (static_cast<float>(i) / rings - 0.5f);
    // The last column repeats the first in place but has u = 1, so the texture does not run
    // backwards across the seam.
    for (int j = 0; j <= segments; ++j) {
      const float th = glm::two_pi<float>() * static_cast<float>(j) / segments;
      Vertex vert;
      vert.normal = {std::cos(phi) * std::cos(th), std::sin(phi), std::cos(phi) * std::sin(th)};
      vert.position = vert.normal * radius;
      vert.uv = {static_cast<float>(j) / segments, static_cast<float>(i) / rings};
      v.push_back(vert);
    }
  }
  std::vector<Index> idx;
  StitchGrid(idx, 0, rings, segments);
  return Finish("Sphere", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  std::vector<Vertex> v;
  std::vector<Index> idx;
  const float h = height * 0.5f;
  // Side wall: a bottom and a top row with level normals. The caps need vertices of their own
  // because their normals point along y.
  for (int i = 0; i <= 1; ++i)
    for (int j = 0; j <= segments; ++j) {
      const float th = glm::two_pi<float>() * static_cast<float>(j) / segments;
      Vertex vert;
      vert.normal = {std::cos(th), 0, std::sin(th)};
      vert.position = {vert.normal.x * radius, i ? h : -h, vert.normal.z * radius};
      vert.uv = {static_cast<float>(j) / segments, static_cast<float>(i)};
      v.push_back(vert);
    }
  StitchGrid(idx, 0, 1, segments);
  for (int cap = 0; cap <= 1; ++cap) {
    const float y = cap ? h : -h;
    const Index centre = static_cast<Index>(v.size());
    Vertex c;
    c.position = {0, y, 0};
    c.normal = {0, cap ? 1.0f : -1.0f, 0};
    c.uv = {0.5f, 0.5f};
    v.push_back(c);
    for (int j = 0; j <= segments; ++j) {
      const float th = glm::two_pi<float>() * static_cast<float>(j) / segments;
      Vertex r = c;
      r.position = {std::cos(th) * radius, y, std::sin(th) * radius};
      r.uv = {0.5f + 0.5f * std::cos(th), 0.5f + 0.5f * std::sin(th)};
      v.push_back(r);
      // The rim vertex just pushed has index centre + j + 1, the one before it centre + j; at j =
      // 0 there is no earlier one to join.
      if (j > 0) idx.insert(idx.end(), {centre, centre + static_cast<Index>(j), centre + static_cast<Index>(j) + 1});
    }
  }
  return Finish("Cylinder", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Primitives::RoundedDisc(float radius, float thickness, int segments, int rimSteps) {
  segments = std::max(8, segments);
  rimSteps = std::max(2, rimSteps);
  // h is both half the thickness and the rim's radius, so it is held to half the radius: radius 1
  // and thickness 0.5 give h = 0.25 and face = 0.75, while thickness 2 gives h = 0.5, a disc only
  // 1 thick.
  const float h = std::min(thickness * 0.5f, radius * 0.5f);
  const float face = radius - h;  // radius of the flat faces
  std::vector<Vertex> v;
  std::vector<Index> idx;
  // Faces: front at z = -h faces -z; back at z = +h, its picture mirrored so it reads from behind.
  for (int side = 0; side <= 1; ++side) {
    const float z = side ? h : -h;
    const float mirror = side ? -1.0f : 1.0f;
    const Index centre = static_cast<Index>(v.size());
    Vertex c;
    c.position = {0, 0, z};
    c.normal = {0, 0, side ? 1.0f : -1.0f};
    c.uv = {0.5f, 0.5f};
    v.push_back(c);
    for (int j = 0; j <= segments; ++j) {
      const float th = glm::two_pi<float>() * static_cast<float>(j) / segments;
      Vertex r = c;
      r.position = {std::cos(th) * face, std::sin(th) * face, z};
      r.uv = {0.5f + 0.5f * mirror * std::cos(th), 0.5f + 0.5f * std::sin(th)};
      v.push_back(r);
      if (j > 0) idx.insert(idx.end(), {centre, centre + static_cast<Index>(j), centre + static_cast<Index>(j) + 1});
    }
  }
  // Rim: a half circle of radius h swept around the faces' edge.
  const Index rim = static_cast<Index>(v.size());
  for (int i = 0; i <= rimSteps; ++i) {
    // At phi = -90 and 90 degrees the ring has radius face and normals along z, so it meets the
    // flat faces without a visible edge; at 0 it reaches the full radius.
    const float phi = glm::pi<float>() * (static_cast<float>(i) / rimSteps - 0.5f);
    for (int j = 0; j <= segments; ++j) {
      const float th = glm::two_pi<float>() * static_cast<float>(j) / segments;
      const glm::vec2 radial{std::cos(th), std::sin(th)};
      Vertex r;
      r.normal = {radial.x * std::cos(phi), radial.y * std::cos(phi), std::sin(phi)};
      r.position = {radial.x * (face + h * std::cos(phi)), radial.y * (face + h * std::cos(phi)), h * std::sin(phi)};
      r.uv = {0.0f, 0.0f};
      v.push_back(r);
    }
  }
  StitchGrid(idx, rim, rimSteps, segments);
  return Finish("RoundedDisc", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Primitives::RoundedBox(const glm::vec3& size, float cornerRadius, int steps) {
  // A sphere grid pushed out to the box: each vertex keeps the sphere's normal, which rounds
  // the edges and corners by `cornerRadius`.
  const float r = std::clamp(cornerRadius, 0.0f, std::min({size.x, size.y, size.z}) * 0.5f);
  // Half extents of the box that the corner centres span. The clamp on r keeps them from going
  // negative: size (2, 1, 1) with r = 0.1 gives (0.9, 0.4, 0.4).
  const glm::vec3 inner = size * 0.5f - glm::vec3(r);
  // Multiples of 4 and 2, so the quadrant seams and the equator fall exactly on grid lines.
  const int seg = std::max(1, steps) * 4, rings = std::max(1, steps) * 2;
  std::vector<Vertex> v;
  for (int i = 0; i <= rings + 1; ++i) {
    // Duplicate the equator ring so the flat sides stay flat.
    const int ii = i <= rings / 2 ? i : i - 1;
    const float phi = glm::pi<float>() * (static_cast<float>(ii) / rings - 0.5f);
    const float ySide = i <= rings / 2 ? -1.0f : 1.0f;
    for (int j = 0; j <= seg + 3; ++j) {
      // Four duplicated columns at the quadrant seams, for the same reason.
      const int quadrant = std::min(3, j / (seg / 4 + 1));
      // With steps = 4, seg is 16 and a quadrant has 5 columns: j = 4 and j = 5 both give jj = 4,
      // the same angle and normal but opposite signs in x, and the quads between them form a flat
      // side.
      const int jj = j - quadrant;
      const float th = glm::two_pi<float>() * static_cast<float>(jj) / seg;
      const glm::vec3 n{std::cos(phi) * std::cos(th), std::sin(phi), std::cos(phi) * std::sin(th)};
      const glm::vec3 sign{quadrant == 0 || quadrant == 3 ? 1.0f : -1.0f, ySide,
                           quadrant == 0 || quadrant == 1 ? 1.0f : -1.0f};
      Vertex vert;
      vert.normal = n;
      vert.position = inner * sign + n * r;
      vert.uv = {static_cast<float>(j) / (seg + 3), static_cast<float>(i) / (rings + 1)};
      v.push_back(vert);
    }
  }
  std::vector<Index> idx;
  StitchGrid(idx, 0, rings + 1, seg + 3);
  // Close the seam between the last and the first column.
  const Index stride = static_cast<Index>(seg + 4);
  // Both columns have the same angle but differ in the sign of z; the quads between them are the
  // flat +x side.
  for (int i = 0; i <= rings; ++i) {
    const Index a = static_cast<Index>(i) * stride + static_cast<Index>(seg + 3), b = static_cast<Index>(i) * stride;
    AddQuad(idx, a, b, b + stride, a + stride);
  }
  // The flat top and bottom: the grid's pole rows hold one corner per quadrant.
  const Index quarter = static_cast<Index>(seg / 4 + 1);
  for (Index row : {Index{0}, static_cast<Index>(rings + 1)}) {
    const Index base = row * stride;
    // The first column of each quadrant stands for its corner: with seg = 16 those are columns 0,
    // 5, 10 and 15.
    AddQuad(idx, base, base + quarter, base + 2 * quarter, base + 3 * quarter);
  }
  return Finish("RoundedBox", std::move(v), std::move(idx));
}

}  // namespace engine
