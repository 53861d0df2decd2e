#pragma once
// Camera maths shared by the renderer, the tests and anything that maps world points to the screen.
//
// A camera looks along its own +z with +x to its right and +y up (the same frame every object uses).
// OpenGL looks down -z, so the view matrix flips z after the inverse camera transform. That flip is
// what keeps the picture unmirrored: with the camera looking along +z, a point at +x lands right of
// centre. The flip also turns triangle winding around, so the renderer treats clockwise as front.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rp {

struct CameraView {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fovY = 60.0f;  // vertical field of view, degrees
  float nearZ = 0.3f;
  float farZ = 1000.0f;
};

glm::mat4 viewMatrix(const CameraView& cam);
glm::mat4 projectionMatrix(const CameraView& cam, float aspect);

// World point -> viewport pixels (origin top-left, y down) and depth in front of the camera.
// `visible` is false for points behind the camera.
struct ScreenPoint {
  glm::vec2 pixel{0.0f};
  float depth = 0.0f;
  bool visible = false;
};
ScreenPoint worldToScreen(const CameraView& cam, glm::vec3 world, int width, int height);

}  // namespace rp
