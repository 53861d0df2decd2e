// The tornado of a released effect: its volume lifts what it holds for 4.5 s.
#include "SCRIPTS/Tornado.h"

namespace {
constexpr float kSegundosEncendido = 4.5f;
}

void Tornado::onEnable() { startRoutine(apagarCol()); }

rp::Routine Tornado::apagarCol() {
  if (col) col->setEnabled(true);
  co_await rp::wait(kSegundosEncendido);
  if (col) col->setEnabled(false);
}
