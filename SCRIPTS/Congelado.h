#pragma once
// The ice mini-game: while the player is frozen, rocking the stick from side to side cracks the
// ice, and enough counted pushes break it and hand the character back to the stick.
#include "SCRIPTS/Jugador.h"
#include "platform/core/Object.h"
#include "platform/ui/Joystick.h"

class Congelado : public rp::Component {
  RP_COMPONENT(Congelado)
 public:
  // Scene data. The component starts disabled; the freeze outcome enables it.
  rp::Ref<Jugador> jugador;
  rp::Ref<rp::Joystick> joy;
  rp::Ref<rp::Object> hielo;      // the intact ice, shown while frozen
  rp::Ref<rp::Object> hieloRoto;  // the broken ice, carries HieloRoto
  int toquesNecesarios = 0;       // at least 1: the count is tested for equality

  void onEnable() override;
  void onFrame() override;

  void fields(rp::Fields& f) override;

 private:
  void Romper();

  int toques = 0;
  int lado = 0;  // side of the last counted push: 0 none yet, 1 right, -1 left
};
