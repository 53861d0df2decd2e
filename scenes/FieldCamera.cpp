/*
 * Places a pitched camera so that the nav floors fit between the screen's reserved bands.
 * onFirstFrame measures the floors' bounds, frame searches for the distance and offset that suit
 * one screen size, and place applies them, calling frame again only when the screen differs from
 * placedFor_. On a field wider than maxVisibleWidth with a target set, a window of constant size
 * slides after the target instead.
 */
#include "scenes/FieldCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/nav/NavComponents.h"
#include "platform/render/CameraMath.h"
#include "platform/render/RenderComponents.h"

namespace {

struct Fit {
  float minX, maxX, minY, maxY;  // projected bounds, in pixels (y down)
};

// Bounds the box's eight corners, one for each bit pattern of i. A corner that is not visible
// gives huge bounds, so the fit test in frame fails and the search moves further back.
Fit project(const rp::CameraView& v, rp::Vec3 mn, rp::Vec3 mx, int w, int h) {
  Fit f{1e9f, -1e9f, 1e9f, -1e9f};
  for (int i = 0; i < 8; ++i) {
    rp::Vec3 c{(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
    rp::ScreenPoint p = rp::worldToScreen(v, c, w, h);
    if (!p.visible) return {-1e9f, 1e9f, -1e9f, 1e9f};
    f.minX = std::min(f.minX, p.pixel.x);
    f.maxX = std::max(f.maxX, p.pixel.x);
    f.minY = std::min(f.minY, p.pixel.y);
    f.maxY = std::max(f.maxY, p.pixel.y);
  }
  return f;
}

}  // namespace

void FieldCamera::onFirstFrame() {
  std::vector<rp::NavFloor*> floors;
  for (rp::Object* o : rp::Engine::get().objects())
    if (o->activeInHierarchy())
      if (auto* f = o->getComponent<rp::NavFloor>()) floors.push_back(f);
  if (floors.empty()) return;
  min_ = rp::Vec3(1e9f);
  max_ = rp::Vec3(-1e9f);
  for (auto* f : floors) {
    rp::NavBox b = f->worldBox();
    min_ = glm::min(min_, b.centre - b.size * 0.5f);
    max_ = glm::max(max_, b.centre + b.size * 0.5f);
  }
  max_.y = std::max(max_.y, 0.6f);
  measured_ = true;
  placedFor_ = {-1, -1};  // a new field: framed afresh
  place(true);
}

bool FieldCamera::follows() const { return (max_.x - min_.x) > maxVisibleWidth && target; }

void FieldCamera::onFrame() {
  // A framed field stays framed until the screen changes; only a followed player moves the camera.
  if (measured_ && (follows() || rp::Input::screenSize() != placedFor_)) place(false);
}

// The region a followed camera shows: a window of the field centred on (cx, cz). Unfollowed, it
// shows the whole field, min_ to max_.
void FieldCamera::region(float cx, float cz, rp::Vec3& mn, rp::Vec3& mx) const {
  mn = {cx - window_.x, min_.y, cz - window_.y};
  mx = {cx + window_.x, max_.y, cz + window_.y};
}

// The framing, for this screen: the distance back along the view and where the view's centre falls
// from the region's. A followed window keeps its size, so the same framing holds wherever it goes.
void FieldCamera::frame(const rp::Camera& cam, glm::ivec2 screen) {
  placedFor_ = screen;
  // An unknown screen size is framed as 540 by 960; placedFor_ keeps the reported size, so the
  // real one triggers a new framing.
  int w = screen.x > 0 ? screen.x : 540, h = screen.y > 0 ? screen.y : 960;
  rp::Quat rot = rp::quatFromEuler({pitch, 0.0f, 0.0f});
  rp::Vec3 fwd = rot * rp::vec::forward;
  rp::CameraView view;
  view.rotation = rot;
  view.fovY = cam.fieldOfView;
  float top = topReserve * static_cast<float>(h), bottom = (1.0f - bottomReserve) * static_cast<float>(h);
  float margin = 0.03f * static_cast<float>(w);
  float aspect = static_cast<float>(w) / static_cast<float>(h);
  float depthPerWidth = 1.0f / std::max(aspect, 0.3f) * 0.75f;
  // Half extents: at 540 by 960 depthPerWidth is 1.333, so a visible width of 12 gives {6, 8}.
  window_ = {maxVisibleWidth * 0.5f, maxVisibleWidth * depthPerWidth * 0.5f};

  rp::Vec3 mn = min_, mx = max_;
  if (follows()) region(min_.x + window_.x, std::max(min_.z + window_.y, max_.z - window_.y), mn, mx);
  rp::Vec3 centre{(mn.x + mx.x) * 0.5f, 0.0f, (mn.z + mx.z) * 0.5f};
  rp::Vec3 look = centre;
  float dist = 20.0f;
  for (int iter = 0; iter < 4; ++iter) {
    float lo = 2.0f, hi = 400.0f;
    // Bisects the distance: hi holds the nearest one found to fit, lo the furthest that did not.
    // The outer loop repeats this because shifting look changes what fits.
    for (int k = 0; k < 40; ++k) {
      float d = 0.5f * (lo + hi);
      view.position = look - fwd * d;
      Fit f = project(view, mn, mx, w, h);
      bool fits = f.minX >= margin && f.maxX <= static_cast<float>(w) - margin && f.minY >= top && f.maxY <= bottom;
      (fits ? hi : lo) = d;
    }
    dist = hi;
    view.position = look - fwd * dist;
    Fit f = project(view, mn, mx, w, h);
    // Pixels run downwards, so a positive err means the box sits too low, and lowering look.z
    // raises it. Bounds of 300 to 700 against a band centred on 480 give 20 pixels; at a depth of
    // 10 that moves look.z by 0.5.
    float err = 0.5f * (f.minY + f.maxY) - 0.5f * (top + bottom);
    float perPixel = (mx.z - mn.z) / std::max(1.0f, f.maxY - f.minY);
    look.z -= err * perPixel;
  }
  back_ = fwd * dist;
  offset_ = look - centre;
}

void FieldCamera::place(bool snap) {
  auto* cam = object().getComponent<rp::Camera>();
  if (!cam) return;
  glm::ivec2 screen = rp::Input::screenSize();
  if (screen != placedFor_) frame(*cam, screen);
  rp::Vec3 mn = min_, mx = max_;
  bool followPlayer = follows();
  if (followPlayer) {
    rp::Vec3 p = target->position();
    float cx = std::clamp(p.x, min_.x + window_.x, max_.x - window_.x);
    // std::clamp needs ordered bounds. follows() ensures that for x, but a field may be shallower
    // than the window, and then the inner max pins cz to one value.
    float cz = std::clamp(p.z, min_.z + window_.y, std::max(min_.z + window_.y, max_.z - window_.y));
    region(cx, cz, mn, mx);
  }
  rp::Vec3 look = rp::Vec3{(mn.x + mx.x) * 0.5f, 0.0f, (mn.z + mx.z) * 0.5f} + offset_;
  if (snap || !followPlayer) {
    look_ = look;
  } else {
    // Capped at 1 so that a long frame lands on the goal instead of overshooting it.
    float t = std::min(1.0f, follow * rp::Engine::get().unscaledDeltaTime());
    look_ += (look - look_) * t;
  }
  object().setRotation(rp::quatFromEuler({pitch, 0.0f, 0.0f}));
  object().setPosition(look_ - back_);
}

void FieldCamera::fields(rp::Fields& f) {
  f("pitch", pitch);
  f("topReserve", topReserve);
  f("maxVisibleWidth", maxVisibleWidth);
  f("target", target);
}
