// The title menu: play, the way to the characters, and a crown once every level is won.
#include "SCRIPTS/MenuPrincipal.h"

#include "SCRIPTS/Ads.h"
#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Sonido.h"
#include "platform/core/Engine.h"

void MenuPrincipal::onFirstFrame() {
  // Decided once per loading of the menu; coming back from the character screen keeps it.
  if (complete) complete->setActive(Info::inst && Info::inst->complete == 1);
}

void MenuPrincipal::Jugar() {
  if (Ads::inst) Ads::inst->MostrarIntersticial();
  rp::Engine::get().loadScene(1);
}

void MenuPrincipal::Decoracion() {
  if (Sonido::Inst) Sonido::Inst->Boton(BotonAdelante);
  for (auto& e : elementos)
    if (e) e->setActive(true);
  object().setActive(false);
}

void MenuPrincipal::fields(rp::Fields& f) {
  f("elementos", elementos);
  f("complete", complete);
}
