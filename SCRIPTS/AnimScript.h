#pragma once
// The target of animation events: a clip hides its own object when it ends, or raises and lowers
// the "salir" flag of an animation controller at set moments.
#include "platform/core/Object.h"
#include "platform/render/Animator.h"

class AnimScript : public rp::Component {
  RP_COMPONENT(AnimScript)
 public:
  rp::Ref<rp::Animator> anim;  // whose "salir" the handlers set and clear

  void Desactivar();
  void SacarPersonaje();
  void GuardarMenu();

  bool handle(const std::string& handler) override;
  void fields(rp::Fields& f) override { f("anim", anim); }
};
