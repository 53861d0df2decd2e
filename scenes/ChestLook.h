#pragma once
// How the character screen's chest and the character it reveals move, read from their animation
// controllers: the chest shakes while "abrir" is false and throws its lid open when it turns true;
// the revealed character waits inside while "estado" is 1 and rises out, turning, at 2.
#include "platform/render/Animator.h"

namespace scenes {

class CofreLook : public rp::AnimatorMotion {
  RP_COMPONENT(CofreLook)
 public:
  rp::Ref<rp::Object> cuerpo;  // what shakes
  rp::Ref<rp::Object> tapa;    // the lid, hinged at its back edge
  float openAngle = 115.0f;    // degrees about the lid's x axis: up and back
  float duration = 0.5f;       // seconds to open
  float shakeHz = 9.0f;
  float shakeMax = 9.0f;       // degrees, reached after 1.5 s

  CofreLook() { parameter = "abrir"; }
  // Each showing starts closed: nothing else ever lowers "abrir".
  void onEnable() override;
  void onFrame() override;
  void fields(rp::Fields& f) override;

 private:
  float t_ = 0.0f;
  bool opening_ = false;
};

class RevealLook : public rp::AnimatorMotion {
  RP_COMPONENT(RevealLook)
 public:
  float rise = 0.75f;      // units above the rest position once out
  float riseTime = 0.6f;   // seconds
  float turnSpeed = 90.0f; // degrees per second once out

  void onEnable() override;
  void onFrame() override;
  void fields(rp::Fields& f) override;

 private:
  void capture();
  bool captured_ = false;
  rp::Vec3 restPos_{0.0f};
  rp::Vec3 restScale_{1.0f};
  float t_ = 0.0f;
};

}  // namespace scenes
