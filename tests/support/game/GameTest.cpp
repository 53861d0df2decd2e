/*
 * Prepares the store, scenes and objects that game tests start from. The fixture sets up the
 * process-wide part, while the free functions fill a TestWorld or an engine that the caller owns.
 * The object pointers they return belong to that engine and must not be used after it is gone.
 */
#include "support/game/GameTest.h"

#include "SCRIPTS/Info.h"
#include "SCRIPTS/Particulas.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneDump.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "scenes/Scenes.h"
#include "support/game/SoundRecord.h"

namespace support {

void valoresDeArranque() {
  // The switch to memory comes before the writes, so they land in the in-memory store.
  rp::Store::useInMemory();
  rp::Store::get().setInt("primero", 1);
  rp::Store::get().setInt("efectos", 1);
}

void GameTest::SetUp() {
  valoresDeArranque();
  scenes::registerAll();
  rp::AudioDevice::get().clearPlays();
}

void GameTest::TearDown() { rp::Store::reset(); }

// Parses the dump's text, so a dump that is not valid JSON throws here.
nlohmann::json campos(rp::Component& c) { return nlohmann::json::parse(rp::dumpFields(c)); }

Escena jugador(TestWorld& w, rp::Vec3 inicio) {
  Escena s;
  w.build([&](rp::Engine& e) {
    s.esc = e.create("Escenario")->addComponent<Escenario>();
    // The level plane is x and z: a start of (3, 5, 4) is stored as (3, 4) and the height is
    // dropped.
    s.esc->posPlayer = rp::Vec2(inicio.x, inicio.z);
    s.stick = e.create("Stick")->addComponent<rp::Joystick>();
    // With the keyboard off, only what the test does to the stick steers the player.
    s.stick->useKeyboard = false;
    rp::Object* o = e.instantiate(*rp::Resources::load("Jugador"));
    s.j = o->getComponent<Jugador>();
    s.j->joy = s.stick;
    s.j->rb->setUseGravity(false);
  });
  return s;
}

rp::Object* escenaSinNivel(rp::Engine& e, rp::Vec3 centroSuelo, rp::Vec3 medidaSuelo, bool ruleta) {
  e.create("Info")->addComponent<Info>();
  rp::Object* canvas = scenes::buildHud(e);
  scenes::buildLevelState(e);
  scenes::buildSound(e, 1);
  scenes::buildPlayActors(e);
  if (ruleta) scenes::buildWheel(e, canvas);
  rp::Object* suelo = e.create("Suelo");
  suelo->setPosition(centroSuelo);
  suelo->addComponent<rp::BoxCollider>(medidaSuelo);
  return canvas;
}

void nivelDesdeMenu(TestWorld& w, int nivel) {
  w.build([](rp::Engine& e) { scenes::buildPersistent(e); });
  // The level number must be in place before the scene load that uses it.
  Info::nivel = nivel;
  w.engine().loadSceneNow(1);
}

rp::Object* volumen(rp::Engine& e, const std::string& tag, rp::Vec3 centro, rp::Vec3 medida) {
  rp::Object* o = e.create(tag);
  o->setTag(tag);
  o->setPosition(centro);
  o->addComponent<rp::BoxCollider>(medida)->setTrigger(true);
  return o;
}

std::vector<rp::Object*> activas(Particulas* pool, const std::string& nombre) {
  std::vector<rp::Object*> r;
  // Looks at direct children only, and skips inactive copies and those of other effects.
  for (rp::Object* c : pool->object().children())
    if (c->activeSelf() && c->name() == nombre) r.push_back(c);
  return r;
}

std::vector<rp::Object*> activas(Particulas* pool, int efecto) {
  // Drops the 8 characters of the folder prefix, so an entry "Efectos/X" is searched for as "X".
  // The index is not checked and must be valid for kEfectos.
  return activas(pool, std::string(scenes::kEfectos[efecto]).substr(std::string("Efectos/").size()));
}

}  // namespace support
