// Fuzz target of the stored level reader. Any text must either be refused with one line that names
// the file, or give settings from which the generator builds a level whose every piece stands at a
// finite place and size, with the player on the field and at least one object to push into the water.
// Anything else stops the run (and the address and undefined-behaviour checks stop it on their own).
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SCRIPTS/Agua.h"
#include "SCRIPTS/CreadorEscenario.h"
#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/SalvaPartida.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "scenes/LevelCheck.h"
#include "scenes/Scenes.h"

namespace {

// Levels past this are checked but not built: their builds take long and teach the fuzzer nothing new.
constexpr int kBuiltUpTo = 99;

std::filesystem::path g_folder;

[[noreturn]] void fault(const std::string& what, const std::string& texto) {
  std::fprintf(stderr, "level template fault: %s\n", what.c_str());
  std::fprintf(stderr, "template: %.400s\n", texto.c_str());
  std::abort();
}

bool finite(rp::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void build(const std::string& texto, int numero) {
  // Through the game's own loader, file and all, as a level scene would load it.
  const std::string nombre = std::to_string(numero);
  std::ofstream(g_folder / "ESCENARIOS" / (nombre + ".json"), std::ios::binary | std::ios::trunc) << texto;
  rp::EngineConfig cfg;
  cfg.seed = 1;
  rp::Engine engine(cfg);
  rp::installSystems(engine, false);
  engine.create("Escenario")->addComponent<Escenario>();
  rp::Object* plantilla = rp::Resources::load("ESCENARIOS/" + nombre);
  if (!plantilla) fault("the file checked sound does not load: " + rp::Resources::lastError(), texto);
  rp::Object* nivel = engine.instantiate(*plantilla);
  auto* g = nivel->getComponentInChildren<CreadorEscenario>(true);
  if (!g || g->infoCuadrilla.empty()) fault("no level was built", texto);
  for (rp::Object* o : engine.objects())
    if (!finite(o->position()) || !finite(o->lossyScale()))
      fault("object " + o->name() + " stands at no finite place or size", texto);
  if (!finite(Agua::corriente)) fault("the current is not finite", texto);
  const Escenario& e = *Escenario::inst;
  if (!std::isfinite(e.posPlayer.x) || !std::isfinite(e.posPlayer.y) || e.posPlayer.x < 0.0f ||
      e.posPlayer.y < 0.0f || e.posPlayer.x > g->tamano.x || e.posPlayer.y > g->tamano.y)
    fault("the player starts off the field", texto);
  if (!(e.x2 >= 1.0f)) fault("the level has no object to count", texto);
  if (e.tiempo <= 0) fault("the level has no time", texto);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rp::Log::setEcho(false);
  scenes::registerAll();
  char tmpl[] = "/tmp/riverpush-fuzz-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  g_folder = tmpl;
  std::filesystem::create_directories(g_folder / "ESCENARIOS");
  rp::Resources::setFolder(g_folder.string());
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader hands over no more than this.
  if (size > rp::Resources::kMaxDataFileBytes) return -1;
  const std::string texto(reinterpret_cast<const char*>(data), size);
  CreadorEscenario g;
  SalvaPartida s;
  std::string error;
  const std::string archivo = "ESCENARIOS/fuzz.json";
  if (!scenes::checkLevelText(texto, archivo, std::nullopt, g, s, error)) {
    if (error.rfind(archivo + ": ", 0) != 0 || error.find('\n') != std::string::npos)
      fault("a refusal that is not one line naming the file: " + error, texto);
    return 0;
  }
  std::optional<int> numero = SalvaPartida::LeerNumero(s.nombre);
  if (!numero || *numero < 0) fault("a level number that is no number was taken: " + s.nombre, texto);
  if (*numero <= kBuiltUpTo) build(texto, *numero);
  return 0;
}
