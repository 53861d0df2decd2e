// The reader of the stored level templates "ESCENARIOS/{n}": it checks each file (LevelCheck.cpp)
// before it builds anything from it, and the PlayScene object that brings the current level in.
#include <string>

#include "SCRIPTS/CargaPartida.h"
#include "SCRIPTS/CreadorEscenario.h"
#include "SCRIPTS/SalvaPartida.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "scenes/LevelCheck.h"
#include "scenes/Scenes.h"

using rp::Object;

namespace {

// Reads one stored level file and checks it; on success fills the generator and save hook settings.
bool leerNivel(const std::string& numero, CreadorEscenario& g, SalvaPartida& s, std::string& error) {
  const std::string archivo = "ESCENARIOS/" + numero + ".json";
  std::string texto, motivo;
  if (!rp::Resources::readDataFile(archivo, texto, motivo)) {
    error = archivo + ": " + motivo;
    return false;
  }
  return scenes::checkLevelText(texto, archivo, std::stoi(numero), g, s, error);
}

bool cargarNivel(const std::string& nombre, Object& root, std::string& error) {
  std::string numero = nombre.substr(nombre.find('/') + 1);
  // Only a plain level number names a file.
  bool digitos = !numero.empty() && numero.size() < 10 &&
                 numero.find_first_not_of("0123456789") == std::string::npos && (numero == "0" || numero[0] != '0');
  if (!digitos) {
    error = "no level template named \"" + nombre + "\"";
    return false;
  }
  CreadorEscenario ajustes;
  SalvaPartida salva;
  if (!leerNivel(numero, ajustes, salva, error)) return false;
  scenes::applyLevelLayers(root.engine());
  scenes::buildStoredLevel(root, ajustes, salva);
  return true;
}

}  // namespace

namespace scenes {

void registerLevelFiles() { rp::Resources::addLoader("ESCENARIOS/", cargarNivel); }

void buildLevelLoader(rp::Engine& e) { e.create("CargaPartida")->addComponent<CargaPartida>(); }

}  // namespace scenes
