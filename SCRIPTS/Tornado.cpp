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
