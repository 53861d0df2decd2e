/*
 * Paints the built-in UI sprites from signed distance functions, which are negative inside a shape
 * and measured in pixels. A Paint layers shapes in call order, turning the distance at each pixel
 * centre into coverage and keeping its colours premultiplied. done() converts the result to 8-bit
 * RGBA and moves the image out, so it must be the last call on a Paint.
 */
#include "platform/ui/SpriteArt.h"

namespace rp {
namespace art {

float sdCircle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

float sdRoundBox(vec2 p, vec2 c, vec2 half, float r) {
  // q is taken from the centre of the corner's circle. At the middle of a box with half size 62
  // and r = 30, q is -32 and the result -32 - 30 = -62, the distance to the nearest side.
  vec2 q = glm::abs(p - c) - half + vec2(r);
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float sdSegment(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  // The clamp keeps the nearest point between the two ends, which rounds them off. a and b must
  // differ, or this divides zero by zero.
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

// Convex polygon, vertices in either winding. Exact inside, close enough outside for edges.
float sdConvex(vec2 p, const std::vector<vec2>& v) {
  float area = 0.0f;
  for (size_t i = 0; i < v.size(); ++i) {
    vec2 a = v[i], b = v[(i + 1) % v.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // The sign of the summed area tells the winding, so the normals below point outwards for either
  // order.
  float sign = area > 0.0f ? 1.0f : -1.0f;
  float d = -1e9f;
  for (size_t i = 0; i < v.size(); ++i) {
    vec2 a = v[i], b = v[(i + 1) % v.size()];
    vec2 e = glm::normalize(b - a);
    vec2 outward = sign * vec2(e.y, -e.x);
    // The farthest-out edge decides, so a point counts as inside only when it is behind every
    // edge.
    d = std::max(d, glm::dot(p - a, outward));
  }
  return d;
}

float sdRing(vec2 p, vec2 c, float r, float thickness) {
  return std::abs(glm::length(p - c) - r) - thickness * 0.5f;
}

// Inside the sector between angles a0 and a1 (radians, image space, a0 < a1, span < 2 pi).
float sdSector(vec2 p, vec2 c, float a0, float a1) {
  vec2 d = p - c;
  float ang = std::atan2(d.y, d.x);
  float mid = (a0 + a1) * 0.5f, half = (a1 - a0) * 0.5f;
  // remainder() wraps the difference to -pi..pi, so a sector may cross the seam of atan2: an angle
  // of -3 against a middle of 3 gives about 0.28, not -6.
  float rel = std::remainder(ang - mid, 2.0f * float(M_PI));
  // Multiplying by the radius turns the angle into an arc length in pixels, which the coverage
  // step expects.
  return (std::abs(rel) - half) * glm::length(d);
}


Paint::Paint(std::string name, int w, int h) : w_(w), h_(h), px_(size_t(w * h), vec4(0.0f)) {
img_.name = std::move(name);
}

void Paint::fill(const std::function<float(vec2)>& sd, vec4 c) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      // An edge through the pixel's centre gives 0.5; half a pixel further in gives 1 and further
      // out 0, so edges blend over one pixel.
      float cov = std::clamp(0.5f - sd(vec2(float(x) + 0.5f, float(y) + 0.5f)), 0.0f, 1.0f);
      if (cov <= 0.0f) continue;
      float a = c.a * cov;
      vec4& d = px_[size_t(y * w_ + x)];
      // Source-over with premultiplied colour: opaque white at half coverage on an empty pixel
      // stores 0.5 in all four channels.
      d = vec4(vec2(c.r, c.g) * a, c.b * a, a) + d * (1.0f - a);
    }
}

void Paint::fillGradient(const std::function<float(vec2)>& sd, vec4 top, vec4 bottom) {
  for (int y = 0; y < h_; ++y) {
    // The gradient spans the image's height, not the shape's, so a small shape shows only part of
    // it.
    vec4 c = glm::mix(top, bottom, (float(y) + 0.5f) / float(h_));
    for (int x = 0; x < w_; ++x) {
      float cov = std::clamp(0.5f - sd(vec2(float(x) + 0.5f, float(y) + 0.5f)), 0.0f, 1.0f);
      if (cov <= 0.0f) continue;
      float a = c.a * cov;
      vec4& d = px_[size_t(y * w_ + x)];
      d = vec4(c.r * a, c.g * a, c.b * a, a) + d * (1.0f - a);
    }
  }
}

void Paint::erase(const std::function<float(vec2)>& sd) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float cov = std::clamp(0.5f - sd(vec2(float(x) + 0.5f, float(y) + 0.5f)), 0.0f, 1.0f);
      // Scaling all four channels alike keeps the pixel premultiplied.
      px_[size_t(y * w_ + x)] *= 1.0f - cov;
    }
}

// The bytes stay premultiplied; nothing divides the colour by alpha on the way out.
SpriteImage Paint::done(vec4 border) {
  img_.width = w_;
  img_.height = h_;
  img_.border = border;
  img_.rgba.resize(px_.size() * 4);
  for (size_t i = 0; i < px_.size(); ++i)
    for (int k = 0; k < 4; ++k)
      img_.rgba[i * 4 + size_t(k)] = uint8_t(std::lround(std::clamp(px_[i][k], 0.0f, 1.0f) * 255.0f));
  return std::move(img_);
}

}  // namespace art

namespace {

using namespace art;

SpriteImage solidWhite() {
  Paint p("white", 8, 8);
  // A constant -1 is inside everywhere, so even the outermost pixels are fully white.
  p.fill([](vec2) { return -1.0f; }, kWhite);
  return p.done();
}

SpriteImage roundedPanel() {
  Paint p("panel", 128, 128);
  p.fill([](vec2 q) { return sdRoundBox(q, vec2(64.0f), vec2(62.0f), 30.0f); }, kWhite);
  // The shape starts 2 pixels in and its corners have radius 30, so a border of 40 holds the whole
  // curve outside the stretched middle.
  return p.done(vec4(40.0f));
}

SpriteImage roundedButton() {
  // A darker lip along the bottom gives the button some depth when tinted.
  Paint p("button", 128, 128);
  // This layer spans y 6 to 126 and the white one 2 to 118, which leaves 8 rows of lip at the
  // bottom.
  p.fill([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 66.0f), vec2(62.0f, 60.0f), 28.0f); },
         vec4(0.72f, 0.72f, 0.72f, 1.0f));
  p.fill([](vec2 q) { return sdRoundBox(q, vec2(64.0f, 60.0f), vec2(62.0f, 58.0f), 28.0f); }, kWhite);
  return p.done(vec4(40.0f));
}

SpriteImage roundedFrame() {
  Paint p("frame", 128, 128);
  p.fill(
      [](vec2 q) {
        float outer = sdRoundBox(q, vec2(64.0f), vec2(62.0f), 30.0f);
        // 12 pixels smaller than the outer box on each side, which sets the frame's thickness.
        float inner = sdRoundBox(q, vec2(64.0f), vec2(50.0f), 20.0f);
        return cut(outer, inner);
      },
      kWhite);
  return p.done(vec4(40.0f));
}

SpriteImage joystickRing() {
  Paint p("joystick_ring", 256, 256);
  p.fill([](vec2 q) { return sdCircle(q, vec2(128.0f), 120.0f); }, vec4(0.0f, 0.0f, 0.0f, 0.2f));
  p.fill([](vec2 q) { return sdRing(q, vec2(128.0f), 118.0f, 8.0f); }, vec4(1.0f, 1.0f, 1.0f, 0.7f));
  return p.done();
}

SpriteImage joystickKnob() {
  Paint p("joystick_knob", 128, 128);
  p.fill([](vec2 q) { return sdCircle(q, vec2(64.0f), 60.0f); }, vec4(0.0f, 0.0f, 0.0f, 0.25f));
  p.fill([](vec2 q) { return sdCircle(q, vec2(64.0f, 62.0f), 54.0f); }, vec4(1.0f, 1.0f, 1.0f, 0.9f));
  p.fill([](vec2 q) { return sdCircle(q, vec2(64.0f, 62.0f), 40.0f); }, kShade);
  // Smaller by 2 and raised by 2, this disc meets the shade at the top and leaves 4 pixels of it
  // at the bottom.
  p.fill([](vec2 q) { return sdCircle(q, vec2(64.0f, 60.0f), 38.0f); }, vec4(1.0f, 1.0f, 1.0f, 0.9f));
  return p.done();
}

}  // namespace

std::vector<SpriteImage> makeBuiltinSprites() {
  std::vector<SpriteImage> out;
  out.push_back(solidWhite());
  out.push_back(roundedPanel());
  out.push_back(roundedButton());
  out.push_back(roundedFrame());
  out.push_back(joystickRing());
  out.push_back(joystickKnob());
  return out;
}

}  // namespace rp
