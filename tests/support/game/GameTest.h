#pragma once
// Shared pieces of the game's tests: a fixture that starts every test from launch values and the
// real player template set up to be steered by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Jugador.h"
#include "platform/ui/Joystick.h"
#include "support/TestWorld.h"

class Particulas;

namespace support {

// An in-memory store that has run before, with sound effects on. The class-wide fields need no
// reset here: every test world puts them back to their start-up values as it starts.
void valoresDeArranque();

// The store above, every template registered and the sound record empty; the store closed after.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A component's fields as its dump shows them.
nlohmann::json campos(rp::Component& c);

struct Escena {
  Jugador* j = nullptr;
  rp::Joystick* stick = nullptr;
  Escenario* esc = nullptr;
};

// The real player template, floating in empty space (no gravity) so that its velocity shows the
// stick's formula exactly.
Escena jugador(TestWorld& w, rp::Vec3 inicio = rp::Vec3(0.0f));

// Inside a build: the level scene without a generated level, in scene-data order (Info, HUD, level
// state, sound, effect pool and player, the wheel if asked) and a box floor. Returns the HUD's canvas.
rp::Object* escenaSinNivel(rp::Engine& e, rp::Vec3 centroSuelo, rp::Vec3 medidaSuelo, bool ruleta);

// The objects that outlive scene changes, then level `nivel` loaded as the menu's play button loads it.
void nivelDesdeMenu(TestWorld& w, int nivel);

// A trigger box named and tagged `tag`.
rp::Object* volumen(rp::Engine& e, const std::string& tag, rp::Vec3 centro, rp::Vec3 medida);

// The showing copies of an effect, by copy name or by effect index (copies stay under the pool).
std::vector<rp::Object*> activas(Particulas* pool, const std::string& nombre);
std::vector<rp::Object*> activas(Particulas* pool, int efecto);

}  // namespace support
