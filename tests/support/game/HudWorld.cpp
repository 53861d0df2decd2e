/*
 * Builds the level scene around a substitute level whose values come from a table the test fills.
 * HudWorld::start stores an entry in levels() and loads scene 1; loading a template under
 * ESCENARIOS/ then finds the entry by number and attaches a FakeLevel, which copies it into the
 * level state. Both the table and the list of played levels are shared by the whole process, so
 * each HudWorld empties them first.
 */
#include "support/game/HudWorld.h"

#include "SCRIPTS/CargaPartida.h"
#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/Sonido.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Resources.h"
#include "scenes/Scenes.h"
#include "support/game/GameTest.h"

namespace support {

std::map<int, LevelData>& levels() {
  static std::map<int, LevelData> m;
  return m;
}
std::vector<int>& played() {
  static std::vector<int> v;
  return v;
}

namespace {

// Writes the level's values into the level state while it is created, as the generator does.
class FakeLevel : public rp::Component {
  RP_COMPONENT(FakeLevel)
 public:
  int n = 0;
  LevelData d;
  void onCreate() override {
    // Recorded before the check below, so a level counts as played even when there is no level
    // state to fill.
    played().push_back(n);
    Escenario* e = Escenario::inst.get();
    if (!e) return;
    e->tiempo = d.tiempo;
    e->objetivo = d.objetivo;
    e->posPlayer = rp::Vec2(3.0f, 4.0f);
    // Adds one per object, so 40 objects raise x2 by 40 from whatever it held.
    for (int i = 0; i < d.objetos; ++i) e->x2 += 1.0f;
  }
};

void registerFixture() {
  rp::Resources::addLoader("ESCENARIOS/", [](const std::string& name, rp::Object& root, std::string& error) {
    // Reads the number after the first slash: "ESCENARIOS/12" gives 12. Without a slash, npos + 1
    // wraps to 0 and the whole name is parsed. A name with no number there makes stoi throw.
    int n = std::stoi(name.substr(name.find('/') + 1));
    auto it = levels().find(n);
    if (it == levels().end()) {
      error = "no level data for " + name;
      return false;
    }
    // A missing entry and a broken one both fail the load, with different messages, and neither
    // reaches played().
    if (it->second.broken) {
      error = "level data of " + name + " is broken";
      return false;
    }
    // The fields are filled after the component is added, so this relies on onCreate running
    // later. The entry is copied, and later edits to levels() do not change this template.
    auto* f = root.addComponent<FakeLevel>();
    f->n = n;
    f->d = it->second;
    return true;
  });
}

// The level scene's sound manager: four pool sources and the listener.
void buildTestSound(rp::Engine& e) {
  rp::Object* o = e.create("Sonido");
  auto* s = o->addComponent<Sonido>();
  // Each clip's id equals its position in the list, so a recorded clip number is also its index.
  for (int i = 0; i < kClipCount; ++i) s->ClipsSonido.push_back(i);
  for (int i = 0; i < 4; ++i) e.create("Fuente", o)->addComponent<rp::AudioSource>();
  s->listener = e.create("Oido")->addComponent<rp::AudioListener>();
}

// Starts the level's first countdown before its first frame, as the tool wheel does when it is not spun.
class StartsCountdown : public rp::Component {
  RP_COMPONENT(StartsCountdown)
 public:
  void onFirstFrame() override {
    if (Interfaz* h = Interfaz::inst.get()) h->InicioCrono();
  }
};

}  // namespace

void buildTestPlayScene(rp::Engine& e, bool starter) {
  e.create("Info")->addComponent<Info>();
  rp::Object* canvas = scenes::buildHud(e);
  scenes::buildLevelState(e);
  buildTestSound(e);
  // The HUD needs its player reference set by hand, because this player is a bare component and
  // not the real template.
  canvas->getComponent<Interfaz>()->jugador = e.create("Jugador")->addComponent<Jugador>();
  if (starter) e.create("Ruleta")->addComponent<StartsCountdown>();
  e.create("CargaPartida")->addComponent<CargaPartida>();
}

// The world member is built before this body runs, so the reset hooks have already run when the
// store and scenes are set up. Nothing is loaded until start(), which needs scene 1 and the loader
// registered here.
HudWorld::HudWorld() {
  support::valoresDeArranque();
  rp::Store::get().setInt("musica", 1);
  levels().clear();
  played().clear();
  registerFixture();
  rp::Engine::registerScene(0, "MenuScene", [](rp::Engine& e) { e.create("Info")->addComponent<Info>(); });
  rp::Engine::registerScene(1, "PlayScene", [](rp::Engine& e) { buildTestPlayScene(e, false); });
  support::clearPlays();
}

}  // namespace support
