// Animation events of the menus: hides its object, or raises and lowers an animation flag.
#include "SCRIPTS/AnimScript.h"

void AnimScript::Desactivar() { object().setActive(false); }

void AnimScript::SacarPersonaje() {
  if (anim) anim->setBool("salir", true);
}

void AnimScript::GuardarMenu() {
  if (anim) anim->setBool("salir", false);
}

bool AnimScript::handle(const std::string& handler) {
  if (handler == "Desactivar") Desactivar();
  else if (handler == "SacarPersonaje") SacarPersonaje();
  else if (handler == "GuardarMenu") GuardarMenu();
  else return false;
  return true;
}
