// Writes the stored level templates Resources/ESCENARIOS/0.json onwards, one per level: a generator
// set to derive the level from its number, with the generator settings every level shares.
//
//   tool_write_levels [folder]   (default: the source tree's Resources/ESCENARIOS)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "SCRIPTS/GameIds.h"

namespace {

nlohmann::ordered_json plantilla(int nivel) {
  nlohmann::ordered_json g;
  g["automatico"] = true;
  // Floor 2.5 thick and water 0.6 deep put the water's top at -0.6, the height objects float at.
  g["alturaSuelo"] = 2.5;
  g["corriente"] = 2.5;
  g["margen"] = 2.0;
  g["alturaPower"] = 0.6;
  g["escalaAgua"] = {1.0, 1.0, 1.0};
  g["tamanoAgua"] = {3.0, 0.6};
  g["tamanoPuente"] = {3.0, 0.4};
  g["probabilidadGrande"] = 10.0;
  g["aumentoTamano"] = 1.3;
  nlohmann::ordered_json s;
  s["nombre"] = std::to_string(nivel);
  s["guardar"] = false;
  nlohmann::ordered_json doc;
  doc["CreadorEscenario"] = g;
  doc["SalvaPartida"] = s;
  return doc;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  fs::path carpeta = argc > 1 ? fs::path(argv[1]) : fs::path(RIVERPUSH_SOURCE_DIR) / "Resources" / "ESCENARIOS";
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", carpeta.c_str(), ec.message().c_str());
    return 1;
  }
  for (int n = 0; n < kNiveles; ++n) {
    fs::path p = carpeta / (std::to_string(n) + ".json");
    std::ofstream out(p);
    out << plantilla(n).dump(2) << "\n";
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", p.c_str());
      return 1;
    }
  }
  std::printf("wrote %d level templates to %s\n", kNiveles, carpeta.c_str());
  return 0;
}
