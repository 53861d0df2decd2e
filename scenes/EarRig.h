#pragma once
// Carries the level's listener with the player, so that what happens where the player plays is
// heard: positional clips fade out within a dozen units, and most rivers lie further than that
// from the field's corner. It keeps the camera's orientation, so left and right are the screen's.
#include "platform/core/Object.h"

class EarRig : public rp::Component {
  RP_COMPONENT(EarRig)

  rp::Ref<rp::Object> target;  // the player
  rp::Ref<rp::Object> view;    // the camera
  float height = 1.0f;         // above the player's feet: about where its ears are

  void onFirstFrame() override { onFrame(); }
  void onFrame() override;
  void fields(rp::Fields& f) override;
};
