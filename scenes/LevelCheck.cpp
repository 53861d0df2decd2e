// Reads the text of a stored level file and checks every value against the range in which the level
// it builds is finite and playable.
#include "scenes/LevelCheck.h"

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "SCRIPTS/CreadorEscenario.h"
#include "SCRIPTS/SalvaPartida.h"

using rp::Vec2;
using rp::Vec3;

namespace {

// The accepted values of one stored number, and why where it is not plain.
struct Rango {
  double min, max;
  const char* porque = nullptr;
};

// The stored levels all hold the same values (floor 2.5 thick, water 3 x 0.6, bridge 3 x 0.4, ...); the
// ranges leave room around them and stop where a level would stop being finite or playable.
// The water's bottom lies 1.3 above the floor's underside, so a floor thinner than that would leave
// the water above the floor, where nothing that falls off the field can reach it.
const Rango kAlturaSuelo{1.5, 10.0, "the water must reach below the floor"};
const Rango kCorriente{0.0, 20.0};
const Rango kMargen{0.0, 20.0};
const Rango kAlturaPower{0.0, 5.0};
// The water template is one unit wide, long and deep at scale 1; any other divisor gives water of the
// wrong size (ten times too large at 0.1, where it swallows the field and counts every object).
const Rango kEscalaAgua{1.0, 1.0, "the size of the water template at scale 1"};
const Rango kAnchoAgua{1.0, 10.0, "the smallest field is 12 wide"};
const Rango kAltoAgua{0.1, 5.0};
const Rango kAnchoPuente{1.0, 20.0};
const Rango kGruesoPuente{0.1, 2.0};
const Rango kProbabilidad{0.0, 100.0, "a chance in percent"};
// Larger than the generator's own 1.5, enlarged objects overlap their neighbours and burst out of
// the field into the water as the level starts.
const Rango kAumento{0.5, 1.5, "enlarged objects must not overlap their neighbours"};

class Lector {
 public:
  explicit Lector(std::string archivo) : archivo_(std::move(archivo)) {}
  const std::string& error() const { return error_; }

  bool falla(const std::string& campo, const std::string& que) {
    // Field names can come from the file itself (an unknown key), so they are quoted like values.
    if (error_.empty()) error_ = archivo_ + ": " + (campo.empty() ? "" : "field " + cita(campo, 80) + ": ") + que;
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

  // A number within the field's accepted range.
  bool real(const nlohmann::json& j, const std::string& campo, const Rango& r, float& v) {
    if (!j.is_number()) return falla(campo, "expected a number, found " + tipo(j));
    double d = j.get<double>();
    // Compared in double, before the cast, so that no value out of float's range is ever cast.
    if (!(d >= r.min && d <= r.max)) {
      std::string aceptado = r.min == r.max ? textoNumero(r.min) : textoNumero(r.min) + " to " + textoNumero(r.max);
      return falla(campo, textoNumero(d) + " is out of range: accepted " + aceptado +
                              (r.porque ? std::string(" (") + r.porque + ")" : std::string()));
    }
    v = static_cast<float>(d);
    return true;
  }

  // An array of n numbers, the i-th within rangos[i].
  bool reales(const nlohmann::json& j, const std::string& campo, const Rango* rangos, float* v, size_t n) {
    if (!j.is_array() || j.size() != n)
      return falla(campo, "expected an array of " + std::to_string(n) + " numbers, found " + tipo(j));
    for (size_t i = 0; i < n; ++i)
      if (!real(j[i], campo + "[" + std::to_string(i) + "]", rangos[i], v[i])) return false;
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

  // A text of the file as it may stand in one line of an error: quoted, escaped and cut short.
  static std::string cita(const std::string& texto, size_t largo = 40) {
    using nlohmann::json;
    std::string q = json(texto.substr(0, largo)).dump(-1, ' ', false, json::error_handler_t::replace);
    return texto.size() > largo ? q.substr(0, q.size() - 1) + "...\"" : q;
  }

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

}  // namespace

namespace scenes {

bool checkLevelText(const std::string& texto, const std::string& archivo, std::optional<int> numero,
                    CreadorEscenario& g, SalvaPartida& s, std::string& error) {
  Lector l(archivo);
  auto fin = [&](bool ok) {
    if (!ok) error = l.error();
    return ok;
  };
  nlohmann::json doc = nlohmann::json::parse(texto, nullptr, false);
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
  const Rango rEscala[3] = {kEscalaAgua, kEscalaAgua, kEscalaAgua};
  const Rango rAgua[2] = {kAnchoAgua, kAltoAgua};
  const Rango rPuente[2] = {kAnchoPuente, kGruesoPuente};
  bool ok = l.booleano(jg["automatico"], G + ".automatico", g.automatico) &&
            l.real(jg["alturaSuelo"], G + ".alturaSuelo", kAlturaSuelo, g.alturaSuelo) &&
            l.real(jg["corriente"], G + ".corriente", kCorriente, g.corriente) &&
            l.real(jg["margen"], G + ".margen", kMargen, g.margen) &&
            l.real(jg["alturaPower"], G + ".alturaPower", kAlturaPower, g.alturaPower) &&
            l.reales(jg["escalaAgua"], G + ".escalaAgua", rEscala, escala, 3) &&
            l.reales(jg["tamanoAgua"], G + ".tamanoAgua", rAgua, agua, 2) &&
            l.reales(jg["tamanoPuente"], G + ".tamanoPuente", rPuente, puente, 2) &&
            l.real(jg["probabilidadGrande"], G + ".probabilidadGrande", kProbabilidad, g.probabilidadGrande) &&
            l.real(jg["aumentoTamano"], G + ".aumentoTamano", kAumento, g.aumentoTamano);
  if (!ok) return fin(false);
  g.escalaAgua = Vec3(escala[0], escala[1], escala[2]);
  g.tamanoAgua = Vec2(agua[0], agua[1]);
  g.tamanoPuente = Vec2(puente[0], puente[1]);
  if (!g.automatico) return fin(l.falla(G + ".automatico", "must be true: a stored level is built from its number"));

  const nlohmann::json& js = doc["SalvaPartida"];
  if (!l.claves(js, "SalvaPartida", {"nombre"}, {"guardar"})) return fin(false);
  if (!l.texto(js["nombre"], "SalvaPartida.nombre", s.nombre)) return fin(false);
  if (js.contains("guardar") && !l.booleano(js["guardar"], "SalvaPartida.guardar", s.guardar)) return fin(false);
  std::optional<int> n = SalvaPartida::LeerNumero(s.nombre);
  if (!n) return fin(l.falla("SalvaPartida.nombre", Lector::cita(s.nombre) + " is not a decimal integer"));
  if (*n < 0) return fin(l.falla("SalvaPartida.nombre", "level number " + std::to_string(*n) + " is negative"));
  if (numero && *n != *numero)
    return fin(l.falla("SalvaPartida.nombre", "level " + std::to_string(*n) + " stored under number " +
                                                  std::to_string(*numero)));

  // The field size, the time limit and the grid follow from the number and these sizes; the build
  // must be able to hold all of them.
  CreadorEscenario prueba = g;
  std::string campo, motivo;
  if (!prueba.PonerFilaDigito(*n, &motivo) && !motivo.empty())
    return fin(l.falla("SalvaPartida.nombre", "level " + std::to_string(*n) + ": " + motivo));
  if (!prueba.MedidasValidas(&campo, &motivo)) {
    // The field size is not stored: it follows from the level number.
    if (campo == "tamano") return fin(l.falla("SalvaPartida.nombre", "level " + std::to_string(*n) + ": " + motivo));
    return fin(l.falla(G + "." + campo, motivo));
  }
  return true;
}

}  // namespace scenes
