#pragma once
// The player: steered by the on-screen stick every physics step, dressed in the chosen character,
// carrying one tool on its mount. It takes the power-up boxes it meets and plays out what each gives.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Joystick.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/RenderComponents.h"

class Jugador : public rp::Component {
  RP_COMPONENT(Jugador)
 public:
  // Scene data.
  rp::Ref<rp::SkinnedMeshRenderer> skin;
  std::vector<std::string> mesh;  // one character model per character index
  rp::Ref<rp::Rigidbody> rb;
  rp::Ref<rp::Joystick> joy;
  rp::Ref<rp::Object> padreHerramienta;
  rp::Ref<rp::Object> iman;
  rp::Ref<rp::Object> gema;
  rp::Ref<rp::Object> velPart;
  rp::Ref<rp::Object> mareoPart;
  std::vector<rp::Ref<rp::Object>> herramientas;  // in the wheel's sector order
  float velMov = 0.0f;
  float velRot = 0.0f;
  rp::Ref<rp::Component> congelado;  // the freeze mini-game, disabled until a freeze
  rp::Ref<rp::Animator> anim;

  // Set by code.
  rp::Ref<rp::Object> herramienta;
  float velocidad = 0.0f;
  int orden = 0;

  static inline rp::Ref<Jugador> inst;
  static inline float atraccion = 0.0f;
  static inline bool cong = false;
  // Back to the start-up values of the class-wide fields above.
  static void resetStatics() {
    inst.reset();
    atraccion = 0.0f;
    cong = false;
  }

  void onCreate() override;
  void onFirstFrame() override;
  void onPhysicsStep() override;
  // Takes a power-up box, also while this component is disabled.
  void onContact(rp::Object& other) override;

  void PonerHerramienta(int id);

  // Power-up outcome r (0 to 8) of a box that stood at `caja` when it was taken.
  void Premio(int r, rp::Vec3 caja);
  // The timed outcomes: speed boost, reversed controls, magnet.
  rp::Routine Velocidad();
  rp::Routine Orden();
  rp::Routine Iman();

  // Tries to find a free point for each gem of the burst before placing fewer. The wide blade in
  // front of the player fills much of the room within reach, so the search gets a good many.
  static constexpr int kIntentosPorGema = 400;
  int ultimoPremio = -1;  // the last outcome given, for inspection (not scene data)

  void fields(rp::Fields& f) override;

 private:
  void LluviaDeGemas();
};
