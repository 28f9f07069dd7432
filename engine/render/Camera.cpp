/*
 * Turns camera settings and the object's transform into matrices, and converts points between
 * world, viewport and screen. Enabled cameras sit in one static list that main and allCameras
 * read. The screen functions only add or remove the viewport's pixel offset and size, then lean on
 * the viewport functions, which go through the same view and projection matrices as
 * viewProjection.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"

namespace engine {
namespace {

std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;  // enabled cameras, in enabling order
  return cameras;
}

}  // namespace

// The list holds bare pointers, so a camera has to be disabled before it is destroyed, or lookups
// would return a dangling one.
void Camera::OnEnable() { Registry().push_back(this); }
void Camera::OnDisable() { std::erase(Registry(), this); }

Camera* Camera::main() {
  for (Camera* c : Registry())
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return Registry().empty() ? nullptr : Registry().front();
}

std::vector<Camera*> Camera::allCameras() {
  // Sorting a copy leaves the enabling order intact, which main depends on; the stable sort also
  // keeps that order between cameras of equal depth.
  std::vector<Camera*> out = Registry();
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

glm::vec2 Camera::pixelSize() const {
  // At least one pixel each way, so a minimized window or an empty rect can't cause a division by
  // zero in aspect or the screen conversions.
  return {std::max(1.0f, rect.z * static_cast<float>(Screen::width())),
          std::max(1.0f, rect.w * static_cast<float>(Screen::height()))};
}

float Camera::aspect() const {
  const glm::vec2 s = pixelSize();
  return s.x / s.y;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // Rows are the camera's right, up and forward: a left-handed view with depth along +z.
  const Transform& t = transform();
  // Normalizing drops the object's scale, which would otherwise stretch the view.
  const glm::vec3 r = glm::normalize(t.right()), u = glm::normalize(t.up()), f = glm::normalize(t.forward());
  const glm::vec3 p = t.position();
  glm::mat4 v(1.0f);
  v[0][0] = r.x;
  v[1][0] = r.y;
  v[2][0] = r.z;
  v[3][0] = -glm::dot(r, p);
  v[0][1] = u.x;
  v[1][1] = u.y;
  v[2][1] = u.z;
  v[3][1] = -glm::dot(u, p);
  v[0][2] = f.x;
  v[1][2] = f.y;
  v[2][2] = f.z;
  v[3][2] = -glm::dot(f, p);
  return v;
}

glm::mat4 Camera::projectionMatrix() const {
  const float a = aspect();
  // Keeps near above zero and far beyond near, since equal planes would divide by zero in the
  // projection.
  const float n = std::max(1e-4f, nearClipPlane);
  const float f = std::max(n + 1e-3f, farClipPlane);
  if (orthographic) {
    const float h = orthographicSize, w = h * a;
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), a, n, f);
}

Ray Camera::ViewportPointToRay(glm::vec2 vp) const {
  const glm::mat4 inv = glm::inverse(viewProjection());
  const glm::vec2 ndc = vp * 2.0f - 1.0f;
  glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
  // Undoing a perspective projection leaves w other than 1, so both points need this divide before
  // they are world positions.
  nearP /= nearP.w;
  farP /= farP.w;
  Ray ray;
  ray.origin = glm::vec3(nearP);
  ray.direction = glm::normalize(glm::vec3(farP) - glm::vec3(nearP));
  return ray;
}

Ray Camera::ScreenPointToRay(glm::vec2 sp) const {
  const glm::vec2 size = pixelSize();
  // With rect.x = 0.5 and width 0.5 on an 800-pixel screen, the origin is 400 and pixel 600 maps
  // to viewport x 0.5.
  const glm::vec2 origin{rect.x * Screen::width(), rect.y * Screen::height()};
  return ViewportPointToRay((sp - origin) / size);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = projectionMatrix() * view;
  // In perspective, w equals the view depth and is 0 in the camera's own plane. Points behind the
  // camera come out mirrored in x and y, so callers should check that z is positive.
  if (std::abs(clip.w) < 1e-8f) clip.w = 1e-8f;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 v = WorldToViewportPoint(world);
  const glm::vec2 size = pixelSize();
  return {rect.x * Screen::width() + v.x * size.x, rect.y * Screen::height() + v.y * size.y, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
  const Ray ray = ViewportPointToRay(glm::vec2(vp));
  // The ray leaves the near plane; walk to the requested depth along the view axis.
  const glm::vec3 f = glm::normalize(transform().forward());
  const float along = glm::dot(ray.direction, f);
  const float nearDepth = glm::dot(ray.origin - transform().position(), f);
  // Depth is measured along the view axis, not along the ray. For z = 10, near depth 0.3 and a ray
  // 60 degrees off axis (along = 0.5), the walk is 9.7 / 0.5 = 19.4 units.
  return ray.origin + ray.direction * ((vp.z - nearDepth) / std::max(1e-6f, along));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& sp) const {
  const glm::vec2 size = pixelSize();
  const glm::vec2 origin{rect.x * Screen::width(), rect.y * Screen::height()};
  const glm::vec2 vp = (glm::vec2(sp) - origin) / size;
  return ViewportToWorldPoint({vp, sp.z});
}

}  // namespace engine
