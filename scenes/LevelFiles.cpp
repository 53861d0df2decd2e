// The reader of the stored level templates "ESCENARIOS/{n}": it checks each file before it builds
// anything from it, and the PlayScene object that brings the current level in.
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "SCRIPTS/CargaPartida.h"
#include "SCRIPTS/CreadorEscenario.h"
#include "SCRIPTS/SalvaPartida.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "scenes/Scenes.h"

using rp::Object;
using rp::Vec2;
using rp::Vec3;

namespace {

// ---------------------------------------------------------------- checking a stored level

class Lector {
 public:
  explicit Lector(std::string archivo) : archivo_(std::move(archivo)) {}
  const std::string& error() const { return error_; }

  bool falla(const std::string& campo, const std::string& que) {
    if (error_.empty()) error_ = archivo_ + ": " + (campo.empty() ? "" : "field \"" + campo + "\": ") + que;
    return false;
  }

  // `j` is an object that holds every key of `requeridas` and nothing beyond them and `opcionales`.
  bool claves(const nlohmann::json& j, const std::string& donde, const std::set<std::string>& requeridas,
              const std::set<std::string>& opcionales) {
    if (!j.is_object()) return falla(donde, "expected an object, found " + tipo(j));
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!requeridas.count(it.key()) && !opcionales.count(it.key()))
        return falla(unir(donde, it.key()), "unknown field");
    for (const std::string& k : requeridas)
      if (!j.contains(k)) return falla(unir(donde, k), "missing");
    return true;
  }

  bool real(const nlohmann::json& j, const std::string& campo, float& v) {
    if (!j.is_number()) return falla(campo, "expected a number, found " + tipo(j));
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) return falla(campo, "not a finite 32-bit number");
    v = static_cast<float>(d);
    return true;
  }

  bool reales(const nlohmann::json& j, const std::string& campo, float* v, size_t n) {
    if (!j.is_array() || j.size() != n)
      return falla(campo, "expected an array of " + std::to_string(n) + " numbers, found " + tipo(j));
    for (size_t i = 0; i < n; ++i)
      if (!real(j[i], campo + "[" + std::to_string(i) + "]", v[i])) return false;
    return true;
  }

  bool booleano(const nlohmann::json& j, const std::string& campo, bool& v) {
    if (!j.is_boolean()) return falla(campo, "expected true or false, found " + tipo(j));
    v = j.get<bool>();
    return true;
  }

  bool texto(const nlohmann::json& j, const std::string& campo, std::string& v) {
    if (!j.is_string()) return falla(campo, "expected a string, found " + tipo(j));
    v = j.get<std::string>();
    return true;
  }

  static std::string unir(const std::string& a, const std::string& b) { return a.empty() ? b : a + "." + b; }

 private:
  static std::string tipo(const nlohmann::json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "an array";
    return "an object";
  }
  std::string archivo_;
  std::string error_;
};

// Reads and checks one stored level; on success fills the generator and save hook settings.
bool leerNivel(const std::string& numero, CreadorEscenario& g, SalvaPartida& s, std::string& error) {
  const std::string archivo = "ESCENARIOS/" + numero + ".json";
  Lector l(archivo);
  auto fin = [&](bool ok) {
    if (!ok) error = l.error();
    return ok;
  };
  std::ifstream in(rp::Resources::folder() + "/" + archivo, std::ios::binary);
  if (!in) return fin(l.falla("", "cannot be read"));
  std::stringstream buf;
  buf << in.rdbuf();
  nlohmann::json doc = nlohmann::json::parse(buf.str(), nullptr, false);
  if (doc.is_discarded()) return fin(l.falla("", "is not valid JSON"));
  if (!l.claves(doc, "", {"CreadorEscenario", "SalvaPartida"}, {})) return fin(false);

  const nlohmann::json& jg = doc["CreadorEscenario"];
  const std::string G = "CreadorEscenario";
  if (!l.claves(jg, G,
                {"automatico", "alturaSuelo", "corriente", "margen", "alturaPower", "escalaAgua", "tamanoAgua",
                 "tamanoPuente", "probabilidadGrande", "aumentoTamano"},
                {}))
    return fin(false);
  float escala[3], agua[2], puente[2];
  bool ok = l.booleano(jg["automatico"], G + ".automatico", g.automatico) &&
            l.real(jg["alturaSuelo"], G + ".alturaSuelo", g.alturaSuelo) &&
            l.real(jg["corriente"], G + ".corriente", g.corriente) &&
            l.real(jg["margen"], G + ".margen", g.margen) &&
            l.real(jg["alturaPower"], G + ".alturaPower", g.alturaPower) &&
            l.reales(jg["escalaAgua"], G + ".escalaAgua", escala, 3) &&
            l.reales(jg["tamanoAgua"], G + ".tamanoAgua", agua, 2) &&
            l.reales(jg["tamanoPuente"], G + ".tamanoPuente", puente, 2) &&
            l.real(jg["probabilidadGrande"], G + ".probabilidadGrande", g.probabilidadGrande) &&
            l.real(jg["aumentoTamano"], G + ".aumentoTamano", g.aumentoTamano);
  if (!ok) return fin(false);
  g.escalaAgua = Vec3(escala[0], escala[1], escala[2]);
  g.tamanoAgua = Vec2(agua[0], agua[1]);
  g.tamanoPuente = Vec2(puente[0], puente[1]);
  if (!g.automatico) return fin(l.falla(G + ".automatico", "must be true: a stored level is built from its number"));
  if (g.probabilidadGrande < 0.0f || g.probabilidadGrande > 100.0f)
    return fin(l.falla(G + ".probabilidadGrande", "must lie between 0 and 100"));
  if (!(g.aumentoTamano > 0.0f)) return fin(l.falla(G + ".aumentoTamano", "must be above 0"));

  const nlohmann::json& js = doc["SalvaPartida"];
  if (!l.claves(js, "SalvaPartida", {"nombre"}, {"guardar"})) return fin(false);
  if (!l.texto(js["nombre"], "SalvaPartida.nombre", s.nombre)) return fin(false);
  if (js.contains("guardar") && !l.booleano(js["guardar"], "SalvaPartida.guardar", s.guardar)) return fin(false);
  std::optional<int> n = SalvaPartida::LeerNumero(s.nombre);
  if (!n) return fin(l.falla("SalvaPartida.nombre", "\"" + s.nombre + "\" is not a decimal integer"));
  if (*n < 0) return fin(l.falla("SalvaPartida.nombre", "level number " + std::to_string(*n) + " is negative"));
  if (std::to_string(*n) != numero)
    return fin(l.falla("SalvaPartida.nombre", "level " + std::to_string(*n) + " stored under number " + numero));

  // The field size follows from the number alone; check that it makes a grid with these sizes.
  CreadorEscenario prueba = g;
  prueba.PonerFilaDigito(*n);
  std::string campo, motivo;
  if (!prueba.MedidasValidas(&campo, &motivo)) {
    // The field size is not stored: it follows from the level number.
    if (campo == "tamano") return fin(l.falla("SalvaPartida.nombre", "level " + std::to_string(*n) + ": " + motivo));
    return fin(l.falla(G + "." + campo, motivo));
  }
  return true;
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
