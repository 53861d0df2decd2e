/*
 * Builds the view and projection matrices from a CameraView and runs a world point through both to
 * get viewport pixels. Because worldToScreen calls the same two functions, its pixels agree with
 * whatever is drawn with these matrices.
 */
#include "platform/render/CameraMath.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace rp {

glm::mat4 viewMatrix(const CameraView& cam) {
  glm::mat4 world = glm::translate(glm::mat4(1.0f), cam.position) * glm::mat4_cast(glm::normalize(cam.rotation));
  glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  return flipZ * glm::inverse(world);
}

glm::mat4 projectionMatrix(const CameraView& cam, float aspect) {
  float nearZ = std::max(cam.nearZ, 1e-3f);
  float farZ = std::max(cam.farZ, nearZ * 2.0f);
  float fov = std::clamp(cam.fovY, 1.0f, 179.0f);
  return glm::perspective(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, nearZ, farZ);
}

ScreenPoint worldToScreen(const CameraView& cam, glm::vec3 world, int width, int height) {
  ScreenPoint out;
  float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  glm::vec4 viewPos = viewMatrix(cam) * glm::vec4(world, 1.0f);
  out.depth = -viewPos.z;
  glm::vec4 clip = projectionMatrix(cam, aspect) * viewPos;
  // For this perspective matrix clip.w is the distance in front of the camera, so points at or
  // behind it leave before the divide, with depth set and visible false.
  if (clip.w <= 1e-6f) return out;
  glm::vec3 ndc = glm::vec3(clip) / clip.w;
  out.pixel.x = (ndc.x * 0.5f + 0.5f) * static_cast<float>(width);
  out.pixel.y = (0.5f - ndc.y * 0.5f) * static_cast<float>(height);
  out.visible = true;
  return out;
}

}  // namespace rp
