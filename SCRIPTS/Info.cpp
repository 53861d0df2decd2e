// The player's progress and settings, kept in the store between runs.
#include "SCRIPTS/Info.h"

#include "SCRIPTS/GameIds.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"

void Info::onCreate() {
  rp::Store& store = rp::Store::get();
  // 1. The first instance is kept for the whole run; a duplicate goes but still reads the store.
  if (!inst) {
    inst = this;
    object().dontDestroyOnLoad();
  } else {
    rp::Engine::get().destroy(&object());
  }
  // 2. First-run defaults.
  primero = store.getInt("primero");
  if (primero == 0) {
    store.setInt("efectos", 1);
    store.setInt("musica", 1);
    store.setInt("Personaje0", 2);
    primero = 1;
    store.setInt("primero", 1);
  }
  // 3.
  nivel = store.getInt("nivel");
  gemas = store.getInt("gemas");
  efectos = store.getInt("efectos");
  musica = store.getInt("musica");
  complete = store.getInt("complete");
  powerUp = store.getInt("powerUp");
  // 4.
  maxLvl = kNiveles;
}

void Info::MasGemas(int Cant) {
  gemas += Cant;
  rp::Store::get().setInt("gemas", gemas);
}

void Info::fields(rp::Fields& f) {
  f("primero", primero);
  f("nivel", nivel);
  f("maxLvl", maxLvl);
  f("powerUp", powerUp);
  f("gemas", gemas);
  f("musica", musica);
  f("efectos", efectos);
  f("complete", complete);
}
