#pragma once
// Sprites drawn in code: anti-aliased shapes from distance functions, painted into RGBA images.
// The engine's own sprites (plain white, panels, buttons, frames, the joystick) are built in; a game
// hands its own to the UI atlas at start-up.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace rp {

// An RGBA image, premultiplied alpha, rows from the top.
struct SpriteImage {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // Nine-slice border in pixels (left, bottom, right, top); zero for plain sprites.
  glm::vec4 border{0.0f};
};

// The engine's sprites: "white", "panel", "button", "frame", "joystick_ring", "joystick_knob".
std::vector<SpriteImage> makeBuiltinSprites();

namespace art {

using glm::vec2;
using glm::vec4;

// Signed distances in pixels, negative inside. Image space: x right, y down.
float sdCircle(vec2 p, vec2 c, float r);
float sdRoundBox(vec2 p, vec2 c, vec2 half, float r);
float sdSegment(vec2 p, vec2 a, vec2 b, float r);
// Convex polygon, vertices in either winding. Exact inside, close enough outside for edges.
float sdConvex(vec2 p, const std::vector<vec2>& v);
float sdRing(vec2 p, vec2 c, float r, float thickness);
// Inside the sector between angles a0 and a1 (radians, image space, a0 < a1, span < 2 pi).
float sdSector(vec2 p, vec2 c, float a0, float a1);
// Union and difference of two shapes.
inline float unite(float a, float b) { return std::min(a, b); }
inline float cut(float a, float b) { return std::max(a, -b); }

inline const vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const vec4 kShade{0.0f, 0.0f, 0.0f, 0.18f};
inline constexpr float kPi = float(M_PI);

// One sprite being painted, colours in straight alpha, kept premultiplied.
class Paint {
 public:
  Paint(std::string name, int w, int h);
  // Paints colour `c` (straight alpha) over the image where sd < 0, with a one-pixel soft edge.
  void fill(const std::function<float(vec2)>& sd, vec4 c);
  // Vertical gradient: colour top at y = 0 to bottom at y = h, painted where sd < 0.
  void fillGradient(const std::function<float(vec2)>& sd, vec4 top, vec4 bottom);
  // Removes paint where sd < 0 (soft edged).
  void erase(const std::function<float(vec2)>& sd);
  SpriteImage done(vec4 border = vec4(0.0f));

 private:
  int w_, h_;
  std::vector<vec4> px_;
  SpriteImage img_;
};

}  // namespace art
}  // namespace rp
