#pragma once
// Frames the level's field for a portrait phone screen, below the HUD's top bar. A field too large to
// show whole at a readable size is followed around the player instead.
#include "platform/core/Object.h"

namespace rp {
class Camera;
}

class FieldCamera : public rp::Component {
  RP_COMPONENT(FieldCamera)

  float pitch = 56.0f;          // degrees down from the horizon
  float topReserve = 0.22f;     // part of the screen height the HUD covers
  float bottomReserve = 0.03f;
  float maxVisibleWidth = 20.0f;  // world units across before the camera follows the player
  float follow = 4.0f;           // how fast it catches up, per second
  rp::Ref<rp::Object> target;    // the player

  void onFirstFrame() override;
  void onFrame() override;
  void fields(rp::Fields& f) override;

 private:
  // The field is too wide to show whole: the camera follows the player.
  bool follows() const;
  void region(float cx, float cz, rp::Vec3& mn, rp::Vec3& mx) const;
  void frame(const rp::Camera& cam, glm::ivec2 screen);
  void place(bool snap);
  bool measured_ = false;
  rp::Vec3 min_{0.0f}, max_{0.0f};
  rp::Vec3 look_{0.0f};
  glm::ivec2 placedFor_{-1, -1};  // the screen size the framing was computed for
  rp::Vec2 window_{0.0f};          // half width and half depth of a followed window
  rp::Vec3 back_{0.0f};            // from the point looked at back to the camera
  rp::Vec3 offset_{0.0f};          // from the region's centre to the point looked at
};
