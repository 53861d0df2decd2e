/*
 * Puts the game classes' static members back to fixed values both before and after a test, through
 * one shared reset. A test therefore does not start from values an earlier one left in them, even
 * if that one skipped its own cleanup.
 */
#include "support/game/LaunchValues.h"

#include "SCRIPTS/Agua.h"
#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/MenuPersonajes.h"
#include "SCRIPTS/Particulas.h"
#include "SCRIPTS/Ruleta.h"
#include "SCRIPTS/Sonido.h"
#include "platform/audio/AudioDevice.h"
#include "platform/store/Store.h"
#include "scenes/Scenes.h"

void resetLaunchValues() {
  Info::nivel = 0;
  Info::powerUp = 0;
  Interfaz::cantObj = 0.0f;
  Interfaz::inst.reset();
  Info::inst.reset();
  Agua::nivel = 0.0f;
  Agua::corriente = rp::Vec3(0.0f);
  MenuPersonajes::idPers = 0;
  Particulas::inst.reset();
  Particulas::pool.clear();
  Particulas::parents.clear();
  Jugador::inst.reset();
  Jugador::atraccion = 0.0f;
  Jugador::cong = false;
  Escenario::inst.reset();
  Sonido::Inst.reset();
  Ruleta::inst.reset();
}

void GameTest::SetUp() {
  resetLaunchValues();
  // Must come before the two setInt calls, so that both flags land in the in-memory store.
  rp::Store::useInMemory();
  rp::Store::get().setInt("primero", 1);
  rp::Store::get().setInt("efectos", 1);
  scenes::registerAll();
  rp::AudioDevice::get().clearPlays();
}

void GameTest::TearDown() {
  resetLaunchValues();
  rp::Store::reset();
}
