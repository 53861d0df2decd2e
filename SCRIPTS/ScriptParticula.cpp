// Hands an effect copy back to the pool when its time is up.
#include "SCRIPTS/ScriptParticula.h"

#include "SCRIPTS/Particulas.h"

void ScriptParticula::onEnable() { startRoutine(Reciclar()); }

rp::Routine ScriptParticula::Reciclar() {
  co_await rp::wait(seg);
  if (Particulas* p = Particulas::inst.get()) p->RecicleObject(id, &object());
}
