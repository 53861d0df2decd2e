// The player's progress and settings, kept in the store between runs.
#include "SCRIPTS/Info.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "SCRIPTS/GameIds.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace {

// A stored level that no level answers to (a hand edit, or a file from a build with more levels)
// would send every Play back to the menu. Play the nearest level there is instead; the stored value
// stays until a victory writes a new one.
int NivelJugable(int guardado) {
  if (guardado >= 0 && guardado < kNiveles) return guardado;
  const int jugable = guardado < 0 ? 0 : kNiveles - 1;
  rp::log("stored level " + std::to_string(guardado) + " is not one of the " + std::to_string(kNiveles) +
          " levels; playing level " + std::to_string(jugable + 1));
  return jugable;
}
}  // namespace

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
  nivel = NivelJugable(store.getInt("nivel"));
  gemas = store.getInt("gemas");
  efectos = store.getInt("efectos");
  musica = store.getInt("musica");
  complete = store.getInt("complete");
  powerUp = store.getInt("powerUp");
  // 4.
  maxLvl = kNiveles;
}

void Info::MasGemas(int Cant) {
  // The count holds at the bounds of its type rather than wrapping round.
  const int64_t suma = static_cast<int64_t>(gemas) + Cant;
  gemas = static_cast<int>(std::clamp<int64_t>(suma, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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
